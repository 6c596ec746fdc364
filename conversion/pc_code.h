// Assembly of the code line that the remote's PC software reads, and the small
// conversions that fill its fields.
#pragma once

#include "conversion/result.h"
#include "conversion/text.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace conversion {

// The fields of one key's code. One record serves the whole run and is shared
// by both ways of converting: a field that a conversion does not set keeps
// what the last conversion of either kind put there.
struct CodeParts
{
    Text bitsCode; // "01", "02", "03" for a 12-, 15-, 20-bit code
    Text deviceHex; // device number (the 5-bit Cmd Lo field)
    Text cmdHiHex; // second device field (upper device bits or extended field)
    Text functionHex; // function (command) number

    friend bool operator==(const CodeParts &, const CodeParts &) = default;
};

struct RemoteModel
{
    std::u32string_view label; // as the window names it
    std::u32string_view suffix; // ends every code for this model
};

// The three models, in the order the window lists them.
inline constexpr std::array<RemoteModel, 3> kRemoteModels {{
    {U"NX7000 Code", U"00000003"},
    {U"AX4000 Code", U"00000083"},
    {U"AX1400 Code", U"00000081"},
}};

// Each hexadecimal field of a code has two digits: the code has no separators
// and is read back by width.
inline constexpr std::size_t kCodeFieldDigits = 2;

// bitsCode, deviceHex, cmdHiHex, "0000", functionHex, suffix, with no
// separators; 20 characters when every field has two digits.
[[nodiscard]] Text AssemblePcCode(const CodeParts &parts, TextView suffix);
// The same into code, whose storage is reused.
void AssemblePcCode(const CodeParts &parts, TextView suffix, Text &code);

struct CountFailure
{
    Text count; // the text that is not a whole number
};

// The count read as a whole decimal number, blanks around it allowed: 12, 15,
// 20 give "01", "02", "03"; any other number gives nothing, so the caller
// keeps its bits code. A text that is not a whole number fails.
[[nodiscard]] Result<std::optional<Text>, CountFailure> BitsCodeFromCount(TextView count);

// The variant names, in the order the window offers them.
inline constexpr std::array<std::u32string_view, 3> kVariantNames {U"Sony 12", U"Sony 15",
                                                                   U"Sony 20"};

// Exact, case-sensitive: "Sony 12", "Sony 15", "Sony 20" give "01", "02",
// "03"; any other choice, the empty one included, gives nothing.
[[nodiscard]] std::optional<Text> BitsCodeFromChoice(TextView choice);

struct DecimalEntryFailure
{
    enum class Kind {
        Empty, // nothing but blanks
        NotWholeNumber, // a sign, a point, an exponent, a letter ...
        TooLarge, // a whole number above 255
    };
    Kind kind;
};

// What is wrong with the entry, to follow its name in a message: "is empty",
// "is not a whole number", "is larger than 255".
[[nodiscard]] std::u32string_view Describe(DecimalEntryFailure failure);

// The largest number one two-digit field of the code holds.
inline constexpr unsigned kMaxDecimalEntry = 255;

// A whole number in plain decimal digits, blanks around it allowed, from 0 to
// 255, as two upper-case hexadecimal digits: "0" gives "00", "26" gives "1A".
// Two digits always, so that the decimal and the Pronto path write the same
// code for one key: the fields have no separators and are read back by width.
[[nodiscard]] Result<Text, DecimalEntryFailure> HexFromDecimalEntry(TextView entry);

// The largest number a SIRC frame carries in each field of the code line.
// Every field takes 0 to 255, so a code can hold numbers no remote sends.
struct FrameLimits
{
    unsigned device; // the 5-bit device field
    unsigned second; // none for 12 bits, the upper 3 device bits for 15, 8 bits for 20
    unsigned function; // the 7-bit command

    friend bool operator==(const FrameLimits &, const FrameLimits &) = default;
};

struct OutsideFrame
{
    std::u32string_view variant; // "Sony 12", "Sony 15" or "Sony 20"
    FrameLimits limits;
    // Device, second device field, function: each that lies outside, empty for one
    // that fits.
    std::array<std::optional<unsigned>, 3> values;

    friend bool operator==(const OutsideFrame &, const OutsideFrame &) = default;
};

// The fields of a code that the frame of its bits code cannot carry: function
// 0-127, device 0-31, the second device field 0 for Sony 12, 0-7 for Sony 15 and
// 0-255 for Sony 20. Nothing when every field fits, or when the bits code is
// none of "01", "02", "03" or a field is not hexadecimal.
[[nodiscard]] std::optional<OutsideFrame> CheckFrameRange(const CodeParts &parts);

} // namespace conversion
