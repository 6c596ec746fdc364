// Pronto lists: one key a line, its name first when it has one, then the
// key's Pronto text, as lists of Sony codes are kept and shared:
//
//   Power<TAB>0000 0067 0000 000d 0060 0018 0030 0018 0018 0018 ... 0413
//   Volume up: 0000 006d 0000 000d 005b 0017 ...
//
// A line that is blank or whose first non-blank character is '#' is a
// comment. The reader takes a name set off by a tab, a colon or blanks: the
// code starts at the first word that starts a Pronto header (0000 and a
// carrier word, SplitListLine); a line with no such word gives its
// text after a tab (or the whole line) for the Pronto reading to refuse with
// what it finds. Each key is Kind::Pronto: what its text decodes to is for
// the timing decoder to say.
//
// The writer writes each key as the main window reads a text: word k at
// character 5k - 4, four lower-case hexadecimal digits a word, one space
// between words, and 0018 for every 0 burst and every off time but the
// last. So a line pasted from the list into the main window converts to the
// key's codes with no doubt about its layout, and its times are SIRC's
// within 1 % for a decoder that reads them by timing.
#pragma once

#include "conversion/sirc_key.h"
#include "formats/listed_key.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace formats::pronto_lines {

inline constexpr std::string_view kName = "Pronto lines";

// The Pronto learned code of the key: type 0000, carrier word 0067 (40.24
// kHz), no once part, and as the repeat part one SIRC frame (000d, 0010 or
// 0015 pairs for 12, 15 or 20 bits): the lead-in 0060 0018, then a 1 as
// 0030 0018 and a 0 as 0018 0018, function, device (8 bits for 15 bits)
// and subdevice (20 bits) each least significant bit first, the last off
// time filling the 45 ms a frame takes but 10 ms at least. Empty for a
// key whose fields do not fit its frame.
[[nodiscard]] std::string ProntoText(const conversion::SircKey &key);

// A line of a list: a key's name, then its Pronto code. The code starts at
// the first word that starts a Pronto header: 0000 followed by a carrier
// word (four hex digits, not 0000, so that a name ending in 0000 does not
// take the code's first word). Whatever comes before is the name, set off by
// a tab, a colon or blanks, which are not part of it.
struct ListLine
{
    std::string_view name; // without the blanks and the colon around it; may be empty
    std::string_view code; // from the header to the end of the line
};
// Where the code starts (a byte offset), npos when the line holds none.
[[nodiscard]] std::size_t FindProntoStart(std::string_view line);
[[nodiscard]] std::optional<ListLine> SplitListLine(std::string_view line);

// How sure the first lines are of being this format, from 0 to 100: by lines whose code starts with
// a Pronto header (0000 and a carrier word).
[[nodiscard]] int Bid(std::span<const std::string_view> firstLines);

// Each line that is not blank or a comment gives one key, or why it cannot.
[[nodiscard]] std::unique_ptr<FormatReader> MakeReader();

// One line a key, in the order given, each ending in LF: the name, a tab
// and the key's ProntoText; just the text for a key with no name. A name is
// written on one line (each tab, line break or other control character a
// space, without blanks at its ends) and, where it starts with '#', after a
// '_' so that the line is not a comment. A key whose fields do not fit its
// frame is left out. Each key changed or left out is said once in changes.
[[nodiscard]] WriteResult Write(std::span<const NamedKey> keys);

} // namespace formats::pronto_lines
