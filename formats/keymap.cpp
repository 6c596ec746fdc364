#include "formats/keymap.h"

#include "formats/linux_rc.h"
#include "formats/name_set.h"
#include "formats/quote.h"
#include "formats/text_fields.h"
#include "formats/writer_notes.h"

#include "conversion/hex.h"
#include "conversion/sirc_frame.h"
#include "conversion/sirc_value.h"
#include "conversion/utf8.h"

// toml++ 3.3 asserts, in a build without NDEBUG, on a table header cut
// short by its line's end (a line "[" alone), which its parser goes on to
// refuse as a parse error all the same: its asserts are off, so that such a
// file is refused with that error in every build rather than stopping the
// program. Only this file includes toml++.
#define TOML_ASSERT(expr) static_assert(true)
#include <toml++/toml.h>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <variant>

namespace formats::keymap {

namespace {

std::string Counted(std::size_t count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

struct Found
{
    ListedKey key;
    std::size_t column = 0;
};

// The key of a scancode in a Sony table without a variant: the one bit
// count whose frame holds it, or why there is none or more than one.
std::variant<conversion::SircKey, std::string> KeyWithoutVariant(std::string_view text)
{
    const std::optional<std::uint32_t> value = linux_rc::ScancodeNumber(text);
    if (!value)
        return "scancode " + Quoted(text) + " is not a number";
    std::vector<conversion::SircKey> fits;
    for (int bits : {12, 15, 20})
        if (const auto key = conversion::KeyOfLinuxScancode(bits, *value))
            fits.push_back(*key);
    if (fits.size() == 1)
        return fits.front();
    if (fits.empty())
        return "scancode " + Quoted(text)
            + " fits no SIRC frame (device << 16 | subdevice << 8 | function, a subdevice for "
              "20 bits only, a device over 31 for 15 bits only, the function up to 127)";
    return "scancode " + Quoted(text)
        + " is a key of 12, 15 or 20 bits alike, and its table's protocol \u201Csony\u201D has "
          "no variant (sony-12, sony-15 or sony-20) to say which";
}

// Where the document first holds a character that is not ASCII outside its
// strings and comments, and the character; nothing where it holds none.
// toml++ 3.3 goes past the end of its own table of blanks on some such
// characters (U+0117 among them), which is undefined, so the reader refuses
// the file here before toml++ sees it. Where a string or comment starts
// toml++ agrees with this reading, or stops at that place with an error.
struct Stray
{
    std::size_t line;
    std::string_view character;
};

std::optional<Stray> NonAsciiOutsideQuotes(std::string_view text)
{
    enum class In { Bare, Comment, Basic, Literal, MultiBasic, MultiLiteral };
    In in = In::Bare;
    std::size_t line = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool three = i + 2 < text.size() && text[i + 1] == c && text[i + 2] == c;
        if (c == '\n') {
            ++line;
            if (in != In::MultiBasic && in != In::MultiLiteral)
                in = In::Bare;
            continue;
        }
        switch (in) {
        case In::Bare:
            if (static_cast<unsigned char>(c) >= 0x80) {
                std::size_t end = i + 1;
                while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
                    ++end;
                return Stray {line, text.substr(i, end - i)};
            }
            if (c == '#')
                in = In::Comment;
            else if (c == '"' || c == '\'') {
                in = c == '"' ? (three ? In::MultiBasic : In::Basic)
                              : (three ? In::MultiLiteral : In::Literal);
                if (three)
                    i += 2;
            }
            break;
        case In::Comment:
            break;
        case In::Basic:
        case In::MultiBasic:
            if (c == '\\')
                ++i; // an escape: the next character is not the string's end
            else if (c == '"' && (in == In::Basic || three)) {
                if (in == In::MultiBasic)
                    i += 2;
                in = In::Bare;
            }
            break;
        case In::Literal:
        case In::MultiLiteral:
            if (c == '\'' && (in == In::Literal || three)) {
                if (in == In::MultiLiteral)
                    i += 2;
                in = In::Bare;
            }
            break;
        }
    }
    return std::nullopt;
}

// The keys of one [[protocols]] table, or its refusal, added to found.
void ReadTable(const toml::table &table, std::vector<Found> &found)
{
    const std::string name = table["name"].value_or(std::string());
    const auto place = [](const toml::source_region &source) {
        return std::pair {std::size_t(source.begin.line), std::size_t(source.begin.column)};
    };
    const auto add = [&](std::pair<std::size_t, std::size_t> at, std::string keyName,
                         std::variant<conversion::SircKey, std::string> read) {
        Found one;
        one.key.line = at.first;
        one.column = at.second;
        one.key.name = std::move(keyName);
        one.key.origin = name;
        if (const auto *key = std::get_if<conversion::SircKey>(&read)) {
            one.key.kind = ListedKey::Kind::Numbers;
            one.key.key = *key;
        } else {
            one.key.kind = ListedKey::Kind::Refused;
            one.key.text = std::move(std::get<std::string>(read));
        }
        found.push_back(std::move(one));
    };
    const toml::table *scancodes = table["scancodes"].as_table();
    const std::size_t count = scancodes ? scancodes->size() : 0;
    const std::string unread
        = count == 0 ? "" : ": its " + Counted(count, "key is", "keys are") + " not read";

    const std::optional<std::string> protocol = table["protocol"].value<std::string>();
    if (!protocol)
        return add(place(table.source()), {}, "the table names no protocol" + unread);
    const std::optional<int> protocolBits = linux_rc::SonyBits(*protocol);
    if (!protocolBits)
        return add(place(table.source()), {}, NotASonyKey(*protocol) + unread);
    int bits = *protocolBits;
    if (bits == 0) {
        if (const auto variant = table["variant"].value<std::string>()) {
            const std::optional<int> variantBits = linux_rc::SonyBits(*variant);
            if (!variantBits || *variantBits == 0)
                return add(place(table.source()), {},
                           "variant " + Quoted(*variant) + " of protocol " + Quoted(*protocol)
                               + " is not sony-12, sony-15 or sony-20" + unread);
            bits = *variantBits;
        }
    }
    if (!scancodes)
        return;
    for (const auto &[key, value] : *scancodes) {
        const std::string_view text = key.str();
        const std::optional<std::string> code = value.value<std::string>();
        if (!code || !value.is_string()) {
            add(place(key.source()), {},
                "the key code of scancode " + Quoted(text) + " is not a string");
            continue;
        }
        add(place(key.source()), *code,
            bits == 0 ? KeyWithoutVariant(text) : linux_rc::KeyOfScancode(bits, text));
    }
}

} // namespace

int Bid(std::span<const std::string_view> firstLines)
{
    for (std::size_t i = 0; i < firstLines.size(); ++i) {
        const std::string_view line
            = TrimSpacesTabsAndCr(WithoutByteOrderMark(firstLines[i], i + 1));
        if (line == "[[protocols]]" || line == "[protocols.scancodes]")
            return 100;
    }
    return 0;
}

bool Reader::PassesOver(std::string_view line, std::size_t number) const
{
    line = TrimSpacesTabsAndCr(WithoutByteOrderMark(line, number));
    return line.empty() || line.starts_with('#');
}

void Reader::Line(std::string_view line, std::size_t number, KeySink &sink)
{
    (void)sink;
    // Lines not given (a comment not UTF-8) stay as empty lines, so that
    // toml++ counts the lines as the file does.
    for (; lines_ + 1 < number; ++lines_)
        text_ += '\n';
    std::string withoutCr;
    text_ += WithoutCr(WithoutByteOrderMark(line, number), withoutCr);
    text_ += '\n';
    lines_ = number;
}

void Reader::Unreadable(std::string_view line, std::size_t number, std::string reason,
                        KeySink &sink)
{
    (void)line;
    (void)sink;
    ListedKey refused;
    refused.line = number;
    refused.kind = ListedKey::Kind::Refused;
    refused.text = std::move(reason);
    unreadable_.push_back(std::move(refused));
}

void Reader::Finish(KeySink &sink)
{
    std::vector<Found> found;
    for (ListedKey &key : unreadable_)
        found.push_back({std::move(key), 0});
    unreadable_.clear();
    const auto refuse = [&found](std::size_t line, std::string why) {
        Found one;
        one.key.line = std::max<std::size_t>(line, 1);
        one.key.kind = ListedKey::Kind::Refused;
        one.key.text = std::move(why);
        found.push_back(std::move(one));
    };
    if (const std::optional<Stray> stray = NonAsciiOutsideQuotes(text_))
        refuse(stray->line,
               "the keymap is not TOML: the character " + Quoted(stray->character)
                   + " stands outside a string or comment");
    else
        try {
            const toml::table document = toml::parse(text_);
            const toml::array *protocols = document["protocols"].as_array();
            if (!protocols || protocols->empty())
                refuse(1, "the keymap has no [[protocols]] table");
            else
                for (const toml::node &table : *protocols) {
                    if (const toml::table *t = table.as_table())
                        ReadTable(*t, found);
                    else
                        refuse(table.source().begin.line, "an element of protocols is not a table");
                }
        } catch (const toml::parse_error &error) {
            // toml++ starts its sentence with a capital, which here follows
            // a colon.
            std::string description(error.description());
            if (!description.empty() && description[0] >= 'A' && description[0] <= 'Z')
                description[0] = char(description[0] - 'A' + 'a');
            refuse(error.source().begin.line, "the keymap is not TOML: " + description);
        }
    text_.clear();
    text_.shrink_to_fit();
    lines_ = 0;
    std::stable_sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        return std::tie(a.key.line, a.column) < std::tie(b.key.line, b.column);
    });
    for (const Found &one : found)
        sink.Key(one.key);
}

