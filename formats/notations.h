// A key in every notation that the programs and files these users meet
// write it in, one line each, and the table of them that marvolt-convert
// --to notations writes:
//
//   name<TAB>Sony D/S/F<TAB>Marvolt<TAB>...<TAB>AX1400 Code
//   Menu<TAB>Sony20 26/73/100<TAB>Sony 20, device 26.73, function 100<TAB>...
//
// Every line is what its home gives: the frame's fields (conversion/
// sirc_frame.h), the MSB-first value and the Linux scancode (conversion/
// sirc_value.h), the code lines (conversion/pc_code.h), and the notations
// that are a format's from that format's own writer (the IR database's
// protocol names, the Flipper's address and command, LIRC's code), so that a
// line never says other than the file written for the key.
#pragma once

#include "conversion/pc_code.h"
#include "conversion/sirc_key.h"
#include "formats/listed_key.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace formats::notations {

enum Line {
    Sony, // the IR database's and IRP's: "Sony20 26/73/100", the 15-bit device whole
    Window, // the decimal entries' "Sony 20, device 26.73, function 100"
    WholeDevice, // a 15-bit key's 8-bit device, as IR databases write it: "164"
    Address, // a 20-bit key's 13-bit address, device | subdevice << 5: "0x93A"
    FlipperProtocol, // "SIRC20"
    FlipperAddress, // "3A 09 00 00"
    FlipperCommand, // "64 00 00 00"
    MsbFirst, // the frame's bits, the first sent highest, and their count: "0x26B92, 20 bits"
    Lirc, // the code of a lircd.conf: "0x26B92"
    Linux, // the kernel's scancode as ir-ctl -S takes it: "sony20:0x1A4964"
    Nx7000Code,
    Ax4000Code,
    Ax1400Code,
    kLines
};
static_assert(std::size_t(Ax1400Code - Nx7000Code) + 1 == conversion::kRemoteModels.size(),
              "a code line a model, in the models' order");

// Each line's caption, as the window shows it beside the line and the table
// heads its column (but the table's of the Window line, below).
inline constexpr std::array<std::string_view, kLines> kCaptions {
    "Sony D/S/F",
    "This window",
    "8-bit device",
    "13-bit address",
    "Flipper protocol",
    "Flipper address",
    "Flipper command",
    "MSB-first value",
    "LIRC code",
    "Linux scancode",
    conversion::kRemoteModels[0].label,
    conversion::kRemoteModels[1].label,
    conversion::kRemoteModels[2].label,
};

// The table's caption of the Window line: a file read away from the window
// names the line by the program whose naming of a key it is.
inline constexpr std::string_view kTableCaptionOfWindow = "Marvolt";

using Lines = std::array<std::string, kLines>;

// The notations of a key whose fields fit its frame. A line that a key of
// its bit count has no such value for is empty: the whole device below or
// above 15 bits, the 13-bit address below 20.
[[nodiscard]] Lines Notations(const conversion::SircKey &key);

// The table's header: "name" and each caption, tab-separated, with its line
// end.
[[nodiscard]] std::string Header();
// A key's row and its line end: its name on one line, then each notation.
// A key whose fields do not fit its frame is left out; each key changed or
// left out is said once in changes.
void WriteRow(const NamedKey &key, WriteResult &out);

} // namespace formats::notations
