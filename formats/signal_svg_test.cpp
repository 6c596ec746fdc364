#include "formats/signal_svg.h"

#include "timing/testing/sirc_signal.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace formats::signal_svg {
namespace {

std::size_t Count(const std::string &text, const std::string &what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// Whether every element is closed in order, every attribute quoted and no
// text holds a bare < or &: the document is well-formed XML.
bool WellFormed(const std::string &svg)
{
    // The names of the elements still open, innermost last; a closing tag must name the last one.
    std::vector<std::string> open;
    std::size_t at = svg.find("?>");
    if (!svg.starts_with("<?xml ") || at == std::string::npos)
        return false;
    for (at += 2; at < svg.size();) {
        // When no tag is left, tag is npos and substr runs to the end, so the text after the last
        // element is checked as well before the loop stops.
        const std::size_t tag = svg.find('<', at);
        const std::string text = svg.substr(at, tag - at);
        for (std::size_t amp = text.find('&'); amp != std::string::npos;
             amp = text.find('&', amp + 1))
            if (text.find(';', amp) == std::string::npos)
                return false;
        if (tag == std::string::npos)
            break;
        // Takes the first '>' as the end of the tag, which holds because Escaped writes a '>' in
        // text as an entity.
        const std::size_t end = svg.find('>', tag);
        if (end == std::string::npos)
            return false;
        const std::string inside = svg.substr(tag + 1, end - tag - 1);
        if (inside.find('<') != std::string::npos || Count(inside, "\"") % 2 != 0)
            return false;
        if (inside.starts_with('/')) {
            if (open.empty() || open.back() != inside.substr(1))
                return false;
            open.pop_back();
        } else if (!inside.ends_with('/')) {
            // The name ends at the first blank; without one, find gives npos and the whole tag is
            // the name.
            open.push_back(inside.substr(0, inside.find(' ')));
        }
        at = end + 1;
    }
    return open.empty();
}

TEST(SignalSvg, IsAWellFormedPictureOfEachBarWithItsMarks)
{
    using timing::testing::Frames;
    using timing::testing::ProntoText;
    // A literal frame of each bit count, and a learned code with a short
    // burst the window reads as a 1 and a 1 near its band's top.
    for (const conversion::SircKey key :
         {conversion::SircKey {12, 1, 0, 21}, {15, 4, 5, 58}, {20, 26, 73, 100}}) {
        const std::string svg = Svg(timing::PictureOfKey(key), "Power & <more>");
        EXPECT_TRUE(WellFormed(svg)) << svg;
        // One bar for the start burst and one for each bit, so 13, 16 and 21.
        EXPECT_EQ(Count(svg, "class=\"bar\""), std::size_t(1 + key.bits));
        EXPECT_EQ(Count(svg, "class=\"differs\""), 0u);
        EXPECT_NE(svg.find("<title>Power &amp; &lt;more&gt;</title>"), std::string::npos);
        // The size is the same for the three bit counts, as each frame fills 45 ms whatever it
        // holds.
        EXPECT_NE(svg.find("width=\"1148\" height=\"142\""), std::string::npos) << key.bits;
    }
    std::vector<double> frame = Frames({12, 1, 0, 21});
    // Skips the start pair and two bits, so this is the on time of the third bit, a 1, raised from
    // 1200 to 1500 µs.
    frame[2 + 2 * 2] = 1500;
    const std::string learned = Svg(timing::PictureOfPronto(ProntoText(0x6D, {}, frame)), "Vol+");
    EXPECT_TRUE(WellFormed(learned));
    // Power's twelve bits hold four ones, three in command 21 and one in device 1. The other eight
    // are zeros, the bits the two readings disagree on.
    EXPECT_EQ(Count(learned, "class=\"differs\""), 8u);
    EXPECT_EQ(Count(learned, "class=\"near-edge\""), 1u);
    // Words and bits are counted from 1 here: four header words and two pairs come before word 9.
    // Its value, hex 17, is 23 carrier periods of about 26.3 µs.
    EXPECT_NE(learned.find("<title>Word 9 (0017): 605 \xC2\xB5s on, a 0, bit 2 (repeat part); the "
                           "main window reads a 1 here, the timing a 0</title>"),
              std::string::npos);
    // Nothing to draw is still a picture.
    EXPECT_TRUE(WellFormed(Svg({}, "Empty")));
}

TEST(SignalSvg, FileStemsAreNamesEveryFileSystemTakes)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Power", "Power"},
        {"Vol/up", "Vol_up"},
        {"a:b*c?d\"e<f>g|h\\i", "a_b_c_d_e_f_g_h_i"},
        {" .hidden. ", "hidden"},
        {"Tab\there", "Tab_here"},
        {"", "Key"},
        {"...", "Key"},
        {std::string(99, 'a') + "\xC3\xA9", std::string(99, 'a')},
        {"T\xC3\xA9l\xC3\xA9", "T\xC3\xA9l\xC3\xA9"},
        // Nothing that leaves the folder: a path, or a name Windows takes
        // for a device whatever its suffix.
        {"../x", "_x"},
        {"/etc/y", "_etc_y"},
        {"..\\..\\boot.ini", "_.._boot.ini"},
        {"CON", "_CON"},
        {"nul", "_nul"},
        {"Aux.tv", "_Aux.tv"},
        {"com1 .x", "_com1 .x"},
        {"LPT9", "_LPT9"},
        {"prn ", "_prn"},
        {"CONSOLE", "CONSOLE"},
        {"COM0", "COM0"},
        {"LPT10", "LPT10"},
    };
    for (const auto &[name, stem] : cases)
        EXPECT_EQ(FileStem(name), stem) << name;
}

