// A Sony SIRC key by its numbers, as the code line holds them: the record
// that the timing decoder gives and that every file format reads and writes.
#pragma once

#include "conversion/sirc_frame.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace conversion {

struct SircKey
{
    int bits = 0; // 12, 15 or 20
    // The code line's fields. For 15 bits the frame's 8-bit device is split
    // as the code line holds it: device is its low 5 bits, second its upper
    // 3. For 20 bits second is the 8-bit extended field; for 12 bits it is 0.
    unsigned device = 0;
    unsigned second = 0;
    unsigned function = 0;

    friend bool operator==(const SircKey &, const SircKey &) = default;
};

// The frame's fields, as IR databases write them: function 0-127, device
// 0-31 (0-255 for 15 bits), subdevice 0-255 for 20 bits only. Where the
// frame's device is wider than the code line's, the second device field is
// its upper bits; otherwise it is the subdevice, where the frame has one.
[[nodiscard]] constexpr unsigned FrameDevice(const SircKey &key)
{
    return sirc::RowOf(key.bits).deviceWidth > sirc::kCodeDeviceWidth
        ? key.device | (key.second << sirc::kCodeDeviceWidth)
        : key.device;
}
[[nodiscard]] constexpr SircKey KeyFromFrame(int bits, unsigned frameDevice, unsigned subdevice,
                                             unsigned function)
{
    const sirc::Variant &variant = sirc::RowOf(bits);
    if (variant.deviceWidth > sirc::kCodeDeviceWidth)
        return {bits, frameDevice & ((1u << sirc::kCodeDeviceWidth) - 1),
                frameDevice >> sirc::kCodeDeviceWidth, function};
    return {bits, frameDevice, variant.secondWidth > 0 ? subdevice : 0, function};
}

// True when every field fits the frame of its bit count.
[[nodiscard]] constexpr bool FitsItsFrame(const SircKey &key)
{
    if (key.function >= 1u << sirc::kFunctionWidth || key.device >= 1u << sirc::kCodeDeviceWidth)
        return false;
    return sirc::IsKeyBitCount(key.bits) && key.second <= sirc::RowOf(key.bits).secondMax;
}

// The frame's bits of a key whose fields fit its frame (FitsItsFrame), bit
// 0 the first sent: the second device field from bit 12, whether the frame
// holds it as the device's upper bits or as the subdevice.
[[nodiscard]] constexpr std::uint32_t FrameBits(const SircKey &key)
{
    std::uint32_t value = key.function | (key.device << sirc::kDeviceShift);
    const std::size_t row = sirc::RowOfBits(key.bits);
    if (row < sirc::kVariants.size() && sirc::kVariants[row].secondWidth > 0)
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
    constexpr unsigned kDeviceMask = (1u << sirc::kCodeDeviceWidth) - 1;
    const std::size_t row = sirc::RowOfBits(bits);
    const unsigned secondMask = row < sirc::kVariants.size() ? sirc::kVariants[row].secondMax : 0;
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

// The twenty-digit code line for the model's suffix ("00000003" ...), as
// conversion/pc_code.h lays it out: bits code, device, second device field, 0000,
// function, suffix.
[[nodiscard]] std::string CodeLine(const SircKey &key, std::string_view suffix);

// A key as every message names it: "Sony 12, device 1, function 21";
// "Sony 15, device 16.1, function 26", the device and the number after the
// dot as the window's decimal entries and the code line hold them.
[[nodiscard]] std::string KeyName(const SircKey &key);

} // namespace conversion
