#include "formats/smartir.h"

#include "conversion/hex.h"
#include "conversion/sirc_value.h"
#include "formats/broadlink.h"
#include "formats/json_document.h"
#include "formats/name_set.h"
#include "formats/quote.h"
#include "formats/tasmota.h"
#include "formats/text_fields.h"
#include "formats/writer_notes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace formats::smartir {

namespace {

using Json = nlohmann::ordered_json;

enum class Controller { Broadlink, EspHome, Mqtt, Other };
enum class Encoding { Base64, Hex, Pronto, Raw, Other };

// A missing member and one that is not a string both come back empty, so a file without
// "supportedController" ends as Controller::Other instead of failing.
std::string StringMember(const Json &object, const char *name)
{
    const auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

class Reader final : public JsonReader
{
    void Read(const Json &document, KeySink &sink) override
    {
        if (!document.is_object() || !document.contains("commands")
            || !document["commands"].is_object())
            return Refuse(1, {}, {}, "the file has no object of \u201Ccommands\u201D", sink);
        controllerName_ = StringMember(document, "supportedController");
        encodingName_ = StringMember(document, "commandsEncoding");
        // Letter case does not matter here, but controllerName_ keeps the file's own spelling for
        // the refusal below.
        controller_ = SameIgnoringCase(controllerName_, "Broadlink") ? Controller::Broadlink
            : SameIgnoringCase(controllerName_, "ESPHome")           ? Controller::EspHome
            : SameIgnoringCase(controllerName_, "MQTT")              ? Controller::Mqtt
                                                                     : Controller::Other;
        encoding_ = SameIgnoringCase(encodingName_, "Base64") ? Encoding::Base64
            : SameIgnoringCase(encodingName_, "Hex")          ? Encoding::Hex
            : SameIgnoringCase(encodingName_, "Pronto")       ? Encoding::Pronto
            : SameIgnoringCase(encodingName_, "Raw")          ? Encoding::Raw
                                                              : Encoding::Other;
        // A controller whose codes are in no form read here (Xiaomi's,
        // LOOKin's) is said once, not at every command.
        if (!Readable()) {
            // The refusal stands at the controller's line rather than at a command's.
            const std::size_t line = LineOfMember("supportedController");
            return Refuse(line, {}, {},
                          "codes of controller " + Quoted(controllerName_) + " in encoding "
                              + Quoted(encodingName_)
                              + " are not read: Broadlink packets (Base64, Hex), Pronto, ESPHome "
                                "raw codes and Tasmota payloads are",
                          sink);
        }
        (void)LineOfMember("commands"); // the commands are looked for after it
        Commands(document["commands"], "", sink);
    }

    // MQTT is enough by itself, whatever encoding the file states, and Pronto is enough whatever
    // the controller. The other forms need the pair to match: ESPHome with Raw is read, Broadlink
    // with Raw is not. A pair added here needs its branch in Code too, or each of its commands is
    // refused there.
    [[nodiscard]] bool Readable() const
    {
        return controller_ == Controller::Mqtt || encoding_ == Encoding::Pronto
            || (controller_ == Controller::EspHome && encoding_ == Encoding::Raw)
            || (controller_ == Controller::Broadlink
                && (encoding_ == Encoding::Base64 || encoding_ == Encoding::Hex));
    }

    // Tells an object that is itself one code, such as {"Vendor": "SONY_38K", "Bits": 15, ...},
    // from an object that groups further commands. The test does not look at the controller.
    static bool IsPayload(const Json &object)
    {
        return object.contains("Protocol") || object.contains("Vendor");
    }

    // Calls itself for each nested group with the path so far, so "cool", "auto" and "24" end as
    // "cool/auto/24". ordered_json keeps the members in the file's order, which the line lookups
    // rely on, as each name is looked for in the order it stands.
    void Commands(const Json &commands, const std::string &path, KeySink &sink)
    {
        for (const auto &[name, code] : commands.items()) {
            const std::size_t line = LineOfMember(name);
            // The top level passes an empty path, which keeps a slash from the front of its names.
            const std::string named = path.empty() ? name : path + "/" + name;
            // A list of numbers in a Raw file is passed on as one code, not as a sequence of
            // codes; that is what the flag from IsRawCode says. A group with no members yields no
            // key.
            if (code.is_object() && !IsPayload(code))
                Commands(code, named, sink);
            else
                Command(code, !IsRawCode(code), named, {}, line, sink);
        }
    }

    // An empty list is no raw code and so is left to count as a sequence of none. nlohmann
    // iterates a lone number as one element, itself, so a bare number passes here; Code asks for
    // an array as well for that reason.
    bool IsRawCode(const Json &code) const
    {
        if (encoding_ != Encoding::Raw || code.empty())
            return false;
        for (const Json &time : code)
            if (!time.is_number())
                return false;
        return true;
    }

    // The signal is cleared because RawCode may have stored some times before it met a bad one:
    // [2400, 600] stores 2400 and is refused at the second.
    static void Refused(std::string reason, ListedKey &key)
    {
        key.kind = ListedKey::Kind::Refused;
        key.signal = {};
        key.text = std::move(reason);
    }

    // ESPHome's raw code: + on, - off, alternating from an on.
    static void RawCode(const Json &code, ListedKey &key)
    {
        // Checked before the loop, so an overlong list stores nothing.
        if (code.size() > broadlink::kMaxDurations)
            return Refused("the raw code holds more than "
                               + std::to_string(broadlink::kMaxDurations)
                               + " times, which no SIRC key needs",
                           key);
        for (std::size_t i = 0; i < code.size(); ++i) {
            const double time = code[i].get<double>();
            // Even indexes must be positive and odd ones must not be. With 600 at index 1 the two
            // sides are false and true, they differ, and the message counts it from one as time 2.
            if ((i % 2 == 0) != (time > 0) || !std::isfinite(time))
                return Refused("time " + std::to_string(i + 1) + " of the raw code, "
                                   + code[i].dump() + ", is not "
                                   + (i % 2 == 0 ? "an on time (+)" : "an off time (\u2212)"),
                               key);
            // The sign is dropped because the place in the list already tells on from off: +2400,
            // -600 is kept as 2400, 600.
            key.signal.once.push_back(std::abs(time));
        }
        key.kind = ListedKey::Kind::Durations;
    }

    void Code(const Json &code, ListedKey &key) override
    {
        if (controller_ == Controller::Mqtt) {
            // A payload as a string is a document of its own, bounded as
            // the file is, and may be the console's command that sends it,
            // "IRsend {...}", which SmartIR publishes as it is: read as the
            // Tasmota reader reads a payload, from its text.
            const std::string text = code.is_string() ? code.get<std::string>()
                : code.is_object()                    ? code.dump()
                                                      : "";
            const tasmota::PayloadKey read = tasmota::KeyOfTasmotaPayload(std::string_view(text));
            if (!read.key)
                return Refused(text.empty() ? "the MQTT payload is no Tasmota IRsend object"
                                            : read.refused,
                               key);
            key.key = *read.key;
            key.kind = ListedKey::Kind::Numbers;
            return;
        }
        const bool raw = controller_ == Controller::EspHome && encoding_ == Encoding::Raw;
        if (raw && code.is_array() && IsRawCode(code))
            return RawCode(code, key);
        if (raw && code.is_string()) {
            // As real files hold it: the list's JSON text, which SmartIR
            // parses before it hands the list to ESPHome. A raw code is
            // one flat list, so nothing nested is parsed.
            const std::string &text = code.get_ref<const std::string &>();
            const Json list = PastDepth(text, 1) == std::string::npos
                ? Json::parse(text, nullptr, false)
                : Json(Json::value_t::discarded);
            if (list.is_array() && IsRawCode(list))
                return RawCode(list, key);
            return Refused("the command's text is not a JSON list of signed \u00B5s, as an ESPHome "
                           "raw code is",
                           key);
        }
        const bool packets = controller_ == Controller::Broadlink
            && (encoding_ == Encoding::Base64 || encoding_ == Encoding::Hex);
        if (code.is_string() && packets)
            return broadlink::ReadText(code.get_ref<const std::string &>(),
                                       encoding_ == Encoding::Hex, key);
        if (code.is_string() && encoding_ == Encoding::Pronto) {
            key.kind = ListedKey::Kind::Pronto;
            key.text = code.get<std::string>();
            return;
        }
        Refused("the command holds " + KindOf(code) + ", not a code of its encoding", key);
    }

    // The names as the file spells them, needed only for the refusal of an unread controller.
    std::string controllerName_, encodingName_;
    Controller controller_ = Controller::Other;
    Encoding encoding_ = Encoding::Other;
};

} // namespace

int Bid(std::span<const std::string_view> firstLines)
{
    // A long list of supported models may push the controller past the
    // lines judged: the list's own name says the file too.
    int bid = 0;
    for (std::string_view line : firstLines) {
        if (line.find("\"supportedController\"") != std::string_view::npos
            || line.find("\"commandsEncoding\"") != std::string_view::npos)
            return 100;
        // No return here: a later line may still name the controller or the encoding and raise the
        // bid to 100.
        if (line.find("\"supportedModels\"") != std::string_view::npos)
            bid = 90;
    }
    return bid;
}

std::unique_ptr<FormatReader> MakeReader()
{
    return std::make_unique<Reader>();
}

namespace {

// A name "sources/HDMI 1" is the member "HDMI 1" of the object "sources", as
// a media player's file holds its sources (and as the reader names them).
std::string_view GroupOf(std::string_view name)
{
    // Only the first slash divides: "a/b/c" is the member "b/c" of "a". With nothing before or
    // after the slash, as in "/x" or "x/", there is no group and the whole name stays at the top
    // level. The result is a view into the name given.
    const std::size_t slash = name.find('/');
    return slash == 0 || slash == std::string_view::npos || slash + 1 == name.size()
        ? std::string_view()
        : name.substr(0, slash);
}

class Writer final : public KeyWriter
{
public:
    void Key(const NamedKey &key, WriteResult &) override
    {
        if (!key.remote.empty()) {
            // Each remote is listed once, where it first comes; a key without a remote adds no
            // model.
            const auto [id, added] = remoteNames_.Add(key.remote);
            if (added)
                remotes_.push_back(id);
        }
        anyGroup_ = anyGroup_ || !GroupOf(key.name).empty();
        names_of_.push_back(names_.Add(key.name));
        keys_.push_back(key.key);
    }

