// For tests: the SIRC frame of a key in µs, built from the protocol's
// timings rather than from a writer's, so that a writer's own mistake in
// them shows.
#pragma once

#include "conversion/sirc_frame.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace formats::testing {

// Lead-in 2400 on, 600 off; a 1 is 1200 on, a 0 600 on, each followed by
// 600 off; function, device and subdevice least significant bit first; the
// last off time fills the frame to 45 ms.
inline std::vector<double> Frame(const conversion::SircKey &key)
{
    const std::uint32_t value = conversion::FrameBits(key);
    std::vector<double> frame {2400, 600};
    for (int bit = 0; bit < key.bits; ++bit) {
        frame.push_back((value >> bit) & 1 ? 1200 : 600);
        frame.push_back(600);
    }
    double used = 0;
    for (std::size_t i = 0; i + 1 < frame.size(); ++i)
        used += frame[i];
    frame.back() = 45000 - used;
    return frame;
}

} // namespace formats::testing
