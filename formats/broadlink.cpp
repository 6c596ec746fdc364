#include "formats/broadlink.h"

#include "conversion/hex.h"
#include "conversion/utf8.h"
#include "formats/json_document.h"
#include "formats/one_line_name.h"
#include "formats/quote.h"
#include "formats/text_fields.h"
#include "formats/writer_notes.h"

#include "timing/sirc_encoder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace formats::broadlink {

namespace {

constexpr std::uint8_t kInfrared = 0x26;
// The unit's radio packets, which it learns from RF remotes.
constexpr std::uint8_t kRadio433 = 0xb2;
constexpr std::uint8_t kRadio315 = 0xd7;
constexpr std::size_t kHeaderBytes = 4;
// The base64 characters of a whole header and more.
constexpr std::size_t kShortestPacketText = 8;

// A unit of 2^-15 s as the packets' own tools convert it, µs x 269 / 8192,
// so that a packet written here and one written by them agree to the unit.
constexpr double kUsPerUnit = 8192.0 / 269.0;

// The value of a base64 character (the URL-safe '-' and '_' too), or -1.
int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+' || c == '-')
        return 62;
    if (c == '/' || c == '_')
        return 63;
    return -1;
}

// "0xB2", as a reason names a byte.
std::string ByteName(std::uint8_t byte)
{
    const std::array<char, 2> digits = conversion::HexByte(byte);
    return std::string("0x") + digits[0] + digits[1];
}

// The text's bytes through the packet reader, decoded as they come; why
// the text holds no bytes, or nothing.
std::optional<std::string> FeedBase64(std::string_view text, PacketReader &packet)
{
    // A character that is not base64 is named before what its bytes would
    // be: a line of text is no packet because of its letters.
    for (std::size_t i = 0; i < text.size() && text[i] != '='; ++i)
        if (Base64Value(text[i]) < 0)
            return Quoted(conversion::CharacterBytesAt(text, i)) + " is not a base64 character";
    std::uint32_t bits = 0;
    int held = 0; // bits in bits
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '=') {
            if (text.find_first_not_of('=', i) != std::string_view::npos)
                return std::string("the base64 text goes on after its \u201C=\u201D padding");
            break;
        }
        const int value = Base64Value(c);
        if (value < 0)
            return Quoted(conversion::CharacterBytesAt(text, i)) + " is not a base64 character";
        ++characters;
        bits = (bits << 6 | unsigned(value)) & 0xFFFF;
        held += 6;
        if (held >= 8) {
            held -= 8;
            if (!packet.Byte(std::uint8_t(bits >> held)))
                return std::nullopt;
        }
    }
    if (characters % 4 == 1)
        return std::string("the base64 text ends in the middle of a byte");
    return std::nullopt;
}

std::optional<std::string> FeedHex(std::string_view text, PacketReader &packet)
{
    int high = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsSpaceOrTab(text[i]))
            continue;
        const int value = conversion::HexDigitValue(text[i]);
        if (value < 0)
            return Quoted(conversion::CharacterBytesAt(text, i)) + " is not a hexadecimal digit";
        if (high < 0) {
            high = value;
            continue;
        }
        if (!packet.Byte(std::uint8_t(high << 4 | value)))
            return std::nullopt;
        high = -1;
    }
    if (high >= 0)
        return std::string("the hexadecimal text ends in the middle of a byte");
    return std::nullopt;
}

bool StartsWithPrefix(std::string_view text)
{
    return text.size() >= 4 && SameIgnoringCase(text.substr(0, 4), "b64:");
}

// The name and the packet of a line: the name before a tab, or before the
// line's last word, without a colon after it.
struct NamedPacket
{
    std::string_view name;
    std::string_view packet;
};

NamedPacket SplitName(std::string_view line)
{
    const std::size_t tab = line.find('\t');
    if (tab != std::string_view::npos)
        return {TrimSpacesAndTabs(line.substr(0, tab)), TrimSpacesAndTabs(line.substr(tab + 1))};
    line = TrimSpacesAndTabs(line);
    const std::size_t space = line.find_last_of(' ');
    if (space == std::string_view::npos)
        return {{}, line};
    std::string_view name = TrimSpacesAndTabs(line.substr(0, space));
    if (name.ends_with(':'))
        name = TrimSpacesAndTabs(name.substr(0, name.size() - 1));
    return {name, line.substr(space + 1)};
}

