// Keys given both ways, as a Pronto text and as the decimal entries with
// their variant, and the code parts that both ways must give: one table for
// the core's tests and the window's.
#pragma once

#include "conversion/pc_code.h"
#include "conversion/testing/sirc_pronto.h"
#include "conversion/text.h"

namespace conversion::testing {

struct KeyBothWays
{
    SircKey key;
    Text variant, device, second, function;
    CodeParts parts;
    Text nx7000;
};

inline const KeyBothWays kKeysBothWays[] = {
    {{12, 1, 0, 21},
     U"Sony 12",
     U"1",
     U"0",
     U"21",
     {U"01", U"01", U"00", U"15"},
     U"01010000001500000003"},
    {{12, 1, 0, 100},
     U"Sony 12",
     U"1",
     U"0",
     U"100",
     {U"01", U"01", U"00", U"64"},
     U"01010000006400000003"},
    {{12, 31, 0, 127},
     U"Sony 12",
     U"31",
     U"0",
     U"127",
     {U"01", U"1F", U"00", U"7F"},
     U"011F0000007F00000003"},
    {{15, 0, 0, 0},
     U"Sony 15",
     U"0",
     U"0",
     U"0",
     {U"02", U"00", U"00", U"00"},
     U"02000000000000000003"},
    // A 15-bit device field is split: low five bits, then the upper three.
    {{15, 4, 5, 58},
     U"Sony 15",
     U"4",
     U"5",
     U"58",
     {U"02", U"04", U"05", U"3A"},
     U"02040500003A00000003"},
    {{20, 26, 73, 100},
     U"Sony 20",
     U"26",
     U"73",
     U"100",
     {U"03", U"1A", U"49", U"64"},
     U"031A4900006400000003"},
    {{20, 31, 255, 127},
     U"Sony 20",
     U"31",
     U"255",
     U"127",
     {U"03", U"1F", U"FF", U"7F"},
     U"031FFF00007F00000003"},
};

} // namespace conversion::testing
