#include "timing/signal_picture.h"

#include "conversion/pronto.h"
#include "conversion/sirc_frame.h"
#include "conversion/utf8.h"
#include "timing/decoder.h"
#include "timing/messages.h"
#include "timing/pronto_signal.h"
#include "timing/sirc_encoder.h"
#include "timing/sirc_timing.h"

#include <algorithm>
#include <cmath>

namespace timing {

namespace {

// A burst is near its band's edge past this share of the tolerance: a third
// more of the way and it would be read as no SIRC burst at all.
constexpr double kNearEdgeShare = 2.0 / 3.0;

// The centre of a class's band in units of T. Gap and Outside have no centre and give 0, which
// Classify takes as a sign that there is no band to test against.
double NominalUnits(BurstClass burst)
{
    switch (burst) {
    case BurstClass::LeadIn:
        return sirc::kLeadInOnUnits;
    case BurstClass::LeadInOff:
        return sirc::kLeadInOffUnits;
    case BurstClass::One:
        return sirc::kOneOnUnits;
    case BurstClass::Zero:
        return sirc::kZeroOnUnits;
    case BurstClass::BitOff:
        return sirc::kBitOffUnits;
    case BurstClass::Gap:
    case BurstClass::Outside:
        break;
    }
    return 0;
}

// The tolerance is a share of the nominal time, so a longer burst gets a wider band in
// microseconds.
Band BandOf(BurstClass burst, double unitUs)
{
    const double nominal = NominalUnits(burst) * unitUs;
    return {burst, nominal * (1 - sirc::kTolerance), nominal * (1 + sirc::kTolerance)};
}

// The bar's class at its place in a frame, Outside where its time lies
// outside that class's band; near the edge in the band's outer part.
void Classify(PictureBar &bar, BurstClass burst, double unitUs)
{
    bar.burst = burst;
    const double nominal = NominalUnits(burst) * unitUs;
    // A class without a nominal time keeps the class just given, and the division below never sees
    // 0.
    if (nominal <= 0)
        return;
    const double deviation = std::abs(bar.lengthUs - nominal) / nominal;
    // A burst off by exactly the tolerance is still in its band. One off by three quarters of it
    // is in the band but near the edge; one beyond it becomes Outside and is not marked near.
    if (deviation > sirc::kTolerance)
        bar.burst = BurstClass::Outside;
    else
        bar.nearEdge = deviation > kNearEdgeShare * sirc::kTolerance;
}

// The bars of durations, on first, each frame's classes marked at its own
// unit; the bits its frames read.
void MarkFrames(SignalPicture &picture, const std::vector<SircFrame> &frames)
{
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const SircFrame &frame = frames[f];
        const std::uint32_t value = conversion::FrameBits(frame.key);
        const std::size_t end = std::min(frame.start + frame.length, picture.bars.size());
        // The checked at() throws if a frame starts past the last bar; the loop below relies on
        // end being clamped to the bars there are.
        picture.frameStartsUs.push_back(picture.bars.at(frame.start).startUs);
        for (std::size_t i = frame.start; i < end; ++i) {
            PictureBar &bar = picture.bars[i];
            bar.frame = int(f);
            const std::size_t place = i - frame.start;
            // Places count from the frame's own start: 0 and 1 are the lead-in and its off time,
            // then each bit takes an on bar and an off bar.
            if (place < 2) {
                Classify(bar, place == 0 ? BurstClass::LeadIn : BurstClass::LeadInOff,
                         frame.unitUs);
                continue;
            }
            // Bit numbers start at 1: places 2 and 3 give bit 1, places 24 and 25 give bit 12.
            bar.bit = int(place / 2);
            // Past the last bit: a stray pulse, then the gap.
            if (bar.bit > frame.bits) {
                // In a 12-bit frame place 26 would give bit 13. Setting the number back to 0 keeps
                // such a bar from being counted as a bit.
                bar.bit = 0;
                bar.burst = bar.on ? BurstClass::Outside : BurstClass::Gap;
                continue;
            }
            if (place % 2 == 1) {
                // The last bit's off time runs into the pause between frames, so a long one is the
                // gap and is not measured against the band of a bit's off time. It keeps its bit
                // number.
                if (bar.bit == frame.bits && bar.lengthUs >= sirc::kGapMinUnits * frame.unitUs)
                    bar.burst = BurstClass::Gap;
                else
                    Classify(bar, BurstClass::BitOff, frame.unitUs);
                continue;
            }
            // Bit 1 is the lowest bit of the frame's value. The class comes from the value the
            // decoder read, and Classify then checks the bar's time against it.
            const bool one = (value >> (bar.bit - 1)) & 1u;
            Classify(bar, one ? BurstClass::One : BurstClass::Zero, frame.unitUs);
        }
        // A receiver's stray pulse after the last bit, and the gap after
        // it, lie past the frame's durations: they are its own still.
        std::size_t next = end;
        // A bar may be claimed if it exists, no frame has it yet and the next frame starts after
        // it.
        const auto free = [&](std::size_t i) {
            return i < picture.bars.size() && picture.bars[i].frame < 0
                && (f + 1 == frames.size() || frames[f + 1].start > i);
        };
        if (free(next) && picture.bars[next].on
            && picture.bars[next].lengthUs < sirc::kStrayPulseMaxUnits * frame.unitUs
            && free(next + 1)) {
            picture.bars[next].frame = int(f);
            ++next;
        }
        // next is past end only when a stray pulse was claimed, and that needed free(next + 1), so
        // this index is within the bars.
        if (next > end && !picture.bars[next].on
            && picture.bars[next].lengthUs >= sirc::kGapMinUnits * frame.unitUs) {
            picture.bars[next].frame = int(f);
            picture.bars[next].burst = BurstClass::Gap;
        }
    }
}

// On and off follow the index over both parts joined, so the repeat part begins with an on time
// only when onceLength is even. Durations 2400 and 600 give bars starting at 0 and 2400 and a
// total of 3000.
void AddBars(SignalPicture &picture, std::span<const double> durations, std::size_t onceLength)
{
    double at = 0;
    for (std::size_t i = 0; i < durations.size(); ++i) {
        PictureBar bar;
        bar.startUs = at;
        bar.lengthUs = durations[i];
        bar.on = i % 2 == 0;
        bar.index = i;
        bar.repeatPart = i >= onceLength;
        picture.bars.push_back(std::move(bar));
        at += durations[i];
    }
    picture.totalUs = at;
}

void SetBands(SignalPicture &picture, double unitUs)
{
    picture.unitUs = unitUs;
    // DescribeBands names the bands by position, so its names must stay in this order.
    picture.bands = {BandOf(BurstClass::LeadIn, unitUs), BandOf(BurstClass::One, unitUs),
                     BandOf(BurstClass::Zero, unitUs)};
    picture.framePeriodUs = sirc::kFramePeriodUs;
}

// The words of a text split at blanks, as the timing reader takes them.
std::vector<std::string_view> WordsAtBlanks(std::string_view text)
{
    std::vector<std::string_view> words;
    for (std::size_t at = conversion::SkipBlanks(text, 0); at < text.size();) {
        const std::size_t end = conversion::WordEnd(text, at);
        words.push_back(text.substr(at, end - at));
        at = conversion::SkipBlanks(text, end);
    }
    return words;
}

// Returns '0' or '1', or the null character for a bar that gives no bit. An on time whose class
// became Outside gives none, even though it has a bit number.
char TimingBitAt(const PictureBar &bar)
{
    if (bar.frame < 0 || bar.bit == 0 || !bar.on)
        return 0;
    if (bar.burst == BurstClass::One)
        return '1';
    if (bar.burst == BurstClass::Zero)
        return '0';
    return 0;
}

// The frames the timing reads, each marked, and the bands at the unit of
// the frame that gives the key.
void ReadFrames(SignalPicture &picture, std::span<const double> once,
                std::span<const double> repeat, bool endIsCut)
{
    Decoded decoded;
    DecodeSirc(once, repeat, decoded, endIsCut);
    MarkFrames(picture, decoded.frames);
    picture.key = decoded.key;
    // With a key, the unit is that of the first frame carrying it; without one, that of the first
    // frame. The nominal unit remains when no frame was found.
    double unit = sirc::kNominalUnitUs;
    for (const SircFrame &frame : decoded.frames) {
        if (!decoded.key || frame.key == *decoded.key) {
            unit = frame.unitUs;
            break;
        }
    }
    SetBands(picture, unit);
}

// These pictures have no Pronto words to read by place, so the window's reading is left at 0.
void AddTimingBits(SignalPicture &picture)
{
    for (std::size_t i = 0; i < picture.bars.size(); ++i) {
        const char timing = TimingBitAt(picture.bars[i]);
        if (timing)
            picture.bits.push_back({picture.bars[i].bit, i, 0, timing});
    }
}

} // namespace

