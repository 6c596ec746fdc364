// A Sony SIRC key as the on and off times of its frame: the way back of the
// decoder (decoder.h). The writers of times (Pronto words, sendir counts)
// and the test signals scale this one frame to their own units rather than
// each building a frame of their own.
#pragma once

#include "conversion/sirc_key.h"
#include "timing/sirc_timing.h"

#include <array>
#include <cstddef>
#include <span>

namespace timing {

// A frame's on and off times, on first: the lead-in, then a pair a bit
// (function, device and subdevice, each least significant bit first), the
// last off time filling the frame's period, or the least gap where the
// frame leaves less of it. Held in place, so that encoding allocates
// nothing.
struct SircFrameTimes
{
    std::array<double, 2 + 2 * sirc::kMaxBits> times {};
    std::size_t size = 0;

    [[nodiscard]] std::span<const double> span() const
    {
        return std::span<const double>(times).first(size);
    }
    [[nodiscard]] const double *begin() const { return times.data(); }
    [[nodiscard]] const double *end() const { return times.data() + size; }
};

// The frame of key, whose fields fit its frame, at the unit T = unit, its
// last off time filling period, but never shorter than minGap: all three
// in one scale (µs, carrier cycles), which every time of the frame is then
// in.
[[nodiscard]] SircFrameTimes EncodeSirc(const conversion::SircKey &key, double unit, double period,
                                        double minGap);

// In µs at the unit T (Sony's 600 µs unless given), the 45 ms period and
// the 10 ms least gap (sirc::kMinGapUs) stretched or squeezed with it.
[[nodiscard]] SircFrameTimes EncodeSircUs(const conversion::SircKey &key,
                                          double unitUs = sirc::kNominalUnitUs);

// In whole cycles of a carrier whose cycle lasts cycleUs: T and the 45 ms
// period each the nearest whole number of cycles, so that every time is a
// whole number too (24 and 1800 at 40 kHz; 24 and 1811 at a Pronto code's
// carrier word 0067, whose cycle is 24.85 µs), and the least gap the
// fewest cycles that last 10 ms (400 at 40 kHz, 403 at 0067).
[[nodiscard]] SircFrameTimes EncodeSircCycles(const conversion::SircKey &key, double cycleUs);

} // namespace timing
