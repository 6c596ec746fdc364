#include "formats/ir_ctl.h"

#include "formats/linux_rc.h"
#include "formats/one_line_name.h"
#include "formats/quote.h"
#include "formats/text_fields.h"
#include "formats/writer_notes.h"

#include <optional>
#include <tuple>
#include <variant>
#include <vector>

namespace formats::ir_ctl {

namespace {

// The line as it is read: no byte order mark, no CR, no blanks at its ends.
std::string_view Cleaned(std::string_view line, std::size_t number, std::string &buffer)
{
    return TrimSpacesAndTabs(WithoutCr(WithoutByteOrderMark(line, number), buffer));
}

bool IsIrCtl(std::string_view word)
{
    return word == "ir-ctl" || word.ends_with("/ir-ctl");
}

// Where the command "ir-ctl" starts in line, and the words after it.
std::optional<std::string_view> IrCtlArguments(std::string_view line)
{
    std::string_view rest = line;
    while (!rest.empty()) {
        const std::string_view word = NextWord(rest);
        if (word.starts_with('#'))
            return std::nullopt;
        if (IsIrCtl(word))
            return rest;
    }
    return std::nullopt;
}

// A shell word's quotes, which a value may stand in.
std::string_view Unquoted(std::string_view word)
{
    if (word.size() >= 2 && (word.front() == '\'' || word.front() == '"')
        && word.back() == word.front())
        return word.substr(1, word.size() - 2);
    return word;
}

// What a line of ir-keytable's log says it decoded: the protocol and the
// scancode as written.
struct Decoded
{
    std::string_view protocol, scancode;
};

std::optional<Decoded> DecodedFrame(std::string_view line)
{
    const std::size_t open = line.find("protocol(");
    if (open == std::string_view::npos)
        return std::nullopt;
    const std::size_t start = open + 9, close = line.find(')', start);
    if (close == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = line.substr(close + 1);
    const std::size_t scancode = rest.find("scancode");
    if (scancode == std::string_view::npos)
        return std::nullopt;
    rest.remove_prefix(scancode + 8);
    rest = TrimSpacesAndTabs(rest);
    if (!rest.starts_with('='))
        return std::nullopt;
    rest.remove_prefix(1);
    return Decoded {TrimSpacesAndTabs(line.substr(start, close - start)), NextWord(rest)};
}

// The scancode of an EV_MSC line of ir-keytable's log: "0x10015" of
// "event type EV_MSC(0x04): scancode = 0x10015".
std::optional<std::string_view> EventScancode(std::string_view line)
{
    const std::size_t at = line.find("EV_MSC");
    if (at == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = line.substr(at);
    const std::size_t scancode = rest.find("scancode");
    if (scancode == std::string_view::npos)
        return std::nullopt;
    rest = TrimSpacesAndTabs(rest.substr(scancode + 8));
    if (!rest.starts_with('='))
        return std::nullopt;
    rest.remove_prefix(1);
    const std::string_view word = NextWord(rest);
    if (word.empty())
        return std::nullopt;
    return word;
}

// The key code an EV_KEY line of ir-keytable's log names on a press:
// "KEY_POWER" of "key_code: KEY_POWER(0x0074) pressed".
std::optional<std::string_view> PressedKeyCode(std::string_view line)
{
    const std::size_t at = line.find("key_code:");
    if (at == std::string_view::npos || line.find("released") != std::string_view::npos)
        return std::nullopt;
    std::string_view rest = line.substr(at + 9);
    std::string_view word = NextWord(rest);
    word = word.substr(0, word.find('('));
    if (word.empty())
        return std::nullopt;
    return word;
}

// The key a protocol and scancode name, or why they name none.
std::variant<conversion::SircKey, std::string> KeyOf(std::string_view protocol,
                                                     std::string_view scancode)
{
    const std::optional<int> bits = linux_rc::SonyBits(protocol);
    if (!bits)
        return NotASonyKey(protocol);
    if (*bits == 0)
        return "protocol " + Quoted(protocol)
            + " gives no bit count: the kernel names it sony12, sony15 or sony20";
    return linux_rc::KeyOfScancode(*bits, scancode);
}

void Fill(ListedKey &key, std::variant<conversion::SircKey, std::string> read)
{
    if (const auto *sirc = std::get_if<conversion::SircKey>(&read)) {
        key.kind = ListedKey::Kind::Numbers;
        key.key = *sirc;
        key.text.clear();
    } else {
        key.kind = ListedKey::Kind::Refused;
        key.key = {};
        key.text = std::move(std::get<std::string>(read));
    }
}

// What an option of ir-ctl that sends takes: a scancode, a key code of a
// keymap, or a file of pulses and spaces; its value in the same word
// ("-Ssony12:21", "--send=power.txt") or the next.
enum class Sends { Scancode, KeyCode, File };
struct SendOption
{
    Sends sends;
    std::string_view value;
    bool valueIsNext;
};

std::optional<SendOption> SendingOption(std::string_view word)
{
    for (const auto &[shortName, longName, sends] :
         {std::tuple {"-S", "--scancode", Sends::Scancode},
          std::tuple {"-k", "--keycode", Sends::KeyCode},
          std::tuple {"-s", "--send", Sends::File}}) {
        const std::string_view longOption(longName);
        if (word == shortName || word == longOption)
            return SendOption {sends, {}, true};
        if (word.starts_with(longOption) && word.substr(longOption.size()).starts_with('='))
            return SendOption {sends, word.substr(longOption.size() + 1), false};
        if (word.starts_with(shortName) && !word.starts_with("--"))
            return SendOption {sends, word.substr(2), false};
    }
    return std::nullopt;
}

// Whether the words of an ir-ctl command send anything.
bool SendsAnything(std::string_view arguments)
{
    for (std::string_view word = NextWord(arguments); !word.empty(); word = NextWord(arguments))
        if (SendingOption(word))
            return true;
    return false;
}

bool IsCommandEnd(std::string_view word)
{
    return word == ";" || word == "&&" || word == "||" || word == "|" || word == "&";
}

} // namespace

int Bid(std::span<const std::string_view> firstLines)
{
    int lines = 0, ours = 0;
    for (std::size_t i = 0; i < firstLines.size(); ++i) {
        const std::string_view line
            = TrimSpacesTabsAndCr(WithoutByteOrderMark(firstLines[i], i + 1));
        if (line.empty() || line.starts_with('#'))
            continue;
        ++lines;
        const std::optional<std::string_view> arguments = IrCtlArguments(line);
        if ((arguments && SendsAnything(*arguments)) || DecodedFrame(line)
            || line.find("event type EV_") != std::string_view::npos
            || line.starts_with("Testing events."))
            ++ours;
    }
    if (ours == 0)
        return 0;
    return ours == lines ? 100 : 60;
}

bool Reader::PassesOver(std::string_view line, std::size_t number) const
{
    std::string buffer;
    line = Cleaned(line, number, buffer);
    return line.empty() || line.starts_with('#');
}

void Reader::Give(KeySink &sink)
{
    if (held_)
        sink.Key(key_);
    held_ = false;
}

void Reader::Finish(KeySink &sink)
{
    Give(sink);
}

void Reader::Line(std::string_view line, std::size_t number, KeySink &sink)
{
    std::string buffer; // not kept: a line of any length leaves nothing behind
    line = Cleaned(line, number, buffer);
    if (line.empty()) {
        comment_.clear();
        return;
    }
    if (line.starts_with('#')) {
        comment_.assign(line.starts_with("#!") ? std::string_view() : line.substr(1));
        comment_.assign(TrimSpacesAndTabs(comment_));
        return;
    }
    const std::string name = std::move(comment_);
    comment_.clear();

    if (const std::optional<Decoded> decoded = DecodedFrame(line))
        return ReadDecoded(decoded->protocol, decoded->scancode, number, sink);
    if (const std::optional<std::string_view> code = PressedKeyCode(line)) {
        if (held_ && key_.name.empty())
            key_.name.assign(*code);
        return;
    }
    // A key let go: the same scancode after it is another press.
    if (line.find("key_code:") != std::string_view::npos
        && line.find("released") != std::string_view::npos)
        return Give(sink);
    if (const std::optional<std::string_view> scancode = EventScancode(line))
        return ReadEvent(*scancode, number, sink);
    if (const std::optional<std::string_view> arguments = IrCtlArguments(line)) {
        Give(sink);
        // The comment after the command names its keys; else the comment
        // line before it.
        const std::size_t hash = arguments->find(" #") != std::string_view::npos
            ? arguments->find(" #")
            : arguments->find("\t#");
        const std::string_view command = arguments->substr(0, hash);
        return ReadCommand(command,
                           hash == std::string_view::npos
                               ? std::string_view(name)
                               : TrimSpacesAndTabs(arguments->substr(hash + 2)),
                           number, sink);
    }
}

void Reader::ReadDecoded(std::string_view protocol, std::string_view scancode, std::size_t number,
                         KeySink &sink)
{
    std::string frame(protocol);
    frame += ':';
    frame += scancode;
    if (held_ && frame == heldFrame_)
        return; // the same key's next frame
    Give(sink);
    heldFrame_ = std::move(frame);
    key_ = {};
    key_.line = number;
    Fill(key_, KeyOf(protocol, scancode));
    held_ = true;
}

void Reader::ReadEvent(std::string_view scancode, std::size_t number, KeySink &sink)
{
    // The event after its frame's line, as every log that names protocols
    // has it.
    if (held_ && heldFrame_.ends_with(scancode)
        && heldFrame_[heldFrame_.size() - scancode.size() - 1] == ':')
        return;
    // An older log's events alone: the scancode's protocol, and with it the
    // bit count and whether it is Sony's at all, is not said. The same
    // scancode again is the same press.
    std::string frame = ":";
    frame += scancode;
    if (held_ && frame == heldFrame_)
        return;
    Give(sink);
    heldFrame_ = std::move(frame);
    key_ = {};
    key_.line = number;
    key_.kind = ListedKey::Kind::Refused;
    key_.text = "scancode " + Quoted(scancode)
        + " names no protocol, which would say whether it is Sony's and its bit count: a "
          "newer ir-keytable logs \u201Clirc protocol(sony12): scancode = \u2026\u201D before it";
    held_ = true;
}

void Reader::ReadCommand(std::string_view command, std::string_view name, std::size_t number,
                         KeySink &sink)
{
    const auto give = [&](std::variant<conversion::SircKey, std::string> read) {
        key_ = {};
        key_.name.assign(name);
        key_.line = number;
        Fill(key_, std::move(read));
        sink.Key(key_);
    };
    for (std::string_view word = NextWord(command); !word.empty() && !IsCommandEnd(word);
         word = NextWord(command)) {
        const std::optional<SendOption> option = SendingOption(word);
        if (!option)
            continue;
        const Sends sends = option->sends;
        std::string_view value = option->valueIsNext ? NextWord(command) : option->value;
        if (value.ends_with(';'))
            value.remove_suffix(1);
        value = Unquoted(value);
        if (value.empty())
            continue;
        if (sends == Sends::KeyCode) {
            give("ir-ctl sends key code " + Quoted(value)
                 + " by the keymap it is given, which is not in this file");
            continue;
        }
        if (sends == Sends::File) {
            give("ir-ctl sends the pulses and spaces of file " + Quoted(value)
                 + ", which is not in this file: read that file (as mode2)");
            continue;
        }
        const std::size_t colon = value.find(':');
        if (colon == std::string_view::npos) {
            give(linux_rc::ScancodeNumber(value)
                     ? "scancode " + Quoted(value)
                         + " has no protocol before it, as in sony12:0x10015"
                     : Quoted(value) + " is not a protocol and scancode, as in sony12:0x10015");
            continue;
        }
        give(KeyOf(value.substr(0, colon), value.substr(colon + 1)));
    }
}

std::unique_ptr<FormatReader> MakeReader()
{
    return std::make_unique<Reader>();
}

WriteResult Write(std::span<const NamedKey> keys)
{
    WriteResult result;
    for (const NamedKey &key : keys) {
        const std::optional<std::string> written = WrittenName(
            key, OneLineName,
            "a name in a comment after an ir-ctl command is one line of UTF-8, with no control "
            "characters or blanks at its ends",
            result.changes);
        if (!written)
            continue;
        const std::string &name = *written;
        result.text += "ir-ctl -S " + linux_rc::ProtocolName(key.key.bits) + ':'
            + linux_rc::ScancodeText(key.key);
        if (!name.empty())
            result.text += " # " + name;
        result.text += '\n';
    }
    return result;
}

} // namespace formats::ir_ctl
