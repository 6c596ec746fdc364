#include "formats/linux_rc.h"

#include "formats/quote.h"

#include "conversion/sirc_frame.h"
#include "conversion/sirc_value.h"

#include <charconv>

namespace formats::linux_rc {

std::optional<int> SonyBits(std::string_view protocol)
{
    std::string name;
    for (char c : protocol)
        if (c != '-' && c != '_')
            name += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    if (name == "sony")
        return 0;
    for (int bits : conversion::sirc::kBitCounts)
        if (name == "sony" + std::to_string(bits))
            return bits;
    return std::nullopt;
}

std::string ProtocolName(int bits)
{
    return "sony" + std::to_string(bits);
}

std::optional<std::uint32_t> ScancodeNumber(std::string_view text)
{
    int base = 10;
    // A bare "0x" is too short for this branch and fails as decimal, at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Stopping before the end refuses text such as "12z". Emptiness is tested first because
    // front() needs a character.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()
        || text.front() == '-' || text.front() == '+')
        return std::nullopt;
    return value;
}

std::variant<conversion::SircKey, std::string> KeyOfScancode(int bits, std::string_view text)
{
    const std::optional<std::uint32_t> value = ScancodeNumber(text);
    if (!value)
        return "scancode " + Quoted(text) + " is not a number";
    if (const auto key = conversion::KeyOfLinuxScancode(bits, *value))
        return *key;
    return "scancode " + Quoted(text) + " does not fit a SIRC frame of " + std::to_string(bits)
        + " bits (device << 16 | "
        + (conversion::sirc::HasSubdevice(bits) ? "subdevice << 8 | " : "")
        + "function, the device up to "
        + std::to_string((1u << conversion::sirc::DeviceWidth(bits)) - 1)
        + ", the function up to 127)";
}

std::string ScancodeText(const conversion::SircKey &key)
{
    char digits[16];
    const auto end
        = std::to_chars(digits, digits + sizeof digits, conversion::LinuxScancode(key), 16).ptr;
    return "0x" + std::string(digits, end);
}

} // namespace formats::linux_rc
