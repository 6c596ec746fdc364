// For tests: the SIRC frame of a key in µs, as the timing encoder sends it
// at Sony's own unit: what a writer's times, read back, must give.
#pragma once

#include "conversion/sirc_key.h"
#include "timing/sirc_encoder.h"

#include <vector>

namespace formats::testing {

// Lead-in 2400 on, 600 off; a 1 is 1200 on, a 0 600 on, each followed by
// 600 off; function, device and subdevice least significant bit first; the
// last off time fills the frame to 45 ms, and is 10 ms at least.
inline std::vector<double> Frame(const conversion::SircKey &key)
{
    const timing::SircFrameTimes frame = timing::EncodeSircUs(key);
    return {frame.begin(), frame.end()};
}

} // namespace formats::testing
