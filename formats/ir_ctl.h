// Linux's ir-ctl commands and ir-keytable's test log, which name a SIRC key
// by the kernel's protocol and scancode (device << 16 | subdevice << 8 |
// function):
//
//   # Power
//   ir-ctl -d /dev/lirc0 -S sony12:0x10015
//   sudo ir-ctl --scancode=sony-15:0xa4003a -S sony20:0x1ae215   # Menu, twice
//
//   Testing events. Please, press CTRL-C to abort.
//   1558884012.419566: lirc protocol(sony12): scancode = 0x10015
//   1558884012.419588: event type EV_MSC(0x04): scancode = 0x10015
//   1558884012.419588: event type EV_KEY(0x01) key_code: KEY_POWER(0x0074) pressed
//   1558884012.419588: event type EV_SYN(0x00).
//
// Each -S (--scancode) of an ir-ctl line is a key, in the order ir-ctl
// sends them; its name is the comment after the command on the same line,
// else a comment line just before it (not a "#!" line). The words of a line
// before "ir-ctl" (a prompt, sudo) are passed over, and so is what follows
// a ";", "&&" or "|".
//
// In ir-keytable's log each "lirc protocol(…): scancode = …" line is a
// frame the kernel decoded, whatever stands before it (its time stamp, a
// prompt); a key held or sent three times gives the same line again, so
// lines of the same scancode one after another are one key, up to the
// EV_KEY line that says the key is released. The key code
// of the EV_KEY line after it names the key, where the keymap loaded had
// one; the other event lines are passed over. An older ir-keytable logs
// only the EV_MSC line, whose scancode gives no protocol: such a press is
// refused, as it may be any remote's.
//
// A protocol that is not Sony's, and "sony" with no bit count, are refused
// with their name.
#pragma once

#include "formats/listed_key.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace formats::ir_ctl {

// 100 when every line among the first that is no comment is an ir-ctl
// command that sends (a scancode, a key code, a file) or a line of
// ir-keytable's test log, 60 when only some are, 0 when none.
[[nodiscard]] int Bid(std::span<const std::string_view> firstLines);

class Reader final : public FormatReader
{
public:
    void Line(std::string_view line, std::size_t number, KeySink &sink) override;
    [[nodiscard]] bool PassesOver(std::string_view line, std::size_t number) const override;
    void Finish(KeySink &sink) override;

private:
    void ReadCommand(std::string_view command, std::string_view name, std::size_t number,
                     KeySink &sink);
    void ReadEvent(std::string_view scancode, std::size_t number, KeySink &sink);
    void ReadDecoded(std::string_view protocol, std::string_view scancode, std::size_t number,
                     KeySink &sink);
    void Give(KeySink &sink);

    ListedKey key_;
    std::string comment_; // the comment line just before, which may name a key
    // ir-keytable's last decoded frame, not yet given: its protocol and
    // scancode as written, for the next line to be told the same frame.
    bool held_ = false;
    std::string heldFrame_;
};

[[nodiscard]] std::unique_ptr<FormatReader> MakeReader();

// One line a key, "ir-ctl -S sony12:0x10015 # Power" (no comment for a key
// with no name), a line ready for a shell. A name is written on one line of
// UTF-8 (OneLineName): each control character a space, each byte that is
// not part of a character U+FFFD, no blanks at its ends. A key
// whose numbers do not fit its frame is left out. Each key changed or left
// out is said once in changes.
[[nodiscard]] WriteResult Write(std::span<const NamedKey> keys);

} // namespace formats::ir_ctl
