#include "conversion/sirc_key.h"

namespace conversion {

namespace {

void AppendHexByte(unsigned value, std::string &out)
{
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    out += kDigits[(value >> 4) & 0xF];
    out += kDigits[value & 0xF];
}

} // namespace

std::string KeyName(const SircKey &key)
{
    std::string name
        = "Sony " + std::to_string(key.bits) + ", device " + std::to_string(key.device);
    if (key.bits != 12)
        name += "." + std::to_string(key.second);
    return name + ", function " + std::to_string(key.function);
}

std::string CodeLine(const SircKey &key, std::string_view suffix)
{
    std::string line;
    line.reserve(12 + suffix.size());
    AppendHexByte(key.bits == 12 ? 1 : key.bits == 15 ? 2 : 3, line);
    AppendHexByte(key.device, line);
    AppendHexByte(key.second, line);
    line += "0000";
    AppendHexByte(key.function, line);
    line += suffix;
    return line;
}

} // namespace conversion
