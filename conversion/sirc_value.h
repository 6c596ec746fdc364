// The numbers that other programs write a SIRC key as. Home-automation
// firmware, Arduino libraries and LIRC hold a key as its frame's bits in the
// order they are sent, the first sent as the top bit (the "MSB-first
// value": 0xA90 for Sony 12, device 1, function 21); the Linux kernel holds
// it as a scancode of its fields, device << 16 | subdevice << 8 | function.
#pragma once

#include "conversion/sirc_frame.h"
#include "conversion/sirc_key.h"

#include <cstdint>
#include <optional>

namespace conversion {

// The value of a frame's bits (conversion/sirc_frame.h) read first sent
// highest, of a key whose fields fit its frame.
[[nodiscard]] constexpr std::uint32_t MsbFirstValue(const SircKey &key)
{
    const std::uint32_t sent = FrameBits(key);
    std::uint32_t value = 0;
    for (int bit = 0; bit < key.bits; ++bit)
        value |= ((sent >> bit) & 1u) << (key.bits - 1 - bit);
    return value;
}

// The key an MSB-first value of that bit count sends; nothing for a bit count
// that is not 12, 15 or 20, or a value wider than the count.
[[nodiscard]] constexpr std::optional<SircKey> KeyOfMsbFirstValue(int bits, std::uint64_t value)
{
    if (!sirc::VariantOf(bits) || value >> bits != 0)
        return std::nullopt;
    std::uint32_t sent = 0;
    for (int bit = 0; bit < bits; ++bit)
        sent |= std::uint32_t((value >> (bits - 1 - bit)) & 1u) << bit;
    return KeyOfFrameBits(bits, sent);
}

// The Linux kernel's scancode of a key: the frame's device (8 bits for 15),
// the subdevice (0 below 20 bits) and the function, a byte each.
[[nodiscard]] constexpr std::uint32_t LinuxScancode(const SircKey &key)
{
    return FrameDevice(key) << 16 | (sirc::HasSubdevice(key.bits) ? key.second : 0) << 8
        | key.function;
}

// The key of a scancode of that bit count; nothing where a field does not fit
// the frame (a device over 31 for 12 or 20 bits, a subdevice below 20 bits).
[[nodiscard]] constexpr std::optional<SircKey> KeyOfLinuxScancode(int bits, std::uint64_t scancode)
{
    if (scancode >> 24 != 0)
        return std::nullopt;
    const unsigned device = unsigned(scancode >> 16), subdevice = (scancode >> 8) & 0xFF,
                   function = scancode & 0xFF;
    if (!sirc::HasSubdevice(bits) && subdevice != 0)
        return std::nullopt;
    const SircKey key = KeyFromFrame(bits, device, subdevice, function);
    if (!FitsItsFrame(key) || FrameDevice(key) != device)
        return std::nullopt;
    return key;
}

} // namespace conversion