SignalPicture PictureOfDurations(std::span<const double> onceUs, std::span<const double> repeatUs)
{
    SignalPicture picture;
    std::vector<double> all(onceUs.begin(), onceUs.end());
    all.insert(all.end(), repeatUs.begin(), repeatUs.end());
    AddBars(picture, all, onceUs.size());
    picture.onceEndUs = onceUs.empty()
        ? 0
        : picture.bars.at(onceUs.size() - 1).startUs + picture.bars.at(onceUs.size() - 1).lengthUs;
    ReadFrames(picture, onceUs, repeatUs, false);
    AddTimingBits(picture);
    return picture;
}

SignalPicture PictureOfPronto(std::string_view prontoText)
{
    SignalPicture picture;
    ProntoSignal signal;
    // A text cut short is refused by ReadPronto but keeps its durations, so it is still drawn; any
    // other refusal leaves just the reason.
    if (!ReadPronto(prontoText, signal) && !signal.cutShort) {
        picture.none = signal.reason;
        return picture;
    }
    AddBars(picture, signal.durationsUs(), signal.onceLength);
    const std::vector<std::string_view> words = WordsAtBlanks(prontoText);
    // Duration 0 is word 5, after the four header words, so bar 2 is word 7 and its text is
    // words[6].
    for (PictureBar &bar : picture.bars) {
        bar.word = ProntoWordOfDuration(bar.index);
        if (bar.word - 1 < words.size())
            bar.wordText = words[bar.word - 1];
    }
    // The once part ends where the first repeat bar starts, or at the end of the signal when no
    // repeat bar follows.
    picture.onceEndUs = signal.onceLength < picture.bars.size()
        ? picture.bars[signal.onceLength].startUs
        : signal.onceLength ? picture.totalUs
                            : 0;

    ReadFrames(picture, signal.once(), signal.repeat(), signal.cutShort);

    // The window reads every bit from its word by place, as many as word 4
    // names, on the bar the timing reads at that word.
    conversion::Text text;
    (void)conversion::DecodeUtf8(prontoText, text);
    const conversion::ProntoWords windowWords = conversion::SplitProntoWords(text);
    const auto count = conversion::BitCountFromWord4(windowWords[3].view());
    // Any count other than 12 or 15 is read as 20 bits.
    const int windowBits = count == U"12" ? 12 : count == U"15" ? 15 : 20;
    // 0 means no window reading here, which differs from the character '0'.
    std::vector<char> windowAt(picture.bars.size(), 0);
    for (int k = 1; k <= windowBits; ++k) {
        const std::size_t word = conversion::OnTimeWordOfBit(std::size_t(k));
        // Words count from 1 and bar 0 is word 5: word 7 is bar 2. A text cut short may have no
        // bar for the later bits.
        const std::size_t bar = word - ProntoWordOfDuration(0);
        if (bar < picture.bars.size())
            windowAt[bar]
                = conversion::BitFromOnTime(windowWords[word - 1].view()) == U'0' ? '0' : '1';
    }
    for (std::size_t i = 0; i < picture.bars.size(); ++i) {
        const PictureBar &bar = picture.bars[i];
        const char timing = TimingBitAt(bar);
        if (!windowAt[i] && !timing)
            continue;
        // A bar the timing gave no bit is numbered by its place from the start of the signal: bar
        // 2 is bit 1, bar 24 is bit 12.
        const int number = bar.bit ? bar.bit : int(i / 2);
        picture.bits.push_back({number, i, windowAt[i], timing});
    }
    return picture;
}

