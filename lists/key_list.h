// A device's keys from a file: its format told from its first lines (or
// given), each key read by its format's reader, decoded by timing and
// converted, for the front ends that convert a whole device at once.
//
// Lines come as lists::LineSplitter gives them. Input is UTF-8, with
// or without a byte-order mark. A line that cannot be read (not UTF-8, a
// NUL byte, too long) is one refused key with its reason; the lines around
// it are read as ever. A file that is plainly not text, or that no format
// reads, gets one notice and no keys.
//
// Memory stays bounded whatever the file: only its first lines are held,
// while its format is told, and a key's record is reused from key to key.
#pragma once

#include "conversion/pipeline.h"
#include "conversion/text.h"
#include "formats/inputs.h"
#include "formats/listed_key.h"
#include "lists/list_messages.h"

#include "timing/decoder.h"
#include "timing/pronto_signal.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lists {

struct ReadOptions
{
    // The format of every file; nullptr to tell each file's from its first
    // lines.
    const formats::Input *from = nullptr;
    // Pronto texts read as the main window reads them (word by position,
    // only 0018 and 0019 as 0) rather than by timing.
    bool literal = false;
    // In the literal reading, the bit count for Pronto texts whose word 4
    // names none, as the Bits box takes it ("12", "15", "20").
    std::optional<conversion::Text> bits;
    // The words of the front end's own controls, in refusals, notes and
    // notices.
    FrontEndWords words;
    // Whether a key read by timing or by its numbers gets its conversion's
    // texts (its count, fields and three codes), for a front end that shows
    // them; a front end that writes from the key's numbers alone (the
    // converter) leaves them as they are, unread.
    bool conversionTexts = true;
};

// One key of a list, converted or refused.
struct KeyEntry
{
    enum class Status : std::uint8_t {
        Converted,
        Check, // converted, with a note the user should read
        Refused, // no code; note says why
    };

    std::size_t line = 0; // where the key starts, counted from 1 in its file
    std::string name; // UTF-8; the line number when the key has no name
    std::string origin; // the remote or format it came from, where a file mixes them
    // What the file gave, as its reader read it: the key's numbers, its
    // durations or its Pronto text, enough to show the key again.
    formats::ListedKey listed;
    // The key the list gives, when converted.
    std::optional<conversion::SircKey> key;
    // The key converted: its codes and parts; refusal says why there is
    // none. For a Pronto text in the literal reading, the main window's
    // whole conversion, words, groups and warnings included.
    conversion::Conversion conversion;
    Status status = Status::Refused;
    // UTF-8, in the front end's words: the refusal, or what to check (a
    // frame that differs, the main window's other reading, a layout
    // warning); empty when neither.
    std::string note;

    [[nodiscard]] bool converted() const { return status != Status::Refused; }
};

// Said of a file beside its keys. NotText and NotAList are said once of a
// file as a whole, and no key of it follows; a Warning is of one line that
// is no key (stray text beside a lircd.conf's remotes), and the keys around
// it are read as ever.
struct FileNotice
{
    enum class Kind {
        NotText, // a program, an image, a list saved as UTF-16 ...
        NotAList, // text, but in no format the program reads
        Warning, // a line of it that is passed over
    };
    Kind kind = Kind::NotText;
    // The sentence, in the front end's words ("not a list of keys this
    // program reads: ..." names the formats it reads).
    std::string text;
    std::size_t line = 0; // of a Warning, counted from 1
};

// Receives what a reader finishes. The entry is reused for the next key:
// copy what is to be kept.
class EntrySink
{
public:
    virtual ~EntrySink() = default;
    virtual void Key(const KeyEntry &entry) = 0;
    virtual void Notice(const FileNotice &notice) = 0;
};

class KeyListReader
{
public:
    explicit KeyListReader(ReadOptions options = {});
    ~KeyListReader();
    KeyListReader(KeyListReader &&) noexcept;
    KeyListReader &operator=(KeyListReader &&) noexcept;

    // A new file: line numbers from 1, its format told anew (unless given).
    // Where its lines leave the format open, its name decides ("tv.ir",
    // "tv.lircd.conf", "tv.csv"); empty for a list with no name.
    void StartFile(std::string_view fileName = {});
    // The next line of the file, as LineSplitter gives it, with where it
    // starts in the file (LineSplitter::lineStart). Gives the keys this line
    // finishes, none or several (while the first lines are held to tell the
    // format, those keys come with the line that settles it).
    void Read(std::string_view line, bool tooLong, std::size_t lineStart, EntrySink &sink);
    // The end of the file: the keys still open, or the notice.
    void Finish(EntrySink &sink);

    // Lambdas for a sink: onKey(const KeyEntry &), onNotice(const FileNotice &).
    template <typename OnKey, typename OnNotice>
    void Read(std::string_view line, bool tooLong, std::size_t lineStart, OnKey &&onKey,
              OnNotice &&onNotice)
    {
        Callbacks<OnKey, OnNotice> sink(onKey, onNotice);
        Read(line, tooLong, lineStart, sink);
    }
    template <typename OnKey, typename OnNotice> void Finish(OnKey &&onKey, OnNotice &&onNotice)
    {
        Callbacks<OnKey, OnNotice> sink(onKey, onNotice);
        Finish(sink);
    }

    // The file's format once told; nullptr before, or for a file no format
    // reads.
    [[nodiscard]] const formats::Input *format() const;
    // The file was said to be not text or not a list: its remaining lines
    // are not worth feeding.
    [[nodiscard]] bool skipped() const;
    // While the first lines are held (to tell the format, or because they
    // may yet show the file is not text): a front end that reports as it
    // goes waits too.
    [[nodiscard]] bool holding() const;
    // Whether a line of the file so far was neither blank nor a comment.
    [[nodiscard]] bool anyContent() const;
    // Whether a line longer than kMaxLineBytes may yet be read whole: the
    // format is not told yet, or is one document read whole (JSON).
    [[nodiscard]] bool readsLongLines() const;
    [[nodiscard]] const ReadOptions &options() const;

private:
    template <typename OnKey, typename OnNotice> class Callbacks final : public EntrySink
    {
    public:
        Callbacks(OnKey &onKey, OnNotice &onNotice)
            : onKey_(onKey)
            , onNotice_(onNotice)
        { }
        void Key(const KeyEntry &entry) override { onKey_(entry); }
        void Notice(const FileNotice &notice) override { onNotice_(notice); }

    private:
        OnKey &onKey_;
        OnNotice &onNotice_;
    };

    struct State;
    std::unique_ptr<State> state_;

    friend void ConvertListed(const formats::ListedKey &, const ReadOptions &, KeyEntry &);
};

// The key a list's entry gives, converted on its own: the same entry a
// reader gives for that listed key (for a row shown again, or a key edited).
void ConvertListed(const formats::ListedKey &listed, const ReadOptions &options, KeyEntry &into);

} // namespace lists
