/*
 * Reads tab-separated tables of keys and writes them. The reader takes the first line that names
 * the needed columns as the header, then finds each row's cells through it, so the columns may
 * stand in any order and others may lie between them. Every row that is not blank ends as one key
 * or one refusal with its reason. The writer appends a header and rows to the caller's text, in a
 * fixed column order. Bid applies the reader's own header test.
 */
#include "formats/table.h"

#include "formats/code_lines.h"
#include "formats/quote.h"
#include "formats/text_fields.h"

#include <array>
#include <charconv>
#include <optional>
#include <vector>

namespace formats::table {

namespace {

// A line's cells, split at its tabs.
void SplitCells(std::string_view line, std::vector<std::string_view> &cells)
{
    // The caller's vector is reused from line to line. Its cells are views into the line and last
    // only as long as that does. Empty cells are kept: two tabs in a row give an empty cell
    // between them, and an empty line gives one empty cell.
    cells.clear();
    for (;;) {
        const std::size_t tab = line.find('\t');
        cells.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return;
        line.remove_prefix(tab + 1);
    }
}

// Where each column is in a header line; nothing for a line that is no
// table's header (one without a name or any of the numbers).
std::optional<std::array<std::size_t, kColumns>> ColumnsOf(std::string_view line)
{
    // Of two columns with the same name the first counts. Names that are not known are passed
    // over, and a missing Origin or Note stays npos, which the reader takes as an empty cell.
    std::vector<std::string_view> cells;
    SplitCells(TrimSpacesTabsAndCr(line), cells);
    std::array<std::size_t, kColumns> at;
    at.fill(std::string_view::npos);
    for (std::size_t cell = 0; cell < cells.size(); ++cell)
        for (std::size_t column = 0; column < kColumns; ++column)
            if (at[column] == std::string_view::npos
                && SameIgnoringCase(TrimSpacesAndTabs(cells[cell]), kColumnNames[column]))
                at[column] = cell;
    for (const Column needed : {Name, Bits, Device, Subdevice, Function})
        if (at[needed] == std::string_view::npos)
            return std::nullopt;
    return at;
}

bool HoldsNothing(std::string_view line)
{
    return TrimSpacesTabsAndCr(line).empty();
}

// Has two states, before and after the header, told by whether columns_ is set; once set it stays
// for the rest of the file.
class Reader final : public FormatReader
{
public:
    // A table has no comments: every line that is not blank is a row.
    [[nodiscard]] bool PassesOver(std::string_view line, std::size_t number) const override
    {
        return HoldsNothing(WithoutByteOrderMark(line, number));
    }

