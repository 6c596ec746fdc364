#include "lists/key_list.h"

#include "conversion/sirc_frame.h"
#include "conversion/utf8.h"
#include "formats/text_fields.h"
#include "lists/list_messages.h"
#include "lists/text_lines.h"
#include "timing/window_reading.h"

#include <algorithm>
#include <array>

namespace lists {

namespace {

using conversion::Conversion;
using conversion::SircKey;
using conversion::Text;
using formats::ListedKey;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The lines held at most while a format is told, comments included, from
// the first that a reader may read.
constexpr std::size_t kMostLinesHeld = 4 * formats::kLinesToTell;
// The blank lines and comments held at most before that first line: the
// last of them, which may name the first key (a comment names the key
// after it), as they are given to the reader when the format is given. No
// reader looks further back than the comment before a key.
constexpr std::size_t kLeadingLinesHeld = formats::kLinesToTell;

// Longer than a key's line may be: read only by a reader of one document
// read whole, up to its own bound.
bool IsLong(std::string_view line, bool tooLong)
{
    return tooLong || line.size() > kMaxLineBytes;
}

// Something to read: not blank, not a comment in any of the formats.
bool HoldsContent(std::string_view line)
{
    if (line.starts_with(kByteOrderMark))
        line.remove_prefix(kByteOrderMark.size());
    line = formats::TrimSpacesAndTabs(line);
    return !line.empty() && line.front() != '#';
}

// A line the reader of the format still to be told may want: all but blank
// lines and those that start with '#', a comment in every format that has
// comments. A '#' after blanks is a name in a Flipper or sendir file.
bool MayBeRead(std::string_view line)
{
    if (line.starts_with(kByteOrderMark))
        line.remove_prefix(kByteOrderMark.size());
    return !formats::TrimSpacesTabsAndCr(line).empty() && !line.starts_with('#');
}

void Refuse(KeyEntry &entry, std::string_view reason)
{
    entry.status = KeyEntry::Status::Refused;
    entry.key.reset();
    entry.note.assign(reason);
    Conversion &conversion = entry.conversion;
    for (Text &code : conversion.codes)
        code.clear();
    conversion.parts = {};
    conversion.count.clear();
    conversion.warnings.clear();
    conversion.refusal.clear();
    (void)conversion::DecodeUtf8(reason, conversion.refusal);
}

} // namespace

// What converts one listed key, kept from key to key so that a list of
// well-formed keys allocates nothing once its records have grown.
struct Converter
{
    timing::ProntoDecoding pronto;
    timing::Decoded decoded;
    timing::MainWindowReading mainWindow;
    Text text;