std::unique_ptr<FormatReader> MakeReader()
{
    return std::make_unique<Reader>();
}

namespace {

// text with each byte that is not part of a UTF-8 character as U+FFFD: a
// TOML document is UTF-8 throughout, and toml++ refuses the whole file for
// one such byte in a string.
std::string WellFormed(std::string_view text)
{
    if (!conversion::CheckUtf8(text))
        return std::string(text);
    std::string out;
    conversion::ForEachCharacter(text, [&out](char32_t c) {
        conversion::AppendUtf8(std::u32string_view(&c, 1), out);
        return true;
    });
    return out;
}

// text, which is UTF-8, as a TOML basic string, in double quotes: a quote, a
// backslash and every control character escaped.
std::string TomlString(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                const std::array<char, 2> digits = conversion::HexByte(byte);
                out += "\\u00";
                out.append(digits.data(), digits.size());
            } else
                out += c;
        }
    }
    return out + '"';
}

class Writer final : public KeyWriter
{
public:
    explicit Writer(std::string name)
        : name_(std::move(name))
    { }

    void Key(const NamedKey &key, WriteResult &out) override
    {
        if (!FitsItsFrame(key.key)) {
            out.changes.push_back(LeftOut(key));
            return;
        }
        const std::string_view given = key.remote.empty() ? std::string_view(name_) : key.remote;
        const std::string remote = WellFormed(given);
        const auto [remoteId, newRemote] = remotes_.Add(remote);
        if (newRemote && remote != given)
            out.changes.push_back(
                NameWritten(given, remote, "a keymap is UTF-8 throughout", "remote"));
        const auto [found, newTable] = tableOf_.try_emplace(
            std::uint64_t(remoteId) << 8 | std::uint64_t(key.key.bits), tables_.size());
        const std::size_t table = found->second;
        if (newTable)
            tables_.push_back({remoteId, key.key.bits});
        const std::string name = WellFormed(key.name);
        if (name != key.name)
            out.changes.push_back(NameWritten(key.name, name, "a keymap is UTF-8 throughout"));
        // The first table is written first: its keys go out as they come.
        // The others' wait for the end.
        if (table == 0) {
            if (!firstWritten_)
                WriteHeader(0, out);
            firstWritten_ = true;
            if (!WriteKey(name, key.key, firstScancodes_, out)) {
                left_.push_back(names_.Add(name));
                leftKeys_.push_back(key.key);
            }
            return;
        }
        kept_.push_back({std::uint32_t(table), names_.Add(name)});
        keys_.push_back(key.key);
    }

