#include "pc_code.h"

#include "testing/reference_actions.h"
#include "testing/sirc_pronto.h"

#include <gtest/gtest.h>

namespace conversion {
namespace {

CodeParts PartsFromPronto(TextView prontoText)
{
    testing::Boxes boxes;
    CodeParts parts;
    testing::ProntoAction(prontoText, boxes, parts);
    return parts;
}

CodeParts PartsFromDecimal(TextView choice, TextView device, TextView second, TextView function)
{
    return {BitsCodeFromChoice(choice).value(), HexFromDecimalEntry(device).value(),
            HexFromDecimalEntry(second).value(), HexFromDecimalEntry(function).value()};
}

TEST(PcCode, AssemblesFieldsAndModelSuffix)
{
    const CodeParts parts {U"01", U"01", U"00", U"15"};
    EXPECT_EQ(AssemblePcCode(parts, kRemoteModels[0].suffix), U"01010000001500000003");
    EXPECT_EQ(AssemblePcCode(parts, kRemoteModels[1].suffix), U"01010000001500000083");
    EXPECT_EQ(AssemblePcCode(parts, kRemoteModels[2].suffix), U"01010000001500000081");
    // Empty fields contribute nothing: a code with no bits code yet.
    EXPECT_EQ(AssemblePcCode({U"", U"01", U"00", U"15"}, U"00000003"), U"010000001500000003");
}

TEST(PcCode, BothPathsWriteTheSameCodeForOneKey)
{
    struct Case
    {
        testing::SircKey key;
        Text choice, device, second, function;
        CodeParts parts;
    };
    const Case cases[] = {
        {{12, 21, 1}, U"Sony 12", U"1", U"0", U"21", {U"01", U"01", U"00", U"15"}},
        {{12, 100, 1}, U"Sony 12", U"1", U"0", U"100", {U"01", U"01", U"00", U"64"}},
        // A 15-bit device field is split: low five bits, then the upper three.
        {{15, 58, 164}, U"Sony 15", U"4", U"5", U"58", {U"02", U"04", U"05", U"3A"}},
        {{20, 100, 26, 73}, U"Sony 20", U"26", U"73", U"100", {U"03", U"1A", U"49", U"64"}},
    };
    for (const Case &c : cases) {
        const Text pronto = testing::SircPronto(c.key);
        EXPECT_EQ(PartsFromPronto(pronto), c.parts) << ::testing::PrintToString(pronto);
        EXPECT_EQ(PartsFromDecimal(c.choice, c.device, c.second, c.function), c.parts);
    }
    EXPECT_EQ(AssemblePcCode(PartsFromDecimal(U"Sony 20", U"26", U"73", U"100"), U"00000003"),
              U"031A4900006400000003");
}

TEST(PcCode, BitsCodeFromCountReadsANumber)
{
    struct Case
    {
        Text count;
        std::optional<Text> bitsCode;
    };
    const Case cases[] = {
        {U"12", U"01"},    {U"15", U"02"},  {U"20", U"03"},
        {U" 15\t", U"02"}, {U"012", U"01"}, {U"16", {}},
        {U"0", {}},        {U"120", {}},    {U"99999999999999999999", {}},
    };
    for (const Case &c : cases) {
        const auto result = BitsCodeFromCount(c.count);
        ASSERT_TRUE(result.ok()) << ::testing::PrintToString(c.count);
        EXPECT_EQ(result.value(), c.bitsCode) << ::testing::PrintToString(c.count);
    }
    for (TextView count :
         {U"", U"  ", U"abc", U"12a", U"-12", U"+12", U"1.5", U"1 2", U"\uFF11\uFF12"}) {
        const auto result = BitsCodeFromCount(count);
        ASSERT_FALSE(result.ok()) << ::testing::PrintToString(Text(count));
        EXPECT_EQ(result.failure().count, count);
    }
}

TEST(PcCode, BitsCodeFromChoiceIsExact)
{
    EXPECT_EQ(BitsCodeFromChoice(U"Sony 12"), U"01");
    EXPECT_EQ(BitsCodeFromChoice(U"Sony 15"), U"02");
    EXPECT_EQ(BitsCodeFromChoice(U"Sony 20"), U"03");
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
}

} // namespace
} // namespace conversion
