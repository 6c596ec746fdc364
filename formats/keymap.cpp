#include "formats/keymap.h"

#include "formats/key_codes.h"
#include "formats/linux_rc.h"
#include "formats/name_set.h"
#include "formats/one_line_name.h"
#include "formats/quote.h"
#include "formats/text_fields.h"
#include "formats/writer_notes.h"

#include "conversion/hex.h"
#include "conversion/sirc_frame.h"
#include "conversion/sirc_value.h"
#include "conversion/text.h"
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
    for (int bits : conversion::sirc::kBitCounts)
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

// The document as toml++ is handed it: in ASCII. toml++ 3.3 reaches an
// unreachable point, which is undefined behaviour, wherever it asks whether
// some characters past ASCII (U+0117 among them) are blanks: outside quotes,
// after a backslash or a line-ending backslash in a multi-line string, and
// where a number or word runs on into a quote, which it scans to the next
// blank. So every character past ASCII is written in ASCII first, as TOML
// reads it the same: in a basic string as its \u escape; a literal string
// holding one as a basic string; in a comment, which toml++ passes over, not
// at all. Where a character can be neither (outside strings and comments,
// or after a backslash, which TOML allows neither), the file is refused here
// with the reason, before toml++ sees it.
struct Prepared
{
    std::string ascii; // the document in ASCII, where it is not ASCII already
    bool rewritten = false;
    std::size_t refusedLine = 0; // where it is refused, and why; 0 for none
    std::string refusal;
    // Where each comment after a key or value on its line starts (its '#'),
    // in the document as given, in the order of their lines.
    struct Comment
    {
        std::size_t line;
        std::size_t at;
    };
    std::vector<Comment> comments;
};

std::string Escaped(char32_t c)
{
    static constexpr std::string_view kDigits = "0123456789ABCDEF";
    const int digits = c > 0xFFFF ? 8 : 4;
    std::string escape = digits == 8 ? "\\U" : "\\u";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        escape += kDigits[(c >> shift) & 0xF];
    return escape;
}

std::size_t RunOf(std::string_view text, std::size_t at, char c)
{
    std::size_t end = at;
    while (end < text.size() && text[end] == c)
        ++end;
    return end - at;
}

