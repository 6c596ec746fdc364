#include "timing/decoder.h"

#include "timing/testing/sirc_signal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace timing {
namespace {

using conversion::SircKey;
using testing::AppendFrame;
using testing::Frames;

const SircKey k12 {12, 1, 0, 21}; // 12-bit, device 1, function 21
const SircKey k15 {15, 16, 1, 26}; // 15-bit, frame device 48
const SircKey k20 {20, 26, 73, 21};
const SircKey kOther12 {12, 1, 0, 22};

TEST(DecodeSirc, ReadsEachBitCountAndField)
{
    const SircKey keys[] = {k12,
                            k15,
                            k20,
                            {12, 31, 0, 127},
                            {15, 31, 7, 127},
                            {20, 31, 255, 127},
                            {12, 0, 0, 0},
                            {20, 4, 48, 64}};
    for (const SircKey &key : keys) {
        SCOPED_TRACE(::testing::PrintToString(key));
        const std::vector<double> signal = Frames(key);
        const Decoded decoded = DecodeSirc(signal);
        ASSERT_TRUE(decoded.decoded()) << decoded.reason;
        EXPECT_EQ(*decoded.key, key);
        ASSERT_EQ(decoded.frames.size(), 1u);
        const SircFrame &frame = decoded.frames[0];
        EXPECT_EQ(frame.bits, key.bits);
        EXPECT_EQ(frame.start, 0u);
        EXPECT_EQ(frame.length, signal.size());
        EXPECT_DOUBLE_EQ(frame.unitUs, 600);
        EXPECT_NEAR(frame.largestDeviationUs, 0, 1e-9);
        EXPECT_TRUE(decoded.reason.empty());
        EXPECT_TRUE(decoded.note.empty());
    }
}

TEST(DecodeSirc, ReportsHowWellAFrameFits)
{
    std::vector<double> signal = Frames(k12);
    signal[4] += 90; // bit 2, a 0, 690 us on
    const Decoded decoded = DecodeSirc(signal);
    ASSERT_TRUE(decoded.decoded()) << decoded.reason;
    EXPECT_DOUBLE_EQ(decoded.frames[0].unitUs, 600);
    EXPECT_DOUBLE_EQ(decoded.frames[0].largestDeviationUs, 90);
    EXPECT_DOUBLE_EQ(decoded.frames[0].largestDeviationOfUnit, 0.15);

    // Bit 2, a 0 stretched to 870 us, is read as a 1 at the frame's unit
    // though not at the lead-in's 680 us: the unit is measured again with
    // every pair read as the windows read it, bit 1's (1250 us on, 650 off,
    // a sample of 633.3 us) among them. The mean of the 12 samples but the
    // largest (the lead-in's) and the smallest (bit 2's, 490 us):
    // (633.3 + 9 x 600) / 10.
    std::vector<double> edge = Frames(k12);
    edge[0] = 2700;
    edge[1] = 700;
    edge[2] = 1250;
    edge[3] = 650;
    edge[4] = 870;
    const Decoded reread = DecodeSirc(edge);
    ASSERT_TRUE(reread.decoded()) << reread.reason;
    EXPECT_EQ(*reread.key, (SircKey {12, 1, 0, 23}));
    EXPECT_NEAR(reread.frames[0].unitUs, 6033.33 / 10, 0.01);
}

// The windows at the three carriers of Sony codes, in counts of each: the
// last count inside each edge decodes, the first outside is refused. At
// 0067 and 0068 the unit is 0018 counts, at 006D 0017; a window is the
// nominal time +-30 %, and the frame's unit is its own, so one burst at an
// edge does not move it.
TEST(DecodeSirc, ClassEdgesAtEachCarrier)
{
    enum Burst { LeadInOn, LeadInOff, ZeroOn, OneOn, BitOff };
    struct Edge
    {
        Burst burst;
        unsigned inside, outside; // counts
    };
    struct Carrier
    {
        unsigned word, unit;
        std::vector<Edge> edges;
    };
    const std::vector<Edge> at24
        = {{LeadInOn, 0x44, 0x43},  {LeadInOn, 0x7C, 0x7D}, {LeadInOff, 0x11, 0x10},
           {LeadInOff, 0x1F, 0x20}, {ZeroOn, 0x11, 0x10},   {ZeroOn, 0x1F, 0x20},
           {OneOn, 0x22, 0x21},     {OneOn, 0x3E, 0x3F},    {BitOff, 0x11, 0x10},
           {BitOff, 0x1F, 0x20}};
    const Carrier carriers[] = {
        {0x67, 24, at24},
        {0x68, 24, at24},
        {0x6D,
         23,
         {{LeadInOn, 0x41, 0x40},
          {LeadInOn, 0x77, 0x78},
          {LeadInOff, 0x11, 0x10},
          {LeadInOff, 0x1D, 0x1E},
          {ZeroOn, 0x11, 0x10},
          {ZeroOn, 0x1D, 0x1E},
          {OneOn, 0x21, 0x20},
          {OneOn, 0x3B, 0x3C},
          {BitOff, 0x11, 0x10},
          {BitOff, 0x1D, 0x1E}}},
    };
    // Function 21, device 1: bit 1 is a 1, bit 2 a 0.
    for (const Carrier &carrier : carriers) {
        const double countUs = carrier.word * kProntoCountUsPerCarrierWord;
        std::vector<double> nominal;
        AppendFrame(k12, nominal, carrier.unit * countUs);
        for (const Edge &edge : carrier.edges) {
            const std::size_t at = edge.burst == LeadInOn ? 0
                : edge.burst == LeadInOff                 ? 1
                : edge.burst == OneOn                     ? 2
                : edge.burst == ZeroOn                    ? 4
                                                          : 3;
            for (const bool inside : {true, false}) {
                SCOPED_TRACE(testing::Hex4(carrier.word) + " burst " + std::to_string(at)
                             + (inside ? " inside " : " outside ")
                             + testing::Hex4(inside ? edge.inside : edge.outside));
                std::vector<double> signal = nominal;
                signal[at] = (inside ? edge.inside : edge.outside) * countUs;
                const Decoded decoded = DecodeSirc(signal);
                if (inside) {
                    ASSERT_TRUE(decoded.decoded()) << decoded.reason;
                    EXPECT_EQ(*decoded.key, k12);
                } else {
                    EXPECT_FALSE(decoded.decoded());
                    EXPECT_FALSE(decoded.reason.empty());
                    EXPECT_NE(decoded.refusal, Refusal::None);
                }
            }
        }
    }
}

// Learned codes as real remotes and receivers give them: each burst off by
// up to 15 %, the whole signal stretched or squeezed by up to 10 %, through
// a Pronto text at each carrier (which rounds to counts) and as durations.
TEST(DecodeSirc, JitterAndStretch)
{
    std::mt19937 random(16);
    std::uniform_int_distribution<unsigned> byte(0, 255);
    std::uniform_real_distribution<double> stretch(-0.10, 0.10);
    const int bitCounts[] = {12, 15, 20};
    for (int i = 0; i < 600; ++i) {
        const int bits = bitCounts[i % 3];
        const SircKey key
            = conversion::KeyFromFrame(bits, byte(random) & (bits == 15 ? 0xFF : 0x1F),
                                       bits == 20 ? byte(random) : 0, byte(random) & 0x7F);
        std::vector<double> signal = Frames(key, 1 + i % 3);
        testing::Distort(signal, 0.15, stretch(random), random);
        SCOPED_TRACE(::testing::PrintToString(key));
        const Decoded decoded = DecodeSirc(signal);
        ASSERT_TRUE(decoded.decoded()) << decoded.reason;
        EXPECT_EQ(*decoded.key, key);
        EXPECT_EQ(decoded.frames.size(), std::size_t(1 + i % 3));
        EXPECT_TRUE(decoded.note.empty()) << decoded.note;
        for (const unsigned carrier : {0x67u, 0x68u, 0x6Du}) {
            const ProntoDecoding pronto = DecodePronto(testing::ProntoText(carrier, {}, signal));
            ASSERT_TRUE(pronto.decoded.decoded()) << pronto.decoded.reason;
            EXPECT_EQ(*pronto.decoded.key, key);
        }
    }
}

TEST(DecodeSirc, SkipsJunkAndIgnoresAStrayPulse)
{
    // A short burst and a 13 ms gap before the first lead-in; a 26 us pulse
    // after the last bit, before the gap; then a second frame.
    std::vector<double> signal = {180, 13000};
    AppendFrame(k15, signal);
    const double gap = signal.back();
    signal.back() = 600;
    signal.push_back(26);
    signal.push_back(gap);
    const std::size_t second = signal.size();
    AppendFrame(k15, signal);
    signal.back() = 580; // the capture ends on a short off time, then a stray pulse
    signal.push_back(30);
    const Decoded decoded = DecodeSirc(signal);
    ASSERT_TRUE(decoded.decoded()) << decoded.reason;
    EXPECT_EQ(*decoded.key, k15);
    ASSERT_EQ(decoded.frames.size(), 2u);
    EXPECT_EQ(decoded.frames[0].start, 2u);
    EXPECT_EQ(decoded.frames[1].start, second);
    EXPECT_TRUE(decoded.note.empty()) << decoded.note;

    // A capture that ends on its last on time.
    std::vector<double> ending = Frames(k20);
    ending.pop_back();
    EXPECT_EQ(DecodeSirc(ending).key, k20);

    // One that ends on a gap of 4 units at its bits' unit, though not at
    // its longer lead-in's.
    std::vector<double> shortGap = Frames(k12);
    shortGap[0] = 2800;
    shortGap[1] = 700;
    shortGap.back() = 2500;
    EXPECT_EQ(DecodeSirc(shortGap).key, k12);
}

// A frame ends at an off time of 4 units or more; a pulse shorter than a
// fifth of a unit just before that gap is a receiver's glitch. Where the
// first frame does not end, the second is read alone.
TEST(DecodeSirc, GapsAndStrayPulsesAtTheirEdges)
{
    struct Case
    {
        double gap; // after the first frame's last bit
        double stray; // a pulse before the gap, 0 for none
        std::size_t frames;
        std::string reason;
    };
    const Case cases[] = {
        {2400, 0, 2, ""},
        {2390, 0, 1, ""},
        {600 + 110 + 2400, 110, 2, ""},
        {600 + 130 + 2400, 130, 1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.gap) + " " + ::testing::PrintToString(c.stray));
        std::vector<double> signal;
        AppendFrame(k12, signal);
        if (c.stray > 0) {
            signal.back() = 600;
            signal.push_back(c.stray);
            signal.push_back(c.gap - 600 - c.stray);
        } else {
            signal.back() = c.gap;
        }
        AppendFrame(k12, signal);
        const Decoded decoded = DecodeSirc(signal);
        EXPECT_EQ(decoded.frames.size(), c.frames);
        EXPECT_EQ(decoded.reason, c.reason);
        if (c.frames > 0) {
            EXPECT_EQ(decoded.key, k12);
        }
    }
}

