#include "conversion/pipeline.h"

#include "conversion/messages.h"
#include "conversion/testing/keys_both_ways.h"
#include "conversion/testing/printers.h"
#include "conversion/testing/sirc_pronto.h"
#include "conversion/utf8.h"

#include <gtest/gtest.h>

namespace conversion {
namespace {

// The reading's trace, every box the window writes from it, with the boxes
// that carry into a reading: typed by the user or left by an earlier one.
TEST(Pipeline, TheTraceCarriesTheBoxesAReadingDoesNotWrite)
{
    const Text fifteen = testing::SircPronto({15, 4, 5, 58});
    const Text noCount = Text(fifteen).replace(15, 4, U"0011");
    const struct
    {
        const char *name;
        Text text;
        CarriedBoxes carried;
        Text count;
        GroupTexts shown, reversed;
        CodeParts parts;
        Text nx7000; // empty: refused
    } cases[] = {
        {"word 4 gives the count; every group written",
         fifteen,
         {U"20", U"1", U"1", U"1", U"03"},
         U"15",
         {U"010111000100101", U"0101110", U"101", U"00100"},
         {U"101001000111010", U"0111010", U"101", U"00100"},
         {U"02", U"04", U"05", U"3A"},
         U"02040500003A00000003"},
        {"a 12-bit count empties Cmd Hi",
         testing::SircPronto({12, 1, 0, 21}),
         {U"", U"", U"101", U"", U""},
         U"12",
         {U"101010010000", U"1010100", U"", U"10000"},
         {U"000010010101", U"0010101", U"", U"00001"},
         {U"01", U"01", U"00", U"15"},
         U"01010000001500000003"},
        {"no count in word 4: the Bits box's serves",
         noCount,
         {U"15", U"abc", U"", U"", U""},
         U"15",
         {U"010111000100101", U"0101110", U"101", U"00100"},
         {U"101001000111010", U"0111010", U"101", U"00100"},
         {U"02", U"04", U"05", U"3A"},
         U"02040500003A00000003"},
        // A number that is no count writes no group but Function, and keeps
        // the last bits code: the other boxes take part as they stand.
        {"a count that is none of 12, 15, 20",
         noCount,
         {U"16", U"1", U"1", U"00100", U"02"},
         U"16",
         {U"1", U"0101110", U"1", U"00100"},
         {U"1", U"0111010", U"1", U"00100"},
         {U"02", U"04", U"01", U"3A"},
         U"02040100003A00000003"},
        {"a carried box that holds no bits",
         noCount,
         {U"16", U"", U"", U"abc", U"02"},
         U"16",
         {U"", U"0101110", U"", U"abc"},
         {U"", U"0111010", U"", U"cba"},
         {U"02", U"", U"00", U"3A"},
         U""},
        {"a carried box of more bits than a field takes",
         noCount,
         {U"16", U"", U"111111111", U"", U"02"},
         U"16",
         {U"", U"0101110", U"111111111", U""},
         {U"", U"0111010", U"111111111", U""},
         {U"02", U"00", U"1FF", U"3A"},
         U""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Conversion reading;
        ConvertPronto(c.text, c.carried, reading);
        EXPECT_EQ(reading.count, c.count);
        EXPECT_EQ(reading.shown.full, c.shown.full);
        EXPECT_EQ(reading.shown.function, c.shown.function);
        EXPECT_EQ(reading.shown.cmdHi, c.shown.cmdHi);
        EXPECT_EQ(reading.shown.cmdLo, c.shown.cmdLo);
        EXPECT_EQ(reading.reversed.full, c.reversed.full);
        EXPECT_EQ(reading.reversed.function, c.reversed.function);
        EXPECT_EQ(reading.reversed.cmdHi, c.reversed.cmdHi);
        EXPECT_EQ(reading.reversed.cmdLo, c.reversed.cmdLo);
        EXPECT_EQ(reading.parts, c.parts);
        EXPECT_EQ(reading.codes[0], c.nx7000);
        EXPECT_EQ(reading.converted(), !c.nx7000.empty());
        EXPECT_EQ(reading.key.has_value(), !c.nx7000.empty());
    }

    // A refusal names its misplaced word, which tidying could mend; a key
    // read names the key of its codes.
    Conversion reading;
    ConvertPronto(Text(U" ") + fifteen, CarriedBoxes {}, reading);
    ASSERT_TRUE(reading.misplaced);
    EXPECT_EQ(reading.misplaced->word, 1u);
    EXPECT_FALSE(reading.key);
    ConvertPronto(fifteen, CarriedBoxes {}, reading);
    EXPECT_EQ(reading.key, (SircKey {15, 4, 5, 58}));
    EXPECT_FALSE(reading.misplaced);
    EXPECT_EQ(reading.bits[6], U'0'); // bit 7 of function 58
    EXPECT_EQ(reading.bits[13], U'0'); // bit 14: device 4 + 32 * 5 has bit 7 clear
}

TEST(Pipeline, WorkedExample)
{
    const Conversion conversion = ConvertPronto(testing::SircPronto({12, 1, 0, 21}));
    ASSERT_TRUE(conversion.converted());
    // 12 bits give the bits code 01, and function 21 is 15 in hexadecimal; a 12-bit frame has no
    // bits past the device field, so the second field is 00.
    EXPECT_EQ(conversion.parts, (CodeParts {U"01", U"01", U"00", U"15"}));
    // The codes for the three models differ in their last two digits only.
    EXPECT_EQ(conversion.codes[0], U"01010000001500000003");
    EXPECT_EQ(conversion.codes[1], U"01010000001500000083");
    EXPECT_EQ(conversion.codes[2], U"01010000001500000081");
    EXPECT_TRUE(conversion.warnings.empty());
}

TEST(Pipeline, RefusalsAndWarningsCarryTheWindowsWords)
{
    Text unknown = testing::SircPronto({15, 4, 5, 58});
    unknown.replace(15, 4, U"0011");
    const Conversion refused = ConvertPronto(unknown);
    EXPECT_EQ(refused.refusal, NoCountReason({U"0000", U"0067", U"0000", U"0011"}));
    EXPECT_EQ(refused.codes, (std::array<Text, 3> {}));

    // A count given for a text whose word 4 names none, as typed into the
    // Bits box; one that word 4 names wins over it.
    const Conversion counted = ConvertPronto(unknown, U"15");
    EXPECT_EQ(counted.codes[0], U"02040500003A00000003");
    EXPECT_EQ(ConvertPronto(testing::SircPronto({12, 1, 0, 21}), U"20").count, U"12");
    EXPECT_EQ(ConvertPronto(unknown, U"16").refusal, NotABitCount(U"16"));
    EXPECT_EQ(ConvertPronto(unknown, U"x").refusal, CountNotANumber(U"x"));

    // A count serves a frame whose header names no other length; one that
    // word 3 or word 4 contradicts gives no code, the count that word 3
    // names converts it.
    const Text onceTwenty
        = Text(testing::SircPronto({20, 26, 73, 100})).replace(10, 9, U"0015 0000");
    for (const TextView count : {U"12", U"15", U" 15 "})
        EXPECT_EQ(ConvertPronto(onceTwenty, count).codes, (std::array<Text, 3> {}))
            << ToUtf8(count);
    EXPECT_EQ(ConvertPronto(onceTwenty, U"20").codes[0], U"031A4900006400000003");
    // Word 3 and word 4 naming two lengths: no count to give mends it.
    const Text twoLengths = Text(testing::SircPronto({20, 26, 73, 100})).replace(10, 4, U"000D");
    EXPECT_EQ(ConvertPronto(twoLengths, U"12").refusal,
              U"Word 3 (000D) says the code sends a 12-bit frame once, from word 5, but word 4 "
              U"(0015) says it repeats a 20-bit one, at which that frame gives another key's code: "
              U"check words 3 and 4 and convert again.");

    const Conversion cut = ConvertPronto(testing::SircPronto({20, 26, 73, 100}).substr(0, 134));
    EXPECT_FALSE(cut.converted());
    EXPECT_EQ(cut.refusal,
              U"The text ends in word 27, but a 20-bit code has 46 words: bits 12 to 20 are "
              U"missing. Paste the whole code and convert again.");
    EXPECT_EQ(cut.codes, (std::array<Text, 3> {}));
    // A lead-out cut is only a warning.
    const Text twelve = testing::SircPronto({12, 1, 0, 21});
    const Conversion leadOut = ConvertPronto(twelve.substr(0, twelve.size() - 1));
    ASSERT_TRUE(leadOut.converted());
    ASSERT_FALSE(leadOut.warnings.empty());
    EXPECT_EQ(leadOut.warnings.front().kind, LayoutWarning::Kind::CutShort);
}

// A few messages name where the user gives a bit count or the whole code:
// each front end in its own words, every other word the same.
TEST(Pipeline, RefusalsNameTheControlsOfTheirFrontEnd)
{
    Text unknown = testing::SircPronto({15, 4, 5, 58});
    unknown.replace(15, 4, U"0011");
    Text once = testing::SircPronto({12, 1, 0, 21});
    once.replace(10, 9, U"000d 0000");
    const Text cut = testing::SircPronto({20, 26, 73, 100}).substr(0, 134);
    // Word 3 suggests 20 bits for a text of a 12-bit frame: refused for
    // the bits it lacks rather than advised.
    const Text tooShort = Text(testing::SircPronto({12, 1, 0, 21})).replace(10, 9, U"0015 0000");
    // A 20-bit frame sent once, which word 3 names and a count of another
    // length would read as another key.
    const Text onceTwenty
        = Text(testing::SircPronto({20, 26, 73, 100})).replace(10, 9, U"0015 0000");
    // The batch window's Bits choice, and the converter's --bits, which
    // serves only with --literal.
    const FrontEndWords choice {.countHolds = "The Bits choice holds %1",
                                .countGive = "choose %1 in the Bits choice",
                                .countGiveHere = "choose %1 in it"};
    const FrontEndWords option {.countHolds = "--bits is %1",
                                .countGive = "give --literal --bits %1",
                                .countGiveHere = "give --literal --bits %1",
                                .pasted = false};
    const struct
    {
        FrontEndWords words;
        Text noWord4, noCount, suggested, notANumber, notACount, cutShort, contradicted;
    } cases[] = {
        {FrontEndWords {},
         U"The text has no word 4, so there is no bit count: paste the whole Pronto code, or type "
         U"12, 15 or 20 into the Bits box, and convert again.",
         U"Word 4 (0011) gives no bit count: type 12, 15 or 20 into the Bits box and convert "
         U"again.",
         U"Word 4 (0000) gives no bit count, but word 3 (000d) says the code sends a 12-bit frame "
         U"once: type 12 into the Bits box and convert again to read it from word 5, where that "
         U"frame starts.",
         U"The Bits box holds \u201Cx\u201D, which is not a number: type 12, 15 or 20 into it and "
         U"convert again.",
         U"The Bits box holds \u201C16\u201D, which is not a bit count: type 12, 15 or 20 into it "
         U"and convert again.",
         U"Paste the whole code and convert again.",
         U"Word 3 (0015) says the code sends a 20-bit frame once, from word 5. The Bits box holds "
         U"\u201C12\u201D, at which that frame gives another key's code: type 20 into it and "
         U"convert again."},
        {choice,
         U"The text has no word 4, so there is no bit count: paste the whole Pronto code, or "
         U"choose 12, 15 or 20 in the Bits choice, and convert again.",
         U"Word 4 (0011) gives no bit count: choose 12, 15 or 20 in the Bits choice and convert "
         U"again.",
         U"Word 4 (0000) gives no bit count, but word 3 (000d) says the code sends a 12-bit frame "
         U"once: choose 12 in the Bits choice and convert again to read it from word 5, where "
         U"that frame starts.",
         U"The Bits choice holds \u201Cx\u201D, which is not a number: choose 12, 15 or 20 in it "
         U"and convert again.",
         U"The Bits choice holds \u201C16\u201D, which is not a bit count: choose 12, 15 or 20 in "
         U"it and convert again.",
         U"Paste the whole code and convert again.",
         U"Word 3 (0015) says the code sends a 20-bit frame once, from word 5. The Bits choice "
         U"holds \u201C12\u201D, at which that frame gives another key's code: choose 20 in it and "
         U"convert again."},
        // The converter's --bits serves only with --literal, and it is run
        // again rather than converting again.
        {option,
         U"The text has no word 4, so there is no bit count: put the whole Pronto code on its "
         U"line, or give --literal --bits 12, 15 or 20.",
         U"Word 4 (0011) gives no bit count: give --literal --bits 12, 15 or 20.",
         U"Word 4 (0000) gives no bit count, but word 3 (000d) says the code sends a 12-bit frame "
         U"once: give --literal --bits 12 to read it from word 5, where that frame starts.",
         U"--bits is \u201Cx\u201D, which is not a number: give --literal --bits 12, 15 or 20.",
         U"--bits is \u201C16\u201D, which is not a bit count: give --literal --bits 12, 15 or "
         U"20.",
         U"Put the whole code on its line.",
         U"Word 3 (0015) says the code sends a 20-bit frame once, from word 5. --bits is "
         U"\u201C12\u201D, at which that frame gives another key's code: give --literal --bits "
         U"20."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.words.countHolds));
        EXPECT_EQ(ConvertPronto(U"0000 0067", {}, c.words).refusal, c.noWord4);
        EXPECT_EQ(ConvertPronto(unknown, {}, c.words).refusal, c.noCount);
        EXPECT_EQ(ConvertPronto(once, {}, c.words).refusal, c.suggested);
        EXPECT_EQ(ConvertPronto(unknown, U"x", c.words).refusal, c.notANumber);
        EXPECT_EQ(ConvertPronto(unknown, U"16", c.words).refusal, c.notACount);
        const Conversion contradicted = ConvertPronto(onceTwenty, U"12", c.words);
        EXPECT_EQ(contradicted.refusal, c.contradicted);
        EXPECT_EQ(contradicted.codes, (std::array<Text, 3> {}));
        for (const Text &text : {cut, tooShort}) {
            const Text refusal = ConvertPronto(text, {}, c.words).refusal;
            ASSERT_GE(refusal.size(), c.cutShort.size()) << ToUtf8(text);
            EXPECT_EQ(refusal.substr(refusal.size() - c.cutShort.size()), c.cutShort)
                << ToUtf8(refusal);
        }
    }
}

TEST(Pipeline, BothPathsGiveOneCodeForOneKey)
{
    // Each entry holds one key twice, as a SircKey for making the text and as the entries typed
    // for ConvertKey, with the parts that both must lead to.
    for (const auto &c : testing::kKeysBothWays) {
        const Text pronto = testing::SircPronto(c.key);
        SCOPED_TRACE(ToUtf8(pronto));
        const Conversion fromPronto = ConvertPronto(pronto);
        const Conversion fromNumbers = ConvertKey(c.variant, c.device, c.second, c.function);
        // A refused conversion ends the test here, since its empty codes and partly filled parts
        // would only add misleading failures.
        ASSERT_TRUE(fromPronto.converted()) << ToUtf8(fromPronto.refusal);
        ASSERT_TRUE(fromNumbers.converted()) << ToUtf8(fromNumbers.refusal);
        EXPECT_EQ(fromPronto.parts, c.parts);
        EXPECT_EQ(fromNumbers.parts, c.parts);
        EXPECT_EQ(fromPronto.codes[0], c.nx7000);
        // The table's value pins the first model only; for the others this shows that the two
        // paths agree.
        EXPECT_EQ(fromNumbers.codes, fromPronto.codes);
        // The count is found in two ways: read from word 4 on one path, worked back from the bits
        // code on the other.
        EXPECT_EQ(fromNumbers.count, fromPronto.count);
        // And the key the parts hold is the key the text was made from.
        EXPECT_EQ(KeyOfCodeParts(fromPronto.parts), c.key);
    }
}

// A text that holds no SIRC frame is refused with the reason, and no count,
// given or of word 4's own, forces a code out of it.
TEST(Pipeline, ACountGivenDoesNotForceATextThatIsNotSirc)
{
    // Word 4 is 0002, which names no count, so the cases can offer one from outside or write 000d
    // over it.
    const Text nec = U"0000 006D 0022 0002 0156 00AB 0015 0015 0015 0040 0015 0040 0015 0015 0015 "
                     U"0040 0015 0015 0015 0040 0015 0015 0015 0015 0015 0040 0015 0015";
    // Word 2 is 006D, or 109, so one count lasts 109 * 0.241246 = 26.3 microseconds. The lead-in
    // words 0156 and 00AB are 342 and 171 counts, hence 9.0 ms and 4.5 ms.
    const Text notSirc = U"This is not a Sony SIRC code: its lead-in is 9.0 ms on, 4.5 ms off; a "
                         U"SIRC code starts with 2.4 ms on, 0.6 ms off.";
    // Words are cut every five characters whatever the text holds, so word 1 is "Volu" and the
    // next begins after the skipped "m".
    const Text words = U"Volume this is not a code at all";
    const Text notHex = U"Word 1 is \u201CVolu\u201D, not four hexadecimal digits: it holds a "
                        U"character that is not a hexadecimal digit, and the words after it may be "
                        U"misread. Check the text and convert again.";
    const struct
    {
        Text text;
        std::optional<TextView> count;
        Text refusal;
    } cases[] = {
        {nec, {}, notSirc},
        {nec, U"12", notSirc},
        {nec, U"20", notSirc},
        {nec, U"x", notSirc},
        {Text(nec).replace(15, 4, U"000d"), {}, notSirc},
        {words, U"20", notHex},
        {words, {}, notHex},
        {U"0000 0015 0000 0015",
         {},
         U"The text ends in word 4, but a 20-bit code has 46 words: bits 1 to 20 are missing. "
         U"Paste the whole code and convert again."},
        {U"", U"20",
         U"The text is empty, but a 20-bit code has 46 words: bits 1 to 20 are missing. Paste "
         U"the whole code and convert again."},
    };
    for (const auto &c : cases) {
        const Conversion refused = ConvertPronto(c.text, c.count);
        // The frame check comes before the count is read, so even the count "x" must yield the
        // reason about the text and not one about the count.
        EXPECT_EQ(refused.refusal, c.refusal)
            << ToUtf8(c.text) << " / " << ToUtf8(Text(c.count.value_or(U"")));
        EXPECT_EQ(refused.codes, (std::array<Text, 3> {}));
        // The other parts may stay filled after a refusal; the empty bits code is what keeps
        // KeyOfCodeParts from naming a key.
        EXPECT_EQ(refused.parts.bitsCode, U"");
    }
}

TEST(Pipeline, KeyRefusalsCarryTheWindowsWords)
{
    // The name in the message goes by the entry's position: 0 is the device and 2 the function.
    EXPECT_EQ(ConvertKey(U"Sony 12", U"", U"0", U"21").refusal,
              DecimalEntryRefused(kDecimalEntryNames[0], {DecimalEntryFailure::Kind::Empty}));
    // 256 is the first number past the range of 0 to 255.
    EXPECT_EQ(ConvertKey(U"Sony 12", U"1", U"0", U"256").refusal,
              DecimalEntryRefused(kDecimalEntryNames[2], {DecimalEntryFailure::Kind::TooLarge}));
    // The variant is matched with its case, and an empty one gets a message of its own.
    EXPECT_EQ(ConvertKey(U"sony 12", U"1", U"0", U"21").refusal, NotAVariant(U"sony 12"));
    EXPECT_EQ(ConvertKey(U"", U"1", U"0", U"21").refusal, NoVariantChosen());
}

void ExpectSameTrace(const Conversion &reused, const Conversion &fresh)
{
    EXPECT_EQ(reused.words, fresh.words);
    EXPECT_EQ(reused.bits, fresh.bits);
    EXPECT_EQ(reused.count, fresh.count);
    EXPECT_EQ(reused.groups.full, fresh.groups.full);
    EXPECT_EQ(reused.groups.function, fresh.groups.function);
    for (const auto member :
         {&GroupTexts::full, &GroupTexts::function, &GroupTexts::cmdHi, &GroupTexts::cmdLo}) {
        EXPECT_EQ(reused.shown.*member, fresh.shown.*member);
        EXPECT_EQ(reused.reversed.*member, fresh.reversed.*member);
    }
    EXPECT_EQ(reused.parts, fresh.parts);
    EXPECT_EQ(reused.key, fresh.key);
    EXPECT_EQ(reused.codes, fresh.codes);
    EXPECT_EQ(reused.refusal, fresh.refusal);
    EXPECT_EQ(reused.misplaced, fresh.misplaced);
    EXPECT_EQ(reused.warnings, fresh.warnings);
}

TEST(Pipeline, AReusedRecordGivesWhatAFreshOneGives)
{
    Conversion reused;
    ConvertPronto(testing::SircPronto({20, 31, 255, 127}).substr(0, 100), std::nullopt, reused);
    ConvertKey(U"Sony 15", U"4", U"5", U"58", reused);
    ConvertPronto(Text(U" ") + testing::SircPronto({12, 1, 0, 21}), std::nullopt, reused);
    const Text text = testing::SircPronto({12, 1, 0, 100});
    ConvertPronto(text, std::nullopt, reused);
    ExpectSameTrace(reused, ConvertPronto(text));

    // A key by its numbers, as a list converts it, keeps nothing of a
    // reading before it, a refused one or one that warned.
    for (const Text &before : {text.substr(0, 100), Text(U" ") + text, Text(U"0000 0067")}) {
        SCOPED_TRACE(ToUtf8(before));
        ConvertPronto(before, CarriedBoxes {U"", U"1", U"1", U"1", U"02"}, reused);
        ConvertKey(SircKey {15, 4, 5, 58}, reused);
        ExpectSameTrace(reused, ConvertKey(U"Sony 15", U"4", U"5", U"58"));
    }
}

TEST(Pipeline, CodePartsNameTheirKeyOrNone)
{
    // Fields above what the frame carries still name a key, which the
    // window shows no signal for; a bits code or a field that is not one
    // names none.
    const struct
    {
        CodeParts parts;
        // The numbers are the hexadecimal fields read back: 1A, 49 and 64 are 26, 73 and 100. An
        // empty field names no key, unlike "00", which is the number 0.
        std::optional<SircKey> key;
    } cases[] = {
        {{U"01", U"01", U"00", U"15"}, SircKey {12, 1, 0, 21}},
        {{U"02", U"04", U"05", U"3A"}, SircKey {15, 4, 5, 58}},
        {{U"03", U"1A", U"49", U"64"}, SircKey {20, 26, 73, 100}},
        {{U"01", U"FF", U"00", U"FF"}, SircKey {12, 255, 0, 255}},
        {{U"04", U"01", U"00", U"15"}, std::nullopt},
        {{U"", U"01", U"00", U"15"}, std::nullopt},
        {{U"01", U"01", U"", U"15"}, std::nullopt},
        {{U"01", U"0G", U"00", U"15"}, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KeyOfCodeParts(c.parts), c.key) << ToUtf8(c.parts.deviceHex);
}

} // namespace
} // namespace conversion
