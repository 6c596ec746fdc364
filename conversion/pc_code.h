// Assembly of the code line that the remote's PC software reads, and the small
// conversions that fill its fields.
#pragma once

#include "conversion/hex.h"
#include "conversion/result.h"
#include "conversion/sirc_key.h"
#include "conversion/text.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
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

// A remote model, the one record of it that every layer reads. Plain ASCII,
// so that a UTF-8 writer takes it as it stands and the core's texts widen it.
struct RemoteModel
{
    std::string_view name; // "NX7000": as files, the table's heading and --model name it
    std::string_view label; // "NX7000 Code": as the window names its code box
    std::string_view suffix; // the last eight digits of every code for this model
};

// The three models, in the order the window lists them.
inline constexpr std::array<RemoteModel, 3> kRemoteModels {{
    {"NX7000", "NX7000 Code", "00000003"},
    {"AX4000", "AX4000 Code", "00000083"},
    {"AX1400", "AX1400 Code", "00000081"},
}};

// The models' names in their order, for a text that lists them: between
// each two, and beforeLast before the last ("NX7000, AX4000 or AX1400").
[[nodiscard]] std::string RemoteModelNames(std::string_view between, std::string_view beforeLast);

// Each hexadecimal field of a code has two digits: the code has no separators
// and is read back by width.
inline constexpr std::size_t kCodeFieldDigits = 2;

// The digits a code line holds in its place between the second device field
// and the function.
inline constexpr std::string_view kCodeLineZeros = "0000";

// The code line laid out, the one place that knows its order: bits code,
// device, second device field, "0000", function, suffix, with no separators.
// Each field is a range of characters of any type; they are written to out,
// whose characters may be of another type, and the end is returned. Every
// code line is built by this, whether from the window's texts or a key's
// numbers.
template <typename Field, typename Suffix, typename Out>
constexpr Out LayOutCodeLine(const Field &bitsCode, const Field &device, const Field &second,
                             const Field &function, const Suffix &suffix, Out out)
{
    const auto put = [&out](const auto &chars) {
        for (auto c : chars)
            *out++ = c;
    };
    put(bitsCode);
    put(device);
    put(second);
    put(kCodeLineZeros);
    put(function);
    put(suffix);
    return out;
}

// The bits code of a bit count as a number: 1, 2, 3 for 12, 15, 20
// (conversion/sirc_frame.h); 3 for any other count.
[[nodiscard]] constexpr unsigned BitsCodeOf(int bits)
{
    return sirc::IsKeyBitCount(bits) ? sirc::RowOf(bits).bitsCode : sirc::kVariants.back().bitsCode;
}

// The bit count a bits code names: 12, 15, 20 for 1, 2, 3; 0 for any other.
[[nodiscard]] constexpr int BitCountOfBitsCode(unsigned bitsCode)
{
    return bitsCode >= 1 && bitsCode <= sirc::kVariants.size() ? sirc::kVariants[bitsCode - 1].bits
                                                               : 0;
}

// A key's code line is twenty characters: six two-digit fields (the zeros
// are two) and the eight of the suffix, which every model's has.
inline constexpr std::size_t kCodeLineLength = 20;
static_assert([] {
    for (const RemoteModel &model : kRemoteModels)
        if (model.suffix.size() + 6 * kCodeFieldDigits != kCodeLineLength)
            return false;
    return true;
}());

// A code line cut back into its fields, each a view of the line's own
// characters: where LayOutCodeLine puts each field, a reader takes it from.
template <typename Char> struct CodeLineCut
{
    std::basic_string_view<Char> bitsCode, device, second, zeros, function, suffix;
};
// line has kCodeLineLength characters.
template <typename Char>
[[nodiscard]] constexpr CodeLineCut<Char> CutCodeLine(std::basic_string_view<Char> line)
{
    constexpr std::size_t kZerosAt = 3 * kCodeFieldDigits;
    constexpr std::size_t kFunctionAt = kZerosAt + kCodeLineZeros.size();
    constexpr std::size_t kSuffixAt = kFunctionAt + kCodeFieldDigits;
    return {line.substr(0, kCodeFieldDigits),
            line.substr(kCodeFieldDigits, kCodeFieldDigits),
            line.substr(2 * kCodeFieldDigits, kCodeFieldDigits),
            line.substr(kZerosAt, kCodeLineZeros.size()),
            line.substr(kFunctionAt, kCodeFieldDigits),
            line.substr(kSuffixAt)};
}
// The cut reads back every field that the layout wrote.
static_assert([] {
    constexpr std::string_view kSuffix = "stuvwxyz";
    std::array<char, kCodeLineLength> line {};
    LayOutCodeLine(std::string_view("bb"), std::string_view("dd"), std::string_view("ss"),
                   std::string_view("ff"), kSuffix, line.begin());
    const CodeLineCut<char> cut = CutCodeLine(std::string_view(line.data(), line.size()));
    return cut.bitsCode == "bb" && cut.device == "dd" && cut.second == "ss"
        && cut.zeros == kCodeLineZeros && cut.function == "ff" && cut.suffix == kSuffix;
}());

