// The CSV files of the public IR database (irdb), one file a device:
//
//   functionname,protocol,device,subdevice,function
//   Power,Sony12,1,-1,21
//   Input,Sony15,164,-1,58
//   "Menu, top",Sony20,26,226,21
//
// The protocol is Sony12, Sony15 or Sony20; the device is the frame's
// (0 to 31, 0 to 255 for Sony15, whose upper three bits are the code line's
// second device field); the subdevice is -1 where the protocol has none; a
// field holding a comma or a quote is in double quotes, a quote inside
// doubled.
//
// The reader skips the header (the first line), blank lines and lines whose
// first non-blank character is '#'; each other row is one key of
// Kind::Numbers, or Kind::Refused with the reason (a quote left open, a
// field too many, a protocol other than these, a number out of its range).
#pragma once

#include "formats/listed_key.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

namespace formats::irdb_csv {

inline constexpr std::string_view kName = "irdb CSV";
inline constexpr std::string_view kHeader = "functionname,protocol,device,subdevice,function";

// The protocol a key of that bit count is written with: "Sony12",
// "Sony15", "Sony20".
[[nodiscard]] std::string_view ProtocolName(int bits);

// How sure the first lines are of being this format, from 0 to 100: by its header line.
[[nodiscard]] int Bid(std::span<const std::string_view> firstLines);

// Each line that is not blank or a comment gives one key, or why it cannot.
[[nodiscard]] std::unique_ptr<FormatReader> MakeReader();

// The header, then one row a key in the order given, each line ending in
// LF. A name is written on one line (each line break, tab or other control
// character a space, without blanks at its ends), in quotes where it holds
// a comma or a quote, or starts with '#', which a list reader would take
// for a comment. A key whose fields do not fit its frame is left out. Each
// key changed or left out is said once in changes.
[[nodiscard]] WriteResult Write(std::span<const NamedKey> keys);
// One key's row of it, or its change when left out.
void WriteRow(const NamedKey &key, WriteResult &out);

} // namespace formats::irdb_csv