TEST(DecodeSirc, SeveralFrames)
{
    struct Case
    {
        std::vector<SircKey> frames;
        std::optional<SircKey> key;
        std::string noteOrReason;
    };
    const SircKey kThird {12, 1, 0, 23};
    const Case cases[] = {
        {{k12, k12, k12}, k12, ""},
        {{k12, k12, kOther12},
         k12,
         "frame 3 of 3 is Sony 12, device 1, function 22, not Sony 12, device 1, function 21 as "
         "the majority"},
        {{kOther12, k20, k20, k20},
         k20,
         "frame 1 of 4 is Sony 12, device 1, function 22, not Sony 20, device 26.73, function 21 "
         "as the "
         "majority"},
        {{k12, kOther12},
         std::nullopt,
         "the frames disagree and no key is in the majority: frame 1 is Sony 12, device 1, "
         "function 21, "
         "frame 2 is Sony 12, device 1, function 22"},
        {{k12, kOther12, kThird},
         std::nullopt,
         "the frames disagree and no key is in the majority: "
         "frame 1 is Sony 12, device 1, function 21, frame 2 is "
         "Sony 12, device 1, function 22, frame 3 is Sony 12, device 1, "
         "function 23"},
        {{k12, kOther12, kOther12, k12},
         std::nullopt,
         "the frames disagree and no key is in the majority: "
         "frame 1 is Sony 12, device 1, function 21, frame 2 is Sony 12, device 1, function 22, "
         "frame 3 is Sony 12, device 1, function 22, frame 4 is Sony 12, device 1, function 21"},
        // Three differing frames are named; more are counted.
        {{k12, k12, k12, k12, kOther12, kOther12, kOther12},
         k12,
         "frame 5 of 7 is Sony 12, device 1, function 22, not Sony 12, device 1, function 21 as "
         "the majority; "
         "frame 6 of 7 is Sony 12, device 1, function 22, not Sony 12, device 1, function 21 as "
         "the majority; "
         "frame 7 of 7 is Sony 12, device 1, function 22, not Sony 12, device 1, function 21 as "
         "the majority"},
        {{k12, k12, k12, k12, k12, kOther12, kOther12, kOther12, kOther12},
         k12,
         "frame 6 of 9 is Sony 12, device 1, function 22, not Sony 12, device 1, function 21 as "
         "the majority; "
         "frame 7 of 9 is Sony 12, device 1, function 22, not Sony 12, device 1, function 21 as "
         "the majority; "
         "frame 8 of 9 is Sony 12, device 1, function 22, not Sony 12, device 1, function 21 as "
         "the majority; "
         "1 more frame differs"},
        {{k12, k12, k12, k12, k12, k12, kOther12, kOther12, kOther12, kOther12, kOther12},
         k12,
         "frame 7 of 11 is Sony 12, device 1, function 22, not Sony 12, device 1, function 21 as "
         "the majority; "
         "frame 8 of 11 is Sony 12, device 1, function 22, not Sony 12, device 1, function 21 as "
         "the majority; "
         "frame 9 of 11 is Sony 12, device 1, function 22, not Sony 12, device 1, function 21 as "
         "the majority; "
         "2 more frames differ"},
        // The majority after a first frame that differs.
        {{kOther12, k12, k12},
         k12,
         "frame 1 of 3 is Sony 12, device 1, function 22, not Sony 12, device 1, function 21 as "
         "the majority"},
        {{k12, kOther12, kOther12, k12, kThird},
         std::nullopt,
         "the frames disagree and no key is in the majority: "
         "frame 1 is Sony 12, device 1, function 21, frame 2 is Sony 12, device 1, function 22, "
         "frame 3 is Sony 12, device 1, function 22, frame 4 is Sony 12, device 1, function 21, "
         "\u2026"},
    };
    for (const Case &c : cases) {
        std::vector<double> signal;
        for (const SircKey &key : c.frames)
            AppendFrame(key, signal);
        const Decoded decoded = DecodeSirc(signal);
        EXPECT_EQ(decoded.key, c.key);
        EXPECT_EQ(decoded.frames.size(), c.frames.size());
        if (!c.noteOrReason.empty()) {
            EXPECT_EQ(c.key ? decoded.note : decoded.reason, c.noteOrReason);
        }
        if (!c.key) {
            EXPECT_EQ(decoded.refusal, Refusal::NoMajority);
        }
    }
}

