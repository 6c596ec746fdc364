#include "formats/home_assistant.h"

#include "formats/broadlink.h"
#include "formats/json_document.h"
#include "formats/kept_names.h"
#include "formats/quote.h"
#include "formats/text_fields.h"
#include "formats/writer_notes.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace formats::home_assistant {

namespace {

using Json = nlohmann::ordered_json;

// What a JSON value is, as a reason names it.

class Reader final : public FormatReader
{
public:
    [[nodiscard]] bool PassesOver(std::string_view line, std::size_t number) const override
    {
        return TrimSpacesTabsAndCr(WithoutByteOrderMark(line, number)).empty();
    }
    void Line(std::string_view line, std::size_t number, KeySink &) override
    {
        document_.Line(line, number);
    }
    void Unreadable(std::string_view, std::size_t number, std::string reason, KeySink &) override
    {
        document_.Unreadable(number, std::move(reason));
    }
    void Finish(KeySink &sink) override
    {
        if (document_.Empty())
            return;
        Json document;
        std::string fault;
        std::size_t line = 1;
        if (!document_.Parse(document, fault, line))
            return Refuse(line, fault, sink);
        const Json *devices = &document;
        // The store's wrapper, as Home Assistant writes the file.
        if (document.is_object() && document.contains("data") && document.contains("version")) {
            (void)document_.LineOfMember("data"); // the devices are looked for after it
            devices = &document["data"];
        }
        if (!devices->is_object())
            return Refuse(1,
                          "the file holds " + KindOf(*devices)
                              + ", not Home Assistant\u2019s object of devices and their commands",
                          sink);
        for (const auto &[device, commands] : devices->items()) {
            const std::size_t deviceLine = document_.LineOfMember(device);
            if (!commands.is_object()) {
                Refuse(deviceLine,
                       "device " + Quoted(device) + " holds " + KindOf(commands)
                           + ", not an object of commands",
                       sink, device);
                continue;
            }
            for (const auto &[command, code] : commands.items())
                Command(device, command, code, document_.LineOfMember(command), sink);
        }
    }

private:
    void Refuse(std::size_t line, std::string reason, KeySink &sink, std::string origin = {})
    {
        key_ = {};
        key_.line = line;
        key_.origin = std::move(origin);
        key_.kind = ListedKey::Kind::Refused;
        key_.text = std::move(reason);
        sink.Key(key_);
    }

    void Code(const Json &code, KeySink &sink)
    {
        if (code.is_string()) {
            broadlink::ReadText(code.get_ref<const std::string &>(), false, key_);
        } else {
            key_.kind = ListedKey::Kind::Refused;
            key_.signal.once.clear();
            key_.text = "the command holds " + KindOf(code) + ", not a base64 packet";
        }
        sink.Key(key_);
    }

    void Command(const std::string &device, const std::string &command, const Json &code,
                 std::size_t line, KeySink &sink)
    {
        key_.origin = device;
        key_.line = line;
        if (!code.is_array()) {
            key_.name = command;
            return Code(code, sink);
        }
        if (code.empty()) {
            key_.name = command;
            key_.kind = ListedKey::Kind::Refused;
            key_.signal.once.clear();
            key_.text = "the command is a sequence of no codes";
            return sink.Key(key_);
        }
        // A sequence, sent in turn: each code a key, named by its place.
        const std::string of = " of " + std::to_string(code.size()) + ")";
        for (std::size_t i = 0; i < code.size(); ++i) {
            key_.name = command + " (" + std::to_string(i + 1) + of;
            Code(code[i], sink);
        }
    }

