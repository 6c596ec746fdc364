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
// The front ends write it themselves, as it holds their notes; the reader
// here reads it back: its columns by the header's names, in any case and
// order (the batch window's "Name", "Origin" ... as the converter's), each
// row a key of Kind::Numbers by its bits, device, subdevice and function,
// the codes and note being what those give. A row with no numbers (a key the
// batch window could not convert) is Kind::Refused with its note.
#pragma once

#include "formats/listed_key.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace formats::table {

inline constexpr std::string_view kName = "the converter's table";

// The header line, without its line end.
[[nodiscard]] std::string Header(bool withOrigin);

// How sure the first lines are of being this format, from 0 to 100: by its
// header, the first line that holds anything.
[[nodiscard]] int Bid(std::span<const std::string_view> firstLines);

[[nodiscard]] std::unique_ptr<FormatReader> MakeReader();

} // namespace formats::table
