#include "irdb_csv.h"

#include "one_line_name.h"
#include "quote.h"

#include <string>

namespace formats::irdb_csv {

namespace {

std::string_view ProtocolOf(int bits)
{
    switch (bits) {
    case 12:
        return "Sony12";
    case 15:
        return "Sony15";
    default:
        return "Sony20";
    }
}

void AppendField(std::string_view name, std::string &out)
{
    if (name.find_first_of(",\"") == std::string_view::npos && !name.starts_with('#')) {
        out += name;
        return;
    }
    out += '"';
    for (char c : name) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace

WriteResult Write(std::span<const NamedKey> keys)
{
    WriteResult result;
    result.text.reserve(kHeader.size() + 1 + keys.size() * 32);
    result.text += kHeader;
    result.text += '\n';
    for (const NamedKey &key : keys) {
        if (!FitsItsFrame(key.key)) {
            result.changes.push_back("The key " + Quoted(key.name)
                                     + " is left out: its fields do not fit a SIRC frame of "
                                     + std::to_string(key.key.bits) + " bits.");
            continue;
        }
        const std::string name = OneLineName(key.name);
        if (name != key.name)
            result.changes.push_back("The name " + Quoted(key.name) + " is written " + Quoted(name)
                                     + ": a name here is one line, with no blanks around it.");
        AppendField(name, result.text);
        result.text += ',';
        result.text += ProtocolOf(key.key.bits);
        result.text += ',' + std::to_string(conversion::FrameDevice(key.key)) + ',';
        result.text += key.key.bits == 20 ? std::to_string(key.key.second) : std::string("-1");
        result.text += ',' + std::to_string(key.key.function) + '\n';
    }
    return result;
}

// Not yet read here: the list reader reads these lines itself for now.
int Bid(std::span<const std::string_view> firstLines)
{
    (void)firstLines;
    return 0;
}

std::unique_ptr<FormatReader> MakeReader()
{
    return nullptr;
}

} // namespace formats::irdb_csv
