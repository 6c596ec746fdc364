// Lists of keys, as the public sources of Sony codes give them, read line by
// line for the front ends that convert a whole device at once.
//
// Two formats, told apart by a file's first line:
// - Pronto lines: each line that is not blank and does not start with '#' is
//   one key, a Pronto text, optionally preceded by the key's name and a tab.
// - CSV, when the first line is the header kCsvHeader: one row per key,
//   "functionname,protocol,device,subdevice,function", with the protocol
//   Sony12, Sony15 or Sony20, a subdevice of -1 where there is none, and
//   fields in double quotes where they hold commas.
// Input is UTF-8, with or without a byte-order mark, with LF or CR LF line
// ends. A line that cannot be read (not UTF-8, a NUL byte, too long) is one
// refused key with its reason; the lines around it are read as ever.
#pragma once

#include "pipeline.h"
#include "text.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace conversion {

inline constexpr std::string_view kCsvHeader = "functionname,protocol,device,subdevice,function";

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
    }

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
};

enum class KeyListFormat { ProntoLines, Csv };

struct KeyEntry
{
    enum class Source { Pronto, Numbers };

    std::size_t line = 0; // counted from 1 in its file
    std::string name; // UTF-8; the line number when the key has no name
    Source source = Source::Pronto;
    Text prontoText; // Source::Pronto
    // Source::Numbers: the variant and the numbers as the decimal entries
    // take them ("Sony 15", "4", "5", "58" for a Sony15 row of device 164).
    Text variant, device, second, function;
    Conversion conversion;
};

class KeyListReader
{
public:
    // bits: the count for Pronto texts whose word 4 names none.
    explicit KeyListReader(std::optional<Text> bits = std::nullopt);

    // The next line of the file, as LineSplitter gives it. True when the
    // line is a key, which is then in entry (converted or refused); false
    // for a blank line, a comment or the CSV header.
    bool Read(std::string_view line, bool tooLong, KeyEntry &entry);

    // A new file: line numbers from 1, and its first line says its format.
    void StartFile();
    [[nodiscard]] KeyListFormat format() const { return format_; }

private:
    void ReadProntoLine(std::string_view line, KeyEntry &entry);
    void ReadCsvRow(std::string_view line, KeyEntry &entry);

    std::optional<Text> bits_;
    KeyListFormat format_ = KeyListFormat::ProntoLines;
    std::size_t line_ = 0;
    Text decoded_;
};

// Text with tabs and line breaks made spaces: for a name in one cell of a
// tab-separated line.
[[nodiscard]] std::string OneCell(std::string_view utf8);

} // namespace conversion
