#include "timing/pronto_signal.h"

#include "timing/testing/sirc_signal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "timing/testing/allocation_count.h"

namespace timing {
namespace {

using conversion::SircKey;

// Function 21, device 1, as a Sony remote learned at 40.2 kHz gives it.
constexpr std::string_view k12Bit = "0000 0067 0000 000d 0060 0018 0030 0018 0018 0018 0030 0018 "
                                    "0018 0018 0030 0018 0018 0018 0018 0018 0030 0018 0018 0018 "
                                    "0018 0018 0018 0018 0018 03f6";

TEST(ReadPronto, CountsAsDurations)
{
    ProntoSignal signal;
    ASSERT_TRUE(ReadPronto(k12Bit, signal)) << signal.reason;
    EXPECT_EQ(signal.carrierWord, 0x67u);
    EXPECT_NEAR(signal.carrierHz(), 40244, 1);
    EXPECT_EQ(signal.words, 30u);
    EXPECT_TRUE(signal.once().empty());
    ASSERT_EQ(signal.repeat().size(), 26u);
    EXPECT_DOUBLE_EQ(signal.repeat()[0], 0x60 * 0x67 * 0.241246);
    EXPECT_DOUBLE_EQ(signal.repeat()[25], 0x3f6 * 0x67 * 0.241246);

    // The once part and the repeat part apart.
    ASSERT_TRUE(ReadPronto("0000 006d 0001 0001 0010 0020 0030 0040", signal));
    EXPECT_EQ(signal.once().size(), 2u);
    EXPECT_DOUBLE_EQ(signal.once()[1], 0x20 * 0x6D * 0.241246);
    EXPECT_DOUBLE_EQ(signal.repeat()[0], 0x30 * 0x6D * 0.241246);
}

TEST(ReadPronto, AnyBlanksAnyCase)
{
    std::string spaced(k12Bit);
    const std::pair<std::string, std::string> blanks[]
        = {{" ", "\t"},      {" ", "\n"},     {" ", "  \r\n "}, {" ", "\u00A0"}, {" ", "\u3000"},
           {" ", " \u2009"}, {"f", "F"},      {" ", "\v"},      {" ", "\f"},     {" ", "\r"},
           {" ", "\u0085"},  {" ", "\u1680"}, {" ", "\u2000"},  {" ", "\u200A"}, {" ", "\u2028"},
           {" ", "\u2029"},  {" ", "\u202F"}, {" ", "\u205F"}};
    for (const auto &[from, to] : blanks) {
        std::string text(k12Bit);
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        const ProntoDecoding decoding = DecodePronto("  " + text + "\n");
        EXPECT_EQ(decoding.decoded.key, (SircKey {12, 1, 0, 21}))
            << ::testing::PrintToString(text) << ": " << decoding.decoded.reason;
    }
}

// The characters beside each blank's bytes are no blanks: a code that has
// one between its words is not well formed.
TEST(ReadPronto, TakesNoCharacterNextToABlankForOne)
{
    for (std::string_view separator :
         {"\x08",   "\x0E",   "\x1F",   "\u00A1", "\u0084", "\u00C2", "\u1681",
          "\u1780", "\u200B", "\u2027", "\u202A", "\u2030", "\u205E", "\u2060",
          "\u2040", "\u209F", "\u2100", "\u3001", "\u3100", "\u2F00"}) {
        std::string text(k12Bit);
        for (std::size_t at = text.find(' '); at != std::string::npos;
             at = text.find(' ', at + separator.size()))
            text.replace(at, 1, separator);
        const ProntoDecoding decoding = DecodePronto(text);
        EXPECT_FALSE(decoding.decoded.decoded()) << ::testing::PrintToString(text);
        EXPECT_EQ(decoding.decoded.refusal, Refusal::NotWellFormed)
            << ::testing::PrintToString(text);
    }
}

TEST(ReadPronto, RefusesWhatIsNotALearnedCode)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", "the text is empty"},
        {" \t ", "the text is empty"},
        {"0000 0067", "the text has 2 words, fewer than the 4 of a Pronto header"},
        {"0100 0067 0000 000d", "word 1 is 0100, not 0000: not a learned Pronto code"},
        {"0001 0067 0000 000d", "word 1 is 0001, not 0000: not a learned Pronto code"},
        {"5000 0067 0000 000d", "word 1 is 5000, not 0000: not a learned Pronto code"},
        {"0000 0000 0000 000d", "word 2 is 0000: the code has no carrier frequency"},
        {"0000 0067 0000 0000", "words 3 and 4 are 0000: the code holds no signal"},
        {"0000 0067 0000 000d 0060 00G8",
         "word 6 is \u201C00G8\u201D, not four hexadecimal digits"},
        {"0000 0067 0000 000d 0060 018", "word 6 is \u201C018\u201D, not four hexadecimal digits"},
        {"0000 0067 0000 000d 00600 0018",
         "word 5 is \u201C00600\u201D, not four hexadecimal digits"},
        {"0000,0067", "word 1 is \u201C0000,0067\u201D, not four hexadecimal digits"},
        {"0000 0067 0000 0001 0060 0018 0018", "the text has 7 words, its header promises 6"},
        {"0000 0067 0000 0001 0060 \x01\xC3\xA9\xE2\x82\xAC",
         "word 6 is \u201C\u2401\u00E9\u20AC\u201D, not four hexadecimal digits"},
    };
    for (const auto &[text, reason] : cases) {
        const ProntoDecoding decoding = DecodePronto(text);
        EXPECT_FALSE(decoding.signal.wellFormed) << text;
        EXPECT_FALSE(decoding.decoded.decoded()) << text;
        EXPECT_EQ(decoding.decoded.refusal, Refusal::NotWellFormed) << text;
        EXPECT_EQ(decoding.decoded.reason, reason) << text;
    }
}