TEST(DecodeSirc, OncePartBeforeTheRepeat)
{
    const std::vector<double> frame = Frames(k12);
    struct Case
    {
        std::vector<double> once, repeat;
        std::optional<SircKey> key;
        std::string note;
    };
    std::vector<double> startUp = {2400, 600, 1200, 600, 600, 25000}; // a lead-in and two bits
    std::vector<double> junkAndFrame = {300, 9000};
    junkAndFrame.insert(junkAndFrame.end(), frame.begin(), frame.end());
    std::vector<double> disagree = frame;
    AppendFrame(kOther12, disagree);
    const Case cases[] = {
        {{}, frame, k12, ""},
        {startUp, frame, k12, ""},
        {junkAndFrame, frame, k12, ""},
        {Frames(kOther12), frame, k12,
         "frame 1, in the once part, is Sony 12, device 1, function 22, not Sony 12, device 1, "
         "function 21 as "
         "the repeat part"},
        {frame, startUp, k12, "the repeat part holds no SIRC frame, the key is the once part's"},
        {frame, {}, k12, ""},
        {startUp, {}, std::nullopt, ""},
        // Once frames with no majority are no key, and no note on the repeat.
        {disagree, startUp, std::nullopt, ""},
    };
    for (const Case &c : cases) {
        Decoded decoded;
        DecodeSirc(c.once, c.repeat, decoded);
        EXPECT_EQ(decoded.key, c.key) << decoded.reason;
        EXPECT_EQ(decoded.note, c.note);
    }
    // Frames are numbered and placed across both parts.
    Decoded decoded;
    DecodeSirc(junkAndFrame, frame, decoded);
    ASSERT_EQ(decoded.frames.size(), 2u);
    EXPECT_EQ(decoded.frames[0].start, 2u);
    EXPECT_FALSE(decoded.frames[0].repeatPart);
    EXPECT_EQ(decoded.frames[1].start, junkAndFrame.size());
    EXPECT_TRUE(decoded.frames[1].repeatPart);
}

