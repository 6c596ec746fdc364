// What Linux's remote-control tools (ir-ctl, ir-keytable, the rc keymaps)
// share in naming a SIRC key: the kernel's protocol names and its scancode,
// device << 16 | subdevice << 8 | function, the same layout for all three
// bit counts (the subdevice is 0 below 20 bits, the 15-bit device takes a
// whole byte).
#pragma once

#include "conversion/sirc_key.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace formats::linux_rc {

// The bit count a protocol name gives: 12, 15 or 20 for the kernel's
// "sony12", "sony15", "sony20", as its tools match names, in any case and
// with '-' or '_' anywhere ("sony-12", "SONY_20"); 0 for "sony" alone,
// which gives no count; nothing for a protocol that is not Sony's.
[[nodiscard]] std::optional<int> SonyBits(std::string_view protocol);

// The kernel's name of the protocol of a bit count: "sony12".
[[nodiscard]] std::string ProtocolName(int bits);

// A scancode as the tools write and take it: hexadecimal after 0x, or
// decimal; nothing for other text or a number past 32 bits.
[[nodiscard]] std::optional<std::uint32_t> ScancodeNumber(std::string_view text);

// The key a scancode names at that bit count, or why it names none: text
// is the scancode as the file writes it, for the reason to quote.
[[nodiscard]] std::variant<conversion::SircKey, std::string> KeyOfScancode(int bits,
                                                                           std::string_view text);

// A key's scancode as the tools write it: "0x10015".
[[nodiscard]] std::string ScancodeText(const conversion::SircKey &key);

} // namespace formats::linux_rc