// The packet word without the quotes python-broadlink's tool prints it in
// (Base64: b'JgBQ...'), or any quotes around it.
std::string_view Unquoted(std::string_view word)
{
    if (word.size() >= 3 && (word[0] == 'b' || word[0] == 'B') && word[1] == '\''
        && word.back() == '\'')
        return word.substr(2, word.size() - 3);
    if (word.size() >= 2 && (word[0] == '\'' || word[0] == '"') && word.back() == word[0])
        return word.substr(1, word.size() - 2);
    return word;
}

// Whether a word is a packet in hexadecimal, as the same tool prints it
// first: hex digits only, an even number of them, from one of the unit's
// first bytes. No base64 packet is one: base64 of 0x26 starts "Jg", and a
// text that starts "26" is base64 of 0xDB.
bool IsHexPacket(std::string_view word)
{
    if (word.size() < 8 || word.size() % 2 != 0)
        return false;
    for (char c : word)
        if (!conversion::IsHexDigit(c))
            return false;
    const std::string_view start = word.substr(0, 2);
    return start == "26" || SameIgnoringCase(start, "b2") || SameIgnoringCase(start, "d7");
}

// A word of text rather than a packet: one that does not start as a packet
// does and holds a character no base64 text has, or is too short to hold a
// packet's header ("2", "on"). The other lines of a
// console or a YAML snippet end in such words ("remote.send_command",
// "Learning..."), and are no key; a packet cut short or garbled keeps its
// start, and is refused with its reason.
bool IsWordOfText(std::string_view word)
{
    const std::string_view bare = Unquoted(word);
    if (bare.size() != word.size() || StartsWithPrefix(bare) || IsHexPacket(bare))
        return false;
    const std::string_view start = bare.substr(0, 2);
    if (start == "Jg" || start == "sg" || start == "1w")
        return false;
    return bare.size() < kShortestPacketText || std::any_of(bare.begin(), bare.end(), [](char c) {
               return c != '=' && Base64Value(c) < 0;
           });
}

// Whether a word is a packet of the unit's: base64 of a first byte it
// writes, and of a whole packet header at least; or such a packet in hex.
bool LooksLikePacket(std::string_view word)
{
    word = Unquoted(word);
    if (IsHexPacket(word))
        return true;
    if (StartsWithPrefix(word))
        word.remove_prefix(4);
    if (word.size() < kShortestPacketText
        || word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                  "0123456789+/=-_")
            != std::string_view::npos)
        return false;
    // Base64 of 0x26, 0xb2, 0xd7 starts "Jg", "sg", "1w".
    const std::string_view start = word.substr(0, 2);
    return start == "Jg" || start == "sg" || start == "1w";
}

} // namespace

PacketReader::PacketReader(std::vector<double> &durations)
    : durations_(durations)
{
    durations_.clear();
}

void PacketReader::Duration(std::uint32_t units)
{
    if (units == 0) {
        ended_ = true;
        return;
    }
    if (durations_.size() == kMaxDurations) {
        fault_ = "the packet holds more than " + std::to_string(kMaxDurations)
            + " durations, which no SIRC key needs";
        return;
    }
    durations_.push_back(units * kUsPerUnit);
}

bool PacketReader::Byte(std::uint8_t byte)
{
    if (!fault_.empty())
        return false;
    const std::size_t index = index_++;
    if (index == 0) {
        if (byte == kRadio433 || byte == kRadio315)
            fault_ = "the packet is one of the unit's radio packets (its first byte is "
                + ByteName(byte) + "), not an infrared one";
        else if (byte != kInfrared)
            fault_ = "the packet is no Broadlink infrared packet: its first byte is "
                + ByteName(byte) + ", not 0x26";
        return fault_.empty();
    }
    if (index == 1) // the times it is sent again: the key is the same
        return true;
    if (index < kHeaderBytes) {
        length_ |= std::size_t(byte) << (8 * (index - 2));
        return true;
    }
    if (index >= kHeaderBytes + length_ || ended_)
        return true; // padding
    if (longPart_ > 0) {
        long_ = long_ << 8 | byte;
        if (--longPart_ == 0)
            Duration(long_);
    } else if (byte == 0) {
        longPart_ = 2;
        long_ = 0;
    } else {
        Duration(byte);
    }
    return fault_.empty();
}

