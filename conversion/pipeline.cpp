/*
 * Turns a Pronto text, or a variant name with three typed numbers, into a Conversion record that
 * the caller may reuse. The Pronto path goes from words to bits to a count to groups to
 * hexadecimal parts, and keeps each stage but the bits in the record. Both paths fill into.parts
 * before WriteCodes builds the codes from it, and leave through Refuse when a step fails. The
 * overloads that return a Conversion run the same code on an empty record.
 */
#include "conversion/pipeline.h"

#include "conversion/bin_to_hex.h"
#include "conversion/hex.h"
#include "conversion/messages.h"

namespace conversion {

namespace {

void Assign(Text &to, TextView from)
{
    to.assign(from.begin(), from.end());
}

// Leaves into.parts as it is, so the caller first clears what must not outlive the refusal.
void Refuse(Conversion &into, Text reason)
{
    for (Text &code : into.codes)
        code.clear();
    into.refusal = std::move(reason);
    into.warnings.clear();
}

void WriteCodes(Conversion &into)
{
    // model indexes kRemoteModels and into.codes alike, so the two must keep one length and order.
    for (std::size_t model = 0; model < kRemoteModels.size(); ++model)
        AssemblePcCode(into.parts, kRemoteModels[model].suffix, into.codes[model]);
    into.refusal.clear();
}

// A group reversed and converted, as the hex boxes get it. The groups of a
// decoded text hold at most eight bits of "0" and "1", so this cannot fail.
void HexOfGroup(const BitGroup &group, Text &hex)
{
    const auto result = BinToHex(Reverse(group));
    Assign(hex, result ? TextView(result.value()) : TextView());
}

} // namespace

void ConvertPronto(TextView prontoText, std::optional<TextView> count, Conversion &into,
                   const FrontEndWords &words)
{
    // The window reads no further than this.
    const TextView text = prontoText.substr(0, kProntoTextReadLength);
    SplitProntoWords(text, into.words);
    const SircBits bits = ReadSircBits(into.words);

    // Word 4 wins over a count given: 000d there makes the count 12 even when the caller passes
    // 20.
    const auto fromWord4 = BitCountFromWord4(into.words[3]);
    if (fromWord4)
        into.count = *fromWord4;
    else
        Assign(into.count, count.value_or(TextView()));

    into.groups = GroupSircBits(bits, into.count);
    // On a fresh window a group that is not written leaves its box empty.
    if (!into.groups.cmdHi)
        into.groups.cmdHi.emplace();
    if (!into.groups.cmdLo)
        into.groups.cmdLo.emplace();
    // Groups stand lowest bit first: function 21 arrives as 1010100, reads 0010101 once reversed
    // and gives 15.
    HexOfGroup(into.groups.function, into.parts.functionHex);
    HexOfGroup(*into.groups.cmdHi, into.parts.cmdHiHex);
    HexOfGroup(*into.groups.cmdLo, into.parts.deviceHex);

    // A count given serves a SIRC code whose word 4 names none; neither it
    // nor word 4 forces a code out of a text that holds no SIRC frame.
    if (const auto notAFrame = CheckSircFrame(into.words, into.count)) {
        into.parts.bitsCode.clear();
        return Refuse(into, DescribeLayoutWarning(*notAFrame, into.count, words));
    }

    // A failure here is a count that does not read as a number, and a success without a value is a
    // number that is no bit count: "x" ends in CountNotANumber, "16" in NotABitCount.
    const auto bitsCode = BitsCodeFromCount(into.count);
    if (!bitsCode) {
        into.parts.bitsCode.clear();
        // A blank count means that neither word 4 nor the caller gave a usable one, so the reason
        // is drawn from the first four words.
        if (!TrimBlanks(into.count).empty())
            return Refuse(into, CountNotANumber(into.count, words));
        return Refuse(
            into,
            NoCountReason({into.words[0], into.words[1], into.words[2], into.words[3]}, words));
    }
    Assign(into.parts.bitsCode, bitsCode.value().value_or(Text()));
    if (into.parts.bitsCode.empty())
        return Refuse(into, NotABitCount(into.count, words));

    WriteCodes(into);
    into.warnings = CheckProntoLayout(text, into.words, into.count);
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
    // A reused record may still hold the words, groups and warnings of a Pronto text, which a key
    // from numbers does not have.
    into.words = {};
    into.groups = {};
    into.warnings.clear();
    const std::array<TextView, 3> entries {device, second, function};
    std::array<Text *, 3> fields {&into.parts.deviceHex, &into.parts.cmdHiHex,
                                  &into.parts.functionHex};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto hex = HexFromDecimalEntry(entries[i]);
        if (!hex) {
            into.parts = {};
            return Refuse(into, DecimalEntryRefused(kDecimalEntryNames[i], hex.failure()));
        }
        *fields[i] = hex.value();
    }
    // The numbers are checked first, so a wrong number is the one reported even when the variant
    // is wrong too.
    const auto bitsCode = BitsCodeFromChoice(variant);
    if (!bitsCode) {
        into.parts = {};
        return Refuse(into, variant.empty() ? NoVariantChosen() : NotAVariant(variant));
    }
    into.parts.bitsCode = *bitsCode;
    const int bitCount = BitCountOfCode(into.parts.bitsCode);
    into.count = Decimal(std::size_t(bitCount));
    WriteCodes(into);
}

Conversion ConvertKey(TextView variant, TextView device, TextView second, TextView function)
{
    Conversion conversion;
    ConvertKey(variant, device, second, function, conversion);
    return conversion;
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
