// The files people keep Sony codes in, one file a format, each with its
// reader and its writer side by side. Standard library only; no Qt, no
// window. A reader turns a file's lines into keys; what a key's durations
// or Pronto text decode to is for the timing decoder to say, downstream.
//
// Lines reach a reader already split (no line end, no CR) and checked as
// text; the reader sees them one at a time, so memory stays bounded
// whatever the size of the file.
#pragma once

#include "conversion/sirc_key.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formats {

// A signal as on/off durations in microseconds, on first. once is sent one
// time, then repeat is sent for as long as the key is held; a format with
// no such split puts the whole signal in once.
struct Signal
{
    double carrierHz = 0; // 0 when the format does not say
    std::vector<double> once;
    std::vector<double> repeat;
};

struct ListedKey
{
    enum class Kind {
        Numbers, // key holds its numbers
        Durations, // signal holds its durations
        Pronto, // text holds a Pronto text
        Refused, // text holds why the key cannot be read
    };

    std::string name; // UTF-8, as the file gives it; may be empty
    std::size_t line = 0; // where the key starts, counted from 1
    std::string origin; // the remote or format it came from, where a file mixes them
    Kind kind = Kind::Refused;
    conversion::SircKey key;
    Signal signal;
    // A Pronto text, or why the key cannot be read. Every reader words its
    // reasons as clauses, as the timing decoder does: no capital first, no
    // full stop, names in curly quotes (“KEY_POWER”), for a front end to
    // put after FILE:LINE: or to make a sentence of.
    std::string text;
    // Said of a key that is read (its numbers or its durations): what the
    // file holds beside it that the user should check, worded as a reason
    // is ("the raw data decides over the Code line's 0x240C (15 bits) ...").
    // Empty for none.
    std::string note;
};

// Receives each key as a reader finishes it. The record may be reused by the
// reader for the next key: copy what is to be kept.
class KeySink
{
public:
    virtual ~KeySink() = default;
    virtual void Key(const ListedKey &key) = 0;
    // A line that is no key and no fault of one (text beside a file's
    // blocks, a line naming another file), said so the user can look at
    // it; the keys around it are read as ever. text is a clause, as a
    // refused key's reason is.
    virtual void Warning(std::size_t line, const std::string &text)
    {
        (void)line;
        (void)text;
    }
};

// The most a file read whole as one document (JSON) may hold, all of it
// perhaps on one line.
inline constexpr std::size_t kMaxDocumentBytes = 16 * 1024 * 1024;

class FormatReader
{
public:
    virtual ~FormatReader() = default;
    // Whether the format is one document read whole, which may stand on one
    // line (JSON minified): its reader is given lines of any length up to
    // kMaxDocumentBytes, and one longer than that with what was kept of it,
    // to refuse as too large. Any other reader is given no line longer than
    // a key needs.
    [[nodiscard]] virtual bool ReadsLongLines() const { return false; }
    // The next line of the file; number counts from 1.
    virtual void Line(std::string_view line, std::size_t number, KeySink &sink) = 0;
    // A line the format reads as no key whatever bytes it holds: a blank
    // line or one of its comments. Old files often have comments in
    // Latin-1, and a comment stays a comment; any other line that is not
    // UTF-8 is refused before the reader sees it.
    [[nodiscard]] virtual bool PassesOver(std::string_view line, std::size_t number) const = 0;
    // A line that cannot be read as text (not UTF-8, too long), with why:
    // one refused key at its line, in the file's order. A format whose keys
    // span lines refuses the key the line belongs to instead.
    virtual void Unreadable(std::string_view line, std::size_t number, std::string reason,
                            KeySink &sink)
    {
        (void)line;
        ListedKey refused;
        refused.line = number;
        refused.kind = ListedKey::Kind::Refused;
        refused.text = std::move(reason);
        sink.Key(refused);
    }
    // The end of the file: a block left open is reported here.
    virtual void Finish(KeySink &sink) { (void)sink; }
};

// A key to be written: its name and its numbers.
struct NamedKey
{
    std::string name;
    conversion::SircKey key;
    // The remote it came from, where the list named one (a remote of a
    // lircd.conf): a format that holds remotes keeps it. Empty for none.
    std::string remote = {};
    // Where the key comes from, as the front end marks it (the converter:
    // its file and line), which a writer that says a change of the key after
    // its Key call (at Finish) gives back beside it, in WriteResult::places.
    // 0 for none.
    std::uint64_t place = 0;
};

struct WriteResult
{
    std::string text; // the whole file, or what is written of it so far
    // What was changed to fit the format (a name made printable, a name made
    // unique ...), each said once.
    std::vector<std::string> changes;
    // Beside changes, for a change said of a key given before the call that
    // says it (at Finish): places[i] is the place that key of changes[i] was
    // given with. A change past its end, or of place 0, is said of the key
    // being given, or of no one key (a device's name).
    std::vector<std::uint64_t> places = {};
    // How many keys were left out (a keymap's second key of a scancode, the
    // keys past what a JSON file is read back up to), said in changes: a file
    // short of keys, which a front end reports as a key it could not read.
    std::size_t leftOut = 0;
};

// Writes keys as they come, so that a front end can write a list of any
// length as it reads it. A format whose lines each hold a key writes each
// key at once; one that must see every key first (to make names unique, to
// put keys in their remotes) keeps only what that needs, names and numbers,
// and writes at Finish.
class KeyWriter
{
public:
    using Drain = std::function<void(WriteResult &)>;
    virtual ~KeyWriter() = default;
    // The next key, in the order given: what is written of it, and what was
    // changed, go to out.
    virtual void Key(const NamedKey &key, WriteResult &out) = 0;
    // After the last key: the rest of the file. A writer that writes many
    // keys here gives out to drain (when there is one) after each, for the
    // front end to take away what it holds.
    virtual void Finish(WriteResult &out, const Drain &drain) = 0;
};

// Every key through the writer, into one result.
[[nodiscard]] inline WriteResult WriteAll(KeyWriter &writer, std::span<const NamedKey> keys)
{
    WriteResult result;
    for (const NamedKey &key : keys)
        writer.Key(key, result);
    writer.Finish(result, {});
    return result;
}

} // namespace formats
