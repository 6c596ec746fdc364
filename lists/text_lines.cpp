#include "lists/text_lines.h"

#include "conversion/text.h"
#include "conversion/utf8.h"

#include <algorithm>

namespace lists {

using conversion::NotTextFile;

void LineSplitter::Keep(std::string_view piece)
{
    if (tooLong_)
        return;
    if (pending_.size() + piece.size() > keptBytes_) {
        piece = piece.substr(0, keptBytes_ - pending_.size());
        tooLong_ = true;
    }
    pendingNul_ = pendingNul_ || piece.find('\0') != std::string_view::npos;
    // A long line grows its room by doubling, but to the bound at most: the
    // last step is to the bound itself, as a string asked for less than
    // twice its room would take twice its room.
    const std::size_t size = pending_.size() + piece.size();
    if (size > pending_.capacity() && size > kMaxLineBytes) {
        const std::size_t room = std::max(size, 2 * pending_.capacity());
        pending_.reserve(room > keptBytes_ / 2 ? keptBytes_ : room);
    }
    pending_.append(piece);
}

void LineSplitter::Bound(std::size_t keptBytes)
{
    keptBytes_ = keptBytes;
    if (pending_.size() > keptBytes_) {
        pending_.resize(keptBytes_);
        tooLong_ = true;
    }
}

void LineSplitter::Clear()
{
    // A line far longer than any other (a JSON file on one line) leaves no
    // room of its size behind.
    if (pending_.capacity() > kMaxLineBytes)
        std::string().swap(pending_);
    pending_.clear();
    tooLong_ = false;
    pendingNul_ = false;
}

namespace {

// A line of a file saved as UTF-16 (as Windows' editors offer it), cut at
// the byte 0A of its line end: its byte-order mark at the file's start, or
// text mostly of ASCII, every other byte 0.
bool LooksLikeUtf16(std::string_view line, std::size_t lineStart)
{
    if (lineStart == 0 && (line.starts_with("\xFF\xFE") || line.starts_with("\xFE\xFF")))
        return true;
    line = line.substr(0, 64);
    if (line.size() < 4)
        return false;
    std::size_t zeros[2] = {0, 0};
    for (std::size_t i = 0; i < line.size(); ++i)
        zeros[i % 2] += line[i] == '\0';
    const std::size_t half = line.size() / 2;
    return (zeros[0] == 0 && zeros[1] * 4 >= half * 3)
        || (zeros[1] == 0 && zeros[0] * 4 >= half * 3);
}

} // namespace

void TextFileCheck::StartFile()
{
    verdict_ = Verdict::Open;
    reason_ = {};
    lines_ = badLines_ = 0;
    doubtful_ = false;
}

TextFileCheck::Verdict TextFileCheck::Look(std::string_view line, std::size_t lineStart)
{
    if (verdict_ == Verdict::NotText)
        return verdict_;
    if (const std::size_t nul = line.find('\0'); nul != std::string_view::npos) {
        reason_ = {lines_ < kLinesJudged && LooksLikeUtf16(line, lineStart)
                       ? NotTextFile::Kind::Utf16
                       : NotTextFile::Kind::NulByte,
                   lineStart + nul + 1};
        return verdict_ = Verdict::NotText;
    }
    if (verdict_ == Verdict::Text)
        return verdict_;
    ++lines_;
    // Old files often have comments in Latin-1 (a name, a place); such a
    // comment is text all the same, and the readers pass over it.
    const std::size_t first = line.find_first_not_of(" \t");
    const bool comment = first != std::string_view::npos && line[first] == '#';
    if (!comment && conversion::CheckUtf8(line))
        ++badLines_;
    doubtful_ = doubtful_ || badLines_ > 0 || std::any_of(line.begin(), line.end(), [](char c) {
                    return conversion::IsAsciiControlByte(c) && c != '\t';
                });
    if (badLines_ >= kBadLinesForNotText) {
        reason_ = {NotTextFile::Kind::NotUtf8, 0, badLines_, lines_};
        return verdict_ = Verdict::NotText;
    }
    // Too few lines are left among the first to make it not text.
    if (lines_ - badLines_ > kLinesJudged - kBadLinesForNotText)
        verdict_ = Verdict::Text;
    return verdict_;
}

TextFileCheck::Verdict TextFileCheck::Finish()
{
    if (verdict_ == Verdict::Open)
        verdict_ = Verdict::Text;
    return verdict_;
}

namespace {

// Windows' Latin-1 (code page 1252) from 0x80 to 0x9F, where ISO Latin-1
// has control characters that no list holds; U+FFFD where it has none.
constexpr char32_t kWindows1252[32] = {
    U'\u20AC', U'\uFFFD', U'\u201A', U'\u0192', U'\u201E', U'\u2026', U'\u2020', U'\u2021',
    U'\u02C6', U'\u2030', U'\u0160', U'\u2039', U'\u0152', U'\uFFFD', U'\u017D', U'\uFFFD',
    U'\uFFFD', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2022', U'\u2013', U'\u2014',
    U'\u02DC', U'\u2122', U'\u0161', U'\u203A', U'\u0153', U'\uFFFD', U'\u017E', U'\u0178',
};

// What sets a word apart in the formats' lines: blanks, and the marks
// between fields.
bool SetsWordsApart(char c)
{
    return c == ' ' || conversion::IsAsciiControlByte(c)
        || std::string_view(",;:\"={}[]<>").find(c) != std::string_view::npos;
}

} // namespace

Latin1Reading ReadAsLatin1(std::string_view line, std::string &into)
{
    into.clear();
    into.reserve(line.size() + line.size() / 2);
    std::size_t first = std::string::npos, firstEnd = 0;
    for (std::size_t at = 0; at < line.size();) {
        char32_t c = 0;
        const std::size_t length = conversion::Utf8CharacterAt(line, at, c);
        if (length > 0 || line[at] == '\0') {
            const std::size_t taken = std::max<std::size_t>(length, 1);
            into.append(line.substr(at, taken));
            at += taken;
            continue;
        }
        const auto byte = static_cast<unsigned char>(line[at]);
        c = byte >= 0x80 && byte < 0xA0 ? kWindows1252[byte - 0x80] : char32_t(byte);
        if (first == std::string::npos)
            first = into.size();
        conversion::AppendUtf8(conversion::TextView(&c, 1), into);
        if (firstEnd == 0)
            firstEnd = into.size();
        ++at;
    }
    const std::string_view text = into;
    if (first == std::string::npos)
        return {text, {}};
    std::size_t begin = first, end = firstEnd;
    while (begin > 0 && !SetsWordsApart(text[begin - 1]))
        --begin;
    while (end < text.size() && !SetsWordsApart(text[end]))
        ++end;
    return {text, text.substr(begin, end - begin)};
}

std::string OneCell(std::string_view utf8)
{
    // Nearly every name and note is printable ASCII, which is kept as it is.
    if (std::all_of(utf8.begin(), utf8.end(), conversion::IsPrintableAsciiByte))
        return std::string(utf8);
    std::string cell;
    cell.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t c = 0;
        std::size_t length = conversion::Utf8CharacterAt(utf8, at, c);
        if (length == 0) { // NUL, or a byte that is no character, kept alone
            c = utf8[at] == '\0' ? U'\0' : U'\uFFFD';
            length = 1;
        }
        if (conversion::IsAsciiControl(c) || conversion::IsControlPastAscii(c))
            cell += ' ';
        else
            cell.append(utf8.substr(at, length));
        at += length;
    }
    return cell;
}

} // namespace lists
