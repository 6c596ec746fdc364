#include "formats/home_assistant.h"

#include "formats/broadlink.h"
#include "formats/json_document.h"
#include "formats/name_set.h"
#include "formats/quote.h"
#include "formats/text_fields.h"
#include "formats/writer_notes.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace formats::home_assistant {

namespace {

using Json = nlohmann::ordered_json;

class Reader final : public JsonReader
{
    void Read(const Json &document, KeySink &sink) override
    {
        const Json *devices = &document;
        // The store's wrapper, as Home Assistant writes the file.
        if (document.is_object() && document.contains("data") && document.contains("version")) {
            (void)LineOfMember("data"); // the devices are looked for after it
            devices = &document["data"];
        }
        if (!devices->is_object())
            return Refuse(1, {}, {},
                          "the file holds " + KindOf(*devices)
                              + ", not Home Assistant\u2019s object of devices and their commands",
                          sink);
        for (const auto &[device, commands] : devices->items()) {
            const std::size_t deviceLine = LineOfMember(device);
            if (!commands.is_object()) {
                Refuse(deviceLine, {}, device,
                       "device " + Quoted(device) + " holds " + KindOf(commands)
                           + ", not an object of commands",
                       sink);
                continue;
            }
            for (const auto &[command, code] : commands.items())
                Command(code, true, command, device, LineOfMember(command), sink);
        }
    }

    void Code(const Json &code, ListedKey &key) override
    {
        if (code.is_string()) {
            broadlink::ReadText(code.get_ref<const std::string &>(), false, key);
            return;
        }
        key.kind = ListedKey::Kind::Refused;
        key.text = "the command holds " + KindOf(code) + ", not a base64 packet";
    }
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

constexpr std::string_view kWhy = "a device\u2019s commands are told apart by name";

class Writer final : public KeyWriter
{
public:
    void Key(const NamedKey &key, WriteResult &out) override
    {
        ++count_;
        if (bound_.full())
            return bound_.LeftOut(key.name);
        bound_.Start(out);
        Place(key, out);
        bound_.End(out);
    }

    void Finish(WriteResult &out, const Drain &drain) override
    {
        bound_.Start(out);
        Write(out, drain);
        bound_.Say(out, "a Home Assistant file");
    }

private:
    // A key written at once, or held for the end.
    void Place(const NamedKey &key, WriteResult &out)
    {
        const std::string_view name = key.remote.empty() ? kDefaultDevice : key.remote;
        const auto [id, added] = deviceNames_.Add(name);
        if (added) {
            deviceNames_.SetNumber(id, int(devices_.size()));
            devices_.push_back(id);
        }
        const auto device = std::uint32_t(deviceNames_.Number(id, 0));
        // The first device is written first: its keys go out as they come
        // until one would take a name made unique; from then on they wait
        // for the end, when every name the device's keys have is known, as
        // the keys of every other device do.
        if (device == 0 && !firstHolds_) {
            if (!first_) {
                Open(out);
                if (!WriteDevice(id, out))
                    return bound_.LeftOut(key.name);
                first_ = std::make_unique<broadlink::PacketMembers>("      ", kWhy, &names_);
            }
            // A key written takes its name, which reserves it.
            if (!first_->Repeats(key.name, count_)) {
                const std::size_t text = out.text.size(), changes = out.changes.size();
                first_->Write(key.name, count_, key.key, out);
                if (!bound_.Fits(out, text, changes))
                    bound_.LeftOut(key.name);
                return;
            }
            firstHolds_ = true;
        }
        held_.push_back({device, names_.Add(key.name), std::uint32_t(count_)});
        keys_.push_back(key.key);
    }

    void Write(WriteResult &out, const Drain &drain)
    {
        Open(out);
        // Each device's keys held, in the order given: a few devices are
        // each looked for among the keys held, many are put in order by
        // counting.
        constexpr std::size_t kFewDevices = 16;
        std::vector<std::uint32_t> start, order;
        if (devices_.size() > kFewDevices) {
            start.assign(devices_.size() + 1, 0);
            for (const Held &held : held_)
                ++start[held.device + 1];
            for (std::size_t device = 1; device < start.size(); ++device)
                start[device] += start[device - 1];
            std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
            order.resize(held_.size());
            for (std::uint32_t i = 0; i < held_.size(); ++i)
                order[next[held_[i].device]++] = i;
        }
        for (std::uint32_t device = 0; device < devices_.size(); ++device) {
            std::unique_ptr<broadlink::PacketMembers> members = std::move(first_);
            const auto forEach = [&](const auto &act) {
                if (order.empty()) {
                    for (std::size_t i = 0; i < held_.size(); ++i)
                        if (held_[i].device == device)
                            act(i);
                } else {
                    for (std::size_t at = start[device]; at < start[device + 1]; ++at)
                        act(order[at]);
                }
            };
            const auto leftOut = [&](std::size_t i) { bound_.LeftOut(names_.Name(held_[i].name)); };
            if (!members) {
                // A device past the bound is written not even empty.
                if (bound_.full() || !WriteDevice(devices_[device], out)) {
                    forEach(leftOut);
                    continue;
                }
                members = std::make_unique<broadlink::PacketMembers>("      ", kWhy, &names_);
            }
            forEach([&](std::size_t i) { members->Reserve(held_[i].name); });
            forEach([&](std::size_t i) {
                if (bound_.full())
                    return leftOut(i);
                const std::size_t text = out.text.size(), changes = out.changes.size();
                members->Write(names_.Name(held_[i].name), held_[i].place, keys_[i], out);
                if (!bound_.Fits(out, text, changes))
                    return leftOut(i);
                bound_.Drain(out, drain);
            });
            out.text += members->any() ? "\n    }" : "}";
        }
        out.text += devices_.empty() ? "}\n}\n" : "\n  }\n}\n";
    }

    // A key that waits for the end.
    struct Held
    {
        std::uint32_t device; // in devices_
        NameStore::Id name; // in names_
        std::uint32_t place; // counted from 1 among all the keys
    };

    void Open(WriteResult &out)
    {
        if (!opened_)
            out.text += "{\n  \"version\": 1,\n  \"minor_version\": 1,\n  \"data\": {";
        opened_ = true;
    }

    // The device's header, when it fits in the document.
    bool WriteDevice(NameSet::Id name, WriteResult &out)
    {
        const std::size_t text = out.text.size(), changes = out.changes.size();
        out.text += firstDevice_ ? "\n" : ",\n";
        out.text += "    " + JsonString(deviceNames_.Name(name)) + ": {";
        if (!bound_.Fits(out, text, changes))
            return false;
        firstDevice_ = false;
        return true;
    }

    bool opened_ = false;
    bool firstDevice_ = true;
    NameSet deviceNames_; // each device's place in devices_ its number
    std::vector<NameSet::Id> devices_; // in the order of their first keys
    NameStore names_; // of the keys held, and of the first device's written
    // The first device's names, while its keys are written as they come.
    std::unique_ptr<broadlink::PacketMembers> first_;
    bool firstHolds_ = false; // a key of the first device waits for the end
    std::deque<Held> held_;
    KeptKeys keys_;
    std::size_t count_ = 0;
    DocumentBound bound_;
};

} // namespace

std::unique_ptr<KeyWriter> MakeWriter()
{
    return std::make_unique<Writer>();
}

} // namespace formats::home_assistant