std::string PacketReader::Finish()
{
    if (!fault_.empty())
        return fault_;
    if (index_ == 0)
        return "the packet is empty";
    if (index_ < kHeaderBytes)
        return "the packet ends before its length, in bytes 2 and 3";
    if (index_ < kHeaderBytes + length_ && !ended_)
        return "the packet ends after " + std::to_string(index_ - kHeaderBytes) + " of the "
            + std::to_string(length_) + " bytes its length says follow";
    // A length that ends in zeros is padding it took in, even where they
    // would start a long duration.
    if (longPart_ > 0 && long_ != 0 && !ended_)
        return std::string("the packet's length ends inside a long duration");
    if (durations_.empty())
        return "the packet holds no durations";
    return {};
}

void ReadText(std::string_view text, bool hex, ListedKey &key)
{
    key.key = {};
    key.text.clear();
    key.signal.repeat.clear();
    key.signal.carrierHz = 0;
    if (!hex && StartsWithPrefix(text))
        text.remove_prefix(4);
    PacketReader packet(key.signal.once);
    std::optional<std::string> fault = hex ? FeedHex(text, packet) : FeedBase64(text, packet);
    std::string reason = fault ? std::move(*fault) : packet.Finish();
    if (reason.empty()) {
        key.kind = ListedKey::Kind::Durations;
        return;
    }
    key.kind = ListedKey::Kind::Refused;
    key.signal.once.clear();
    key.text = std::move(reason);
}

int Bid(std::span<const std::string_view> firstLines)
{
    int lines = 0, packets = 0;
    for (std::string_view line : firstLines) {
        if (line.starts_with("\xEF\xBB\xBF"))
            line.remove_prefix(3);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.starts_with('#') || TrimSpacesAndTabs(line).empty())
            continue;
        ++lines;
        if (LooksLikePacket(SplitName(line).packet))
            ++packets;
    }
    if (packets == 0)
        return 0;
    return packets == lines ? 95 : 50;
}

namespace {

class Reader final : public FormatReader
{
public:
    [[nodiscard]] bool PassesOver(std::string_view line, std::size_t number) const override
    {
        // CRs are dropped wherever they are; a '#' after blanks is a name.
        line = WithoutByteOrderMark(line, number);
        const std::size_t first = line.find_first_not_of('\r');
        return line.find_first_not_of(" \t\r") == std::string_view::npos || line[first] == '#';
    }

    void Line(std::string_view line, std::size_t number, KeySink &sink) override
    {
        if (PassesOver(line, number))
            return;
        std::string withoutCr; // not kept: a line of any length leaves nothing behind
        line = WithoutCr(WithoutByteOrderMark(line, number), withoutCr);
        const NamedPacket named = SplitName(line);
        // A line of text is passed over; a name set off by a tab says a
        // packet follows, and what follows is read as one.
        if (line.find('\t') == std::string_view::npos && IsWordOfText(named.packet)) {
            if (firstText_ == 0)
                firstText_ = number;
            return;
        }
        anyKey_ = true;
        // "- b64:JgB..." is an item of a YAML list, not a key named "-".
        const bool listItem = line.find('\t') == std::string_view::npos
            && TrimSpacesAndTabs(line).starts_with("- ") && named.name == "-";
        key_.name.assign(listItem ? std::string_view() : named.name);
        key_.line = number;
        key_.origin.clear();
        if (named.packet.empty() || (named.packet.size() == 4 && StartsWithPrefix(named.packet))) {
            key_.kind = ListedKey::Kind::Refused;
            key_.signal.once.clear();
            key_.text = "no packet after the name";
        } else {
            const std::string_view packet = Unquoted(named.packet);
            ReadText(packet, IsHexPacket(packet), key_);
        }
        sink.Key(key_);
    }

