#include "conversion/pc_code.h"

#include "conversion/messages.h"
#include "conversion/pronto.h"
#include "conversion/sirc_frame.h"
#include "conversion/testing/printers.h"
#include "conversion/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace conversion {
namespace {

TEST(PcCode, AssemblesFieldsAndModelSuffix)
{
    // Laid out as 01, 01, 00, 0000, 15 and then the suffix, so the three results differ only in
    // their last digits.
    const CodeParts parts {U"01", U"01", U"00", U"15"};
    EXPECT_EQ(AssemblePcCode(parts, kRemoteModels[0].suffix), U"01010000001500000003");
    EXPECT_EQ(AssemblePcCode(parts, kRemoteModels[1].suffix), U"01010000001500000083");
    EXPECT_EQ(AssemblePcCode(parts, kRemoteModels[2].suffix), U"01010000001500000081");
    // Empty fields contribute nothing: a code with no bits code yet.
    EXPECT_EQ(AssemblePcCode({U"", U"01", U"00", U"15"}, U"00000003"), U"010000001500000003");
}

// The converter's help and refusals list the models by these.
TEST(PcCode, ListsTheModelsInTheWindowsOrder)
{
    EXPECT_EQ(RemoteModelNames(", ", " or "), "NX7000, AX4000 or AX1400");
    EXPECT_EQ(RemoteModelNames(" ", " "), "NX7000 AX4000 AX1400");
}

// A key's numbers give the code its fields give, in either kind of text.
TEST(PcCode, AKeysCodeLineIsTheOneItsFieldsAssemble)
{
    // Each pair is one key written twice, as numbers and as hex fields: 26 is 1A, 127 is 7F, 255
    // is FF. The three bit counts are all covered, and a function of 0 must still take two digits.
    const std::pair<SircKey, CodeParts> keys[] = {
        {{12, 1, 0, 21}, {U"01", U"01", U"00", U"15"}},
        {{15, 26, 7, 127}, {U"02", U"1A", U"07", U"7F"}},
        {{20, 31, 255, 0}, {U"03", U"1F", U"FF", U"00"}},
    };
    for (const auto &[key, parts] : keys) {
        for (const RemoteModel &model : kRemoteModels) {
            const Text assembled = AssemblePcCode(parts, model.suffix);
            // Exactly as long as a model's line, so the returned end must equal the end of the
            // array: a line that came out shorter would fail here even if its characters were
            // right.
            std::array<char32_t, kCodeLineLength> written {};
            EXPECT_EQ(WriteCodeLine(key, model.suffix, written.data()),
                      written.data() + written.size());
            EXPECT_EQ(TextView(written.data(), written.size()), assembled);
            EXPECT_EQ(CodeLine(key, model.suffix), ToUtf8(assembled));
        }
    }
}

TEST(PcCode, BitsCodeFromCountReadsANumber)
{
    struct Case
    {
        Text count;
        std::optional<Text> bitsCode;
    };
    // A number that names no variant is a success with an empty value. The twenty nines would
    // overflow an unsigned if they were added up without the ceiling, and the wrapped number could
    // then be taken for a real count.
    const Case cases[] = {
        {U"12", U"01"},    {U"15", U"02"},  {U"20", U"03"},
        {U" 15\t", U"02"}, {U"012", U"01"}, {U"16", {}},
        {U"0", {}},        {U"120", {}},    {U"99999999999999999999", {}},
    };
    for (const Case &c : cases) {
        const auto result = BitsCodeFromCount(c.count);
        // Stops the test on a failure, since the next line reads the value.
        ASSERT_TRUE(result.ok()) << ::testing::PrintToString(c.count);
        EXPECT_EQ(result.value(), c.bitsCode) << ::testing::PrintToString(c.count);
    }
    // Blanks are allowed around the number but not inside it, signs are refused, and the last text
    // is 12 in fullwidth digits, which are not ASCII.
    for (TextView count :
         {U"", U"  ", U"abc", U"12a", U"-12", U"+12", U"1.5", U"1 2", U"\uFF11\uFF12"}) {
        const auto result = BitsCodeFromCount(count);
        ASSERT_FALSE(result.ok()) << ::testing::PrintToString(Text(count));
        // The failure carries the text as it was given, untrimmed: two blanks come back as two
        // blanks.
        EXPECT_EQ(result.failure().count, count);
    }
}

TEST(PcCode, BitsCodeFromChoiceIsExact)
{
    EXPECT_EQ(BitsCodeFromChoice(U"Sony 12"), U"01");
    EXPECT_EQ(BitsCodeFromChoice(U"Sony 15"), U"02");
    EXPECT_EQ(BitsCodeFromChoice(U"Sony 20"), U"03");
    // The trailing blank is refused here, although BitsCodeFromCount would trim it.
    for (TextView choice : {U"", U"sony 12", U"Sony 12 ", U"SONY 20", U"Sony 16"})
        EXPECT_EQ(BitsCodeFromChoice(choice), std::nullopt)
            << ::testing::PrintToString(Text(choice));
}

TEST(PcCode, HexFromDecimalEntryGivesTwoDigits)
{
    struct Case
    {
        Text entry;
        Text hex;
    };
    // Leading zeros add nothing to the value, however many there are, so the length of an entry
    // does not decide whether it is too large: nineteen digits ending in 26 still give 1A. Both
    // ends of the range, 0 and 255, are included.
    const Case cases[] = {
        {U"0", U"00"},    {U"5", U"05"},     {U"26", U"1A"},
        {U"73", U"49"},   {U"100", U"64"},   {U"255", U"FF"},
        {U" 21 ", U"15"}, {U"\t007", U"07"}, {U"0000000000000000026", U"1A"},
    };
    for (const Case &c : cases) {
        const auto result = HexFromDecimalEntry(c.entry);
        ASSERT_TRUE(result.ok()) << ::testing::PrintToString(c.entry);
        EXPECT_EQ(result.value(), c.hex);
    }
}

TEST(PcCode, HexFromDecimalEntryRefusesWhatAFieldCannotHold)
{
    using Kind = DecimalEntryFailure::Kind;
    struct Case
    {
        Text entry;
        Kind kind;
    };
    // "1e2" and "0x1A" begin with a digit and fail only at the letter. 256 is the smallest number
    // refused as too large, and the long run of nines must be refused the same way rather than
    // wrap round to a small number.
    const Case cases[] = {
        {U"", Kind::Empty},
        {U"  ", Kind::Empty},
        {U"-1", Kind::NotWholeNumber},
        {U"+1", Kind::NotWholeNumber},
        {U"1.5", Kind::NotWholeNumber},
        {U"1e2", Kind::NotWholeNumber},
        {U"0x1A", Kind::NotWholeNumber},
        {U"abc", Kind::NotWholeNumber},
        {U"1 2", Kind::NotWholeNumber},
        {U"\u0661", Kind::NotWholeNumber}, // Arabic-Indic one
        {U"256", Kind::TooLarge},
        {U"99999999999999999999999", Kind::TooLarge},
    };
    for (const Case &c : cases) {
        const auto result = HexFromDecimalEntry(c.entry);
        ASSERT_FALSE(result.ok()) << ::testing::PrintToString(c.entry);
        EXPECT_EQ(result.failure().kind, c.kind) << ::testing::PrintToString(c.entry);
    }
    EXPECT_EQ(Describe({Kind::TooLarge}), U"is larger than 255");
    // Each kind says what is wrong in words of its own, in the message an
    // entry's refusal shows.
    std::vector<Text> messages;
    // The message must contain the words Describe gives for its kind, and must not repeat a
    // message already collected.
    for (Kind kind : {Kind::Empty, Kind::NotWholeNumber, Kind::TooLarge}) {
        const Text message = DecimalEntryRefused(U"Device", {kind});
        EXPECT_NE(message.find(Describe({kind})), Text::npos) << ToUtf8(message);
        EXPECT_EQ(std::count(messages.begin(), messages.end(), message), 0) << ToUtf8(message);
        messages.push_back(message);
    }
}

// Both sides of every limit. Device, second device field, function are the code
// line's hex fields, as the decimal entries give them.
TEST(PcCode, CheckFrameRangeNamesWhatTheFrameCannotCarry)
{
    struct Case
    {
        CodeParts parts;
        // Device, second device field, function that lie outside; 0 for one that fits.
        std::array<unsigned, 3> outside;
    };
    // Hex fields on the left, decimal values on the right: 64, 07 and C8 are 100, 7 and 200, all
    // outside a Sony 12 frame. The second field 07 fits Sony 15 but 08 does not, and FF fits there
    // only for Sony 20.
    const Case cases[] = {
        {{U"01", U"1F", U"00", U"7F"}, {0, 0, 0}},     {{U"01", U"20", U"00", U"7F"}, {32, 0, 0}},
        {{U"01", U"1F", U"00", U"80"}, {0, 0, 128}},   {{U"01", U"1F", U"01", U"00"}, {0, 1, 0}},
        {{U"01", U"64", U"07", U"C8"}, {100, 7, 200}}, {{U"02", U"1F", U"07", U"7F"}, {0, 0, 0}},
        {{U"02", U"1F", U"08", U"7F"}, {0, 8, 0}},     {{U"03", U"1F", U"FF", U"7F"}, {0, 0, 0}},
        {{U"03", U"FF", U"FF", U"FF"}, {255, 0, 255}},
    };
    for (const Case &c : cases) {
        const auto outside = CheckFrameRange(c.parts);
        const std::string what = ::testing::PrintToString(c.parts.bitsCode + c.parts.deviceHex
                                                          + c.parts.cmdHiHex + c.parts.functionHex);
        // Three zeros mean that every field fits, for which CheckFrameRange gives nothing at all
        // rather than a record with empty values.
        if (c.outside == std::array<unsigned, 3> {}) {
            EXPECT_EQ(outside, std::nullopt) << what;
            continue;
        }
        ASSERT_TRUE(outside) << what;
        // Reading an empty value as 0 is unambiguous, because 0 is never above a limit. This also
        // checks that a field that fits is left empty.
        for (std::size_t i = 0; i < c.outside.size(); ++i)
            EXPECT_EQ(outside->values[i].value_or(0), c.outside[i]) << what << ", field " << i;
    }
    // No variant to judge by.
    EXPECT_EQ(CheckFrameRange({U"", U"FF", U"FF", U"FF"}), std::nullopt);

    // All three fields lie outside, so the message has to join three parts, and a limit of 0 is
    // worded "0 only" rather than as a range.
    EXPECT_EQ(DescribeOutsideFrame(*CheckFrameRange({U"01", U"64", U"07", U"C8"})),
              U"A Sony 12 frame cannot carry device 100 (0 to 31), the number after the dot 7 (0 "
              U"only) or function 200 (0 to 127): the code is written as typed, but no Sony 12 "
              U"key sends it.");
    // Device 4 and function 58 (3A) fit a Sony 15 frame, so only the second field is named.
    EXPECT_EQ(DescribeOutsideFrame(*CheckFrameRange({U"02", U"04", U"08", U"3A"})),
              U"A Sony 15 frame cannot carry the number after the dot 8 (0 to 7): the code is "
              U"written as typed, but no Sony 15 key sends it.");
}

// Every layer reads a variant as its row in conversion/sirc_frame.h says:
// its name and its count give one bits code, which names the count back;
// its word 4, in either case, gives its count; the most its second device
// field holds goes into its frame and back and is no fault, one more is;
// and its Pronto bits group into its count and its second field's width.
TEST(PcCode, EachVariantIsReadAsItsRowSays)
{
    for (const sirc::Variant &variant : sirc::kVariants) {
        const std::string count = std::to_string(variant.bits);
        const Text countText = FromAscii(count);
        SCOPED_TRACE(std::string(variant.name));

        const std::optional<Text> code = BitsCodeFromChoice(FromAscii(variant.name));
        ASSERT_TRUE(code);
        EXPECT_EQ(BitsCodeFromCount(countText).value(), code);
        EXPECT_EQ(BitCountOfBitsCode(ReadHex(*code, kCodeFieldDigits).value()), variant.bits);
        EXPECT_EQ(VariantName(variant.bits), variant.name);

        for (const std::string_view digits : {kHexDigits, kLowerHexDigits}) {
            Text word4;
            for (int shift = 12; shift >= 0; shift -= 4)
                word4 += char32_t(digits[(variant.pairCount >> shift) & 0xF]);
            EXPECT_EQ(BitCountFromWord4(word4), countText) << ::testing::PrintToString(word4);
        }

        const SircKey most {variant.bits, 31, variant.secondMax, 127};
        EXPECT_TRUE(FitsItsFrame(most));
        EXPECT_EQ(KeyOfFrameBits(variant.bits, FrameBits(most)), most);
        const std::array<char, 2> second = HexByte(variant.secondMax);
        EXPECT_EQ(CheckFrameRange({*code, U"1F", Text(second.begin(), second.end()), U"7F"}),
                  std::nullopt);
        if (variant.secondMax < kMaxDecimalEntry) {
            const SircKey over {variant.bits, 31, variant.secondMax + 1, 127};
            EXPECT_FALSE(FitsItsFrame(over));
            const std::array<char, 2> past = HexByte(variant.secondMax + 1);
            const auto outside
                = CheckFrameRange({*code, U"1F", Text(past.begin(), past.end()), U"7F"});
            ASSERT_TRUE(outside);
            EXPECT_EQ(outside->variant, variant.name);
            EXPECT_EQ(outside->values[1], variant.secondMax + 1);
        }

        const BitGroups groups = GroupSircBits(SircBitsOfKey(most), countText);
        ASSERT_TRUE(groups.full);
        EXPECT_EQ(groups.full->size(), std::size_t(variant.bits));
        EXPECT_EQ(groups.cmdHi ? groups.cmdHi->size() : 0, std::size_t(variant.secondWidth));
    }
}

} // namespace
} // namespace conversion