    void Finish(WriteResult &out, const Drain &drain) override
    {
        // What each table leaves out is said after every other change, table
        // by table.
        for (std::size_t i = 0; i < left_.size(); ++i) {
            out.changes.push_back(LeftOutAgain(names_.Name(left_[i]), leftKeys_[i]));
            if (drain)
                drain(out);
        }
        // Each table's keys together, in the order they came: a few tables
        // are each looked for in the keys kept, many are put in order by
        // counting.
        constexpr std::size_t kFewTables = 16;
        std::vector<std::uint32_t> order;
        if (tables_.size() > kFewTables) {
            order.resize(kept_.size());
            std::vector<std::uint32_t> start(tables_.size() + 1, 0);
            for (const Kept &kept : kept_)
                ++start[kept.table + 1];
            for (std::size_t table = 1; table < start.size(); ++table)
                start[table] += start[table - 1];
            for (std::uint32_t i = 0; i < kept_.size(); ++i)
                order[start[kept_[i].table]++] = i;
        }
        std::size_t next = 0;
        for (std::size_t table = 1; table < tables_.size(); ++table) {
            WriteHeader(table, out);
            std::vector<bool> scancodes;
            const auto write = [&](std::size_t i) {
                if (drain)
                    drain(out);
                const std::string_view name = names_.Name(kept_[i].name);
                const conversion::SircKey key = keys_[i];
                if (!WriteKey(name, key, scancodes, out))
                    out.changes.push_back(LeftOutAgain(name, key));
            };
            if (order.empty()) {
                for (std::size_t i = 0; i < kept_.size(); ++i)
                    if (kept_[i].table == table)
                        write(i);
            } else {
                for (; next < order.size() && kept_[order[next]].table == table; ++next)
                    write(order[next]);
            }
        }
        if (drain)
            drain(out);
    }

private:
    struct Table
    {
        NameSet::Id remote; // in remotes_
        int bits;
    };
    struct Kept
    {
        std::uint32_t table;
        NameStore::Id name; // in names_
    };

