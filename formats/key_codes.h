// Linux's key codes, the names an rc keymap gives each scancode's key
// (KEY_POWER, KEY_VOLUMEUP, BTN_0), and the key code of a key as people
// name one ("Power", "Vol+", "Channel Down").
//
// The names are those of the kernel's linux/input-event-codes.h, taken from
// it when the program is built (key_code_names.cmake), so that they are
// the kernel's own and never a list typed again here.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace formats::key_codes {

// Every key code, in sorted order.
[[nodiscard]] std::span<const std::string_view> Names();

// The key code that code names, in any case, as ir-keytable reads a keymap
// ("key_power" is KEY_POWER); nothing where it names none.
[[nodiscard]] std::optional<std::string_view> KeyCode(std::string_view code);

// The key code of a key's name: the name itself where it is a key code
// ("KEY_POWER", "key_power"); KEY_ and its words, joined by '_' or run
// together ("Power", "1", "Volume Up", "Fast-Forward", "Play/Pause"),
// where that is one; or the key code a remote's common label stands for
// ("Vol+", "Ch -", "Muting", "Input", "Guide", "Return"). A '+' or '-'
// after a word is Up or Down, as on a remote. Nothing where the name gives
// none ("Netflix").
[[nodiscard]] std::optional<std::string_view> KeyCodeOf(std::string_view name);

// What a keymap writes for a key whose name gives no key code: ir-keytable
// takes it, and the kernel maps the scancode to no key until the user puts a
// key code in its place.
inline constexpr std::string_view kNoKeyCode = "KEY_UNKNOWN";

// KeyCodeOf(name), or kNoKeyCode where it gives none: what a keymap's
// writer writes for a key, and what its reader checks a comment by.
[[nodiscard]] std::string_view WrittenKeyCode(std::string_view name);

} // namespace formats::key_codes
