#include "conversion/sirc_key.h"

#include "conversion/pc_code.h"

namespace conversion {

std::string KeyName(const SircKey &key)
{
    std::string name
        = "Sony " + std::to_string(key.bits) + ", device " + std::to_string(key.device);
    // The number after the dot is the second device field, where the
    // variant has one.
    const sirc::Variant *variant = sirc::VariantOf(key.bits);
    if (!variant || variant->secondWidth > 0)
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
