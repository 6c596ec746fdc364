#include "formats/signal_svg.h"

#include "conversion/text.h"
#include "conversion/utf8.h"
#include "formats/text_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace formats::signal_svg {

namespace {

using timing::BurstClass;

using namespace timing::picture_layout;

// Works byte by byte, and the bytes of a UTF-8 character beyond ASCII pass through unchanged. The
// cast to unsigned char matters for them: where char is signed, 0xC3 would be negative, count as
// below 0x20 and turn into a space. A CR becomes a space too.
std::string Escaped(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            // XML 1.0 takes no control character but tab and line ends.
            out += (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') ? ' ' : c;
        }
    }
    return out;
}

// Writes at most two decimals and drops the zeros that say nothing: 12.50 becomes "12.5" and
// 100.00 becomes "100". The decimal point stops the first loop, so the zeros of 100 itself are
// kept.
std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string shown = text;
    while (shown.back() == '0')
        shown.pop_back();
    if (shown.back() == '.')
        shown.pop_back();
    return shown;
}

// Holds the picture by reference, so the picture must outlive it; Svg makes one for the length of
// its own call.
class Drawing
{
public:
    explicit Drawing(const timing::SignalPicture &picture)
        : picture_(picture)
    { }

    [[nodiscard]] double x(double us) const { return XOf(picture_, us); }
    // Rounded up to whole pixels, so the right margin is not cut by a fraction.
    [[nodiscard]] int width() const { return int(std::ceil(kLeft + AxisWidth(picture_) + kRight)); }

private:
    const timing::SignalPicture &picture_;
};

// Leaves the element open: extra must close it, either with "/>" or with ">", child elements and
// "</rect>". A right edge before the left gives width 0, because SVG does not allow a negative
// width.
void Rect(std::string &out, double left, double top, double right, double bottom,
          std::string_view fill, std::string_view extra = {})
{
    out += "<rect x=\"" + Number(left) + "\" y=\"" + Number(top) + "\" width=\""
        + Number(std::max(0.0, right - left)) + "\" height=\"" + Number(bottom - top) + "\" fill=\""
        + std::string(fill) + "\"" + std::string(extra);
}

void Text(std::string &out, double x, double y, std::string_view text, std::string_view fill,
          std::string_view anchor = "start")
{
    out += "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" fill=\"" + std::string(fill)
        + "\" text-anchor=\"" + std::string(anchor) + "\">" + Escaped(text) + "</text>\n";
}

// Writes a whole element, unlike Rect, so extra may hold only attributes, starting with a space.
void Line(std::string &out, double x1, double y1, double x2, double y2, std::string_view extra = {})
{
    out += "<line x1=\"" + Number(x1) + "\" y1=\"" + Number(y1) + "\" x2=\"" + Number(x2)
        + "\" y2=\"" + Number(y2) + "\" stroke=\"#000000\"" + std::string(extra) + "/>\n";
}

} // namespace

