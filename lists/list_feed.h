// A list's bytes fed to the list reader as they come, in pieces of any size:
// cut into lines, each given to the reader with where it starts in the file.
// What both front ends do with a file: the converter with what a file or a
// pipe has ready, the batch window with the slices it reads between turns
// of its event loop.
#pragma once

#include "lists/key_list.h"
#include "lists/text_lines.h"

#include <cstddef>
#include <string_view>

namespace lists {

class ListFeed
{
public:
    explicit ListFeed(ReadOptions options = {})
        : reader_(std::move(options))
    { }

    // A new file, as KeyListReader::StartFile.
    void StartFile(std::string_view fileName = {});
    // The next bytes of the file. Once done(), its lines are not read.
    void Feed(std::string_view bytes, EntrySink &sink);
    // The end of the file: its last line, when it has no line end, and the
    // keys still open.
    void Finish(EntrySink &sink);
    // The end of a file whose reading failed: the keys before the line it
    // failed in are finished, and that line, cut, is not read.
    void FinishCut(EntrySink &sink);

    // Lambdas for a sink: onKey(const KeyEntry &), onNotice(const FileNotice &).
    template <typename OnKey, typename OnNotice>
    void Feed(std::string_view bytes, OnKey &&onKey, OnNotice &&onNotice)
    {
        splitter_.Feed(bytes, [&](std::string_view line, bool tooLong) {
            if (done())
                return;
            reader_.Read(line, tooLong, splitter_.lineStart(), onKey, onNotice);
            BoundLines();
        });
        // A NUL byte makes the file no text wherever it stands: the line
        // that holds it is judged before its end, which a stream of NULs
        // (a device, a disk image) may never reach.
        if (splitter_.pendingHoldsNul() && !done())
            reader_.Read(splitter_.pending(), false, splitter_.lineStart(), onKey, onNotice);
    }
    template <typename OnKey, typename OnNotice> void Finish(OnKey &&onKey, OnNotice &&onNotice)
    {
        if (done())
            return;
        splitter_.Finish([&](std::string_view line, bool tooLong) {
            reader_.Read(line, tooLong, splitter_.lineStart(), onKey, onNotice);
        });
        reader_.Finish(onKey, onNotice);
    }

    // No line after this one is read, nor the file finished: for a front
    // end that has found the key it looked for.
    void Stop() { stopped_ = true; }
    // Nothing more is worth feeding: the reader has skipped the file (not
    // text, or no list), or the feed was stopped.
    [[nodiscard]] bool done() const { return stopped_ || reader_.skipped(); }
    [[nodiscard]] const KeyListReader &reader() const { return reader_; }

private:
    // Once the format is told and reads no line longer than a key's, the
    // lines are kept only that long.
    void BoundLines()
    {
        if (!bounded_ && !reader_.readsLongLines()) {
            bounded_ = true;
            splitter_.Bound(kMaxLineBytes);
        }
    }

    // A line is kept up to the most a document read whole may hold, which
    // may all be on one line (JSON minified), and a byte past it to show it
    // is more; the list reader refuses a line past kMaxLineBytes in every
    // other format.
    static constexpr std::size_t kKeptLineBytes = formats::kMaxDocumentBytes + 1;

    KeyListReader reader_;
    LineSplitter splitter_ {kKeptLineBytes};
    bool bounded_ = false; // the lines are kept to kMaxLineBytes
    bool stopped_ = false;
};

// The piece of a list held whole that starts at at: pieceBytes long, or a
// little longer to end at a line end (or at the list's end), so that no line
// lies across two pieces and none is copied to be put together.
[[nodiscard]] std::string_view NextPiece(std::string_view list, std::size_t at,
                                         std::size_t pieceBytes);

// Where the line of a list held whole that starts at at ends, before its
// line end (LF, CR LF or CR, as LineSplitter cuts lines), and where the next
// line starts: both list.size() for the last line without a line end.
struct LineEnd
{
    std::size_t end;
    std::size_t next;
};
[[nodiscard]] LineEnd EndOfLine(std::string_view list, std::size_t at);

} // namespace lists