// A text cut after each of its words says where the cut falls.
TEST(ReadPronto, TruncatedAtEveryWord)
{
    for (const SircKey &key : {SircKey {12, 1, 0, 21}, SircKey {20, 26, 73, 21}}) {
        const std::string full = testing::ProntoText(0x67, {}, testing::Frames(key));
        const std::size_t words = 4 + 2 * (1 + std::size_t(key.bits));
        const std::string promised = std::to_string(words);
        std::size_t end = 0;
        for (std::size_t kept = 0; kept < words; ++kept) {
            const std::string text = full.substr(0, end);
            const std::string count = "the text has " + std::to_string(kept)
                + " words, its header promises " + promised;
            std::string reason;
            if (kept == 0)
                reason = "the text is empty";
            else if (kept < 4)
                reason = "the text has " + std::to_string(kept) + (kept == 1 ? " word" : " words")
                    + ", fewer than the 4 of a Pronto header";
            else if (kept == 4)
                reason = count;
            else if (kept == 5)
                reason = "the text ends inside the lead-in of the frame (" + count + ")";
            else
                reason = "the text ends inside bit " + std::to_string((kept - 6) / 2 + 1)
                    + " of the frame (" + count + ")";
            const ProntoDecoding decoding = DecodePronto(text);
            EXPECT_FALSE(decoding.decoded.decoded()) << text;
            EXPECT_EQ(decoding.decoded.reason, reason) << text;
            EXPECT_TRUE(decoding.decoded.note.empty()) << text;
            end = full.find(' ', end + 1);
        }
        EXPECT_TRUE(DecodePronto(full).decoded.decoded());
    }
    // The decoder names the bit: "the text ends inside bit 9 of the frame".
    const std::string cut(k12Bit.substr(0, 5 * 23 - 1)); // to bit 9's on time
    EXPECT_EQ(DecodePronto(cut).decoded.reason,
              "the text ends inside bit 9 of the frame (the text has 23 words, its header "
              "promises 30)");
}

