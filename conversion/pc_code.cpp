#include "conversion/pc_code.h"

#include "conversion/bin_to_hex.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace conversion {

std::string RemoteModelNames(std::string_view between, std::string_view beforeLast)
{
    std::string names;
    for (std::size_t model = 0; model < kRemoteModels.size(); ++model) {
        if (model > 0)
            names += model + 1 < kRemoteModels.size() ? between : beforeLast;
        names += kRemoteModels[model].name;
    }
    return names;
}

namespace {

// ASCII digits only: the subtraction in ReadDigits would give nonsense for digits of other
// scripts.
bool IsDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// A text of digits only, read with a ceiling so that a long run of digits
// cannot overflow: anything above the ceiling reads as ceiling + 1.
std::optional<unsigned> ReadDigits(TextView text, unsigned ceiling)
{
    if (text.empty())
        return std::nullopt;
    unsigned value = 0;
    for (char32_t c : text) {
        if (!IsDigit(c))
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - U'0');
        // The loop goes on after the ceiling is passed, so that "999x" still fails as no number.
        // With ceiling 255, "2560" goes 2, 25, 256, then 2560, which is brought back to 256.
        if (value > ceiling)
            value = ceiling + 1;
    }
    return value;
}

} // namespace

namespace {

template <typename Suffix> void Assemble(const CodeParts &parts, Suffix suffix, Text &code)
{
    // LayOutCodeLine writes through a bare iterator, so this size must match what it puts: the 4
    // is for its "0000", and 2 + 2 + 2 + 4 + 2 + 8 makes 20. code must not be one of the fields of
    // parts, which are read after this resize.
    code.resize(parts.bitsCode.size() + parts.deviceHex.size() + parts.cmdHiHex.size() + 4
                + parts.functionHex.size() + suffix.size());
    LayOutCodeLine(parts.bitsCode, parts.deviceHex, parts.cmdHiHex, parts.functionHex, suffix,
                   code.begin());
}

} // namespace

void AppendCodeLine(const SircKey &key, std::string_view suffix, std::string &out)
{
    // A model's line, as nearly every one is, laid out beside and appended
    // at once.
    for (const RemoteModel &model : kRemoteModels) {
        if (model.suffix == suffix) {
            std::array<char, kCodeLineLength> line;
            WriteCodeLine(FieldsOfKey(key), model, line.data());
            out.append(line.data(), line.size());
            return;
        }
    }
    const std::size_t at = out.size();
    out.resize(at + 6 * kCodeFieldDigits + suffix.size());
    WriteCodeLine(key, suffix, out.data() + at);
}

void AssemblePcCode(const CodeParts &parts, std::string_view suffix, Text &code)
{
    Assemble(parts, suffix, code);
}

Text AssemblePcCode(const CodeParts &parts, std::string_view suffix)
{
    Text code;
    Assemble(parts, suffix, code);
    return code;
}

Text AssemblePcCode(const CodeParts &parts, TextView suffix)
{
    Text code;
    Assemble(parts, suffix, code);
    return code;
}

Result<std::optional<Text>, CountFailure> BitsCodeFromCount(TextView count)
{
    const auto number = ReadDigits(TrimBlanks(count), 1000);
    if (!number)
        return CountFailure {Text(count)};
    const sirc::Variant *variant = sirc::VariantOf(int(*number));
    if (!variant)
        return std::optional<Text>();
    return std::optional<Text>(HexDigits(variant->bitsCode, kCodeFieldDigits));
}

std::optional<Text> BitsCodeFromChoice(TextView choice)
{
    for (const sirc::Variant &variant : sirc::kVariants) {
        if (std::equal(choice.begin(), choice.end(), variant.name.begin(), variant.name.end()))
            return HexDigits(variant.bitsCode, kCodeFieldDigits);
    }
    return std::nullopt;
}

std::u32string_view Describe(DecimalEntryFailure failure)
{
    switch (failure.kind) {
    case DecimalEntryFailure::Kind::Empty:
        return U"is empty";
    case DecimalEntryFailure::Kind::NotWholeNumber:
        return U"is not a whole number";
    case DecimalEntryFailure::Kind::TooLarge:
        break;
    }
    return U"is larger than 255";
}

Result<Text, DecimalEntryFailure> HexFromDecimalEntry(TextView entry)
{
    const TextView number = TrimBlanks(entry);
    // Tested first because ReadDigits gives nothing for an empty text and a bad one alike.
    if (number.empty())
        return DecimalEntryFailure {DecimalEntryFailure::Kind::Empty};
    const auto value = ReadDigits(number, kMaxDecimalEntry);
    if (!value)
        return DecimalEntryFailure {DecimalEntryFailure::Kind::NotWholeNumber};
    if (*value > kMaxDecimalEntry)
        return DecimalEntryFailure {DecimalEntryFailure::Kind::TooLarge};
    return HexDigits(*value, 2);
}

std::optional<OutsideFrame> CheckFrameRange(const CodeParts &parts)
{
    constexpr unsigned kDevice = (1u << sirc::kCodeDeviceWidth) - 1;
    constexpr unsigned kFunction = (1u << sirc::kFunctionWidth) - 1;
    const sirc::Variant *variant = nullptr;
    for (const sirc::Variant &each : sirc::kVariants) {
        const auto code = HexByte(each.bitsCode);
        if (std::equal(parts.bitsCode.begin(), parts.bitsCode.end(), code.begin(), code.end()))
            variant = &each;
    }
    if (!variant)
        return std::nullopt;

    const FrameLimits limits {kDevice, variant->secondMax, kFunction};
    OutsideFrame outside {variant->name, limits, {}};
    const std::array<TextView, 3> fields {parts.deviceHex, parts.cmdHiHex, parts.functionHex};
    const std::array<unsigned, 3> largest {limits.device, limits.second, limits.function};
    bool any = false;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto value = ReadHex(fields[i], kCodeFieldDigits);
        if (!value)
            return std::nullopt;
        if (*value > largest[i]) {
            outside.values[i] = *value;
            any = true;
        }
    }
    if (!any)
        return std::nullopt;
    return outside;
}

} // namespace conversion