    JsonDocument document_;
    ListedKey key_;
};

// The quoted strings of a line, as JSON writes them, without their escapes
// undone: enough to tell the file by.
std::vector<std::string_view> Strings(std::string_view line)
{
    std::vector<std::string_view> strings;
    for (std::size_t at = line.find('"'); at != std::string_view::npos;) {
        std::size_t end = at + 1;
        while (end < line.size() && line[end] != '"')
            end += line[end] == '\\' ? 2 : 1;
        if (end >= line.size())
            break;
        strings.push_back(line.substr(at + 1, end - at - 1));
        at = line.find('"', end + 1);
    }
    return strings;
}

bool IsPacket(std::string_view text)
{
    if (text.size() >= 4 && SameIgnoringCase(text.substr(0, 4), "b64:"))
        text.remove_prefix(4);
    return text.size() >= 8
        && (text.starts_with("Jg") || text.starts_with("sg") || text.starts_with("1w"));
}

} // namespace

int Bid(std::span<const std::string_view> firstLines)
{
    bool opened = false;
    for (std::string_view line : firstLines) {
        if (line.starts_with("\xEF\xBB\xBF"))
            line.remove_prefix(3);
        line = TrimSpacesTabsAndCr(line);
        if (line.empty())
            continue;
        if (!opened) {
            if (!line.starts_with('{'))
                return 0;
            opened = true;
        }
        const std::vector<std::string_view> strings = Strings(line);
        for (std::size_t i = 0; i + 1 < strings.size(); ++i)
            if (strings[i] == "key" && strings[i + 1].starts_with("broadlink_remote_"))
                return 100;
        // A SmartIR file says what it is before its commands.
        for (std::string_view text : strings)
            if (text == "commandsEncoding" || text == "supportedController")
                return 0;
        for (std::string_view text : strings)
            if (IsPacket(text))
                return 90;
    }
    return 0;
}

std::unique_ptr<FormatReader> MakeReader()
{
    return std::make_unique<Reader>();
}

namespace {

class Writer final : public KeyWriter
{
public:
    void Key(const NamedKey &key, WriteResult &) override
    {
        ++count_;
        const std::string_view device = key.remote.empty() ? kDefaultDevice : key.remote;
        auto found = devices_.find(device);
        if (found == devices_.end()) {
            const std::string_view kept = names_.Keep(device);
            order_.push_back(kept);
            found = devices_.emplace(kept, Device {}).first;
        }
        found->second.keys.push_back({names_.Keep(key.name), count_, key.key});
    }

    void Finish(WriteResult &out, const Drain &drain) override
    {
        out.text += "{\n  \"version\": 1,\n  \"minor_version\": 1,\n  \"data\": {";
        bool firstDevice = true;
        for (const std::string_view device : order_) {
            Device &kept = devices_.find(device)->second;
            out.text += firstDevice ? "\n" : ",\n";
            firstDevice = false;
            out.text += "    " + JsonString(device) + ": {";
            bool firstCommand = true;
            MemberNames names;
            for (const Kept &key : kept.keys)
                names.Reserve(key.name);
            for (const Kept &key : kept.keys) {
                const NamedKey named {std::string(key.name), key.key, std::string(device)};
                if (!conversion::FitsItsFrame(key.key)) {
                    out.changes.push_back(LeftOut(named));
                    continue;
                }
                const std::string name
                    = names.Take(key.name, key.place,
                                 "a device\u2019s commands are told apart by name", out.changes);
                out.text += firstCommand ? "\n" : ",\n";
                firstCommand = false;
                out.text += "      " + JsonString(name) + ": \""
                    + broadlink::Base64(broadlink::Packet(key.key)) + '"';
                if (drain)
                    drain(out);
            }
            out.text += firstCommand ? "}" : "\n    }";
        }
        out.text += firstDevice ? "}\n}\n" : "\n  }\n}\n";
    }

private:
    struct Kept
    {
        std::string_view name;
        std::size_t place; // counted from 1 among all keys
        conversion::SircKey key;
    };
    struct Device
    {
        std::vector<Kept> keys;
    };
    KeptNames names_;
    std::vector<std::string_view> order_;
    std::map<std::string_view, Device, std::less<>> devices_;
    std::size_t count_ = 0;
};

} // namespace

std::unique_ptr<KeyWriter> MakeWriter()
{
    return std::make_unique<Writer>();
}

} // namespace formats::home_assistant