    void Finish(WriteResult &out, const Drain &drain) override
    {
        bound_.Start(out);
        Write(out, drain);
        bound_.Say(out, "a SmartIR code file");
    }

private:
    void Write(WriteResult &out, const Drain &drain)
    {
        out.text += "{\n  \"manufacturer\": \"Sony\",\n  \"supportedModels\": [";
        // Models past the bound are not named, and then no key is written.
        for (std::size_t i = 0; i < remotes_.size() && !bound_.full(); ++i) {
            const std::size_t text = out.text.size();
            out.text += (i == 0 ? "" : ", ") + JsonString(remoteNames_.Name(remotes_[i]));
            (void)bound_.Fits(out, text, out.changes.size());
        }
        out.text += "],\n  \"supportedController\": \"Broadlink\",\n"
                    "  \"commandsEncoding\": \"Base64\",\n  \"commands\": {";
        // Each group's object where its first key comes, with all the keys
        // of its group. Each key is put in its place by an index and the
        // index of its member's first key, not copied; a list of no groups
        // needs neither.
        const std::size_t count = keys_.size();
        std::vector<std::uint32_t> lead, order;
        if (anyGroup_) {
            lead.resize(count);
            order.resize(count);
            NameSet groups;
            for (std::uint32_t i = 0; i < count; ++i) {
                const std::string_view group = GroupOf(Name(i));
                lead[i] = i;
                if (!group.empty()) {
                    const auto [id, added] = groups.Add(group);
                    if (added)
                        groups.SetNumber(id, int(i));
                    lead[i] = std::uint32_t(groups.Number(id, 0));
                }
                order[i] = i;
            }
            std::stable_sort(order.begin(), order.end(), [&lead](std::uint32_t a, std::uint32_t b) {
                return lead[a] < lead[b];
            });
        }
        const auto leadOf = [&lead](std::size_t i) { return lead.empty() ? i : lead[i]; };
        const auto orderAt = [&order](std::size_t at) { return order.empty() ? at : order[at]; };
        constexpr std::string_view kWhy = "a code file's commands are told apart by name";
        MemberNames names(&names_);
        for (std::size_t i = 0; i < count; ++i)
            if (leadOf(i) == i) {
                const std::string_view group = GroupOf(Name(i));
                if (group.empty())
                    names.Reserve(names_of_[i]);
                else
                    names.Reserve(group);
            }
        bool first = true;
        for (std::size_t at = 0; at < count;) {
            const std::size_t index = orderAt(at);
            const std::string_view name = Name(index);
            const conversion::SircKey key = keys_[index];
            const std::string_view group = GroupOf(name);
            if (group.empty()) {
                ++at;
                if (!conversion::FitsItsFrame(key)) {
                    out.changes.push_back(LeftOut({std::string(name), key}));
                    continue;
                }
                if (bound_.full()) {
                    bound_.LeftOut(name);
                    continue;
                }
                const std::size_t text = out.text.size(), changes = out.changes.size();
                out.text += first ? "\n    " : ",\n    ";
                out.text += JsonString(names.Take(name, index + 1, kWhy, out.changes)) + ": \""
                    + broadlink::Base64(broadlink::Packet(key)) + '"';
                if (!bound_.Fits(out, text, changes)) {
                    bound_.LeftOut(name);
                    continue;
                }
                first = false;
                bound_.Drain(out, drain);
                continue;
            }
            // The group's keys that fit their frames, their names reserved
            // before any is written.
            broadlink::PacketMembers members("      ", kWhy, &names_);
            bool any = false;
            bool together = true; // the group's keys came one after another
            const std::size_t leader = leadOf(index), begin = at;
            for (; at < count && leadOf(orderAt(at)) == leader; ++at) {
                together
                    = together && (orderAt(at) == leader || orderAt(at) == orderAt(at - 1) + 1);
                const std::size_t member = orderAt(at);
                if (conversion::FitsItsFrame(keys_[member])) {
                    members.Reserve(Name(member).substr(group.size() + 1));
                    any = true;
                } else {
                    out.changes.push_back(LeftOut({std::string(Name(member)), keys_[member]}));
                }
            }
            if (!any)
                continue;
            const auto each = [&](const auto &act) {
                for (std::size_t in = begin; in < at; ++in)
                    if (conversion::FitsItsFrame(keys_[orderAt(in)]))
                        act(orderAt(in));
            };
            const auto leftOut = [&](std::size_t member) { bound_.LeftOut(Name(member)); };
            const std::size_t text = out.text.size(), changes = out.changes.size();
            if (!bound_.full()) {
                out.text += first ? "\n    " : ",\n    ";
                if (!together)
                    out.changes.push_back("The keys of " + Quoted(group)
                                          + " are written together, where its first key comes: "
                                            "a code file holds each object of commands once.");
                out.text += JsonString(names.Take(group, 0, kWhy, out.changes)) + ": {";
            }
            if (bound_.full() || !bound_.Fits(out, text, changes)) {
                each(leftOut);
                continue;
            }
            first = false;
            each([&](std::size_t member) {
                if (bound_.full())
                    return leftOut(member);
                const std::size_t before = out.text.size(), changed = out.changes.size();
                members.Write(Name(member).substr(group.size() + 1), member + 1, keys_[member],
                              out);
                if (!bound_.Fits(out, before, changed))
                    return leftOut(member);
                bound_.Drain(out, drain);
            });
            out.text += "\n    }";
        }
        out.text += first ? "}\n}\n" : "\n  }\n}\n";
    }

    [[nodiscard]] std::string_view Name(std::size_t i) const { return names_.Name(names_of_[i]); }

    NameSet remoteNames_;
    std::vector<NameSet::Id> remotes_; // in the order the list names them
    bool anyGroup_ = false;
    // Every key, in the order given: its place among them is its index and 1.
    NameStore names_;
    std::deque<NameStore::Id> names_of_;
    KeptKeys keys_;
    DocumentBound bound_;
};

} // namespace

std::unique_ptr<KeyWriter> MakeWriter()
{
    return std::make_unique<Writer>();
}

} // namespace formats::smartir
