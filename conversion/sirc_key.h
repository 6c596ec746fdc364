// A Sony SIRC key by its numbers, as the code line holds them: the record
// that the timing decoder gives and that every file format reads and writes.
#pragma once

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
// 0-31 (0-255 for 15 bits), subdevice 0-255 for 20 bits only.
[[nodiscard]] constexpr unsigned FrameDevice(const SircKey &key)
{
    return key.bits == 15 ? key.device | (key.second << 5) : key.device;
}
[[nodiscard]] constexpr SircKey KeyFromFrame(int bits, unsigned frameDevice, unsigned subdevice,
                                             unsigned function)
{
    if (bits == 15)
        return {bits, frameDevice & 0x1F, frameDevice >> 5, function};
    return {bits, frameDevice, bits == 20 ? subdevice : 0, function};
}

// True when every field fits the frame of its bit count.
[[nodiscard]] constexpr bool FitsItsFrame(const SircKey &key)
{
    if (key.function > 127 || key.device > 31)
        return false;
    switch (key.bits) {
    case 12:
        return key.second == 0;
    case 15:
        return key.second <= 7;
    case 20:
        return key.second <= 255;
    default:
        return false;
    }
}

// The twenty-digit code line for the model's suffix ("00000003" ...), as
// conversion/pc_code.h lays it out: bits code, device, second field, 0000,
// function, suffix.
[[nodiscard]] std::string CodeLine(const SircKey &key, std::string_view suffix);

// A key as every message names it: "Sony 12, device 1, function 21";
// "Sony 15, device 16.1, function 26", the device and the number after the
// dot as the window's decimal entries and the code line hold them.
[[nodiscard]] std::string KeyName(const SircKey &key);

} // namespace conversion
