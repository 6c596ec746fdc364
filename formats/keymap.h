// Linux's rc keymaps, the TOML files ir-keytable loads into the kernel to
// turn a remote's scancodes into key codes:
//
//   [[protocols]]
//   name = "Sony TV"
//   protocol = "sony"
//   variant = "sony-12"
//   [protocols.scancodes]
//   0x10015 = "KEY_POWER"
//   0x10012 = "KEY_VOLUMEUP"
//
// Each [[protocols]] table is a remote of one protocol; its scancodes
// (device << 16 | subdevice << 8 | function) name keys by their key codes,
// and the table's name is the keys' origin. A comment after a key code
// names the key instead where the name gives that key code again (as the
// writer writes "0x10012 = \"KEY_VOLUMEUP\" # Vol+"), and where both
// give none ("KEY_UNKNOWN" # Netflix). A Sony table's variant,
// "sony-12", "sony-15" or "sony-20", gives the bit count; without one a
// scancode gives it only where just one count holds it (a device over 31
// is 15 bits, a subdevice 20), and any other key of the table is refused
// with the reason rather than guessed. A table of another protocol is
// refused once, with its protocol, however many keys it holds.
//
// A keymap is one TOML document, whose keys may come in any order: the
// reader keeps the file's text as it comes and reads it at its end, with
// toml++, giving the keys in the order of their lines. toml++ is handed the
// document in ASCII alone, which it reads soundly (see keymap.cpp).
#pragma once

#include "formats/listed_key.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formats::keymap {

// 100 when the first lines hold a [[protocols]] table or its scancodes,
// 0 otherwise.
[[nodiscard]] int Bid(std::span<const std::string_view> firstLines);

class Reader final : public FormatReader
{
public:
    void Line(std::string_view line, std::size_t number, KeySink &sink) override;
    [[nodiscard]] bool PassesOver(std::string_view line, std::size_t number) const override;
    void Unreadable(std::string_view line, std::size_t number, std::string reason,
                    KeySink &sink) override;
    void Finish(KeySink &sink) override;

private:
    std::string text_; // the document so far, a line each line read
    std::size_t lines_ = 0;
    std::vector<ListedKey> unreadable_; // lines not text, refused in their place at the end
};

[[nodiscard]] std::unique_ptr<FormatReader> MakeReader();

// The table name a keymap is given when its keys name no remote.
inline constexpr std::string_view kDefaultName = "Sony";

// One keymap: a [[protocols]] table for each remote and bit count, in the
// order their first keys come, each key's scancode with the key code its
// name gives (key_codes::KeyCodeOf: KEY_VOLUMEUP for "Vol+"), so that
// ir-keytable loads every line, and the name in a comment after it where
// the two differ, which the reader reads the key by again. A key whose name
// gives no key code is written key_codes::kNoKeyCode, and said in changes.
// The table is named by its remote, or by name where the keys name none
// (kDefaultName where that is empty too). A key whose numbers do not fit
// its frame, and a key whose scancode a table already holds (a keymap holds
// each once), are left out, said in changes and counted in leftOut. The
// first table's keys are written as they come, the others' at Finish,
// having seen every key, keeping only their names and numbers.
[[nodiscard]] std::unique_ptr<KeyWriter> MakeWriter(std::string name = {});

} // namespace formats::keymap
