// A file of text lines as the list front ends read one: cut into lines as
// its bytes arrive, told from a file that is plainly not text, and each name
// made fit for one cell of a tab-separated line.
#pragma once

#include "conversion/messages.h"
#include "conversion/text.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace lists {

// No line a key list needs is near this long; a longer one is cut here and
// refused, so memory stays bounded whatever the input.
inline constexpr std::size_t kMaxLineBytes = 64 * 1024;

// Cuts a stream of bytes, fed in pieces of any size, into lines. A line
// wholly inside one piece is passed on where it lies, without a copy.
class LineSplitter
{
public:
    // onLine(std::string_view line, bool tooLong) for each complete line,
    // without its LF or CR LF; a line that was too long comes with the bytes
    // that were kept of it.
    template <typename OnLine> void Feed(std::string_view bytes, OnLine &&onLine)
    {
        while (!bytes.empty()) {
            const std::size_t end = bytes.find('\n');
            const std::string_view piece = bytes.substr(0, end);
            if (end == std::string_view::npos) {
                Keep(piece);
                fed_ += piece.size();
                return;
            }
            if (pending_.empty() && !tooLong_ && piece.size() <= kMaxLineBytes) {
                onLine(WithoutCr(piece), false);
            } else {
                Keep(piece);
                onLine(WithoutCr(pending_), tooLong_);
                pending_.clear();
                tooLong_ = false;
            }
            fed_ += end + 1;
            lineStart_ = fed_;
            bytes.remove_prefix(end + 1);
        }
    }
    // The last line, when the input does not end in a line end.
    template <typename OnLine> void Finish(OnLine &&onLine)
    {
        if (!pending_.empty() || tooLong_)
            onLine(WithoutCr(pending_), tooLong_);
        pending_.clear();
        tooLong_ = false;
        lineStart_ = fed_;
    }
    // Where the line being passed on starts in the input, counted from 0:
    // for a message that points at a byte of the file.
    [[nodiscard]] std::size_t lineStart() const { return lineStart_; }

private:
    void Keep(std::string_view piece);
    static std::string_view WithoutCr(std::string_view line)
    {
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    }

    std::string pending_;
    bool tooLong_ = false;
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
    conversion::Text decoded_;
};

// UTF-8 text with tabs, line breaks and other control characters made
// spaces: for a name in one cell of a tab-separated line, which neither a
// program that splits lines (at U+2028 and U+0085 too) nor a terminal may
// read as more than text.
[[nodiscard]] std::string OneCell(std::string_view utf8);

} // namespace lists
