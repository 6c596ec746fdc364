#include "formats/json_document.h"

#include "conversion/text.h"
#include "formats/text_fields.h"
#include "formats/writer_notes.h"

#include <algorithm>

namespace formats {

void JsonDocument::Line(std::string_view line, std::size_t number)
{
    if (tooLarge_)
        return;
    line = WithoutByteOrderMark(line, number);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // Each line at its own number, the ones passed over (blank) as empty.
    while (lines_ + 1 < number) {
        text_ += '\n';
        ++lines_;
    }
    // The 1 is for the newline added below, so a text of exactly kMaxBytes is still kept. Past
    // that the text is dropped at once and later lines are ignored, leaving only the flag for
    // Parse to report.
    if (text_.size() + line.size() + 1 > kMaxBytes) {
        tooLarge_ = true;
        text_.clear();
        text_.shrink_to_fit();
        return;
    }
    text_ += line;
    text_ += '\n';
    ++lines_;
}

void JsonDocument::Unreadable(std::size_t number, std::string reason)
{
    // Only the first unreadable line is kept, since the document is refused once, at one place.
    if (unreadable_.empty()) {
        unreadable_ = std::move(reason);
        unreadableLine_ = number;
    }
}

bool JsonDocument::Empty() const
{
    // A document too large has had its text cleared and an unreadable line never reaches the text,
    // so both are ruled out here; otherwise Finish would pass over them without a refusal.
    return !tooLarge_ && unreadable_.empty()
        && text_.find_first_not_of(" \t\r\n") == std::string::npos;
}

std::size_t JsonDocument::LineAt(std::size_t offset) const
{
    // An error at the end of the text (a document cut short) is at its
    // last line, not after it.
    offset = std::min(offset, text_.empty() ? 0 : text_.size() - 1);
    return 1 + std::size_t(std::count(text_.begin(), text_.begin() + std::ptrdiff_t(offset), '\n'));
}

bool JsonDocument::Parse(nlohmann::ordered_json &value, std::string &fault, std::size_t &faultLine)
{
    if (!unreadable_.empty()) {
        fault = unreadable_;
        faultLine = unreadableLine_;
        return false;
    }
    if (tooLarge_) {
        fault = "the file holds more than " + std::to_string(kMaxBytes / (1024 * 1024))
            + " MiB, more than any file of codes";
        faultLine = 1;
        return false;
    }
    // This must come before the parse, which is what the bound protects. The scan needs no valid
    // JSON, only strings and brackets.
    if (const std::size_t deep = PastDepth(text_, kMaxDepth); deep != std::string::npos) {
        faultLine = LineAt(deep);
        fault = "the file nests its objects and lists more than " + std::to_string(kMaxDepth)
            + " deep, deeper than any file of codes";
        return false;
    }
    try {
        value = nlohmann::ordered_json::parse(text_);
    } catch (const nlohmann::ordered_json::parse_error &error) {
        // The parser counts bytes from 1, with 0 for no position, while LineAt takes an offset
        // from 0.
        faultLine = LineAt(error.byte == 0 ? 0 : error.byte - 1);
        fault = "the file is not JSON from here on";
        return false;
    } catch (const nlohmann::ordered_json::exception &) {
        // Other exceptions, such as out_of_range for a number like 1e999, carry no byte position,
        // so the first line stands in.
        faultLine = 1;
        fault = "the file is not JSON";
        return false;
    }
    return true;
}

std::size_t PastDepth(std::string_view text, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets after it are not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // With maxDepth 2, the text [[[ gives offset 2, the third bracket.
            if (++depth > maxDepth)
                return i;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return std::string_view::npos;
}

std::size_t JsonDocument::LineOfMember(std::string_view name)
{
    // Dumping adds the quotes and escapes, so a search for on does not stop at "on2".
    const std::string quoted = nlohmann::ordered_json(std::string(name)).dump();
    for (std::size_t at = text_.find(quoted, searched_); at != std::string::npos;
         at = text_.find(quoted, at + 1)) {
        const std::size_t after = text_.find_first_not_of(" \t\r\n", at + quoted.size());
        // A string equal to the name but not followed by a colon is a value, not a member.
        if (after == std::string::npos || text_[after] != ':')
            continue;
        // Only the newlines since the last find are counted and added to its line, so lookups in
        // file order go over the text once. On a miss nothing moves, and the next lookup starts
        // from the same place.
        lastLine_ += std::size_t(std::count(text_.begin() + std::ptrdiff_t(searched_),
                                            text_.begin() + std::ptrdiff_t(at), '\n'));
        searched_ = at + quoted.size();
        return lastLine_;
    }
    return lastLine_;
}

bool JsonReader::PassesOver(std::string_view line, std::size_t number) const
{
    return TrimSpacesTabsAndCr(WithoutByteOrderMark(line, number)).empty();
}

void JsonReader::Line(std::string_view line, std::size_t number, KeySink &)
{
    document_.Line(line, number);
}

void JsonReader::Unreadable(std::string_view, std::size_t number, std::string reason, KeySink &)
{
    document_.Unreadable(number, std::move(reason));
}

void JsonReader::Finish(KeySink &sink)
{
    if (document_.Empty())
        return;
    Json document;
    std::string fault;
    std::size_t line = 1;
    if (!document_.Parse(document, fault, line))
        return Refuse(line, {}, {}, std::move(fault), sink);
    Read(document, sink);
}

void JsonReader::Refuse(std::size_t line, const std::string &name, const std::string &origin,
                        std::string reason, KeySink &sink)
{
    // The one key is reused for each call to the sink, so it is reset first, lest numbers or text
    // of the key before remain in it.
    key_ = {};
    key_.line = line;
    key_.name = name;
    key_.origin = origin;
    key_.kind = ListedKey::Kind::Refused;
    key_.text = std::move(reason);
    sink.Key(key_);
}

void JsonReader::Command(const Json &code, bool sequence, const std::string &name,
                         const std::string &origin, std::size_t line, KeySink &sink)
{
    const auto one = [&](const Json &each, std::string named) {
        key_ = {};
        key_.line = line;
        key_.name = std::move(named);
        key_.origin = origin;
        Code(each, key_);
        sink.Key(key_);
    };
    if (!sequence || !code.is_array())
        return one(code, name);
    // Without this an empty list would give no key at all, and the command would vanish
    // unreported.
    if (code.empty())
        return Refuse(line, name, origin, "the command is a sequence of no codes", sink);
    const std::string of = " of " + std::to_string(code.size()) + ")";
    for (std::size_t i = 0; i < code.size(); ++i)
        one(code[i], name + " (" + std::to_string(i + 1) + of);
}

void MemberNames::Reserve(std::string_view name)
{
    (void)taken_.Add(name);
}

bool MemberNames::Written(std::string_view name, std::size_t place) const
{
    const std::optional<NameSet::Id> state
        = name.empty() ? taken_.Find("key " + std::to_string(place)) : taken_.Find(name);
    // A name that is only reserved is in the set but not marked, so it does not count as written.
    return state && taken_.Marked(*state);
}

std::string MemberNames::Take(std::string_view name, std::size_t place, std::string_view why,
                              std::vector<std::string> &changes)
{
    std::string written = name.empty() ? "key " + std::to_string(place) : std::string(name);
    const auto [state, added] = taken_.Add(written);
    // A reserved name is still free for the first key that asks for it; only a marked one needs a
    // number. If on is written and on 2 is reserved, the next on tries 2, finds it held, and
    // becomes on 3. The number is stored, so the search after that starts at 4.
    if (!added && taken_.Marked(state)) {
        for (int n = taken_.Number(state, 1) + 1;; ++n) {
            std::string other = written + " " + std::to_string(n);
            if (!taken_.Contains(other)) {
                taken_.SetNumber(state, n);
                written = std::move(other);
                break;
            }
        }
        // The new name is marked too, so a later key of that very name gets a number in turn.
        taken_.Mark(taken_.Add(written).first);
    } else {
        taken_.Mark(state);
    }
    if (written != name)
        changes.push_back(NameWritten(
            name, written, name.empty() ? std::string_view("a command needs a name") : why));
    return written;
}

bool DocumentBound::Fits(WriteResult &out, std::size_t textBefore, std::size_t changesBefore)
{
    if (!full_ && written_ + (out.text.size() - mark_) + kClosingBytes <= JsonDocument::kMaxBytes)
        return true;
    out.text.resize(textBefore);
    out.changes.resize(changesBefore);
    full_ = true;
    return false;
}

void DocumentBound::LeftOut(std::string_view name)
{
    if (leftOut_++ == 0)
        firstLeftOut_.assign(name);
}

void DocumentBound::Say(WriteResult &out, std::string_view format) const
{
    if (leftOut_ == 0)
        return;
    out.leftOut += leftOut_;
    out.changes.push_back(
        LeftOutPastTheMostReadBack(firstLeftOut_, leftOut_ - 1, format, JsonDocument::kMaxBytes));
}

std::string KindOf(const nlohmann::ordered_json &value)
{
    using Type = nlohmann::ordered_json::value_t;
    switch (value.type()) {
    case Type::object:
        return "an object";
    case Type::array:
        return "a list";
    case Type::string:
        return "a string";
    case Type::boolean:
        return "true or false";
    case Type::null:
        return "null";
    default:
        return "a number";
    }
}

std::string JsonString(std::string_view text)
{
    // Printable ASCII but a quote and a backslash is as it is.
    if (std::all_of(text.begin(), text.end(), [](char c) {
            return conversion::IsPrintableAsciiByte(c) && c != '"' && c != '\\';
        })) {
        std::string quoted;
        quoted.reserve(text.size() + 2);
        quoted += '"';
        quoted += text;
        quoted += '"';
        return quoted;
    }
    return nlohmann::json(std::string(text))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace formats
