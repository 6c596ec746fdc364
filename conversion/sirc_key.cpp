/*
 * Writes a key's numbers as text, in decimal for messages or as the code line.
 */
#include "conversion/sirc_key.h"

#include "conversion/pc_code.h"

namespace conversion {

std::string KeyName(const SircKey &key)
{
    std::string name
        = "Sony " + std::to_string(key.bits) + ", device " + std::to_string(key.device);
    // A 12-bit key that fits its frame has second 0, so no dot follows.
    if (key.bits != 12)
        name += "." + std::to_string(key.second);
    return name + ", function " + std::to_string(key.function);
}

std::string CodeLine(const SircKey &key, std::string_view suffix)
{
    std::string line;
    AppendCodeLine(key, suffix, line);
    return line;
}

} // namespace conversion
