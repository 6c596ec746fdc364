// Sony SIRC signals made from their timings, for tests: frames as durations,
// with jitter and stretch as real captures have them, and written as Pronto
// learned codes at a chosen carrier word.
#pragma once

#include "conversion/sirc_key.h"
#include "timing/pronto_signal.h"
#include "timing/sirc_encoder.h"
#include "timing/sirc_timing.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace timing::testing {

// One frame at unit T, its last off time filling the 45 ms period but
// 10 ms at least (both stretched with the unit), appended: what a capture
// shows; the decoder needs only a gap long enough after each frame.
inline void AppendFrame(const conversion::SircKey &key, std::vector<double> &out,
                        double unitUs = sirc::kNominalUnitUs)
{
    const SircFrameTimes frame = EncodeSircUs(key, unitUs);
    out.insert(out.end(), frame.begin(), frame.end());
}

inline std::vector<double> Frames(const conversion::SircKey &key, int count = 1)
{
    std::vector<double> out;
    for (int i = 0; i < count; ++i)
        AppendFrame(key, out);
    return out;
}

// Every duration times (1 + stretch) and by its own factor within 1 +- jitter.
inline void Distort(std::vector<double> &durations, double jitter, double stretch,
                    std::mt19937 &random)
{
    std::uniform_real_distribution<double> factor(1 - jitter, 1 + jitter);
    for (double &d : durations)
        d *= (1 + stretch) * factor(random);
}

inline std::string Hex4(unsigned value)
{
    char word[8];
    std::snprintf(word, sizeof word, "%04x", value & 0xFFFF);
    return word;
}

// The durations as a Pronto learned code at carrierWord, each rounded to
// the nearest count (at least 1).
inline std::string ProntoText(unsigned carrierWord, const std::vector<double> &once,
                              const std::vector<double> &repeat)
{
    const double countUs = carrierWord * kProntoCountUsPerCarrierWord;
    std::string text = "0000 " + Hex4(carrierWord) + " " + Hex4(unsigned(once.size() / 2)) + " "
        + Hex4(unsigned(repeat.size() / 2));
    for (const auto *part : {&once, &repeat})
        for (double d : *part)
            text += " " + Hex4(std::max(1u, unsigned(std::lround(d / countUs))));
    return text;
}

} // namespace timing::testing

namespace conversion {
// For test failures, as every message names a key.
inline void PrintTo(const SircKey &key, std::ostream *out)
{
    *out << KeyName(key);
}
} // namespace conversion
