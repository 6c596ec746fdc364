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
    AppendCodeLine(key, suffix, line);
    return line;
}

void AppendCodeLine(const SircKey &key, std::string_view suffix, std::string &out)
{
    AppendHexByte(key.bits == 12 ? 1 : key.bits == 15 ? 2 : 3, out);
    AppendHexByte(key.device, out);
    AppendHexByte(key.second, out);
    out += "0000";
    AppendHexByte(key.function, out);
    out += suffix;
}

} // namespace conversion