std::string Svg(const timing::SignalPicture &picture, std::string_view title)
{
    const Drawing drawing(picture);
    // The same numbers go into the size and the viewBox, so one drawing unit is one pixel at
    // normal size.
    const int width = drawing.width();
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\""
        + std::to_string(width) + "\" height=\"" + std::to_string(kHeight) + "\" viewBox=\"0 0 "
        + std::to_string(width) + " " + std::to_string(kHeight)
        + "\" font-family=\"sans-serif\" font-size=\"11\">\n<title>" + Escaped(title)
        + "</title>\n<desc>" + Escaped(timing::DescribeBands(picture)) + "</desc>\n";
    Rect(out, 0, 0, width, kHeight, "#ffffff", "/>\n");
    // A picture without bars ends here as a complete document: title, description and white
    // ground.
    if (picture.bars.empty())
        return out + "</svg>\n";

    Text(out, 4, kLegendY, timing::DescribeBands(picture), "#000000");
    Text(out, 4, kWindowRowY, timing::kWindowRow, "#000000");
    Text(out, 4, kTimingRowY, timing::kTimingRow, "#000000");

    for (double start : picture.frameStartsUs) {
        // Each frame is marked at its start and at its end. The 1 µs to spare keeps the line at
        // the signal's very end when adding up the times has rounded it slightly past totalUs.
        for (double at : {start, start + picture.framePeriodUs})
            if (at <= picture.totalUs + 1)
                Line(out, drawing.x(at), kBandY, drawing.x(at), kBaseline,
                     " stroke-dasharray=\"4 2\"");
        Text(out, drawing.x(start + picture.framePeriodUs) - 34, kBarTop + 8, timing::kFramePeriod,
             "#000000");
    }

    for (std::size_t i = 0; i < picture.bars.size(); ++i) {
        const timing::PictureBar &bar = picture.bars[i];
        // Off times stay blank, but they still count in i, which DescribeBar takes as an index
        // into the same bars.
        if (!bar.on)
            continue;
        const double left = drawing.x(bar.startUs);
        // At least one pixel wide, so that a very short burst can still be seen.
        const double right = std::max(left + 1, drawing.x(bar.startUs + bar.lengthUs));
        const int band = BandOf(bar.burst);
        // A negative number means the burst has no band to show. A band's limits are lengths of a
        // burst, so they are added to the bar's start and shade where its end may fall: from 900
        // to 1500 µs on a bar starting at 3000 would shade 3900 to 4500.
        if (band >= 0) {
            const timing::Band &b = picture.bands.at(std::size_t(band));
            Rect(out, drawing.x(bar.startUs + b.fromUs), kBandY, drawing.x(bar.startUs + b.toUs),
                 kBandY + kBandHeight, ColourOf(bar.burst), " fill-opacity=\"0.43\"/>\n");
        }
        // The description is a child element, which is why extra closes the start tag first and
        // ends with "</rect>".
        Rect(out, left, kBarTop, right, kBaseline, ColourOf(bar.burst),
             " class=\"bar\"><title>" + Escaped(timing::DescribeBar(picture, i))
                 + "</title></rect>\n");
        // A small triangle under the baseline, its tip pointing up at the middle of the bar.
        if (bar.nearEdge) {
            const double middle = (left + right) / 2;
            out += "<polygon class=\"near-edge\" points=\"" + Number(middle) + ","
                + Number(kBaseline + 1) + " " + Number(middle - 4) + "," + Number(kBaseline + 8)
                + " " + Number(middle + 4) + "," + Number(kBaseline + 8) + "\" fill=\""
                + std::string(kNearEdge) + "\"/>\n";
        }
    }
    // Drawn after the bars so that it runs unbroken over their lower edges.
    Line(out, kLeft, kBaseline, drawing.x(picture.totalUs), kBaseline);

    for (const timing::PictureBit &bit : picture.bits) {
        const timing::PictureBar &bar = picture.bars.at(bit.bar);
        const double left = drawing.x(bar.startUs);
        const double right = std::max(left + 1, drawing.x(bar.startUs + bar.lengthUs));
        const double middle = (left + right) / 2;
        const std::string_view colour = bit.differs() ? kDiffers : "#000000";
        // A zero character means there is no reading and is shown as a middle dot, C2 B7 in UTF-8.
        Text(out, middle, kWindowRowY, bit.window ? std::string(1, bit.window) : "\xC2\xB7", colour,
             "middle");
        Text(out, middle, kTimingRowY, bit.timing ? std::string(1, bit.timing) : "\xC2\xB7", colour,
             "middle");
        // The fill is "none" so that the bar already drawn stays visible inside the outline.
        if (bit.differs())
            Rect(out, left - 2, kBarTop - 2, right + 2, kBaseline, "none",
                 " class=\"differs\" stroke=\"" + std::string(kDiffers)
                     + "\" stroke-width=\"2\"/>\n");
    }

    // Multiples of 5 are exact in a double, so the test for a label is reliable. A signal of 45 ms
    // gets ten ticks, with labels at 0, 10, 20, 30 and 40.
    for (double ms = 0; ms * 1000 <= picture.totalUs; ms += 5) {
        const double at = drawing.x(ms * 1000);
        Line(out, at, kBaseline, at, kBaseline + 4);
        if (int(ms) % 10 == 0)
            Text(out, at + 2, kTickLabelY, Number(ms) + " ms", "#000000");
    }

    // Draws a bracket with its name below. Both ends are drawn in by a pixel, so the two parts do
    // not touch where they meet. A part of no length draws nothing: with onceEndUs at 0 only the
    // repeated part appears.
    const auto part = [&](double from, double to, std::string_view name) {
        if (to <= from)
            return;
        Line(out, drawing.x(from) + 1, kPartY, drawing.x(to) - 1, kPartY);
        Line(out, drawing.x(from) + 1, kPartY - 3, drawing.x(from) + 1, kPartY + 3);
        Line(out, drawing.x(to) - 1, kPartY - 3, drawing.x(to) - 1, kPartY + 3);
        Text(out, drawing.x(from) + 4, kPartY + 14, name, "#000000");
    };
    part(0, picture.onceEndUs, timing::kOncePart);
    part(picture.onceEndUs, picture.totalUs, timing::kRepeatPart);
    return out + "</svg>\n";
}

std::string FileStem(std::string_view name)
{
    std::string stem;
    for (char c : name) {
        const bool unsafe = conversion::IsAsciiControlByte(c)
            || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
        stem += unsafe ? '_' : c;
    }
    const auto trimmed = [](char c) { return c == ' ' || c == '.'; };
    while (!stem.empty() && trimmed(stem.back()))
        stem.pop_back();
    std::size_t first = 0;
    while (first < stem.size() && trimmed(stem[first]))
        ++first;
    stem.erase(0, first);
    constexpr std::size_t kMostBytes = 100;
    stem.resize(conversion::CutAtCharacter(stem, kMostBytes));
    if (stem.empty())
        return "Key";
    // Windows opens a device for CON, NUL, COM1 ... whatever suffix follows
    // (CON.svg, nul .txt), in any folder: such a name goes after an
    // underscore, as a file of the folder.
    std::string_view base = std::string_view(stem).substr(0, stem.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.remove_suffix(1);
    bool device = false;
    for (std::string_view name : {"CON", "PRN", "AUX", "NUL"})
        device = device || SameIgnoringCase(base, name);
    if (base.size() == 4 && base[3] >= '1' && base[3] <= '9')
        device = device || SameIgnoringCase(base.substr(0, 3), "COM")
            || SameIgnoringCase(base.substr(0, 3), "LPT");
    return device ? "_" + stem : stem;
}

} // namespace formats::signal_svg