// Other protocols' timings, as their definitions give them.
std::vector<double> Nec(unsigned address, unsigned command, bool withRepeat)
{
    std::vector<double> out = {9000, 4500};
    const std::uint32_t value
        = address | (~address & 0xFF) << 8 | command << 16 | (~command & 0xFF) << 24;
    for (int bit = 0; bit < 32; ++bit) {
        out.push_back(562.5);
        out.push_back(value >> bit & 1 ? 1687.5 : 562.5);
    }
    out.push_back(562.5);
    out.push_back(40000);
    if (withRepeat)
        out.insert(out.end(), {9000, 2250, 562.5, 96000});
    return out;
}

// Bi-phase: each bit two half-bits of opposite level, merged where they meet.
std::vector<double> BiPhase(const std::vector<std::pair<bool, double>> &halves)
{
    std::vector<double> out;
    bool level = false; // off before the signal
    for (const auto &[on, us] : halves) {
        if (out.empty() && !on)
            continue; // a signal starts on its first on time
        if (!out.empty() && on == level)
            out.back() += us;
        else
            out.push_back(us);
        level = on;
    }
    if (level)
        out.push_back(90000);
    else
        out.back() += 90000;
    return out;
}

std::vector<double> Rc5(unsigned address, unsigned command)
{
    constexpr double kHalf = 889;
    const unsigned value = 0b11u << 12 | address << 6 | command; // 2 start bits, toggle 0
    std::vector<std::pair<bool, double>> halves;
    for (int bit = 13; bit >= 0; --bit) {
        const bool one = value >> bit & 1; // a 1 is off then on
        halves.push_back({!one, kHalf});
        halves.push_back({one, kHalf});
    }
    return BiPhase(halves);
}

