// A file that is one JSON document (Home Assistant's stored codes, a
// SmartIR code file): unlike the formats of a key a line, it can be read
// only whole, so its lines are kept as they come and parsed at the end of
// the file, to a bound no such file comes near.
#pragma once

#include "formats/listed_key.h"
#include "formats/name_set.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

// Where text, JSON, first nests its objects and lists deeper than maxDepth:
// the offset of the bracket that goes past it, or npos. Nesting is bounded
// before the parser sees a text: a value nested without end would take as
// much stack to write or compare as it was deep.
[[nodiscard]] std::size_t PastDepth(std::string_view text, int maxDepth);

class JsonDocument
{
public:
    // The most a document may hold; a larger one is refused at its end.
    static constexpr std::size_t kMaxBytes = kMaxDocumentBytes;
    // The deepest a document may nest its objects and lists; a climate
    // file's commands go four or five deep.
    static constexpr int kMaxDepth = 32;

    // The next line of the file (a CR at its end, and a byte-order mark
    // before the first, left out).
    void Line(std::string_view line, std::size_t number);
    // A line that cannot be read as text: the document is refused with this
    // reason, at that line.
    void Unreadable(std::size_t number, std::string reason);

    // Whether the document holds nothing but blanks.
    [[nodiscard]] bool Empty() const;
    // The document parsed, its objects' members in the file's order; false
    // with the reason (a clause) and its line in fault and faultLine.
    bool Parse(nlohmann::ordered_json &value, std::string &fault, std::size_t &faultLine);

    // The line of the next member named name after the last found (members
    // are looked up in the file's order), or that last one's line where the
    // name is not found as written.
    [[nodiscard]] std::size_t LineOfMember(std::string_view name);

private:
    [[nodiscard]] std::size_t LineAt(std::size_t offset) const;

    std::string text_;
    std::size_t firstLine_ = 0; // the number of the first line kept
    std::size_t lines_ = 0;
    bool tooLarge_ = false;
    std::string unreadable_;
    std::size_t unreadableLine_ = 0;
    std::size_t searched_ = 0; // where LineOfMember looks next
    std::size_t lastLine_ = 1;
};

// A reader of a format that is one JSON document: its lines kept as they
// come, the document parsed at the end of the file and its keys read from
// it by Read; a document that does not parse is one refused key, at the
// line where it breaks.
class JsonReader : public FormatReader
{
public:
    [[nodiscard]] bool ReadsLongLines() const final { return true; }
    [[nodiscard]] bool PassesOver(std::string_view line, std::size_t number) const final;
    void Line(std::string_view line, std::size_t number, KeySink &sink) final;
    void Unreadable(std::string_view line, std::size_t number, std::string reason,
                    KeySink &sink) final;
    void Finish(KeySink &sink) final;

protected:
    using Json = nlohmann::ordered_json;
    // The keys of the parsed document, to sink.
    virtual void Read(const Json &document, KeySink &sink) = 0;
    // One code read into key, whose name, line and origin are set: its
    // kind, and its numbers, durations or text.
    virtual void Code(const Json &code, ListedKey &key) = 0;

    // A command's keys, at the line of its name: its code, or where it is a
    // list (and sequence is true) each of the codes sent in turn, a key of
    // its own named by its place, "input (1 of 2)".
    void Command(const Json &code, bool sequence, const std::string &name,
                 const std::string &origin, std::size_t line, KeySink &sink);
    void Refuse(std::size_t line, const std::string &name, const std::string &origin,
                std::string reason, KeySink &sink);
    // The line of the next member of that name (JsonDocument::LineOfMember).
    [[nodiscard]] std::size_t LineOfMember(std::string_view name)
    {
        return document_.LineOfMember(name);
    }

private:
    JsonDocument document_;
    ListedKey key_;
};

// The names of one JSON object's members, as a writer gives each key one:
// the key's own, "key N" by its place for a key with none, and a name
// taken before made unique with a number after it.
class MemberNames
{
public:
    // The names in a store of their own, or in shared (which outlives
    // this), where the writer holds its keys' names already.
    explicit MemberNames(NameStore *shared = nullptr)
        : taken_(NameCase::Exact, shared)
    { }
    // A name a key has, before any is written, so that a name made unique
    // does not take one a later key has.
    void Reserve(std::string_view name);
    // The same for a name in the shared store, which costs no copy of it.
    void Reserve(NameStore::Id stored) { (void)taken_.AddStored(stored); }
    // The member's name for the key, its change said in changes: why is
    // what tells the object's members apart ("a device's commands are told
    // apart by name").
    [[nodiscard]] std::string Take(std::string_view name, std::size_t place, std::string_view why,
                                   std::vector<std::string> &changes);
    // Whether a key is written under the name Take would start from.
    [[nodiscard]] bool Written(std::string_view name, std::size_t place) const;

private:
    // Each name, marked once a key is written under it, and the last number
    // a copy of it took (1 for none).
    NameSet taken_;
};

// Keeps a writer's JSON document to what its reader takes back,
// JsonDocument::kMaxBytes: a piece (a key's member, a device's header) that
// would take the document past it, with room left for the brackets that
// close it, is taken back out of what was written, and nothing after it is
// written but those brackets. The keys left out are said once, at the end.
// The bytes are counted as the writer adds them to a result that a front
// end may drain between calls: each call of the writer starts and ends the
// count, and drains through it.
class DocumentBound
{
public:
    // The most a document's end takes after any piece: its closing
    // brackets and line ends.
    static constexpr std::size_t kClosingBytes = 64;

    void Start(const WriteResult &out) { mark_ = out.text.size(); }
    void End(const WriteResult &out)
    {
        written_ += out.text.size() - mark_;
        mark_ = out.text.size();
    }
    void Drain(WriteResult &out, const KeyWriter::Drain &drain)
    {
        if (!drain)
            return;
        End(out);
        drain(out);
        Start(out);
    }
    // Whether a piece fits, written into out since it held textBefore bytes
    // and changesBefore changes; one that does not is taken back, with what
    // it changed, and the bound is reached.
    bool Fits(WriteResult &out, std::size_t textBefore, std::size_t changesBefore);
    // Whether the bound was reached: no piece is written after it.
    [[nodiscard]] bool full() const { return full_; }
    // A key not written since the bound was reached (or for the piece that
    // reached it).
    void LeftOut(std::string_view name);
    // At the end: the keys left out, said in changes; format names the
    // files ("a Home Assistant file").
    void Say(WriteResult &out, std::string_view format) const;

private:
    std::size_t written_ = 0; // bytes written before the mark
    std::size_t mark_ = 0; // where in out.text the bytes not yet counted start
    bool full_ = false;
    std::size_t leftOut_ = 0;
    std::string firstLeftOut_;
};

// What a JSON value is, as a reason names it: "a list", "a number" ...
[[nodiscard]] std::string KindOf(const nlohmann::ordered_json &value);

// text as a JSON string, quotes and escapes included.
[[nodiscard]] std::string JsonString(std::string_view text);

} // namespace formats
