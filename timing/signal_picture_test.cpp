#include "timing/signal_picture.h"

#include "timing/testing/sirc_signal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace timing {
namespace {

using conversion::SircKey;
using testing::Frames;
using testing::ProntoText;

// The bars' classes in one character each: L the lead-in, l its off time,
// 1 and 0 a bit's on time, _ a bit's off time, G the gap, x no SIRC burst.
std::string Classes(const SignalPicture &picture)
{
    std::string classes;
    for (const PictureBar &bar : picture.bars) {
        switch (bar.burst) {
        case BurstClass::LeadIn:
            classes += 'L';
            break;
        case BurstClass::LeadInOff:
            classes += 'l';
            break;
        case BurstClass::One:
            classes += '1';
            break;
        case BurstClass::Zero:
            classes += '0';
            break;
        case BurstClass::BitOff:
            classes += '_';
            break;
        case BurstClass::Gap:
            classes += 'G';
            break;
        case BurstClass::Outside:
            classes += 'x';
            break;
        }
    }
    return classes;
}

// Each bit as the window and the timing read it ("10" where the window
// reads a 1 and the timing a 0, "1-" where the timing reads none).
std::vector<std::string> Bits(const SignalPicture &picture)
{
    std::vector<std::string> bits;
    for (const PictureBit &bit : picture.bits)
        bits.push_back({bit.window ? bit.window : '-', bit.timing ? bit.timing : '-'});
    return bits;
}

std::vector<std::size_t> NearEdge(const SignalPicture &picture)
{
    std::vector<std::size_t> near;
    for (const PictureBar &bar : picture.bars)
        if (bar.nearEdge)
            near.push_back(bar.index);
    return near;
}

std::vector<std::size_t> Differing(const SignalPicture &picture)
{
    std::vector<std::size_t> differing;
    for (const PictureBit &bit : picture.bits)
        if (bit.differs())
            differing.push_back(bit.bar);
    return differing;
}

TEST(SignalPicture, OfNumbersIsTheFrameTheRemoteSendsForEachBitCount)
{
    const struct
    {
        SircKey key;
        std::string classes;
    } cases[] = {
        // Function 21 (1010100 sent lowest first), device 1 (10000).
        {{12, 1, 0, 21}, "Ll1_0_1_0_1_0_0_1_0_0_0_0G"},
        // Function 58 (0101110), device 164 (00100101).
        {{15, 4, 5, 58}, "Ll0_1_0_1_1_1_0_0_0_1_0_0_1_0_1G"},
        // Function 100 (0010011), device 26 (01011), subdevice 73 (10010010).
        {{20, 26, 73, 100}, "Ll0_0_1_0_0_1_1_0_1_0_1_1_1_0_0_1_0_0_1_0G"},
        // Twenty 1s: the remote's own 45 ms leave 6.6 ms after them, where
        // the writers keep 10 ms for receivers that need it.
        {{20, 31, 255, 127}, "Ll1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1_1G"},
    };
    for (const auto &c : cases) {
        const SignalPicture picture = PictureOfKey(c.key);
        EXPECT_TRUE(picture.fromNumbers);
        EXPECT_EQ(Classes(picture), c.classes) << c.key.bits;
        EXPECT_EQ(picture.bits.size(), std::size_t(c.key.bits));
        EXPECT_TRUE(Differing(picture).empty());
        EXPECT_TRUE(NearEdge(picture).empty());
        EXPECT_DOUBLE_EQ(picture.totalUs, 45000);
        EXPECT_EQ(picture.frameStartsUs, std::vector<double> {0});
        EXPECT_EQ(picture.onceEndUs, 0);
        EXPECT_DOUBLE_EQ(picture.unitUs, 600);
        EXPECT_DOUBLE_EQ(picture.bands[1].fromUs, 840); // a 1: 2T +- 30 %
        EXPECT_DOUBLE_EQ(picture.bands[1].toUs, 1560);
        EXPECT_EQ(picture.key, c.key);
    }
}

TEST(SignalPicture, OfALiteralCodeAgreesBitForBitWithTheWindow)
{
    const SignalPicture picture = PictureOfPronto(ProntoText(0x67, {}, Frames({12, 1, 0, 21})));
    EXPECT_FALSE(picture.fromNumbers);
    EXPECT_EQ(Classes(picture), "Ll1_0_1_0_1_0_0_1_0_0_0_0G");
    EXPECT_EQ(Bits(picture),
              (std::vector<std::string> {"11", "00", "11", "00", "11", "00", "00", "11", "00", "00",
                                         "00", "00"}));
    EXPECT_TRUE(NearEdge(picture).empty());
    // Word 7 holds bit 1's on time, 0030 counts.
    EXPECT_EQ(picture.bars[2].word, 7u);
    EXPECT_EQ(DescribeBar(picture, 2),
              "Word 7 (0030): 1193 \xC2\xB5s on, a 1, bit 1 (repeat part)");
    // The words of a code copied from a web page, apart by no-break spaces
    // and a form feed, are the words the timing reader reads.
    std::string copied;
    for (const char c : ProntoText(0x67, {}, Frames({12, 1, 0, 21})))
        copied += c != ' ' ? std::string(1, c) : copied.size() == 4 ? "\f" : "\u00A0";
    EXPECT_EQ(DescribeBar(PictureOfPronto(copied), 2), DescribeBar(picture, 2));
    EXPECT_EQ(BarAt(picture, 0), 0u);
    EXPECT_EQ(BarAt(picture, picture.bars[2].startUs + 1), 2u);
    EXPECT_EQ(BarAt(picture, picture.totalUs), std::nullopt);
}

TEST(SignalPicture, MarksShortBurstsTheWindowReadsAsOneAndBurstsNearAnEdge)
{
    // Learned at 38 kHz: every 0 is 0017 counts, which the window reads as
    // a 1; bit 3's 1 is stretched to 1500 us, near the top of its band.
    std::vector<double> frame = Frames({12, 1, 0, 21});
    frame[2 + 2 * 2] = 1500;
    const SignalPicture picture = PictureOfPronto(ProntoText(0x6D, {}, frame));
    EXPECT_EQ(Classes(picture), "Ll1_0_1_0_1_0_0_1_0_0_0_0G");
    EXPECT_EQ(Bits(picture),
              (std::vector<std::string> {"11", "10", "11", "10", "11", "10", "10", "11", "10", "10",
                                         "10", "10"}));
    EXPECT_EQ(Differing(picture), (std::vector<std::size_t> {4, 8, 12, 14, 18, 20, 22, 24}));
    EXPECT_EQ(NearEdge(picture), std::vector<std::size_t> {6});
    EXPECT_NE(DescribeBar(picture, 4).find("the main window reads a 1 here, the timing a 0"),
              std::string::npos);
    EXPECT_NE(DescribeBar(picture, 6).find("near the edge of its band"), std::string::npos);
}

TEST(SignalPicture, ShowsTheOncePartAndEachFramesStart)
{
    // A start-up burst sent once, then the frame twice: the window reads
    // its bits from the once part by place, the timing from the frames.
    const std::vector<double> once {300, 13000};
    const SignalPicture picture
        = PictureOfPronto(ProntoText(0x67, once, Frames({15, 4, 5, 58}, 2)));
    EXPECT_GT(picture.onceEndUs, 13000);
    EXPECT_FALSE(picture.bars[0].repeatPart);
    EXPECT_TRUE(picture.bars[2].repeatPart);
    EXPECT_EQ(picture.frameStartsUs.size(), 2u);
    EXPECT_NEAR(picture.frameStartsUs[0], picture.onceEndUs, 1e-6);
    EXPECT_EQ(Classes(picture).substr(0, 4), "xxLl");
    EXPECT_EQ(picture.key, (SircKey {15, 4, 5, 58}));
    // The window's bit 1 is on the lead-in's off time: the timing reads no
    // bit there; its bit 2, on the next frame's lead-in... every bit is
    // read off by one pair.
    EXPECT_FALSE(Differing(picture).empty());
    EXPECT_EQ(DescribeBar(picture, 0).substr(0, 33), "Word 5 (000c): 298 \xC2\xB5s on, no SIR");
}

TEST(SignalPicture, OfARawCaptureHasTheTimingReadingAlone)
{
    // Junk before the first lead-in, as captures have it, then two frames.
    std::vector<double> capture {250, 13000};
    const std::vector<double> frames = Frames({20, 26, 73, 100}, 2);
    capture.insert(capture.end(), frames.begin(), frames.end());
    const SignalPicture picture = PictureOfDurations(capture, {});
    EXPECT_EQ(Classes(picture).substr(0, 4), "xxLl");
    EXPECT_EQ(picture.frameStartsUs, (std::vector<double> {13250, 58250}));
    EXPECT_EQ(picture.bits.size(), 40u);
    EXPECT_TRUE(Differing(picture).empty());
    for (const PictureBit &bit : picture.bits)
        EXPECT_EQ(bit.window, 0);
    EXPECT_EQ(picture.key, (SircKey {20, 26, 73, 100}));
    EXPECT_DOUBLE_EQ(picture.onceEndUs, picture.totalUs);
    EXPECT_EQ(DescribeBar(picture, 2), "2400 \xC2\xB5s on, the lead-in of frame 1 (once part)");
}

TEST(SignalPicture, AStrayPulseBeforeTheGapIsNoBit)
{
    // A receiver's glitch of 26 us between the last bit's off time and the gap.
    std::vector<double> capture = Frames({12, 1, 0, 21});
    const double gap = capture.back();
    capture.back() = 600;
    capture.insert(capture.end(), {26, gap - 626});
    const SignalPicture picture = PictureOfDurations(capture, {});
    EXPECT_EQ(picture.key, (SircKey {12, 1, 0, 21}));
    EXPECT_EQ(Classes(picture), "Ll1_0_1_0_1_0_0_1_0_0_0_0_xG");
    EXPECT_EQ(picture.bits.size(), 12u);
    // A gap of the shortest a frame ends with, 4 units, after the glitch.
    capture.back() = 2400;
    EXPECT_EQ(Classes(PictureOfDurations(capture, {})), "Ll1_0_1_0_1_0_0_1_0_0_0_0_xG");
    // A burst after the gap is no glitch of the frame's.
    std::vector<double> junkAfter = Frames({12, 1, 0, 21});
    junkAfter.insert(junkAfter.end(), {300, 13000});
    const SignalPicture after = PictureOfDurations(junkAfter, {});
    EXPECT_EQ(after.bars[25].frame, 0);
    EXPECT_EQ(after.bars[26].frame, -1);
    EXPECT_EQ(after.bars[27].frame, -1);
}

TEST(SignalPicture, OfACodeThatIsNoSircHasNoClassesAndNoTimingBits)
{
    std::vector<double> nec {9000, 4500};
    for (int i = 0; i < 32; ++i)
        nec.insert(nec.end(), {560, i % 3 ? 560.0 : 1690.0});
    nec.insert(nec.end(), {560, 40000});
    const SignalPicture picture = PictureOfPronto(ProntoText(0x6D, {}, nec));
    EXPECT_EQ(Classes(picture), std::string(nec.size(), 'x'));
    EXPECT_FALSE(picture.key);
    EXPECT_TRUE(picture.frameStartsUs.empty());
    for (const PictureBit &bit : picture.bits)
        EXPECT_EQ(bit.timing, 0);
    // Not a learned code at all: nothing to draw, and the picture says why.
    EXPECT_TRUE(PictureOfPronto("0100 0067 0000 0001 0060 0018").bars.empty());
    EXPECT_TRUE(PictureOfPronto("").bars.empty());
    EXPECT_EQ(
        DescribeNoPicture(PictureOfPronto("hello")),
        "No picture of the signal: word 1 is \u201Chello\u201D, not four hexadecimal digits.");
    // More words than the header promises is no code to draw either.
    const std::string longer = ProntoText(0x67, {}, {2400, 600, 600, 600}) + " 0018 0018";
    EXPECT_TRUE(PictureOfPronto(longer).bars.empty());
    EXPECT_EQ(DescribeNoPicture(PictureOfPronto(longer)),
              "No picture of the signal: the text has 10 words, its header promises 8.");
    EXPECT_EQ(DescribeNoPicture(PictureOfPronto(ProntoText(0x67, {}, nec))), "");
}

// A burst at the very edge of its band, 30 % from its time, is inside it,
// as the decoder's windows take it: drawn in its class, near the edge.
TEST(SignalPicture, ABurstAtItsBandsEdgeIsInTheBand)
{
    const struct
    {
        std::size_t bar;
        double us;
    } cases[] = {
        {0, 1680}, // the lead-in, 2400 us - 30 %
        {1, 780}, // its off time, 600 us + 30 %
        {2, 1560}, // bit 1, a 1, 1200 us + 30 %
        {2, 840},  {4, 780}, // bit 2, a 0, 600 us + 30 %
        {4, 420},  {5, 780}, // the off time after bit 2
    };
    for (const auto &c : cases) {
        std::vector<double> capture = Frames({12, 1, 0, 21});
        capture[c.bar] = c.us;
        const SignalPicture picture = PictureOfDurations(capture, {});
        EXPECT_EQ(picture.key, (SircKey {12, 1, 0, 21})) << c.bar << " " << c.us;
        EXPECT_EQ(Classes(picture), "Ll1_0_1_0_1_0_0_1_0_0_0_0G") << c.bar << " " << c.us;
        EXPECT_EQ(NearEdge(picture), std::vector<std::size_t> {c.bar}) << c.bar << " " << c.us;
    }
}

} // namespace
} // namespace timing
