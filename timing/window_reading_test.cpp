#include "timing/window_reading.h"

#include "conversion/pipeline.h"
#include "conversion/sirc_frame.h"
#include "conversion/testing/sirc_pronto.h"
#include "conversion/utf8.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <random>

namespace timing {
namespace {

// A learned code written word by word: the carrier word, the lead-in pair,
// the ON word of a 0 and of a 1, one OFF word between bits, and ON words of
// chosen bits (counted from 1) replaced, as a learning remote measures them.
struct Learned
{
    int bits;
    std::uint32_t frame; // bit 1 lowest
    unsigned carrier = 0x67, leadOn = 0x60, leadOff = 0x18, zero = 0x18, one = 0x30, off = 0x18;
    std::map<int, unsigned> onWords {};
};

std::string Pronto(const Learned &code)
{
    char word[8];
    const auto add = [&word](std::string &text, unsigned value) {
        std::snprintf(word, sizeof word, " %04X", value);
        text += word;
    };
    std::string text = "0000";
    add(text, code.carrier);
    add(text, 0);
    add(text, unsigned(code.bits + 1));
    add(text, code.leadOn);
    add(text, code.leadOff);
    for (int bit = 1; bit <= code.bits; ++bit) {
        const auto replaced = code.onWords.find(bit);
        add(text,
            replaced != code.onWords.end() ? replaced->second
                                           : (code.frame >> (bit - 1) & 1 ? code.one : code.zero));
        add(text, bit == code.bits ? 0x400 : code.off);
    }
    return text;
}

// The frame of a key: function, then device, then (20 bits) the extension.
constexpr std::uint32_t Frame(int bits, unsigned function, unsigned device, unsigned extended = 0)
{
    return conversion::FrameBits(conversion::KeyFromFrame(bits, device, extended, function));
}

// What the main window shows for the text: its short burst warnings and
// its NX7000 code, as its Pronto action gives them.
std::string WindowWarning(const std::string &text)
{
    conversion::Text decoded;
    EXPECT_FALSE(conversion::DecodeUtf8(text, decoded));
    const conversion::Conversion window = conversion::ConvertPronto(decoded);
    EXPECT_TRUE(window.converted());
    return DescribeShortBursts(text, window.warnings, conversion::ToUtf8(window.codes[0]));
}

TEST(DescribeShortBursts, NamesEveryBitAndWhatTheTimingGives)
{
    // Sony 15, 16.1 (frame device 48), function 26; Sony 20, device 4.48, function 64.
    Learned learned15 {15, Frame(15, 26, 48)};
    learned15.onWords = {{1, 0x17}, {9, 0x1A}};
    const Learned at38kHz {20, Frame(20, 64, 4, 48), 0x6D, 0x5B, 0x17, 0x17, 0x2E, 0x17};
    Learned oneBit {12, Frame(12, 21, 1)};
    oneBit.onWords = {{2, 0x17}};
    // A capture squeezed as a whole (unit 416 us at 36 kHz), its 1s short
    // bursts that the timing reads as 1s, and its 0s, 000F, too short for a
    // warning of their own.
    const Learned squeezed {12, Frame(12, 127, 31), 0x73, 0x3C, 0x0F, 0x0F, 0x1E, 0x0F};
    Learned squeezedWithAZero = squeezed;
    squeezedWithAZero.frame = Frame(12, 126, 31);

    const struct
    {
        const char *name;
        std::string text;
        std::string says;
    } cases[] = {
        {"learned, 0017 and 001A", Pronto(learned15),
         "Bits 1 and 9 (0017, 001A) are short bursts the window reads as 1; read by their "
         "timing they are 0s: Sony 15, device 16.1, function 26, NX7000 code "
         "02100100001A00000003."},
        {"38 kHz, every 0 a short burst", Pronto(at38kHz),
         "Bits 1 to 6, 8, 9, 11 to 16, 19 and 20 (0017) are short bursts the window reads as 1; "
         "read by their timing they are 0s: Sony 20, device 4.48, function 64, NX7000 code "
         "03043000004000000003."},
        {"one bit", Pronto(oneBit),
         "Bit 2 (0017) is a short burst the window reads as 1; read by its timing it is a 0: "
         "Sony 12, device 1, function 21, NX7000 code 01010000001500000003."},
        {"squeezed: the same key", Pronto(squeezed),
         "Bits 1 to 12 (001E) are short bursts the window reads as 1; read by their timing they "
         "are 1s too, and the code is the same: Sony 12, device 31, function 127."},
        {"squeezed: another key", Pronto(squeezedWithAZero),
         "Bits 2 to 12 (001E) are short bursts the window reads as 1; the text read by its "
         "timing is Sony 12, device 31, function 126, NX7000 code 011F0000007E00000003."},
        {"no key by timing", Pronto(oneBit) + " 0018",
         "Bit 2 (0017) is a short burst the window reads as 1; the text read by its timing "
         "gives no key: the text has 31 words, its header promises 30."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WindowWarning(c.text), c.says) << c.name << ": " << c.text;

    // The window's code is the same code in either case of its hex digits
    // (011F0000007F00000003 holds both F and f).
    conversion::Text decoded;
    EXPECT_FALSE(conversion::DecodeUtf8(Pronto(squeezed), decoded));
    const conversion::Conversion window = conversion::ConvertPronto(decoded);
    std::string lower = conversion::ToUtf8(window.codes[0]);
    for (char &c : lower)
        c = c >= 'A' && c <= 'F' ? char(c - 'A' + 'a') : c;
    EXPECT_EQ(lower, "011f0000007f00000003");
    EXPECT_EQ(DescribeShortBursts(Pronto(squeezed), window.warnings, lower),
              WindowWarning(Pronto(squeezed)));
}

// The main window's reading on the fast path is ConvertPronto's for every
// ASCII text, well-formed or not.
TEST(MainWindowKeyOfAscii, IsWhatConvertProntoReads)
{
    std::mt19937 random(16);
    const char kWords[][5] = {"0018", "0019", "0017", "001a", "0030", "0060", "03f6", "000d",
                              "000D", "0010", "0015", "0000", "0067", "ffff", "00g0", "18"};
    for (int i = 0; i < 3000; ++i) {
        std::string text = i % 2
            ? conversion::ToUtf8(conversion::testing::SircPronto(
                conversion::KeyFromFrame(std::array {12, 15, 20}[i % 3], unsigned(i % 32),
                                         unsigned(i % 256), unsigned(i % 128))))
            : std::string("0000 0067 0000 000d");
        // Words changed, cut, or shifted by a blank more.
        for (int edit = int(random() % 4); edit > 0; --edit) {
            const std::size_t at = 5 * (random() % 46);
            if (at + 4 <= text.size())
                text.replace(at, 4, kWords[random() % std::size(kWords)]);
        }
        if (random() % 4 == 0)
            text.insert(random() % (text.size() + 1), " ");
        if (random() % 4 == 0)
            text.resize(random() % (text.size() + 1));
        const conversion::Conversion conversion
            = conversion::ConvertPronto(conversion::FromAscii(text));
        const auto fast = MainWindowKeyOfAscii(text);
        ASSERT_EQ(fast.has_value(), conversion.converted()) << text;
        if (!fast)
            continue;
        ASSERT_TRUE(conversion.converted()) << text;
        EXPECT_EQ(conversion::ToUtf8(conversion.codes[0]), conversion::CodeLine(*fast, "00000003"))
            << text;
    }
}

} // namespace
} // namespace timing
