// Broadlink packets, the codes its RM units learn and send, as Home
// Assistant, SmartIR and users keep them: base64 text, one key a line,
//
//   Power<TAB>JgBQAAABKJIUEhQ2FBIUNhQSFDYUEhQSFDYUEhQ2FDYUEhQ...AA==
//   Volume up: b64:JgBQAAABKJIUEhQ2FBIUNhQ...
//   JgBQAAABKJIUEhQ2FBIUNhQSFDYUEhQSFDYUEhQ2FDYUEhQ...
//
// A name comes before a tab, or before the last word of the line (a colon
// after it is not part of it); "b64:" before the packet is Home
// Assistant's way of sending one, and is read past. python-broadlink's
// tool prints what it learns in hex, then as "Base64: b'JgBQ...'": a packet
// in hex, or in quotes, is read too. A line whose first character is '#'
// is a comment, as are blank lines; a line of text (a console's "Packet
// found!", a YAML snippet's "service: remote.send_command") is no key, and
// "- b64:JgB..." is an unnamed item of a YAML list.
//
// The packet's bytes: byte 0 is 0x26 for infrared (0xb2 and 0xd7 mark the
// unit's radio packets, which are refused), byte 1 the number of times it
// is sent again, bytes 2 and 3 the length of what follows, low byte first,
// then durations in units of 2^-15 s, alternating on and off from an on:
// one byte each, or 0x00 and two bytes, high byte first, for a longer one.
// Learned packets end in a long off and are padded with zeros after the
// length; the reader stops at the length (or at a zero duration, which is
// padding the length took in). A packet holds several frames, often many:
// its durations go to the timing decoder as they are.
#pragma once

#include "conversion/sirc_key.h"
#include "formats/json_document.h"
#include "formats/listed_key.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formats::broadlink {

inline constexpr std::string_view kName = "Broadlink packets";
// No SIRC key needs this many durations (24 frames of 20 bits are about
// 1000); a packet with more is refused rather than held.
inline constexpr std::size_t kMaxDurations = 4096;
// The frames the writer writes of each key: as many as a Sony device needs
// to act on it.
inline constexpr int kWrittenFrames = 3;

// The packet's durations, decoded as its bytes come, so that a text of any
// length holds no more than kMaxDurations of it.
class PacketReader
{
public:
    // The durations go to durations, in µs, which is emptied first.
    explicit PacketReader(std::vector<double> &durations);
    // The next byte of the packet; false once the packet is refused.
    bool Byte(std::uint8_t byte);
    // After the last byte: why the packet holds no key's durations, a
    // clause as every reader's reasons are; empty when it holds them.
    [[nodiscard]] std::string Finish();

private:
    void Duration(std::uint32_t units);

    std::vector<double> &durations_;
    std::string fault_;
    std::size_t index_ = 0; // the bytes taken, header included
    std::size_t length_ = 0; // what bytes 2 and 3 say follows them
    int longPart_ = 0; // the bytes of a long duration still to come, 2 or 1
    std::uint32_t long_ = 0;
    bool ended_ = false; // a zero duration: the rest is padding
};

// The key's packet read from text: base64 (hex when hex is true, as SmartIR
// files may hold it), with or without "b64:" before it. key becomes
// Durations or Refused; its name, line and origin are left as they are.
void ReadText(std::string_view text, bool hex, ListedKey &key);

// How sure the first lines are of being Broadlink packets: 95 when every
// key line among them is a base64 packet of the unit's (its first byte
// 0x26, 0xb2 or 0xd7), less when only some are, 0 when none.
[[nodiscard]] int Bid(std::span<const std::string_view> firstLines);

[[nodiscard]] std::unique_ptr<FormatReader> MakeReader();

// The key as a packet: kWrittenFrames SIRC frames, each a lead-in, the
// bits, function, device and subdevice least significant bit first, and
// the off time that fills the 45 ms a frame takes but 10 ms at least;
// sent once (byte 1 is 0), padded with zeros to a whole number of 16
// bytes, as learned packets are. Empty for a key that does not fit its
// frame.
[[nodiscard]] std::vector<std::uint8_t> Packet(const conversion::SircKey &key);
// The packet in base64, with its '=' padding.
[[nodiscard]] std::string Base64(std::span<const std::uint8_t> bytes);

// One line a key, "name<TAB>JgB..." (just the packet for a key with no
// name). A name is written on one line (each tab, line break or other
// control character a space, no blanks at its ends), after a space where it
// starts with '#' so that the line is not a comment. A key whose numbers do
// not fit its frame is left out. Each key changed or left out is said once
// in changes.
[[nodiscard]] WriteResult Write(std::span<const NamedKey> keys);

// The keys as the members of one JSON object, "name": "packet in base64",
// each on a line of its own after indent, commas between them; names made
// unique (formats::MemberNames) for the reason why; a key that does not fit
// its frame left out.
class PacketMembers
{
public:
    // The names in shared where it is given (MemberNames).
    PacketMembers(std::string_view indent, std::string_view why, NameStore *shared = nullptr)
        : names_(shared)
        , indent_(indent)
        , why_(why)
    { }
    // A key's name, before any key after it is written, so that a name made
    // unique does not take one a later key has.
    void Reserve(std::string_view name) { names_.Reserve(name); }
    void Reserve(NameStore::Id stored) { names_.Reserve(stored); }
    // Whether the key would be written under a name made unique: a key is
    // written under its own already.
    [[nodiscard]] bool Repeats(std::string_view name, std::size_t place) const
    {
        return names_.Written(name, place);
    }
    // The key, place counted from 1 among all the keys written.
    void Write(std::string_view name, std::size_t place, const conversion::SircKey &key,
               WriteResult &out);
    // Whether any key was written.
    [[nodiscard]] bool any() const { return written_; }

private:
    MemberNames names_;
    std::string indent_;
    std::string why_;
    bool written_ = false;
};

} // namespace formats::broadlink