    void Convert(const ReadOptions &options, KeyEntry &entry);

private:
    void Decoded(const ReadOptions &options, const timing::Decoded &from, KeyEntry &entry);
    static void ReadersNote(const ListedKey &listed, KeyEntry &entry);
    void Literal(const ReadOptions &options, KeyEntry &entry);
};

void Converter::Convert(const ReadOptions &options, KeyEntry &entry)
{
    entry.note.clear();
    const ListedKey &listed = entry.listed;
    switch (listed.kind) {
    case ListedKey::Kind::Refused:
        return Refuse(entry, listed.text);
    case ListedKey::Kind::Numbers:
        if (!conversion::FitsItsFrame(listed.key))
            return Refuse(entry, messages::DoesNotFitItsFrame(listed.key));
        entry.key = listed.key;
        entry.status = KeyEntry::Status::Converted;
        if (options.conversionTexts)
            conversion::ConvertKey(listed.key, entry.conversion);
        return ReadersNote(listed, entry);
    case ListedKey::Kind::Durations:
        timing::DecodeSirc(listed.signal.once, listed.signal.repeat, decoded);
        Decoded(options, decoded, entry);
        return ReadersNote(listed, entry);
    case ListedKey::Kind::Pronto:
        if (options.literal)
            return Literal(options, entry);
        timing::DecodePronto(listed.text, pronto);
        Decoded(options, pronto.decoded, entry);
        if (entry.key) {
            const std::string &otherwise
                = mainWindow.Differences(listed.text, pronto, *entry.key, options.words.conversion,
                                         options.words.wordByPlace);
            if (!otherwise.empty()) {
                entry.status = KeyEntry::Status::Check;
                messages::AppendNote(otherwise, entry.note);
            }
        }
        return;
    }
}

// What the reader said beside a key it read comes first in its note: it is
// of the file, the decoder's of the signal.
void Converter::ReadersNote(const ListedKey &listed, KeyEntry &entry)
{
    if (!entry.key || listed.note.empty())
        return;
    entry.status = KeyEntry::Status::Check;
    std::string note = listed.note;
    messages::AppendNote(entry.note, note);
    entry.note = std::move(note);
}

void Converter::Decoded(const ReadOptions &options, const timing::Decoded &from, KeyEntry &entry)
{
    if (!from.key)
        return Refuse(entry, from.reason);
    entry.key = *from.key;
    if (options.conversionTexts)
        conversion::ConvertKey(*from.key, entry.conversion);
    entry.status = from.note.empty() ? KeyEntry::Status::Converted : KeyEntry::Status::Check;
    entry.note = from.note;
}

// As the main window converts the text: every step, warnings and all.
void Converter::Literal(const ReadOptions &options, KeyEntry &entry)
{
    if (const auto failure = conversion::DecodeUtf8(entry.listed.text, text))
        return Refuse(entry, messages::LineNotUtf8(failure->byte));
    Conversion &conversion = entry.conversion;
    if (options.bits)
        ConvertPronto(text, conversion::TextView(*options.bits), conversion,
                      options.words.conversion);
    else
        ConvertPronto(text, std::nullopt, conversion, options.words.conversion);
    if (!conversion.converted()) {
        entry.status = KeyEntry::Status::Refused;
        entry.key.reset();
        conversion::AppendUtf8(conversion.refusal, entry.note);
        return;
    }
    entry.key = conversion.key;
    entry.status
        = conversion.warnings.empty() ? KeyEntry::Status::Converted : KeyEntry::Status::Check;
    if (conversion.warnings.empty())
        return;
    const conversion::LayoutWarning &first = conversion.warnings.front();
    // A once part read from comes with the key of the frame the remote repeats.
    if (first.kind == conversion::LayoutWarning::Kind::ReadFromOncePart)
        entry.note += timing::DescribeOncePart(entry.listed.text, first,
                                               conversion::ToUtf8(conversion.codes[0]));
    else
        conversion::AppendUtf8(
            DescribeLayoutWarning(first, conversion.count, options.words.conversion), entry.note);
}

struct KeyListReader::State final : formats::KeySink
{
    ReadOptions options;
    const formats::Input *format = nullptr;
    const formats::Input *named = nullptr; // the format the file's name says
    bool told = false; // the format is settled (format may still be none)
    bool skipped = false;
    std::unique_ptr<formats::FormatReader> reader;
    TextFileCheck check;
    std::size_t line = 0;
    bool anyContent = false; // a line so far that is neither blank nor a comment
    bool anyRead = false; // a line so far that some reader may read

    // The first lines, while they are needed to tell the format or may yet
    // show the file is not text.
    struct HeldLine
    {
        std::string text;
        bool tooLong = false;
        std::size_t number = 0;
    };
    std::vector<HeldLine> held;
    std::size_t heldCount = 0; // held[0, heldCount) are in use; the rest keep their capacity
    std::size_t heldContent = 0; // of them, lines neither blank nor a comment
    std::size_t heldLeading = 0; // of them, lines before the first a reader may read
    std::vector<std::string_view> firstLines;
    std::string latin1; // a line not UTF-8, read as Latin-1

    KeyEntry entry;
    Converter converter;
    EntrySink *sink = nullptr; // while a line is read

    void Start()
    {
        format = options.from;
        told = options.from != nullptr;
        skipped = false;
        reader = format ? format->makeReader() : nullptr;
        check.StartFile();
        line = 0;
        anyContent = anyRead = false;
        heldCount = heldContent = heldLeading = 0;
        named = nullptr;
    }

    [[nodiscard]] bool Holding() const { return !told || check.inDoubt(); }