Prepared Prepare(std::string_view text)
{
    Prepared prepared;
    std::string *const out = conversion::IsAscii(text) ? nullptr : &prepared.ascii;
    if (out)
        out->reserve(text.size() + text.size() / 8);
    prepared.rewritten = out != nullptr;
    const auto put = [out](std::string_view piece) {
        if (out)
            *out += piece;
    };
    const auto refuse = [&prepared](std::size_t line, std::string why) {
        prepared.refusedLine = line;
        prepared.refusal = std::move(why);
        prepared.ascii.clear();
        prepared.rewritten = false;
        return std::move(prepared);
    };
    enum class In { Bare, Comment, Basic, MultiBasic };
    In in = In::Bare;
    std::size_t line = 1;
    bool content = false; // the line holds a key or a value before where we are
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            content = false;
            if (in != In::MultiBasic)
                in = In::Bare;
            put("\n");
            ++i;
            continue;
        }
        if (static_cast<unsigned char>(c) >= 0x80) {
            char32_t character = 0;
            const std::size_t length = conversion::Utf8CharacterAt(text, i, character);
            if (length == 0)
                return refuse(line, "the text is not UTF-8");
            if (in == In::Bare)
                return refuse(line,
                              "the character " + Quoted(text.substr(i, length))
                                  + " stands outside a string or comment");
            if (in != In::Comment)
                put(Escaped(character));
            i += length;
            continue;
        }
        switch (in) {
        case In::Bare:
            if (c == '#') {
                if (content)
                    prepared.comments.push_back({line, i});
                in = In::Comment;
            } else if (c == '"') {
                const bool multi = RunOf(text, i, '"') >= 3;
                in = multi ? In::MultiBasic : In::Basic;
                put(multi ? "\"\"\"" : "\"");
                i += multi ? 3 : 1;
                content = true;
                continue;
            } else if (c == '\'') {
                // A literal string, up to its closing quote or quotes (a
                // closing run of four or five holds one or two of them).
                const bool multi = RunOf(text, i, '\'') >= 3;
                const std::size_t open = multi ? 3 : 1;
                std::size_t end = i + open; // of its characters
                std::size_t close = 0;
                while (end < text.size()) {
                    if (!multi && text[end] == '\n')
                        break;
                    if (text[end] == '\'') {
                        const std::size_t run = RunOf(text, end, '\'');
                        if (!multi) {
                            close = 1;
                            break;
                        }
                        if (run >= 3) {
                            end += std::min<std::size_t>(run - 3, 2);
                            close = 3;
                            break;
                        }
                        end += run;
                        continue;
                    }
                    ++end;
                }
                const std::string_view characters = text.substr(i + open, end - i - open);
                if (!out || conversion::IsAscii(characters))
                    put(text.substr(i, end + close - i));
                else {
                    const std::string_view quotes = multi ? "\"\"\"" : "\"";
                    put(quotes);
                    conversion::ForEachCharacter(characters, [&put](char32_t character) {
                        if (character == '\\' || character == '"') {
                            const char escape[] = {'\\', char(character)};
                            put(std::string_view(escape, 2));
                        } else if (character >= 0x80)
                            put(Escaped(character));
                        else {
                            const char one = char(character);
                            put(std::string_view(&one, 1));
                        }
                        return true;
                    });
                    if (close > 0)
                        put(quotes);
                }
                line += std::size_t(std::count(characters.begin(), characters.end(), '\n'));
                i = end + close;
                content = true;
                continue;
            } else if (c != ' ' && c != '\t' && c != '\r')
                content = true;
            break;
        case In::Comment:
            break;
        case In::Basic:
        case In::MultiBasic:
            if (c == '\\') {
                // An escape: the character after it is not the string's end.
                // A line break after it is read as any other.
                if (i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80)
                    return refuse(line,
                                  "a backslash in a string stands before "
                                      + Quoted(conversion::CharacterBytesAt(text, i + 1))
                                      + ", which starts no escape");
                const std::size_t length = i + 1 < text.size() && text[i + 1] != '\n' ? 2 : 1;
                put(text.substr(i, length));
                i += length;
                continue;
            }
            if (c == '"') {
                const std::size_t run = in == In::Basic ? 1 : RunOf(text, i, '"');
                put(text.substr(i, run));
                i += run;
                if (in == In::Basic || run >= 3)
                    in = In::Bare;
                continue;
            }
            break;
        }
        put(text.substr(i, 1));
        ++i;
    }
    return prepared;
}

// The comments that name keys, in the document as given: a keymap's writer
// writes the name a key's code was made from after it ("0x10012 =
// \"KEY_VOLUMEUP\" # Vol+"), and the key is read under that name again
// wherever the comment gives the same key code, so that a user's own
// comment ("# the one it wakes on") leaves the key code the key's name.
class CommentNames
{
public:
    CommentNames(std::string_view text, const std::vector<Prepared::Comment> &comments)
        : text_(text)
        , comments_(comments)
    { }

    // The name the comment on line gives the key of code, if it gives one.
    [[nodiscard]] std::optional<std::string_view> Name(std::size_t line,
                                                       std::string_view code) const
    {
        const auto found = std::ranges::lower_bound(comments_, line, {}, &Prepared::Comment::line);
        if (found == comments_.end() || found->line != line)
            return std::nullopt;
        std::string_view comment = text_.substr(found->at + 1);
        comment = comment.substr(0, comment.find('\n'));
        if (comment.starts_with(' '))
            comment.remove_prefix(1);
        const std::optional<std::string_view> keyCode = key_codes::KeyCode(code);
        if (!keyCode || *keyCode != key_codes::WrittenKeyCode(comment))
            return std::nullopt;
        return comment;
    }

private:
    std::string_view text_;
    const std::vector<Prepared::Comment> &comments_;
};