    // A file of text lines alone (another format read as this one) is not
    // read as nothing: that no line holds a packet is said once.
    void Finish(KeySink &sink) override
    {
        if (anyKey_ || firstText_ == 0)
            return;
        key_ = {};
        key_.line = firstText_;
        key_.kind = ListedKey::Kind::Refused;
        key_.text = "no line holds a Broadlink packet";
        sink.Key(key_);
    }

private:
    ListedKey key_;
    std::size_t firstText_ = 0; // the first line of text passed over
    bool anyKey_ = false;
};

// The key's frame in units, as the packet holds it: the encoder's times at
// SIRC's own unit, each rounded to the packet's.
std::vector<std::uint32_t> FrameUnits(const conversion::SircKey &key)
{
    std::vector<std::uint32_t> units;
    for (double time : timing::EncodeSircUs(key))
        units.push_back(std::uint32_t(std::lround(time / kUsPerUnit)));
    return units;
}

} // namespace

std::unique_ptr<FormatReader> MakeReader()
{
    return std::make_unique<Reader>();
}

std::vector<std::uint8_t> Packet(const conversion::SircKey &key)
{
    if (!conversion::FitsItsFrame(key))
        return {};
    std::vector<std::uint8_t> durations;
    const std::vector<std::uint32_t> frame = FrameUnits(key);
    durations.reserve(frame.size() * kWrittenFrames * 3);
    for (int copy = 0; copy < kWrittenFrames; ++copy)
        for (std::uint32_t units : frame) {
            if (units < 256) {
                durations.push_back(std::uint8_t(units));
            } else {
                durations.insert(durations.end(),
                                 {0, std::uint8_t(units >> 8), std::uint8_t(units & 0xFF)});
            }
        }
    std::vector<std::uint8_t> packet {kInfrared, 0, std::uint8_t(durations.size() & 0xFF),
                                      std::uint8_t(durations.size() >> 8)};
    packet.insert(packet.end(), durations.begin(), durations.end());
    packet.resize((packet.size() + 15) / 16 * 16, 0);
    return packet;
}

std::string Base64(std::span<const std::uint8_t> bytes)
{
    constexpr std::string_view kAlphabet
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text((bytes.size() + 2) / 3 * 4, '=');
    char *to = text.data();
    for (std::size_t i = 0; i < bytes.size(); i += 3, to += 4) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = std::uint32_t(bytes[i]) << 16;
        if (count > 1)
            group |= std::uint32_t(bytes[i + 1]) << 8;
        if (count > 2)
            group |= bytes[i + 2];
        for (std::size_t c = 0; c <= count; ++c)
            to[c] = kAlphabet[(group >> (18 - 6 * c)) & 63];
    }
    return text;
}

WriteResult Write(std::span<const NamedKey> keys)
{
    WriteResult result;
    for (const NamedKey &key : keys) {
        const auto listedName = [](std::string_view utf8) {
            std::string name = OneLineName(utf8);
            if (name.starts_with('#'))
                name.insert(name.begin(), ' ');
            return name;
        };
        const std::optional<std::string> written = WrittenName(
            key, listedName,
            "a name in a list of Broadlink packets is one line with no control characters or "
            "blanks at its ends, and a space goes before a '#' that starts it, so that it is not "
            "a comment",
            result.changes);
        if (!written)
            continue;
        const std::string &name = *written;
        if (!name.empty())
            result.text += name + '\t';
        result.text += Base64(Packet(key.key)) + '\n';
    }
    return result;
}

void PacketMembers::Write(std::string_view name, std::size_t place, const conversion::SircKey &key,
                          WriteResult &out)
{
    if (!conversion::FitsItsFrame(key)) {
        out.changes.push_back(LeftOut({std::string(name), key}));
        return;
    }
    const std::string written = names_.Take(name, place, why_, out.changes);
    out.text += written_ ? ",\n" : "\n";
    written_ = true;
    out.text += indent_;
    out.text += JsonString(written);
    out.text += ": \"";
    out.text += Base64(Packet(key));
    out.text += '"';
}

} // namespace formats::broadlink