SignalPicture PictureOfKey(const conversion::SircKey &key)
{
    SignalPicture picture;
    picture.fromNumbers = true;
    picture.key = key;
    // As a Sony remote sends it: its 45 ms period, whatever that leaves
    // after the longest frames, rather than the 10 ms the writers keep there
    // for receivers that need it.
    const SircFrameTimes times = EncodeSirc(key, sirc::kNominalUnitUs, sirc::kFramePeriodUs, 0);
    AddBars(picture, times.span(), 0);
    SircFrame frame;
    frame.bits = key.bits;
    frame.key = key;
    frame.length = times.size;
    frame.unitUs = sirc::kNominalUnitUs;
    frame.repeatPart = true;
    MarkFrames(picture, {frame});
    SetBands(picture, sirc::kNominalUnitUs);
    // The numbers are what the window converted: its reading is the key's.
    AddTimingBits(picture);
    for (PictureBit &bit : picture.bits)
        bit.window = bit.timing;
    return picture;
}

std::string_view BurstClassName(BurstClass burst)
{
    switch (burst) {
    case BurstClass::LeadIn:
        return "the lead-in";
    case BurstClass::LeadInOff:
        return "the lead-in's off time";
    case BurstClass::One:
        return "a 1";
    case BurstClass::Zero:
        return "a 0";
    case BurstClass::BitOff:
        return "a bit's off time";
    case BurstClass::Gap:
        return "the gap that ends the frame";
    case BurstClass::Outside:
        break;
    }
    return "no SIRC burst";
}