// The keys of one [[protocols]] table, or its refusal, added to found.
void ReadTable(const toml::table &table, const CommentNames &commentNames,
               std::vector<Found> &found)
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
        std::string keyName = *code;
        const std::size_t line = key.source().begin.line;
        if (value.source().end.line == line)
            if (const auto named = commentNames.Name(line, *code))
                keyName = *named;
        add(place(key.source()), std::move(keyName),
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
    // A TOML document is UTF-8 throughout, and toml++ is handed none but
    // UTF-8: a line that is not (from a caller that gave it unchecked) is
    // refused in its place, as a line the list reader refuses is.
    if (const auto failure = conversion::CheckUtf8(line);
        failure && failure->kind == conversion::Utf8Failure::Kind::InvalidByte)
        return Unreadable(line, number,
                          "the line is not UTF-8 text (byte " + std::to_string(failure->byte)
                              + " cannot stand there), which a keymap is throughout",
                          sink);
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
    const Prepared prepared = Prepare(text_);
    if (prepared.refusedLine > 0)
        refuse(prepared.refusedLine, "the keymap is not TOML: " + prepared.refusal);
    else
        try {
            const CommentNames commentNames(text_, prepared.comments);
            const toml::table document
                = toml::parse(prepared.rewritten ? std::string_view(prepared.ascii) : text_);
            const toml::array *protocols = document["protocols"].as_array();
            if (!protocols || protocols->empty())
                refuse(1, "the keymap has no [[protocols]] table");
            else
                for (const toml::node &table : *protocols) {
                    if (const toml::table *t = table.as_table())
                        ReadTable(*t, commentNames, found);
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
            if (conversion::IsAsciiControlByte(c)) {
                const std::array<char, 2> digits
                    = conversion::HexByte(static_cast<unsigned char>(c));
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
            ++out.leftOut;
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
        // The first table is written first: its keys go out as they come.
        // The others' wait for the end.
        if (table == 0) {
            if (!firstWritten_)
                WriteHeader(0, out);
            firstWritten_ = true;
            if (!WriteKey(key.name, key.key, firstScancodes_, out)) {
                left_.push_back(names_.Add(key.name));
                leftKeys_.push_back(key.key);
                leftPlaces_.push_back(key.place);
            }
            return;
        }
        kept_.push_back({std::uint32_t(table), names_.Add(key.name)});
        keys_.push_back(key.key);
        places_.push_back(key.place);
    }

    void Finish(WriteResult &out, const Drain &drain) override
    {
        // What each table leaves out is said after every other change, table
        // by table.
        for (std::size_t i = 0; i < left_.size(); ++i) {
            SayOfKeyGiven(leftPlaces_[i], LeftOutAgain(names_.Name(left_[i]), leftKeys_[i]), out);
            ++out.leftOut;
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
                if (!WriteKey(name, key, scancodes, out)) {
                    SayOfKeyGiven(places_[i], LeftOutAgain(name, key), out);
                    ++out.leftOut;
                }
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
    // The key code is the name's (KEY_VOLUMEUP for "Vol+"), the name in a
    // comment after it where the two differ, which the reader takes back.
    static bool WriteKey(std::string_view name, const conversion::SircKey &key,
                         std::vector<bool> &written, WriteResult &out)
    {
        written.resize(std::size_t(1) << key.bits);
        const std::uint32_t frame = conversion::FrameBits(key);
        if (written[frame])
            return false;
        written[frame] = true;
        const std::string_view code = key_codes::WrittenKeyCode(name);
        out.text += linux_rc::ScancodeText(key) + " = " + TomlString(code);
        std::string comment;
        if (name != code) {
            // A comment is one line of UTF-8 with no control character but
            // a tab.
            comment = OneLineName(name);
            if (!comment.empty()) {
                out.text += " # ";
                out.text += comment;
            }
        }
        out.text += '\n';
        if (code == key_codes::kNoKeyCode && name != code)
            out.changes.push_back(NoKeyCode(name, !comment.empty()));
        if (name != code && comment != name)
            out.changes.push_back(NameWritten(
                name, comment, "the comment that names a key in a keymap is one line of UTF-8"));
        return true;
    }

    // What is said of a key whose name gives no key code.
    static std::string NoKeyCode(std::string_view name, bool commented)
    {
        return "The key " + Quoted(name) + " has no Linux key code: it is written "
            + std::string(key_codes::kNoKeyCode) + " (no key, until a key code is put in its place)"
            + (commented ? ", its name in the comment after it." : ".");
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
    // Each left or kept key's place, as given, so that what is said of it at
    // the end is said at its line.
    std::deque<std::uint64_t> leftPlaces_;
    std::deque<std::uint64_t> places_;
};

} // namespace

std::unique_ptr<KeyWriter> MakeWriter(std::string name)
{
    return std::make_unique<Writer>(std::move(name));
}

} // namespace formats::keymap