    void Hold(std::string_view text, bool tooLong, std::size_t number)
    {
        if (held.size() <= heldCount)
            held.emplace_back();
        held[heldCount].text.assign(text);
        held[heldCount].tooLong = tooLong;
        held[heldCount].number = number;
        ++heldCount;
        heldContent += HoldsContent(text);
    }

    // A blank line or a comment before the first line a reader may read:
    // held with the few before it, the oldest dropped.
    void HoldLeading(std::string_view text, bool tooLong, std::size_t number)
    {
        if (heldLeading == kLeadingLinesHeld) {
            std::rotate(held.begin(), held.begin() + 1, held.begin() + std::ptrdiff_t(heldCount));
            --heldCount;
            --heldLeading;
        }
        Hold(text, tooLong, number);
        ++heldLeading;
    }

    // Settles the format from the held lines once one bids sure, once
    // enough lines with content are held (the comments among them are not
    // counted, but bounded), or at the end of the file. Where they leave it
    // open, the file's name decides. The last line held, when it is too
    // long to be held whole, is judged whole: a JSON file may be all on one
    // line.
    void Tell(bool atEnd, std::string_view lastWhole = {})
    {
        if (told)
            return;
        firstLines.clear();
        for (std::size_t i = 0; i < heldCount; ++i)
            firstLines.push_back(held[i].text);
        if (!lastWhole.empty() && !firstLines.empty())
            firstLines.back() = lastWhole;
        const formats::Input *best = formats::TellFormat(firstLines);
        const bool sure = best && best->bid(firstLines) >= formats::kSureBid;
        if (!sure && !atEnd && heldContent < formats::kLinesToTell
            && heldCount - heldLeading < kMostLinesHeld)
            return;
        told = true;
        format = sure || !named ? best : named;
        if (format) {
            reader = format->makeReader();
        } else if (anyContent) {
            NotAList();
        }
    }

    void NotAList()
    {
        skipped = true;
        heldCount = 0;
        FileNotice notice;
        notice.kind = FileNotice::Kind::NotAList;
        notice.text = messages::NotAList(options.words);
        sink->Notice(notice);
    }

    void NotText()
    {
        skipped = true;
        heldCount = 0;
        FileNotice notice;
        notice.kind = FileNotice::Kind::NotText;
        notice.text = conversion::ToUtf8(conversion::DescribeNotTextFile(check.reason()));
        sink->Notice(notice);
    }

    void Release()
    {
        const std::size_t count = heldCount;
        heldCount = heldLeading = 0;
        for (std::size_t i = 0; i < count && !skipped; ++i)
            Process(held[i].text, held[i].tooLong, held[i].number);
    }

    void Process(std::string_view text, bool tooLong, std::size_t number)
    {
        if (!reader)
            return; // a file of blank lines and comments
        if (IsLong(text, tooLong)) {
            // A line held while the format was told is cut to a key's
            // length, for every reader; one past what a document may hold
            // is the document's reader's to refuse as too large.
            if (!reader->ReadsLongLines() || text.size() <= kMaxLineBytes)
                return reader->Unreadable(text.substr(0, kMaxLineBytes), number,
                                          messages::LineTooLong(kMaxLineBytes), *this);
            if (tooLong)
                return reader->Line(text, number, *this);
        }
        if (const auto failure = conversion::CheckUtf8(text)) {
            // A comment is passed over whatever its bytes, as in a UTF-8
            // line. Any other line is read with its bytes that are not
            // UTF-8 read as Latin-1, as old lists are saved, and said: a
            // name like "T\xE9l\xE9" costs no key.
            if (reader->PassesOver(text, number))
                return;
            if (failure->kind == conversion::Utf8Failure::Kind::NulByte)
                return reader->Unreadable(text, number, messages::LineHoldsNul(failure->byte),
                                          *this);
            const Latin1Reading read = ReadAsLatin1(text, latin1);
            Warning(number, messages::LineReadAsLatin1(failure->byte, read.word));
            return reader->Line(read.text, number, *this);
        }
        reader->Line(text, number, *this);
    }

    void Key(const ListedKey &key) override
    {
        entry.listed = key;
        Give();
    }

