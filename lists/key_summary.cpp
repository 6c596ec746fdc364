#include "lists/key_summary.h"

#include "conversion/messages.h"
#include "conversion/pc_code.h"
#include "conversion/utf8.h"

#include <algorithm>

namespace lists {

using namespace conversion;

std::string KeySummary::code(std::size_t model) const
{
    if (!converted())
        return {};
    return CodeLine(sircKey(), kRemoteModels.at(model).suffix);
}

void Summarize(const KeyEntry &entry, KeySummary &into)
{
    const Conversion &conversion = entry.conversion;
    into.name = entry.name;
    into.line = static_cast<std::uint32_t>(entry.line);
    into.kind = entry.listed.kind;
    into.origin = entry.origin;
    into.note = entry.note;
    into.bits = into.device = into.second = into.function = 0;

    // Every field of a code has two digits, so the code is the one its
    // numbers give; anything else would be a fault in the pipeline, refused
    // here rather than shown cut.
    const Text &code = conversion.codes[0];
    const std::string_view suffix = kRemoteModels[0].suffix;
    const bool wellFormed = code.size() == kCodeLineLength
        && std::equal(suffix.begin(), suffix.end(), code.end() - std::ptrdiff_t(suffix.size()));
    if (!conversion.converted() || !wellFormed) {
        into.status = KeySummary::Status::Refused;
        if (conversion.converted()) {
            into.note.clear();
            AppendUtf8(U"The code is not 20 characters long.", into.note);
        }
        return;
    }
    into.status = entry.status;
    const conversion::SircKey key
        = conversion::KeyOfCodeParts(conversion.parts).value_or(conversion::SircKey {});
    into.bits = static_cast<std::uint8_t>(key.bits);
    into.device = static_cast<std::uint8_t>(key.device);
    into.second = static_cast<std::uint8_t>(key.second);
    into.function = static_cast<std::uint8_t>(key.function);
}

} // namespace lists
