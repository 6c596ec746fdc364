// One key from its Pronto text or its numbers to its three codes, in one
// call: what the window's Convert actions give on a fresh window, for front
// ends that convert keys by the list (the command-line converter, the batch
// window) and for the benchmarks and the fuzzer.
//
// The window itself goes on working step by step through its boxes, where
// every value can be seen and edited; these functions give the same values.
#pragma once

#include "conversion/layout_check.h"
#include "conversion/messages.h"
#include "conversion/pc_code.h"
#include "conversion/pronto.h"
#include "conversion/sirc_key.h"
#include "conversion/text.h"

#include <array>
#include <optional>
#include <vector>

namespace conversion {

struct Conversion
{
    ProntoWords words; // the Pronto path only
    Text count; // the bit count the groups were made with: "12", "15", "20" or other
    BitGroups groups; // the Pronto path only; an absent Cmd Hi or Cmd Lo is empty
    CodeParts parts;
    std::array<Text, 3> codes; // in the order of kRemoteModels; empty when refused
    Text refusal; // why there is no code; empty when converted
    std::vector<LayoutWarning> warnings; // doubts about the text's layout, first the most telling

    [[nodiscard]] bool converted() const { return refusal.empty(); }
};

// The Pronto text as the window's Pronto action converts it on a fresh
// window. count is what the Bits box would hold: it serves only when word 4
// names no count, and, as in the window, never for a text that holds no
// SIRC frame or whose word 3 names another length (CheckSircFrame): a list
// converts many keys unseen, and its count would turn every other code in
// it into a wrong one. A caller converting many keys passes the same record
// each time, which then allocates nothing once it has held the longest
// results. A refusal names the front end's controls in its words.
void ConvertPronto(TextView prontoText, std::optional<TextView> count, Conversion &into,
                   const FrontEndWords &words = {});
[[nodiscard]] Conversion ConvertPronto(TextView prontoText, std::optional<TextView> count = {},
                                       const FrontEndWords &words = {});

// A key from its numbers as the decimal Convert action takes them on a fresh
// window: the variant's name ("Sony 12", "Sony 15", "Sony 20") and the
// device, second device field and function as typed (0 to 255).
void ConvertKey(TextView variant, TextView device, TextView second, TextView function,
                Conversion &into);
[[nodiscard]] Conversion ConvertKey(TextView variant, TextView device, TextView second,
                                    TextView function);

// 12, 15 or 20 for a bits code of "01", "02" or "03", otherwise 0.
[[nodiscard]] int BitCountOfCode(TextView bitsCode);
// The value of a field of hexadecimal digits, as the conversion writes them
// (in upper case).
[[nodiscard]] std::optional<unsigned> HexFieldValue(TextView hex);

// The key a code's fields name: its bit count by the bits code, each other
// field by its hexadecimal value. Nothing for a bits code that is none of
// "01", "02", "03" or a field that is not hexadecimal; the key may hold
// numbers that its frame cannot carry (FitsItsFrame), as a code typed in
// decimal may.
[[nodiscard]] std::optional<SircKey> KeyOfCodeParts(const CodeParts &parts);

} // namespace conversion