    void WriteHeader(std::size_t table, WriteResult &out)
    {
        const Table &t = tables_[table];
        const std::string_view remote = remotes_.Name(t.remote);
        if (table > 0)
            out.text += '\n';
        out.text += "[[protocols]]\nname = " + TomlString(remote.empty() ? kDefaultName : remote)
            + "\nprotocol = \"sony\"\nvariant = \"sony-" + std::to_string(t.bits)
            + "\"\n[protocols.scancodes]\n";
    }

    // The key's line, unless its table has its scancode already: written
    // holds the frames of its table's keys written before it, a bit each.
    static bool WriteKey(std::string_view name, const conversion::SircKey &key,
                         std::vector<bool> &written, WriteResult &out)
    {
        written.resize(std::size_t(1) << key.bits);
        const std::uint32_t frame = conversion::FrameBits(key);
        if (written[frame])
            return false;
        written[frame] = true;
        out.text += linux_rc::ScancodeText(key) + " = " + TomlString(name) + '\n';
        return true;
    }

    static std::string LeftOutAgain(std::string_view name, const conversion::SircKey &key)
    {
        return "The key " + Quoted(name) + " is left out: its " + "scancode "
            + linux_rc::ScancodeText(key) + " is in its table already, which holds each once.";
    }

    std::string name_;
    NameSet remotes_; // each table's, as written
    std::vector<Table> tables_;
    // Where each remote and bit count's table is in tables_.
    std::unordered_map<std::uint64_t, std::size_t> tableOf_;
    bool firstWritten_ = false;
    std::vector<bool> firstScancodes_;
    // The keys of the other tables, in the order given, and those the
    // first leaves out.
    NameStore names_;
    std::deque<Kept> kept_;
    KeptKeys keys_;
    std::deque<NameStore::Id> left_;
    KeptKeys leftKeys_;
};

} // namespace

std::unique_ptr<KeyWriter> MakeWriter(std::string name)
{
    return std::make_unique<Writer>(std::move(name));
}

} // namespace formats::keymap
