// A file of text lines as the list front ends read one: cut into lines as
// its bytes arrive, told from a file that is plainly not text, and each name
// made fit for one cell of a tab-separated line.
#pragma once

#include "conversion/messages.h"
#include "conversion/text.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace lists {

// No line a key list needs is near this long; a longer one is cut here and
// refused, so memory stays bounded whatever the input.
inline constexpr std::size_t kMaxLineBytes = 64 * 1024;

// Cuts a stream of bytes, fed in pieces of any size, into lines: a line ends
// at LF, CR LF or CR (as the iTach's commands and old Mac files end theirs).
// A line wholly inside one piece is passed on where it lies, without a copy.
class LineSplitter
{
public:
    // A line longer than keptBytes is cut there, and the rest of it dropped.
    explicit LineSplitter(std::size_t keptBytes = kMaxLineBytes)
        : keptBytes_(keptBytes)
    { }

    // onLine(std::string_view line, bool tooLong) for each complete line,
    // without its line end; a line that was too long comes with the bytes
    // that were kept of it.
    template <typename OnLine> void Feed(std::string_view bytes, OnLine &&onLine)
    {
        // The LF of a CR LF whose CR ended the piece before.
        if (afterCr_ && !bytes.empty()) {
            afterCr_ = false;
            if (bytes.front() == '\n') {
                bytes.remove_prefix(1);
                lineStart_ = ++fed_;
            }
        }
        // Where the next LF is, found once for all the lines before it: a
        // file whose lines end in CR alone is not searched to its end at
        // each of them.
        std::size_t lf = bytes.find('\n');
        while (!bytes.empty()) {
            if (lf == std::string_view::npos) {
                const std::size_t cr = bytes.find('\r');
                if (cr == std::string_view::npos) {
                    Keep(bytes);
                    fed_ += bytes.size();
                    return;
                }
                (void)End(bytes, cr, onLine);
                continue;
            }
            // The line ends at its LF, or at a CR before it.
            const void *cr = std::memchr(bytes.data(), '\r', lf);
            const std::size_t end
                = cr ? std::size_t(static_cast<const char *>(cr) - bytes.data()) : lf;
            const std::size_t passed = End(bytes, end, onLine);
            lf = lf >= passed ? lf - passed : bytes.find('\n');
        }
    }
    // The last line, when the input does not end in a line end.
    template <typename OnLine> void Finish(OnLine &&onLine)
    {
        if (!pending_.empty() || tooLong_)
            onLine(std::string_view(pending_), tooLong_);
        Clear();
        afterCr_ = false;
        lineStart_ = fed_;
    }
    // Where the line being passed on starts in the input, counted from 0:
    // for a message that points at a byte of the file. Between feeds, where
    // the line not yet ended starts.
    [[nodiscard]] std::size_t lineStart() const { return lineStart_; }
    // From now on, a line is cut at keptBytes: the line not yet ended too.
    void Bound(std::size_t keptBytes);
    // The bytes kept of the line not yet ended, and whether they hold a NUL:
    // a stream of NULs need not be read to its end to be known as no text.
    [[nodiscard]] std::string_view pending() const { return pending_; }
    [[nodiscard]] bool pendingHoldsNul() const { return pendingNul_; }

private:
    void Keep(std::string_view piece);
    void Clear();

    // The line that ends at bytes[end] (a CR or an LF) to onLine, and bytes
    // past its line end: how many bytes that passed.
    template <typename OnLine>
    std::size_t End(std::string_view &bytes, std::size_t end, OnLine &onLine)
    {
        const std::string_view piece = bytes.substr(0, end);
        if (pending_.empty() && !tooLong_ && piece.size() <= keptBytes_) {
            onLine(piece, false);
        } else {
            Keep(piece);
            onLine(std::string_view(pending_), tooLong_);
            Clear();
        }
        std::size_t length = 1;
        if (bytes[end] == '\r') {
            if (end + 1 < bytes.size())
                length += bytes[end + 1] == '\n';
            else
                afterCr_ = true;
        }
        fed_ += end + length;
        lineStart_ = fed_;
        bytes.remove_prefix(end + length);
        return end + length;
    }

    std::size_t keptBytes_;
    std::string pending_;
    bool tooLong_ = false;
    bool pendingNul_ = false;
    bool afterCr_ = false; // the last piece ended in a CR
    std::size_t fed_ = 0; // bytes fed so far
    std::size_t lineStart_ = 0;
};

// Tells a file that is plainly not text (a program, an image, a list saved
// as UTF-16) from its lines, so that a front end says so once rather than
// refusing each of its "lines": a NUL byte anywhere, or invalid UTF-8 in
// most of its first lines. A text with a line or two in another encoding
// stays a text, and those lines are refused one by one; a comment line
// (its first character after blanks '#') in another encoding counts as text.
class TextFileCheck
{
public:
    // The first lines judged, and how many of them must be invalid UTF-8.
    static constexpr std::size_t kLinesJudged = 8;
    static constexpr std::size_t kBadLinesForNotText = kLinesJudged / 2 + 1;

    enum class Verdict {
        Open, // still among the first lines
        Text, // the first lines are text; a NUL byte later still makes it NotText
        NotText, // reason() says why; the rest of the file is not worth reading
    };

    void StartFile();
    // The next line of the file, as LineSplitter gives it, with where it
    // starts in the file.
    Verdict Look(std::string_view line, std::size_t lineStart);
    // The end of the file: a short file is judged by what it had.
    Verdict Finish();
    [[nodiscard]] Verdict verdict() const { return verdict_; }
    // Open with a line already not UTF-8 or holding control characters, as
    // binary data does: what a front end reports of the lines now may yet be
    // void. A plain text is never in doubt.
    [[nodiscard]] bool inDoubt() const { return verdict_ == Verdict::Open && doubtful_; }
    [[nodiscard]] const conversion::NotTextFile &reason() const { return reason_; }

private:
    Verdict verdict_ = Verdict::Open;
    conversion::NotTextFile reason_ {};
    std::size_t lines_ = 0, badLines_ = 0;
    bool doubtful_ = false;
};

// A line that is not UTF-8, made UTF-8 in into: each byte that is part of
// no well-formed character read as Latin-1, as old lists are most often
// saved (0x80 to 0x9F as Windows saves them: € ‘ ’ “ ” …), so that a name
// like “T\xE9l\xE9” keeps its key. word is the word in text that holds the
// first such byte, for a message to quote.
struct Latin1Reading
{
    std::string_view text;
    std::string_view word;
};
[[nodiscard]] Latin1Reading ReadAsLatin1(std::string_view line, std::string &into);

// UTF-8 text with tabs, line breaks and other control characters made
// spaces: for a name in one cell of a tab-separated line, which neither a
// program that splits lines (at U+2028 and U+0085 too) nor a terminal may
// read as more than text.
[[nodiscard]] std::string OneCell(std::string_view utf8);

} // namespace lists
