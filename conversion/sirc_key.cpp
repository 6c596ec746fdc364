#include "conversion/sirc_key.h"

namespace conversion {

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
    // Written in one append: a table of a million keys writes three a key.
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    char start[12];
    const auto put = [&start, kDigits](std::size_t at, unsigned value) {
        start[at] = kDigits[(value >> 4) & 0xF];
        start[at + 1] = kDigits[value & 0xF];
    };
    put(0, key.bits == 12 ? 1 : key.bits == 15 ? 2 : 3);
    put(2, key.device);
    put(4, key.second);
    start[6] = start[7] = start[8] = start[9] = '0';
    put(10, key.function);
    out.append(start, sizeof start);
    out += suffix;
}

} // namespace conversion