    void Warning(std::size_t number, const std::string &text) override
    {
        FileNotice notice;
        notice.kind = FileNotice::Kind::Warning;
        notice.text = text;
        notice.line = number;
        sink->Notice(notice);
    }

    void Give()
    {
        const ListedKey &listed = entry.listed;
        entry.line = listed.line;
        entry.name = listed.name;
        if (entry.name.empty())
            formats::AppendDecimal(listed.line, entry.name);
        entry.origin = listed.origin;
        converter.Convert(options, entry);
        sink->Key(entry);
    }
};

KeyListReader::KeyListReader(ReadOptions options)
    : state_(std::make_unique<State>())
{
    state_->options = std::move(options);
    state_->Start();
}
KeyListReader::~KeyListReader() = default;
KeyListReader::KeyListReader(KeyListReader &&) noexcept = default;
KeyListReader &KeyListReader::operator=(KeyListReader &&) noexcept = default;

const formats::Input *KeyListReader::format() const
{
    return state_->told ? state_->format : nullptr;
}
bool KeyListReader::skipped() const
{
    return state_->skipped;
}
bool KeyListReader::holding() const
{
    return !state_->skipped && state_->Holding();
}
bool KeyListReader::readsLongLines() const
{
    const State &state = *state_;
    return !state.told || (state.reader && state.reader->ReadsLongLines());
}
bool KeyListReader::anyContent() const
{
    return state_->anyContent;
}
const ReadOptions &KeyListReader::options() const
{
    return state_->options;
}

void KeyListReader::StartFile(std::string_view fileName)
{
    state_->Start();
    state_->named = formats::InputOfFileName(fileName);
}

void KeyListReader::Read(std::string_view line, bool tooLong, std::size_t lineStart,
                         EntrySink &sink)
{
    State &state = *state_;
    if (state.skipped)
        return;
    state.sink = &sink;
    ++state.line;
    // A file that is plainly not text is said once; what its first lines
    // would have been refused for is then not worth saying.
    if (state.check.Look(line, lineStart) == TextFileCheck::Verdict::NotText)
        return state.NotText();
    if (state.Holding()) {
        // Blank lines and comments before the first line a reader may read
        // tell no format, but the last of them may name the first key: a
        // few are held, and given to the reader with the rest. A line too
        // long for a key is held cut to a key's length, but judged whole.
        state.anyContent = state.anyContent || HoldsContent(line);
        state.anyRead = state.anyRead || MayBeRead(line);
        const bool isLong = IsLong(line, tooLong);
        const std::string_view kept = isLong ? line.substr(0, kMaxLineBytes) : line;
        if (state.anyRead || state.told)
            state.Hold(kept, isLong, state.line);
        else
            state.HoldLeading(kept, isLong, state.line);
        state.Tell(false, isLong ? line : std::string_view());
        if (state.skipped || state.Holding())
            return;
        // Told now by a line too long to hold whole: a reader of documents
        // read whole takes it whole, from where it lies.
        if (isLong && state.reader && state.reader->ReadsLongLines()) {
            --state.heldCount;
            state.Release();
            return state.Process(line, tooLong, state.line);
        }
        state.Release();
        return;
    }
    if (!state.anyContent)
        state.anyContent = HoldsContent(line);
    // The lines held while the file was in doubt go first: keys come out in
    // the file's order.
    state.Release();
    state.Process(line, tooLong, state.line);
}

void KeyListReader::Finish(EntrySink &sink)
{
    State &state = *state_;
    if (state.skipped)
        return;
    state.sink = &sink;
    (void)state.check.Finish();
    state.Tell(true);
    if (state.skipped)
        return;
    state.Release();
    if (state.reader && !state.skipped)
        state.reader->Finish(state);
}

void ConvertListed(const formats::ListedKey &listed, const ReadOptions &options, KeyEntry &into)
{
    Converter converter;
    into.listed = listed;
    into.line = listed.line;
    into.name = listed.name.empty() ? std::to_string(listed.line) : listed.name;
    into.origin = listed.origin;
    converter.Convert(options, into);
}

} // namespace lists