// An index past the last bar throws. The word is named when the bar has one, and the frame just
// when the picture holds more than one.
std::string DescribeBar(const SignalPicture &picture, std::size_t index)
{
    const PictureBar &bar = picture.bars.at(index);
    std::string text;
    if (bar.word != 0)
        text += "Word " + std::to_string(bar.word) + " (" + bar.wordText + "): ";
    text += std::to_string(std::lround(bar.lengthUs)) + " \xC2\xB5s " + (bar.on ? "on" : "off")
        + ", " + std::string(BurstClassName(bar.burst));
    if (bar.bit != 0 && bar.burst != BurstClass::Gap && bar.burst != BurstClass::BitOff)
        text += ", bit " + std::to_string(bar.bit);
    if (bar.frame >= 0 && picture.frameStartsUs.size() > 1)
        text += " of frame " + std::to_string(bar.frame + 1);
    if (!picture.fromNumbers)
        text += bar.repeatPart ? " (repeat part)" : " (once part)";
    if (bar.nearEdge)
        text += "; near the edge of its band";
    for (const PictureBit &bit : picture.bits) {
        if (bit.bar != index || !bit.differs())
            continue;
        text += "; the main window reads a ";
        text += bit.window;
        text += bit.timing ? std::string(" here, the timing a ") + bit.timing
                           : std::string(" here, the timing no bit");
    }
    return text;
}

std::string DescribeBands(const SignalPicture &picture)
{
    const auto us = [](double value) { return std::to_string(std::lround(value)); };
    std::string text
        = picture.fromNumbers ? "The frame the remote sends; bands at T = " : "Bands at T = ";
    text += us(picture.unitUs) + " \xC2\xB5s:";
    const char *names[] = {" lead-in ", ", 1 ", ", 0 "};
    for (std::size_t i = 0; i < picture.bands.size(); ++i)
        text += names[i] + us(picture.bands[i].fromUs) + "\xE2\x80\x93" + us(picture.bands[i].toUs)
            + " \xC2\xB5s";
    return text;
}

// Gives the bar whose time holds us, or nothing before 0 and from totalUs on. A time on a border
// belongs to the later bar: with starts 0, 2400 and 3000, 2400 gives bar 1.
std::optional<std::size_t> BarAt(const SignalPicture &picture, double us)
{
    if (us < 0 || picture.bars.empty() || us >= picture.totalUs)
        return std::nullopt;
    // Finds the first bar that starts after us; the one before it is the answer. The bars must be
    // in order of start, and since the first starts at 0 there is one before.
    const auto after
        = std::upper_bound(picture.bars.begin(), picture.bars.end(), us,
                           [](double at, const PictureBar &bar) { return at < bar.startUs; });
    return std::size_t(after - picture.bars.begin()) - 1;
}

// Empty whenever there are bars, or when no reason was recorded.
std::string DescribeNoPicture(const SignalPicture &picture)
{
    if (!picture.bars.empty() || picture.none.empty())
        return {};
    return messages::NoPicture(picture.none);
}

} // namespace timing
