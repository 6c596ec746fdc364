// What a picture of a key's signal shows, worked out without drawing it: each
// on and off time as a bar on a time axis, what class of SIRC burst it is
// at its frame's own unit, each bit as the main window reads it (by word
// place, only 0018 and 0019 a 0) and as the timing reads it (by length),
// and the marks a person should look at: bits the two read differently,
// bursts near the edge of their band, the once and the repeat part, and
// the 45 ms from each frame's start. The window draws this in pixels, the
// SVG writer in its own units; the tests pin it, not pixels.
#pragma once

#include "conversion/sirc_key.h"
#include "timing/sirc_timing.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace timing {

enum class BurstClass {
    LeadIn, // the lead-in's on time, 4T
    LeadInOff, // its off time, 1T
    One, // a bit's on time of 2T
    Zero, // a bit's on time of 1T
    BitOff, // a bit's off time, 1T
    Gap, // the off time that ends a frame
    Outside, // a time no band of its place holds, or outside every frame
};

// A band of on times a class takes at the frame's unit: from, to in µs.
struct Band
{
    BurstClass burst;
    double fromUs = 0, toUs = 0;
};

struct PictureBar
{
    double startUs = 0; // from the signal's start
    double lengthUs = 0;
    bool on = false;
    std::size_t index = 0; // among the durations, the once part's first
    std::size_t word = 0; // the Pronto word that holds it, 0 for a key from numbers
    std::string wordText; // that word as the text has it
    BurstClass burst = BurstClass::Outside;
    int frame = -1; // which frame (from 0) it belongs to, -1 for none
    int bit = 0; // for a bit's on and off time, its number in the frame (from 1); 0 otherwise
    bool repeatPart = false;
    // Within the outer third of its band's tolerance: read as it is, but a
    // little more and it would not be.
    bool nearEdge = false;
};

// A bit as each reading makes it: '0', '1', or 0 where that reading has
// none there.
struct PictureBit
{
    int number = 0; // from 1, the first sent
    std::size_t bar = 0; // its on time
    char window = 0; // the main window's reading by word place
    char timing = 0; // the timing's reading of its frame
    // The window reads a bit here that the timing reads otherwise, or not
    // at all; a signal of durations has no window reading.
    [[nodiscard]] bool differs() const { return window != 0 && window != timing; }
};

struct SignalPicture
{
    std::vector<PictureBar> bars;
    std::vector<PictureBit> bits; // for the main window's bits and the first frame's
    double unitUs = 0; // the unit T the bands are drawn at
    std::array<Band, 3> bands {}; // the on times of a lead-in, a 1 and a 0 at that unit
    double onceEndUs = 0; // where the repeat part starts; 0 with no once part
    double totalUs = 0;
    std::vector<double> frameStartsUs; // each frame's lead-in
    double framePeriodUs = 0; // 45 ms: a frame starts this long after the last
    bool fromNumbers = false; // the frame the remote sends for a key's numbers
    std::optional<conversion::SircKey> key; // as the timing reads it
    // Why a text given has no picture (a clause); empty where it has one.
    std::string none;
};

// The picture of a Pronto text (UTF-8): its durations as the timing reader
// takes them; the main window's bits from its words by place, for as many
// bits as word 4 names (20 where it names none). An empty picture for a
// text that holds no well-formed learned code, saying why.
[[nodiscard]] SignalPicture PictureOfPronto(std::string_view prontoText);

// The picture of a signal given as durations (a raw capture: a Flipper's,
// sendir's), once part then repeat part; there is no window reading.
[[nodiscard]] SignalPicture PictureOfDurations(std::span<const double> onceUs,
                                               std::span<const double> repeatUs);

// The frame the remote sends for a key whose fields fit its frame, at
// Sony's unit; both readings are the key's.
[[nodiscard]] SignalPicture PictureOfKey(const conversion::SircKey &key);

// A class as a bar's description names it: "lead-in", "a 1", "a 0" ...
[[nodiscard]] std::string_view BurstClassName(BurstClass burst);

// What hovering a bar tells: "Word 9 (0030): 1206 µs on, a 1, bit 2";
// "1200 µs on, a 1, bit 2" for a key from numbers; with what is marked.
[[nodiscard]] std::string DescribeBar(const SignalPicture &picture, std::size_t bar);

