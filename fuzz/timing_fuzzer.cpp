// Arbitrary durations and texts through the timing decoder, checking what
// its results must always be rather than only that nothing crashes:
// - a key only where some stretch of the durations is a SIRC frame by the
//   frame's own definition, checked by a small decoder of its own here that
//   shares nothing with the real one but the numbers of the definition;
// - a key written as durations, with jitter, junk and stray pulses as real
//   captures have them, decodes to that key;
// - a Pronto text reads the same with tabs for its spaces, which the reader
//   takes by another path than words one space apart.
//
// The first byte picks what the rest feeds: durations, a Pronto text (and a
// list's line split into name and code), or the numbers of a key to write.

#include "formats/pronto_lines.h"
#include "timing/decoder.h"
#include "timing/pronto_signal.h"
#include "timing/signal_picture.h"
#include "timing/sirc_encoder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

using namespace timing;

namespace {

void Check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

// The frame as defined: unit T between 300 and 3000 us; lead-in 4T on, 1T
// off; 12, 15 or 20 bits of 1T (a 0) or 2T (a 1) on, each followed by 1T
// off; every time within 30 % of its nominal; then the gap, an off time of
// at least 4T, or the end of the signal, with at most one pulse shorter than
// T / 5 before it.
namespace oracle {

constexpr double kTolerance = 0.30, kSlack = 1e-9;

bool Near(double us, double units, double unit)
{
    return std::abs(us - units * unit) <= (kTolerance + kSlack) * units * unit;
}

bool IsBit(double on, double unit)
{
    return Near(on, 1, unit) || Near(on, 2, unit);
}

bool IsGap(double off, double unit)
{
    return off >= 4 * unit * (1 - kSlack);
}

// True when d[start...] is a frame of bits bits at this unit.
bool FrameAt(const std::vector<double> &d, std::size_t start, int bits, double unit)
{
    if (unit < 300 * (1 - kSlack) || unit > 3000 * (1 + kSlack))
        return false;
    const std::size_t n = d.size();
    const std::size_t lastOn = start + 2 * std::size_t(bits);
    if (lastOn >= n || !Near(d[start], 4, unit) || !Near(d[start + 1], 1, unit))
        return false;
    for (int b = 1; b <= bits; ++b) {
        const std::size_t on = start + 2 * std::size_t(b);
        if (!IsBit(d[on], unit))
            return false;
        if (b < bits && !Near(d[on + 1], 1, unit))
            return false;
    }
    // How the frame ends.
    if (lastOn + 1 >= n)
        return true;
    const double off = d[lastOn + 1];
    if (IsGap(off, unit))
        return true;
    if (!Near(off, 1, unit))
        return false;
    if (lastOn + 2 >= n)
        return true;
    const double stray = d[lastOn + 2];
    if (stray >= unit / 5)
        return false;
    return lastOn + 3 >= n || IsGap(d[lastOn + 3], unit);
}

// Whether any unit makes d[start...] a frame: the units where a time meets
// its window's edge are the only places the answer can change, so trying
// those and the points between them tries every case.
bool AnyFrame(const std::vector<double> &d)
{
    std::vector<double> units;
    for (std::size_t start = 0; start + 2 < d.size(); start += 2) {
        if (!(d[start] > 0))
            continue;
        for (const int bits : {12, 15, 20}) {
            const std::size_t end = std::min(d.size(), start + 2 * std::size_t(bits) + 4);
            units.assign({300, 3000});
            for (std::size_t i = start; i < end; ++i) {
                if (!std::isfinite(d[i]) || d[i] <= 0)
                    continue;
                for (const double nominal : {1.0, 2.0, 4.0})
                    for (const double edge : {1 - kTolerance, 1 + kTolerance})
                        units.push_back(d[i] / (nominal * edge));
                units.push_back(d[i] / 4);
                units.push_back(d[i] * 5);
            }
            std::sort(units.begin(), units.end());
            for (std::size_t i = 0; i < units.size(); ++i) {
                if (FrameAt(d, start, bits, units[i]))
                    return true;
                if (i + 1 < units.size() && FrameAt(d, start, bits, (units[i] + units[i + 1]) / 2))
                    return true;
            }
        }
    }
    return false;
}

} // namespace oracle

void CheckDecoded(const Decoded &decoded)
{
    Check(decoded.decoded() == decoded.reason.empty(), "a key with a reason, or neither");
    Check(decoded.decoded() == (decoded.refusal == Refusal::None), "the refusal matches the key");
    Check(!decoded.decoded() || !decoded.frames.empty(), "a key from no frame");
    for (const SircFrame &frame : decoded.frames) {
        Check(frame.bits == 12 || frame.bits == 15 || frame.bits == 20, "a frame's bit count");
        Check(frame.key.bits == frame.bits && conversion::FitsItsFrame(frame.key),
              "a frame's key fits its bits");
        // No time is further from its nominal than 30 % of the lead-in, 4T.
        Check(frame.largestDeviationOfUnit <= 4 * 0.30 + 1e-9, "a frame within the windows");
    }
}

std::uint64_t Bits(const std::uint8_t *&data, std::size_t &size, int count)
{
    std::uint64_t value = 0;
    for (int i = 0; i < (count + 7) / 8; ++i) {
        value = value << 8 | (size > 0 ? *data : 0);
        if (size > 0) {
            ++data;
            --size;
        }
    }
    return value & ((std::uint64_t {1} << count) - 1);
}

// A key's frames as a receiver gives them, each time within 12 % of its
// nominal (so that the decoder's 30 % holds at any unit it measures), the
// whole stretched by up to 10 %, with junk before and a stray pulse after.
void RoundTrip(const std::uint8_t *data, std::size_t size)
{
    const int bits = std::array {12, 15, 20}[Bits(data, size, 8) % 3];
    const unsigned function = unsigned(Bits(data, size, 7));
    const unsigned frameDevice = unsigned(Bits(data, size, bits == 15 ? 8 : 5));
    const unsigned subdevice = bits == 20 ? unsigned(Bits(data, size, 8)) : 0;
    const conversion::SircKey key
        = conversion::KeyFromFrame(bits, frameDevice, subdevice, function);
    const unsigned shape = unsigned(Bits(data, size, 8));
    const int frames = 1 + int(shape % 3);
    const double stretch = 1 + (double(Bits(data, size, 8)) - 127.5) / 127.5 * 0.10;
    auto jitter = [&] { return 1 + (double(Bits(data, size, 8)) - 127.5) / 127.5 * 0.12; };

    std::vector<double> d;
    if (shape & 4) // junk: a short burst and a long gap
        d.insert(d.end(),
                 {50 + double(Bits(data, size, 8)) * 1.4, 8000 + double(Bits(data, size, 8)) * 40});
    const timing::SircFrameTimes nominal = timing::EncodeSircUs(key);
    for (int f = 0; f < frames; ++f) {
        const bool stray = (shape & 8) && f + 1 == frames;
        for (std::size_t t = 0; t < nominal.size; ++t) {
            // The last off time: the gap, as sent, or before a stray pulse
            // the last bit's 1T.
            const bool last = t + 1 == nominal.size;
            const double us = last && stray
                ? timing::sirc::kBitOffUnits * timing::sirc::kNominalUnitUs
                : nominal.times[t];
            const double jittered = us * jitter();
            d.push_back(last && !stray ? us : jittered);
        }
        if (stray) { // then the gap, or the end of the capture
            d.push_back(10 + double(Bits(data, size, 8)) / 5);
            if (shape & 16)
                d.push_back(30000);
        }
    }
    if (shape & 32 && !(shape & 8))
        d.pop_back(); // a capture that ends on the last on time
    for (double &us : d)
        us *= stretch;

    const Decoded decoded = DecodeSirc(d);
    CheckDecoded(decoded);
    Check(decoded.decoded(), "a key written as durations decodes");
    Check(*decoded.key == key, "a key written as durations decodes to that key");
    Check(decoded.frames.size() == std::size_t(frames), "each frame written is found");
}

// A picture has a bar a duration, each bit on one of them, and a word for
// each bar that hovering it tells.
void CheckPicture(const SignalPicture &picture, std::size_t durations)
{
    Check(picture.bars.size() == durations, "a bar for each duration");
    for (const PictureBit &bit : picture.bits)
        Check(bit.bar < picture.bars.size() && picture.bars[bit.bar].on, "a bit on an on time");
    for (std::size_t bar = 0; bar < picture.bars.size(); ++bar) {
        Check(!DescribeBar(picture, bar).empty(), "every bar is described");
        Check(picture.bars[bar].index == bar, "bars in order");
    }
    for (double start : picture.frameStartsUs)
        (void)BarAt(picture, start);
}

// Words four digits and one space apart are read eight at a time, any
// other layout word by word: with tabs for its spaces, a text is read word
// by word throughout, and must read as read did.
void CheckReadsWordByWord(std::string_view text, const ProntoSignal &read)
{
    static std::string tabbed;
    static ProntoSignal wordByWord;
    tabbed.assign(text);
    std::replace(tabbed.begin(), tabbed.end(), ' ', '\t');
    ReadPronto(tabbed, wordByWord);
    Check(read.wellFormed == wordByWord.wellFormed && read.cutShort == wordByWord.cutShort
              && read.words == wordByWord.words && read.promisedWords == wordByWord.promisedWords
              && read.carrierWord == wordByWord.carrierWord
              && read.onceLength == wordByWord.onceLength && read.reason == wordByWord.reason
              && std::equal(read.durationsUs().begin(), read.durationsUs().end(),
                            wordByWord.durationsUs().begin(), wordByWord.durationsUs().end()),
          "a text read otherwise with tabs for its spaces");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0];
    ++data;
    --size;
    static Decoded decoded;
    switch (mode % 4) {
    case 0:
    case 1: {
        // Durations of two bytes each, at a scale the mode picks, so that
        // the fuzzer reaches frames at units far from 600 us too; the mode's
        // top bit lets a few durations be times no signal has.
        const double scale = 1 + (mode >> 2 & 7);
        std::vector<double> d;
        for (std::size_t i = 0; i + 1 < size; i += 2) {
            const unsigned raw = unsigned(data[i]) << 8 | data[i + 1];
            double us = raw * scale / 2;
            if ((mode & 0x80) && raw >= 0xFFFC) {
                constexpr double kOdd[] = {-1, std::numeric_limits<double>::quiet_NaN(),
                                           std::numeric_limits<double>::infinity(), 1e300};
                us = kOdd[raw - 0xFFFC];
            }
            d.push_back(us);
        }
        DecodeSirc(d, decoded);
        CheckDecoded(decoded);
        if (decoded.decoded())
            Check(oracle::AnyFrame(d), "a key from durations in which no frame fits");
        CheckPicture(PictureOfDurations(d, {}), d.size());
        break;
    }
    case 2: {
        static ProntoDecoding pronto;
        DecodePronto(std::string_view(reinterpret_cast<const char *>(data), size), pronto);
        CheckDecoded(pronto.decoded);
        Check(!pronto.decoded.decoded() || pronto.signal.wellFormed, "a key from a broken text");
        if (pronto.decoded.decoded()) {
            const auto once = pronto.signal.once(), repeat = pronto.signal.repeat();
            Check(oracle::AnyFrame({once.begin(), once.end()})
                      || oracle::AnyFrame({repeat.begin(), repeat.end()}),
                  "a key from a text in which no frame fits");
        }
        const std::string_view line(reinterpret_cast<const char *>(data), size);
        CheckReadsWordByWord(line, pronto.signal);
        CheckPicture(PictureOfPronto(line),
                     pronto.signal.wellFormed || pronto.signal.cutShort ? pronto.signal.length : 0);
        if (const auto split = formats::pronto_lines::SplitListLine(line)) {
            Check(split->code.data() >= line.data()
                      && split->code.data() + split->code.size() <= line.data() + line.size(),
                  "the code lies within the line");
            const bool hexWord = split->code.size() >= 4
                && std::all_of(split->code.begin(), split->code.begin() + 4, [](char c) {
                                     return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')
                                         || (c >= 'A' && c <= 'F');
                                 });
            Check(hexWord, "the code starts with a word of four hex digits");
            static ProntoSignal code;
            ReadPronto(split->code, code);
            CheckReadsWordByWord(split->code, code);
        }
        break;
    }
    default:
        RoundTrip(data, size);
    }
    return 0;
}