// Words written four digits and one space apart are read eight at a time,
// and any other word one by one; the two readings must agree wherever the
// layout changes. A text with tabs for its spaces is read one word at a
// time throughout, so each variant of a long code (a character changed at
// any place, the text cut after any byte) reads as its tabbed copy does.
TEST(ReadPronto, ReadsAnyLayoutAsWordByWord)
{
    const auto same = [](const std::string &text) {
        std::string tabbed = text;
        for (char &c : tabbed)
            c = c == ' ' ? '\t' : c;
        ProntoSignal spaced, wordByWord;
        ReadPronto(text, spaced);
        ReadPronto(tabbed, wordByWord);
        const bool agree = spaced.wellFormed == wordByWord.wellFormed
            && spaced.cutShort == wordByWord.cutShort && spaced.words == wordByWord.words
            && spaced.promisedWords == wordByWord.promisedWords
            && spaced.carrierWord == wordByWord.carrierWord
            && spaced.onceLength == wordByWord.onceLength && spaced.reason == wordByWord.reason
            && std::equal(spaced.durationsUs().begin(), spaced.durationsUs().end(),
                          wordByWord.durationsUs().begin(), wordByWord.durationsUs().end());
        EXPECT_TRUE(agree) << ::testing::PrintToString(text) << ": " << spaced.reason << " / "
                           << wordByWord.reason;
        return agree;
    };
    const SircKey k20 {20, 26, 73, 100};
    // A once part too, so that blocks of eight words cross from it into the
    // repeat part.
    const std::string full
        = testing::ProntoText(0x67, {2400, 600, 1200, 600, 600, 26000}, testing::Frames(k20));
    ASSERT_TRUE(DecodePronto(full).decoded.decoded());
    const std::string_view changes[]
        = {"G", "g",  "/",  ":",  "@",  "`",  "F",    "A",        "f",           "0",
           "",  "  ", "\t", "\n", "00", "0 ", "\x80", "\xC2\xA0", "\xE2\x80\x89"};
    for (std::size_t at = 0; at < full.size(); ++at) {
        for (const std::string_view change : changes) {
            std::string text = full;
            text.replace(at, 1, change);
            if (!same(text))
                return;
        }
        if (!same(full.substr(0, at)))
            return;
    }
    // Upper-case digits, and a text ending on a blank or without one.
    std::string upper = full;
    for (char &c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    for (const std::string &text : {upper, full + " ", full + "\n", " " + full, full + " 0000"})
        same(text);
    EXPECT_EQ(DecodePronto(upper).decoded.key, k20);
}

// The faults of reading by word position that reading by time mends.
TEST(DecodePronto, LearnedAnd38KhzCodes)
{
    struct Case
    {
        const char *what;
        std::string text;
        SircKey key;
    };
    const SircKey k20 {20, 4, 48, 64};
    std::string zeros0017(k12Bit), zeros001A(k12Bit);
    for (std::size_t at = zeros0017.find(" 0018 0018"); at != std::string::npos;
         at = zeros0017.find(" 0018 0018", at + 5))
        zeros0017.replace(at, 5, " 0017");
    for (std::size_t at = zeros001A.find(" 0018 0018"); at != std::string::npos;
         at = zeros001A.find(" 0018 0018", at + 5))
        zeros001A.replace(at, 5, " 001A");
    const Case cases[] = {
        {"0 bursts of 0017", zeros0017, {12, 1, 0, 21}},
        {"0 bursts of 001A", zeros001A, {12, 1, 0, 21}},
        {"38 kHz", testing::ProntoText(0x6D, {}, testing::Frames(k20)), k20},
        {"a start-up burst in the once part",
         testing::ProntoText(0x67, {2400, 600, 1200, 600, 600, 26000}, testing::Frames(k20)), k20},
    };
    for (const Case &c : cases) {
        const ProntoDecoding decoding = DecodePronto(c.text);
        EXPECT_EQ(decoding.decoded.key, c.key) << c.what << ": " << decoding.decoded.reason;
    }
}

// Lists of keys read one after another into one record: once it has held
// the longest code, a well-formed key allocates nothing, whether it decodes
// or not.
TEST(DecodePronto, NothingAllocatedPerKeyOnceWarm)
{
    const std::string longest = testing::ProntoText(0x6D, testing::Frames({20, 4, 48, 64}),
                                                    testing::Frames({20, 4, 48, 64}, 2));
    const std::string texts[]
        = {std::string(k12Bit), testing::ProntoText(0x67, {}, testing::Frames({15, 16, 1, 26})),
           longest};
    ProntoDecoding decoding;
    for (const std::string &text : texts)
        DecodePronto(text, decoding);
    const std::size_t before = testing::AllocationCount();
    for (int round = 0; round < 3; ++round) {
        for (const std::string &text : texts) {
            DecodePronto(text, decoding);
            EXPECT_TRUE(decoding.decoded.decoded()) << decoding.decoded.reason;
        }
    }
    EXPECT_EQ(testing::AllocationCount() - before, 0u);
}

} // namespace
} // namespace timing
