// The table marvolt-convert writes by default, and the batch window saves as
// "The whole table": tab-separated, one line a key under a header of its
// columns, numbers in decimal.
//
//   name<TAB>bits<TAB>device<TAB>subdevice<TAB>function<TAB>NX7000<TAB>AX4000<TAB>AX1400<TAB>note
//   Power<TAB>12<TAB>1<TAB>0<TAB>21<TAB>01010000001500000003<TAB>...<TAB>
//
// Where keys come from several remotes or formats, an origin column follows
// the name. The device and subdevice are the code line's device and second
// device field (for a 15-bit key, the low five and the upper three bits of
// the frame's device).
//
// One writer serves both front ends, which give it each key's row with
// their notes: the converter its own column names and no refused key (it
// reports those on standard error), the batch window its columns' captions
// and every key, each refused one with its reason. The reader here reads
// either back: its columns by the header's names, in any case and order,
// each row a key of Kind::Numbers by its bits, device, subdevice and
// function, the codes and note being what those give. A row with no numbers
// (a key the batch window could not convert) is Kind::Refused with its note.
#pragma once

#include "conversion/sirc_key.h"
#include "formats/listed_key.h"

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace formats::table {

inline constexpr std::string_view kName = "the converter's table";

// The columns a row's key is read from and written with; between the
// numbers and the note, each model's code, which the numbers give.
enum Column { Name, Origin, Bits, Device, Subdevice, Function, Note, kColumns };
// The names the reader looks for, and the converter heads its columns with.
inline constexpr std::array<std::string_view, kColumns> kColumnNames {
    "name", "origin", "bits", "device", "subdevice", "function", "note"};

// Whether a key that could not be converted has a row.
enum class RefusedKeys {
    Dropped, // left out, as the converter leaves them (it reports each one)
    Kept, // a row with its name and note, and the numbers and codes empty
};

// One key's row. Each text is written as given, so each must already be one
// cell: no tab and no line end.
struct Row
{
    std::string_view name;
    std::string_view origin; // written only in a table with an origin column
    const conversion::SircKey *key = nullptr; // nullptr for a key not converted
    std::string_view note;
};

class Writer
{
public:
    // headings: each column's heading, one cell each (the model columns are
    // headed by the models' names).
    Writer(RefusedKeys refused, bool withOrigin,
           const std::array<std::string_view, kColumns> &headings = kColumnNames);

    // The header line, with its line end.
    void AppendHeader(std::string &out) const;
    // The row and its line end; nothing for a refused key that is dropped.
    void Append(const Row &row, std::string &out) const;

private:
    RefusedKeys refused_;
    bool withOrigin_;
    std::array<std::string_view, kColumns> headings_;
};

// How sure the first lines are of being this format, from 0 to 100: by its
// header, the first line that holds anything.
[[nodiscard]] int Bid(std::span<const std::string_view> firstLines);

[[nodiscard]] std::unique_ptr<FormatReader> MakeReader();

} // namespace formats::table