// The bands the bars are drawn against: "Bands at T = 600 µs: lead-in
// 1680-3120 µs, 1 840-1560 µs, 0 420-780 µs"; for a key from numbers, that
// it is the frame the remote sends.
[[nodiscard]] std::string DescribeBands(const SignalPicture &picture);
// What stands where a text gives no picture: "No picture of the signal:
// why." Empty where the picture has bars, or no text was given.
[[nodiscard]] std::string DescribeNoPicture(const SignalPicture &picture);

// The picture's own words: its rows of bits, its parts, a frame's period.
inline constexpr std::string_view kWindowRow = "window";
inline constexpr std::string_view kTimingRow = "timing";
inline constexpr std::string_view kOncePart = "once";
inline constexpr std::string_view kRepeatPart = "repeat";
// A frame's period as the picture labels it, written from the frame's own
// (sirc::kFramePeriodUs) in whole milliseconds: "45 ms".
namespace picture_words {
constexpr std::array<char, 8> FramePeriodLabel()
{
    constexpr long kMs = long(sirc::kFramePeriodUs / 1000);
    static_assert(kMs * 1000 == sirc::kFramePeriodUs && kMs > 0 && kMs < 1000);
    std::array<char, 8> label {};
    std::size_t at = 0;
    if (kMs >= 100)
        label[at++] = char('0' + kMs / 100);
    if (kMs >= 10)
        label[at++] = char('0' + kMs / 10 % 10);
    label[at++] = char('0' + kMs % 10);
    for (const char c : {' ', 'm', 's'})
        label[at++] = c;
    return label;
}
inline constexpr std::array<char, 8> kFramePeriodLabel = FramePeriodLabel();
} // namespace picture_words
inline constexpr std::string_view kFramePeriod = picture_words::kFramePeriodLabel.data();
static_assert(kFramePeriod == "45 ms");

// Where a picture's parts lie and how they are coloured, for every drawing
// of it (the window's, the SVG writer's), in logical pixels: a display
// scales them.
namespace picture_layout {
inline constexpr double kLeft = 52; // the rows' names
inline constexpr double kRight = 16;
inline constexpr double kPixelsPerMs = 24; // 600 µs is 14.4 pixels
inline constexpr double kMostWidth = 32000; // a long capture is drawn narrower
inline constexpr int kLegendY = 13;
inline constexpr int kWindowRowY = 28;
inline constexpr int kTimingRowY = 41;
inline constexpr int kBandY = 46;
inline constexpr int kBandHeight = 5;
inline constexpr int kBarTop = 54;
inline constexpr int kBaseline = 100;
inline constexpr int kTickLabelY = 116;
inline constexpr int kPartY = 124;
inline constexpr int kHeight = 142;

// Mid tones that read on a light and a dark background alike.
[[nodiscard]] constexpr std::string_view ColourOf(BurstClass burst)
{
    return burst == BurstClass::LeadIn ? "#3874d8"
        : burst == BurstClass::One     ? "#2e9e4f"
        : burst == BurstClass::Zero    ? "#14a3a3"
                                       : "#999999";
}
inline constexpr std::string_view kDiffers = "#d62828";
inline constexpr std::string_view kNearEdge = "#e08a00";
// The band of a bar's class among SignalPicture::bands; -1 for none.
[[nodiscard]] constexpr int BandOf(BurstClass burst)
{
    return burst == BurstClass::LeadIn ? 0
        : burst == BurstClass::One     ? 1
        : burst == BurstClass::Zero    ? 2
                                       : -1;
}

// The width of the time axis, and the x of a time on it.
[[nodiscard]] inline double AxisWidth(const SignalPicture &picture)
{
    const double width = picture.totalUs / 1000 * kPixelsPerMs;
    return width < kMostWidth ? width : kMostWidth;
}
[[nodiscard]] inline double XOf(const SignalPicture &picture, double us)
{
    return picture.totalUs > 0 ? kLeft + us / picture.totalUs * AxisWidth(picture) : kLeft;
}
} // namespace picture_layout

// The bar at a time from the signal's start; nothing past either end.
[[nodiscard]] std::optional<std::size_t> BarAt(const SignalPicture &picture, double us);

} // namespace timing
