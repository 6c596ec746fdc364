// The Sony SIRC frame: which of its bits hold which field of a key, and the
// timings it is sent with. Every layer reads and writes a frame by these:
// the core judges a Pronto text's lead-in by them (layout_check.cpp), the
// timing decoder builds its windows on them (timing/sirc_timing.h), and its
// encoder writes a key's frame from them (timing/sirc_encoder.h).
#pragma once

#include "conversion/sirc_key.h"

#include <array>
#include <cstdint>

namespace conversion::sirc {

// The bit counts of the keys of these remotes. Sony8 and SonyDSP exist but
// are no key of theirs, so any other count is not a key.
inline constexpr std::array<int, 3> kBitCounts = {12, 15, 20};
inline constexpr int kMaxBits = 20;

// The frame's bits, bit 0 sent first, each field least significant bit
// first: the function in bits 0-6, the device from bit 7 (5 bits; 8 for 15
// bits, where the code line splits it into its device and the number after
// the dot), and for 20 bits the subdevice, the code line's second device field,
// from bit 12 (8 bits).
inline constexpr int kFunctionWidth = 7;
inline constexpr int kDeviceShift = 7;
inline constexpr int kSubdeviceShift = 12;
static_assert(kSubdeviceShift == kDeviceShift + 5);
inline constexpr int kSubdeviceWidth = 8;
[[nodiscard]] constexpr int DeviceWidth(int bits)
{
    return bits == 15 ? 8 : 5;
}

// The unit T. Sony's frame as IRP writes it, {40k,600}<1,-1|2,-1>(4,-1,...):
// T = 600 us, lead-in 4T on and 1T off, a 0 bit 1T on, a 1 bit 2T on, each
// bit followed by 1T off, on a 40 kHz carrier. The frame's last off time is
// what is left of the 45 ms from one frame's start to the next.
inline constexpr double kNominalUnitUs = 600;
inline constexpr double kLeadInOnUnits = 4;
inline constexpr double kLeadInOffUnits = 1;
inline constexpr double kZeroOnUnits = 1;
inline constexpr double kOneOnUnits = 2;
inline constexpr double kBitOffUnits = 1;
inline constexpr double kFramePeriodUs = 45000;
inline constexpr unsigned kCarrierHz = 40000;

// How far a learned lead-in may lie from SIRC's and still be taken for it,
// as a factor either way, when a text is checked for being SIRC at all:
// learned codes keep within a few tenths of a millisecond, and no other
// common protocol starts within half again of both times.
inline constexpr double kLeadInLikeFactor = 1.5;

// How far a burst may be from its nominal time, as a fraction of that time,
// for the timing decoder (timing/sirc_timing.h) and for the core's warning
// about short bursts the main window reads as 1s (layout_check.cpp):
// IrpTransmogrifier's relative tolerance for Sony. At T = 600 us that reads
// a 0 for 420-780 us and a 1 for 840-1560 us, wider than Flipper's 120 us,
// which real learned codes with 0 bursts of 542-700 us and 1 bursts of
// 1150-1353 us need.
inline constexpr double kTolerance = 0.30;

} // namespace conversion::sirc

namespace conversion {

// The frame's bits of a key whose fields fit its frame (FitsItsFrame), bit
// 0 the first sent.
[[nodiscard]] constexpr std::uint32_t FrameBits(const SircKey &key)
{
    std::uint32_t value = key.function | (FrameDevice(key) << sirc::kDeviceShift);
    if (key.bits == 20)
        value |= std::uint32_t(key.second) << sirc::kSubdeviceShift;
    return value;
}

// The key a frame of this many bits (12, 15 or 20) sends. The code line's
// device is the frame's lowest 5 device bits, and its second device field what
// lies above them from bit 12: a 15-bit frame's upper 3 device bits, a
// 20-bit frame's subdevice.
[[nodiscard]] constexpr SircKey KeyOfFrameBits(int bits, std::uint32_t value)
{
    constexpr unsigned kFunctionMask = (1u << sirc::kFunctionWidth) - 1;
    constexpr unsigned kDeviceMask = (1u << sirc::DeviceWidth(12)) - 1;
    const unsigned secondMask = bits == 15
        ? (1u << (sirc::DeviceWidth(15) - sirc::DeviceWidth(12))) - 1
        : bits == 20 ? (1u << sirc::kSubdeviceWidth) - 1
                     : 0;
    return {bits, (value >> sirc::kDeviceShift) & kDeviceMask,
            (value >> sirc::kSubdeviceShift) & secondMask, value & kFunctionMask};
}

// Each count's fields where its frame has them, and back.
static_assert(FrameBits({12, 1, 0, 21}) == (21 | 1 << 7));
static_assert(FrameBits({15, 16, 1, 26}) == (26 | 48 << 7));
static_assert(FrameBits({20, 26, 73, 21}) == (21 | 26 << 7 | 73 << 12));
static_assert(KeyOfFrameBits(12, 21 | 1 << 7) == SircKey {12, 1, 0, 21});
static_assert(KeyOfFrameBits(15, 26 | 48 << 7) == SircKey {15, 16, 1, 26});
static_assert(KeyOfFrameBits(20, 21 | 26 << 7 | 73 << 12) == SircKey {20, 26, 73, 21});

} // namespace conversion
