#include "timing/sirc_encoder.h"

#include "conversion/sirc_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace timing {

using namespace sirc;

SircFrameTimes EncodeSirc(const conversion::SircKey &key, double unit, double period, double minGap)
{
    SircFrameTimes frame;
    const std::uint32_t value = conversion::FrameBits(key);
    const int bits = std::clamp(key.bits, 0, kMaxBits);
    double used = 0;
    const auto append = [&](double units) {
        const double time = units * unit;
        frame.times[frame.size++] = time;
        used += time;
    };
    append(kLeadInOnUnits);
    append(kLeadInOffUnits);
    for (int bit = 0; bit < bits; ++bit) {
        append((value >> bit) & 1 ? kOneOnUnits : kZeroOnUnits);
        append(kBitOffUnits);
    }
    // The last off time is what the frame leaves of its period, but never
    // less than receivers need to take it as the frame's end.
    double &last = frame.times[frame.size - 1];
    last = std::max(period - (used - last), minGap);
    return frame;
}

SircFrameTimes EncodeSircUs(const conversion::SircKey &key, double unitUs)
{
    const double scale = unitUs / kNominalUnitUs;
    return EncodeSirc(key, unitUs, scale * kFramePeriodUs, scale * kMinGapUs);
}

SircFrameTimes EncodeSircCycles(const conversion::SircKey &key, double cycleUs)
{
    return EncodeSirc(key, std::round(kNominalUnitUs / cycleUs),
                      std::round(kFramePeriodUs / cycleUs), std::ceil(kMinGapUs / cycleUs));
}

} // namespace timing
