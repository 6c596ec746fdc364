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

// The lowest width bits (0 to 64) of value in the other order, bit 0
// becoming bit width - 1; the bits above them are dropped. A frame's bits,
// bit 0 the first sent, become the value with the first sent highest, and
// such a value the frame's bits again.
[[nodiscard]] constexpr std::uint64_t ReverseBits(std::uint64_t value, int width)
{
    std::uint64_t reversed = 0;
    for (int bit = 0; bit < width; ++bit)
        reversed = (reversed << 1) | ((value >> bit) & 1u);
    return reversed;
}
static_assert(ReverseBits(0b1101, 4) == 0b1011 && ReverseBits(0b1101, 6) == 0b101100
              && ReverseBits(0xF0, 4) == 0 && ReverseBits(1, 64) == 1ull << 63);

// The value of a frame's bits (conversion/sirc_frame.h) read first sent
// highest, of a key whose fields fit its frame.
[[nodiscard]] constexpr std::uint32_t MsbFirstValue(const SircKey &key)
{
    return std::uint32_t(ReverseBits(FrameBits(key), key.bits));
}

// The key an MSB-first value of that bit count sends; nothing for a bit count
// that is not 12, 15 or 20, or a value wider than the count.
[[nodiscard]] constexpr std::optional<SircKey> KeyOfMsbFirstValue(int bits, std::uint64_t value)
{
    if (!sirc::IsKeyBitCount(bits) || value >> bits != 0)
        return std::nullopt;
    return KeyOfFrameBits(bits, std::uint32_t(ReverseBits(value, bits)));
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