// A dashed line at each frame's start and at the end of its 45 ms period,
// where the signal reaches it: a learned code's counts may add up to a
// hair less.
TEST(SignalSvg, MarksEachFramesStartAndTheEndOfItsPeriod)
{
    const std::string dashed = "stroke-dasharray=\"4 2\"";
    EXPECT_EQ(Count(Svg(timing::PictureOfKey({12, 1, 0, 21}), "Power"), dashed), 2u);
    const struct
    {
        double shorter; // the last gap less this, in us
        std::size_t marks;
    } cases[] = {{0, 2}, {1, 2}, {2, 1}};
    for (const auto &c : cases) {
        std::vector<double> capture = timing::testing::Frames({12, 1, 0, 21});
        capture.back() -= c.shorter;
        EXPECT_EQ(Count(Svg(timing::PictureOfDurations(capture, {}), "Power"), dashed), c.marks)
            << c.shorter;
    }
}

// Each class of burst drawn in a colour of its own, every bar of it alike:
// no SIRC burst, the lead-in, a 1 and a 0.
TEST(SignalSvg, DrawsEachClassInAColourOfItsOwn)
{
    std::vector<double> capture = {250, 13000};
    const std::vector<double> frame = timing::testing::Frames({12, 1, 0, 21});
    capture.insert(capture.end(), frame.begin(), frame.end());
    const timing::SignalPicture picture = timing::PictureOfDurations(capture, {});
    const std::string svg = Svg(picture, "Power");
    std::map<timing::BurstClass, std::set<std::string>> fills;
    std::size_t at = 0;
    for (const timing::PictureBar &bar : picture.bars) {
        if (!bar.on)
            continue;
        at = svg.find("class=\"bar\"", at + 1);
        ASSERT_NE(at, std::string::npos);
        const std::size_t fill = svg.rfind("fill=\"", at) + 6;
        fills[bar.burst].insert(svg.substr(fill, svg.find('"', fill) - fill));
    }
    ASSERT_EQ(fills.size(), 4u);
    std::set<std::string> colours;
    for (const auto &[burst, its] : fills) {
        EXPECT_EQ(its.size(), 1u) << int(burst);
        colours.insert(*its.begin());
    }
    EXPECT_EQ(colours.size(), 4u);
}

} // namespace
} // namespace formats::signal_svg