// A key's fields as its code line writes them, two upper-case digits each:
// worked out once where one key's line is written for every model.
struct CodeLineFields
{
    std::array<char, 2> bitsCode, device, second, function;
};
[[nodiscard]] constexpr CodeLineFields FieldsOfKey(const SircKey &key)
{
    return {HexByte(BitsCodeOf(key.bits)), HexByte(key.device), HexByte(key.second),
            HexByte(key.function)};
}

// The code line of a key (or of its fields) for a model's suffix, written
// to out, which has room for twelve characters and the suffix's
// (kCodeLineLength for a model's), of any type; the end is returned.
// Nothing is allocated, so a list writes its keys' codes straight into its
// buffers.
template <typename Char>
constexpr Char *WriteCodeLine(const CodeLineFields &fields, std::string_view suffix, Char *out)
{
    return LayOutCodeLine(fields.bitsCode, fields.device, fields.second, fields.function, suffix,
                          out);
}
template <typename Char>
constexpr Char *WriteCodeLine(const SircKey &key, std::string_view suffix, Char *out)
{
    return WriteCodeLine(FieldsOfKey(key), suffix, out);
}
// The same for a model, whose suffix is of known length: a list's keys,
// millions of them, have it copied without a loop.
template <typename Char>
constexpr Char *WriteCodeLine(const CodeLineFields &fields, const RemoteModel &model, Char *out)
{
    constexpr std::size_t kSuffixLength = kCodeLineLength - 6 * kCodeFieldDigits;
    return LayOutCodeLine(fields.bitsCode, fields.device, fields.second, fields.function,
                          std::span<const char, kSuffixLength>(model.suffix.data(), kSuffixLength),
                          out);
}

// The same appended to a UTF-8 text.
void AppendCodeLine(const SircKey &key, std::string_view suffix, std::string &out);

// The code line of the window's fields: bitsCode, deviceHex, cmdHiHex,
// "0000", functionHex, suffix; 20 characters when every field has two digits.
[[nodiscard]] Text AssemblePcCode(const CodeParts &parts, std::string_view suffix);
[[nodiscard]] Text AssemblePcCode(const CodeParts &parts, TextView suffix);
// The same into code, whose storage is reused.
void AssemblePcCode(const CodeParts &parts, std::string_view suffix, Text &code);

struct CountFailure
{
    Text count; // the text that is not a whole number
};

// The count read as a whole decimal number, blanks around it allowed: 12, 15,
// 20 give "01", "02", "03"; any other number gives nothing, so the caller
// keeps its bits code. A text that is not a whole number fails.
[[nodiscard]] Result<std::optional<Text>, CountFailure> BitsCodeFromCount(TextView count);

// The variant names, in the order the window offers them: ASCII, as the
// models are.
inline constexpr std::array<std::string_view, sirc::kVariants.size()> kVariantNames = [] {
    std::array<std::string_view, sirc::kVariants.size()> names {};
    for (std::size_t i = 0; i < sirc::kVariants.size(); ++i)
        names[i] = sirc::kVariants[i].name;
    return names;
}();

// The variant a bit count is named by ("Sony 12" for 12); empty for a count
// that is none of 12, 15 and 20.
[[nodiscard]] constexpr std::string_view VariantName(int bits)
{
    return sirc::RowOf(bits).name;
}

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
    std::string_view variant; // "Sony 12", "Sony 15" or "Sony 20"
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
