#include "conversion/pipeline.h"

#include "conversion/bin_to_hex.h"
#include "conversion/hex.h"
#include "conversion/messages.h"

#include <algorithm>

namespace conversion {

namespace {

void Assign(Text &to, TextView from)
{
    to.assign(from.begin(), from.end());
}

void Refuse(Conversion &into, Text reason)
{
    for (Text &code : into.codes)
        code.clear();
    into.key.reset();
    into.refusal = std::move(reason);
    into.warnings.clear();
}

void WriteCodes(Conversion &into)
{
    for (std::size_t model = 0; model < kRemoteModels.size(); ++model)
        AssemblePcCode(into.parts, kRemoteModels[model].suffix, into.codes[model]);
    into.key = KeyOfCodeParts(into.parts);
    into.refusal.clear();
    into.misplaced.reset();
}

// Into the text's own storage: assigning from reverse iterators would build
// a temporary text, an allocation each key.
void ReverseInto(TextView bits, Text &into)
{
    into.resize(bits.size());
    std::reverse_copy(bits.begin(), bits.end(), into.begin());
}

// The first problem met, as the window's steps meet them: each step still
// runs, so that every box shows what it can.
struct Problem
{
    Text reason;
    [[nodiscard]] bool met() const { return !reason.empty(); }
};

// A group's reversed bits to its hex value, as the hex boxes get it: empty
// where they are not bits. Only a box the user typed into can hold other
// than a group's bits, or more than eight of them.
void HexStep(TextView reversed, TextView typed, TextView boxName, Text &hex, Problem &problem)
{
    const auto result = BinToHex(reversed);
    Assign(hex, result ? TextView(result.value()) : TextView());
    if (problem.met())
        return;
    if (result) {
        if (result.value().size() > kCodeFieldDigits)
            problem.reason = BitsTooManyForAField(boxName, result.value());
        return;
    }
    switch (result.failure().kind) {
    case BinToHexFailure::Kind::InvalidInput:
        problem.reason = BitsNotBinary(boxName, typed);
        break;
    case BinToHexFailure::Kind::TooLarge:
    case BinToHexFailure::Kind::TooLong:
        problem.reason = BitsTooMany(boxName);
        break;
    }
}

} // namespace

void ConvertPronto(TextView prontoText, const CarriedBoxes &carried, Conversion &into,
                   const FrontEndWords &words)
{
    // The window reads no further than this.
    const TextView text = prontoText.substr(0, kProntoTextReadLength);
    SplitProntoWords(text, into.words);
    into.bits = ReadSircBits(into.words);

    // An unknown word 4 leaves the count the Bits box holds.
    if (auto fromWord4 = BitCountFromWord4(into.words[3]))
        into.count = std::move(*fromWord4);
    else
        Assign(into.count, carried.count);

    into.groups = GroupSircBits(into.bits, into.count);
    const BitGroups &groups = into.groups;
    GroupTexts &shown = into.shown;
    Assign(shown.full, groups.full ? TextView(*groups.full) : carried.full);
    Assign(shown.function, groups.function);
    // A 12-bit code has no Cmd Hi: its box is emptied.
    Assign(shown.cmdHi,
           groups.cmdHi      ? TextView(*groups.cmdHi)
               : groups.full ? TextView()
                             : carried.cmdHi);
    Assign(shown.cmdLo, groups.cmdLo ? TextView(*groups.cmdLo) : carried.cmdLo);
    // On a fresh window a group that is not written leaves its box empty.
    if (!into.groups.cmdHi)
        into.groups.cmdHi.emplace();
    if (!into.groups.cmdLo)
        into.groups.cmdLo.emplace();
    ReverseInto(shown.full, into.reversed.full);
    ReverseInto(shown.function, into.reversed.function);
    ReverseInto(shown.cmdHi, into.reversed.cmdHi);
    ReverseInto(shown.cmdLo, into.reversed.cmdLo);

    // Neither a count given nor word 4 forces a code out of a text that
    // holds no SIRC frame, or one of another length than the count.
    Problem problem;
    const auto notAFrame = CheckSircFrame(into.words, into.count);
    const auto bitsCode = BitsCodeFromCount(into.count);
    Assign(into.parts.bitsCode, carried.bitsCode);
    if (notAFrame) {
        problem.reason = DescribeLayoutWarning(*notAFrame, into.count, words);
    } else if (!bitsCode) {
        if (!TrimBlanks(into.count).empty())
            problem.reason = CountNotANumber(into.count, words);
        else
            problem.reason = NoCountReason(
                {into.words[0], into.words[1], into.words[2], into.words[3]}, words);
    } else if (bitsCode.value()) {
        into.parts.bitsCode = *bitsCode.value();
    }

    HexStep(into.reversed.function, shown.function, U"Function", into.parts.functionHex, problem);
    HexStep(into.reversed.cmdHi, shown.cmdHi, U"Cmd Hi", into.parts.cmdHiHex, problem);
    HexStep(into.reversed.cmdLo, shown.cmdLo, U"Cmd Lo", into.parts.deviceHex, problem);

    if (!problem.met() && into.parts.bitsCode.empty())
        problem.reason = NotABitCount(into.count, words);

    if (problem.met()) {
        Refuse(into, std::move(problem.reason));
        into.misplaced = notAFrame;
        if (!into.misplaced && TrimBlanks(into.count).empty())
            into.misplaced
                = WrongHeaderWord({into.words[0], into.words[1], into.words[2], into.words[3]});
        return;
    }
    WriteCodes(into);
    into.warnings = CheckProntoLayout(text, into.words, into.count);
}

void ConvertPronto(TextView prontoText, std::optional<TextView> count, Conversion &into,
                   const FrontEndWords &words)
{
    CarriedBoxes fresh;
    fresh.count = count.value_or(TextView());
    ConvertPronto(prontoText, fresh, into, words);
}

Conversion ConvertPronto(TextView prontoText, std::optional<TextView> count,
                         const FrontEndWords &words)
{
    Conversion conversion;
    ConvertPronto(prontoText, count, conversion, words);
    return conversion;
}

void ConvertKey(TextView variant, TextView device, TextView second, TextView function,
                Conversion &into)
{
    const std::array<TextView, 3> entries {device, second, function};
    std::array<unsigned, 3> numbers {};
    const auto refuse = [&into](Text reason) {
        into.words = {};
        into.groups = {};
        into.shown = {};
        into.reversed = {};
        into.parts = {};
        into.misplaced.reset();
        Refuse(into, std::move(reason));
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto hex = HexFromDecimalEntry(entries[i]);
        if (!hex)
            return refuse(DecimalEntryRefused(kDecimalEntryNames[i], hex.failure()));
        numbers[i] = ReadHex(hex.value(), kCodeFieldDigits).value_or(0);
    }
    const auto bitsCode = BitsCodeFromChoice(variant);
    if (!bitsCode)
        return refuse(variant.empty() ? NoVariantChosen() : NotAVariant(variant));
    ConvertKey(SircKey {BitCountOfCode(*bitsCode), numbers[0], numbers[1], numbers[2]}, into);
}

Conversion ConvertKey(TextView variant, TextView device, TextView second, TextView function)
{
    Conversion conversion;
    ConvertKey(variant, device, second, function, conversion);
    return conversion;
}

void ConvertKey(const SircKey &key, Conversion &into)
{
    // A key by its numbers has no words, bits or groups: they are cleared
    // only where a reading of a text left them, which a list of keys by
    // their numbers, millions of them, never has.
    if (!into.words[0].empty() || !into.words[3].empty())
        into.words = {};
    if (into.groups.full || !into.groups.function.empty())
        into.groups = {};
    if (!into.shown.function.empty() || !into.shown.full.empty() || !into.shown.cmdHi.empty()
        || !into.shown.cmdLo.empty()) {
        into.shown = {};
        into.reversed = {};
    }
    into.bits = {};
    into.warnings.clear();
    into.refusal.clear();
    into.misplaced.reset();
    const auto assign = [](std::array<char, 2> digits, Text &to) {
        to.resize(2);
        to[0] = char32_t(digits[0]);
        to[1] = char32_t(digits[1]);
    };
    const CodeLineFields fields = FieldsOfKey(key);
    into.count.resize(2);
    into.count[0] = char32_t('0' + key.bits / 10 % 10);
    into.count[1] = char32_t('0' + key.bits % 10);
    assign(fields.bitsCode, into.parts.bitsCode);
    assign(fields.device, into.parts.deviceHex);
    assign(fields.second, into.parts.cmdHiHex);
    assign(fields.function, into.parts.functionHex);
    // Written in place into texts whose storage is reused.
    for (std::size_t model = 0; model < into.codes.size(); ++model) {
        Text &code = into.codes[model];
        code.resize(kCodeLineLength);
        WriteCodeLine(fields, kRemoteModels[model], code.data());
    }
    into.key = key;
}

int BitCountOfCode(TextView bitsCode)
{
    if (bitsCode.size() != kCodeFieldDigits)
        return 0;
    return BitCountOfBitsCode(ReadHex(bitsCode, kCodeFieldDigits).value_or(0));
}

std::optional<unsigned> HexFieldValue(TextView hex)
{
    return ReadHex(hex, 8);
}

std::optional<SircKey> KeyOfCodeParts(const CodeParts &parts)
{
    const int bits = BitCountOfCode(parts.bitsCode);
    const auto device = HexFieldValue(parts.deviceHex);
    const auto second = HexFieldValue(parts.cmdHiHex);
    const auto function = HexFieldValue(parts.functionHex);
    // Zero is a valid device, second or function, so those are tested for presence; for the bit
    // count, 0 itself means none.
    if (bits == 0 || !device || !second || !function)
        return std::nullopt;
    return SircKey {bits, *device, *second, *function};
}

} // namespace conversion