    void Line(std::string_view line, std::size_t number, KeySink &sink) override
    {
        line = WithoutByteOrderMark(line, number);
        if (HoldsNothing(line))
            return;
        // A line that is no header leaves columns_ unset, so the next line is tried in its turn,
        // and each such line gets its own refusal.
        if (!columns_) {
            columns_ = ColumnsOf(line);
            if (columns_)
                return;
            return Refuse(number, {}, "the table has no header line naming its columns", sink);
        }
        // Only the carriage return goes. Trimming tabs here would drop empty cells at the front
        // and shift the others against the header.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        SplitCells(line, cells_);
        const auto cell = [this](Column column) {
            const std::size_t at = (*columns_)[column];
            // Covers both a row shorter than the header and a column the header lacks, as npos is
            // below no size.
            return at < cells_.size() ? TrimSpacesAndTabs(cells_[at]) : std::string_view();
        };
        const std::string_view name = cell(Name);
        // Set before the checks, so that a row refused later still carries its origin.
        key_.line = number;
        key_.name.assign(name);
        key_.origin.assign(cell(Origin));
        const std::string_view bits = cell(Bits);
        if (bits.empty()) {
            // A key the batch window could not convert: its note says why.
            const std::string_view note = cell(Note);
            return Refuse(number, name,
                          note.empty() ? std::string("the row has no bit count")
                                       : "the row has no numbers: " + std::string(note),
                          sink);
        }
        std::array<unsigned, 4> values {};
        const std::array<Column, 4> numbers {Bits, Device, Subdevice, Function};
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            const std::string_view text = cell(numbers[i]);
            const auto value = WholeNumber(text);
            // A first bound for all four numbers, which lets 32 pass as a device; whether it fits
            // the frame length is judged further down.
            if (!value || *value > 255)
                return Refuse(number, name,
                              "the " + std::string(kColumnNames[numbers[i]]) + " " + Quoted(text)
                                  + " is not a whole number from 0 to 255",
                              sink);
            values[i] = *value;
        }
        if (values[0] != 12 && values[0] != 15 && values[0] != 20)
            return Refuse(number, name, "the bits " + Quoted(cell(Bits)) + " are not 12, 15 or 20",
                          sink);
        const conversion::SircKey key {int(values[0]), values[1], values[2], values[3]};
        // Found through the namespace of its argument, conversion. It runs after the test of the
        // bits, so it meets only lengths of 12, 15 or 20.
        if (!FitsItsFrame(key))
            return Refuse(number, name,
                          "device " + std::to_string(key.device) + ", subdevice "
                              + std::to_string(key.second) + " and function "
                              + std::to_string(key.function) + " do not fit a SIRC frame of "
                              + std::to_string(key.bits) + " bits",
                          sink);
        key_.kind = ListedKey::Kind::Numbers;
        key_.key = key;
        sink.Key(key_);
    }

private:
    // Sets line and name itself, because the refusal for a missing header comes before any row has
    // filled them in.
    void Refuse(std::size_t number, std::string_view name, std::string reason, KeySink &sink)
    {
        key_.line = number;
        key_.name.assign(name);
        key_.kind = ListedKey::Kind::Refused;
        key_.text = std::move(reason);
        sink.Key(key_);
    }

    std::optional<std::array<std::size_t, kColumns>> columns_;
    // Views into the current line, refilled for each row; kept as a member so that its memory is
    // reused.
    std::vector<std::string_view> cells_;
    ListedKey key_;
};

} // namespace

Writer::Writer(RefusedKeys refused, bool withOrigin,
               const std::array<std::string_view, kColumns> &headings)
    : refused_(refused)
    , withOrigin_(withOrigin)
    , headings_(headings)
{ }

void Writer::AppendHeader(std::string &out) const
{
    out += headings_[Name];
    // Relies on the column numbers running from Origin through Bits to Function without a gap, in
    // the order Append writes the cells.
    for (std::size_t column = withOrigin_ ? Origin : Bits; column <= Function; ++column) {
        out += '\t';
        out += headings_[column];
    }
    for (const code_lines::Model &model : code_lines::kModels) {
        out += '\t';
        out += model.name;
    }
    out += '\t';
    out += headings_[Note];
    out += '\n';
}

// A row without a key is either dropped whole or written with its name and note, as the writer was
// told on construction. Its empty cells keep the note under its heading.
void Writer::Append(const Row &row, std::string &out) const
{
    if (!row.key && refused_ == RefusedKeys::Dropped)
        return;
    out += row.name;
    if (withOrigin_) {
        out += '\t';
        out += row.origin;
    }
    if (row.key) {
        const conversion::SircKey &key = *row.key;
        for (const unsigned number : {unsigned(key.bits), key.device, key.second, key.function}) {
            out += '\t';
            AppendDecimal(number, out);
        }
        for (const code_lines::Model &model : code_lines::kModels) {
            out += '\t';
            conversion::AppendCodeLine(key, model.suffix, out);
        }
    } else {
        // The numbers and each model's code, empty.
        out.append(4 + code_lines::kModels.size(), '\t');
    }
    out += '\t';
    out += row.note;
    out += '\n';
}

int Bid(std::span<const std::string_view> firstLines)
{
    // The first line that is not blank decides alone: what follows it cannot make up for a missing
    // header. Lines are counted from one for the byte order mark, as in the reader.
    for (std::size_t i = 0; i < firstLines.size(); ++i) {
        const std::string_view line = WithoutByteOrderMark(firstLines[i], i + 1);
        if (!HoldsNothing(line))
            return ColumnsOf(line) ? 100 : 0;
    }
    return 0;
}

std::unique_ptr<FormatReader> MakeReader()
{
    return std::make_unique<Reader>();
}

} // namespace formats::table