std::vector<double> Rc6(unsigned address, unsigned command)
{
    constexpr double kT = 444;
    std::vector<std::pair<bool, double>> halves = {{true, 6 * kT}, {false, 2 * kT}};
    auto bit = [&halves](bool one, double length) { // a 1 is on then off
        halves.push_back({one, length});
        halves.push_back({!one, length});
    };
    bit(true, kT); // start bit
    for (int i = 0; i < 3; ++i)
        bit(false, kT); // mode 0
    bit(false, 2 * kT); // toggle, twice as long
    for (int i = 7; i >= 0; --i)
        bit(address >> i & 1, kT);
    for (int i = 7; i >= 0; --i)
        bit(command >> i & 1, kT);
    return BiPhase(halves);
}

TEST(DecodeSirc, RefusesWhatIsNotSirc)
{
    struct Case
    {
        const char *what;
        std::vector<double> signal;
        std::string reason; // the whole reason, where it is given
    };
    std::vector<double> thirteen = Frames({20, 1, 0, 21});
    thirteen.erase(thirteen.begin() + 2 * 13 + 1, thirteen.end() - 1);
    std::vector<double> eight = Frames(k12);
    eight.erase(eight.begin() + 2 * 8 + 1, eight.end() - 1);
    std::vector<double> three = Frames(k12);
    three.erase(three.begin() + 2 * 3 + 1, three.end() - 1);
    std::vector<double> badBit2 = Frames(k12);
    badBit2[2 + 2 * 1] = 1900;
    std::vector<double> endsOff = Frames(k12);
    endsOff.back() = 1500;
    std::vector<double> twoLeadIns;
    for (const double unit : {400.0, 350.0}) {
        const std::size_t start = twoLeadIns.size();
        AppendFrame(k12, twoLeadIns, unit);
        twoLeadIns[start] = 2400;
        twoLeadIns[start + 1] = 600;
    }
    std::vector<double> badBit = Frames(k12);
    badBit[2 + 2 * 4] = 1900; // bit 5
    std::vector<double> badOff = Frames(k12);
    badOff[3 + 2 * 6] = 1500; // after bit 7
    // Times no burst has, which a format might hand over: the bits' windows
    // are checked all at once on the grounds that they make the unit fail.
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const auto withBit5 = [](double on, double off) {
        std::vector<double> signal = Frames(k12);
        signal[2 + 2 * 4] = on;
        signal[3 + 2 * 4] = off;
        return signal;
    };
    const Case cases[] = {
        {"NEC", Nec(0x04, 0x08, false),
         "the lead-in is 9.0 ms on, 4.5 ms off: not a Sony SIRC code"},
        {"NEC with its repeat code", Nec(0x04, 0x08, true),
         "the lead-in is 9.0 ms on, 4.5 ms off: not a Sony SIRC code"},
        {"RC5", Rc5(5, 53),
         "the signal has no lead-in, its longest burst is 1.8 ms on: not a Sony SIRC code"},
        {"RC6", Rc6(4, 12),
         "the lead-in, 2.7 ms on, 0.9 ms off, does not fit the frame's bits (a lead-in of 2.1 ms "
         "on, 0.5 ms off): not a Sony SIRC code"},
        // A burst of 2 ms or more is named as another code's lead-in.
        {"a burst of 2 ms",
         {500, 500, 2000, 2000, 500, 500, 500, 20000},
         "the lead-in is 2.0 ms on, 2.0 ms off: not a Sony SIRC code"},
        {"a burst of 1.99 ms",
         {500, 500, 1990, 2000, 500, 500, 500, 20000},
         "the signal has no lead-in, its longest burst is 2.0 ms on: not a Sony SIRC code"},
        {"13 bits", thirteen, "the frame has 13 bits, not 12, 15 or 20: not a Sony SIRC code"},
        {"8 bits", eight, "the frame has 8 bits, not 12, 15 or 20: not a Sony SIRC code"},
        {"a bit of 1.9 ms", badBit,
         "bit 5 of the frame is 1.9 ms on, neither a 0 (0.6 ms) nor a 1 (1.2 ms): not a Sony "
         "SIRC code"},
        {"an off time of 1.5 ms", badOff,
         "bit 7 of the frame is followed by 1.5 ms off, neither the 0.6 ms between bits nor the "
         "gap after a frame: not a Sony SIRC code"},
        {"a bit not a number", withBit5(std::nan(""), 600), ""},
        {"a bit of infinite length", withBit5(kInfinity, 600), ""},
        {"a bit followed by minus infinity", withBit5(600, -kInfinity), ""},
        {"a bit of minus infinity followed by infinity", withBit5(-kInfinity, kInfinity), ""},
        {"a bit of 1e300 followed by -1e300", withBit5(1e300, -1e300), ""},
        {"a lead-in alone",
         {2400, 600},
         "the lead-in is followed by no bits: not a Sony SIRC code"},
        {"nothing", {}, "the signal holds no durations"},
        {"3 bits", three, "the frame has 3 bits, not 12, 15 or 20: not a Sony SIRC code"},
        {"a capture that ends on an off time of 1.5 ms", endsOff,
         "bit 12 of the frame is followed by 1.5 ms off, neither the 0.6 ms between bits nor the "
         "gap after a frame: not a Sony SIRC code"},
        // The frame's reason, though the bit looks like a lead-in of a
        // frame of 10 bits.
        {"a bit of 1.9 ms early in the frame", badBit2,
         "bit 2 of the frame is 1.9 ms on, neither a 0 (0.6 ms) nor a 1 (1.2 ms): not a Sony "
         "SIRC code"},
        // Of frames that fail alike, the first says why.
        {"two frames whose lead-ins do not fit their bits", twoLeadIns,
         "the lead-in, 2.4 ms on, 0.6 ms off, does not fit the frame's bits (a lead-in of 1.6 ms "
         "on, 0.4 ms off): not a Sony SIRC code"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Decoded decoded = DecodeSirc(c.signal);
        EXPECT_FALSE(decoded.decoded());
        EXPECT_TRUE(decoded.frames.empty());
        if (!c.reason.empty()) {
            EXPECT_EQ(decoded.reason, c.reason);
        }
        EXPECT_NE(decoded.refusal, Refusal::None);
        EXPECT_TRUE(decoded.reason.ends_with("not a Sony SIRC code") || c.signal.empty())
            << decoded.reason;
    }
}

// A whole capture at another unit (x4.2 is one seen in public test
// material) still decodes, with a note when far from Sony's 600 us; past the
// range read at all, it is refused.
TEST(DecodeSirc, AStretchedCaptureDecodesWithANote)
{
    struct Case
    {
        double scale;
        bool decoded;
        std::string note;
        int frames = 1;
    };
    const Case cases[] = {
        {4.2, true,
         "the signal's unit is 2.5 ms, 4.2 times Sony's 0.6 ms: read as a capture stretched or "
         "squeezed as a whole"},
        {0.55, true,
         "the signal's unit is 0.3 ms, 0.6 times Sony's 0.6 ms: read as a capture stretched or "
         "squeezed as a whole"},
        {1.2, true, ""},
        {0.85, true, ""},
        // Each side of the units a Sony remote sends at.
        {1.24, true, ""},
        {1.27, true,
         "the signal's unit is 0.8 ms, 1.3 times Sony's 0.6 ms: read as a capture stretched or "
         "squeezed as a whole"},
        {0.81, true, ""},
        {0.79, true,
         "the signal's unit is 0.5 ms, 0.8 times Sony's 0.6 ms: read as a capture stretched or "
         "squeezed as a whole"},
        // Each side of the units read at all: half and five times Sony's.
        {0.5, true,
         "the signal's unit is 0.3 ms, 0.5 times Sony's 0.6 ms: read as a capture stretched or "
         "squeezed as a whole"},
        {0.49, false, ""},
        {5.0, true,
         "the signal's unit is 3.0 ms, 5.0 times Sony's 0.6 ms: read as a capture stretched or "
         "squeezed as a whole"},
        {5.02, false, ""},
        {5.5, false, ""},
        {0.4, false, ""},
        // Frames that agree are noted once, at the first's unit.
        {4.2, true,
         "the signal's unit is 2.5 ms, 4.2 times Sony's 0.6 ms: read as a capture stretched or "
         "squeezed as a whole",
         3},
    };
    for (const Case &c : cases) {
        std::vector<double> signal;
        for (int f = 0; f < c.frames; ++f)
            AppendFrame(k12, signal, c.scale * 600);
        const Decoded decoded = DecodeSirc(signal);
        EXPECT_EQ(decoded.decoded(), c.decoded) << c.scale << ": " << decoded.reason;
        if (c.decoded) {
            EXPECT_EQ(decoded.key, k12) << c.scale;
            EXPECT_EQ(decoded.note, c.note) << c.scale;
        }
    }
}

TEST(DecodeSirc, AReusedRecordKeepsNothingOfTheLastSignal)
{
    Decoded decoded;
    DecodeSirc(Nec(1, 2, false), decoded);
    ASSERT_FALSE(decoded.decoded());
    const std::vector<double> twoKeys = [] {
        std::vector<double> out;
        AppendFrame(k12, out);
        AppendFrame(k12, out);
        AppendFrame(kOther12, out);
        return out;
    }();
    DecodeSirc(twoKeys, decoded);
    ASSERT_TRUE(decoded.decoded());
    EXPECT_TRUE(decoded.reason.empty());
    EXPECT_EQ(decoded.refusal, Refusal::None);
    DecodeSirc(Frames(k20), decoded);
    EXPECT_EQ(decoded.key, k20);
    EXPECT_EQ(decoded.frames.size(), 1u);
    EXPECT_TRUE(decoded.note.empty());
}

} // namespace
} // namespace timing
