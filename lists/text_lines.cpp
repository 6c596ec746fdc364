#include "lists/text_lines.h"

#include "conversion/utf8.h"

#include <algorithm>

namespace lists {

using conversion::DecodeUtf8;
using conversion::NotTextFile;

void LineSplitter::Keep(std::string_view piece)
{
    if (tooLong_)
        return;
    if (pending_.size() + piece.size() > kMaxLineBytes) {
        pending_.append(piece.substr(0, kMaxLineBytes - pending_.size()));
        tooLong_ = true;
        return;
    }
    pending_.append(piece);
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
    if (!comment && DecodeUtf8(line, decoded_))
        ++badLines_;
    doubtful_ = doubtful_ || badLines_ > 0 || std::any_of(line.begin(), line.end(), [](char c) {
                    return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F;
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

std::string OneCell(std::string_view utf8)
{
    // Nearly every name and note holds none of what is changed: no control
    // character and no byte that starts C1's or the separators.
    const auto mayChange = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F || byte == 0xC2 || byte == 0xE2;
    };
    if (std::none_of(utf8.begin(), utf8.end(), mayChange))
        return std::string(utf8);
    std::string cell;
    cell.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        const std::string_view rest = utf8.substr(i);
        if (byte < 0x20 || byte == 0x7F) {
            cell += ' ';
        } else if (byte == 0xC2 && rest.size() >= 2
                   && static_cast<unsigned char>(rest[1]) <= 0x9F) {
            cell += ' '; // U+0080 to U+009F: NEL and the other C1 controls
            ++i;
        } else if (rest.substr(0, 3) == "\u2028" || rest.substr(0, 3) == "\u2029") {
            cell += ' '; // the line and paragraph separators
            i += 2;
        } else {
            cell += utf8[i];
        }
    }
    return cell;
}

} // namespace lists
