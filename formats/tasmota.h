// Tasmota's infrared commands and reports, one a line, as people keep them
// in its console's log, in MQTT captures and in the docs' tables:
//
//   IRsend {"Protocol":"SONY","Bits":12,"Data":"0xA90","Repeat":0}
//   00:00:12 CMD: IRsend {"Vendor":"SONY","Bits":12,"Data":2704}
//   12:34:56.789 MQT: tele/tv/RESULT = {"IrReceived":{"Protocol":"SONY","Bits":12,"Data":"0xA90"}}
//   | Power On | {"Protocol":"SONY","Bits":12,"Data":"0x750"} |
//
// A line's payload is the JSON object from its first '{' to its last '}';
// whatever stands before it (a time stamp, "CMD:", an MQTT topic) is not
// read. A Backlog or a rule runs several commands, set off by ';':
//
//   Rule1 ON Power1#State=1 DO Backlog IRsend {...}; Delay 10; IRsend {...} ENDON
//
// and each gives its key, at the line's number. A markdown row names its key by its first cell
// ("\|" stands for a
// '|' in it); any other key is named by the comment line just before it
// ("# Power"), as people name the commands they keep. A line with no
// payload, or whose JSON is
// no infrared key (Tasmota's {"POWER":"ON"}, {"IRSend":"Done"}), is log
// text and passed over.
//
// Data is the MSB-first value (conversion/sirc_value.h), a string with a
// base prefix ("0xA90"), a decimal string or a JSON number. The protocol is
// "Protocol" or "Vendor": SONY, or SONY_38K, the same frames at 38 kHz;
// anything else is refused naming it. Tasmota reads its keys in any case,
// and so does this reader.
#pragma once

#include "conversion/sirc_key.h"
#include "formats/listed_key.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formats::tasmota {

inline constexpr std::string_view kName = "Tasmota";

// What a payload holds: its key, or why it holds none (a clause, as a
// reader's reasons are).
struct PayloadKey
{
    std::optional<conversion::SircKey> key;
    std::string refused;
};

// The key of a Tasmota payload object, {"Protocol":"SONY","Bits":12,
// "Data":"0xA90"}, or of a report that wraps one, {"IrReceived":{...}}.
// Without Bits the count is taken from the value only where no other count
// holds it: a value below 0x1000 fits 12 bits and 15 alike and is refused,
// 0x1000 to 0x7FFF is 15 bits, 0x8000 to 0xFFFFF 20 bits.
[[nodiscard]] PayloadKey KeyOfTasmotaPayload(const nlohmann::json &payload);
// The same from the payload's JSON text, as an MQTT message or a code file
// holds it, or from the console's command that sends it, "IRsend {...}"
// (the word in any case, a Backlog before it taken too), which a topic of
// commands runs as it is; text that is neither is refused.
[[nodiscard]] PayloadKey KeyOfTasmotaPayload(std::string_view json);

// Whether the JSON object holds an infrared key at all: an IrReceived
// report, or an object naming a Protocol or Vendor with its Data.
[[nodiscard]] bool IsInfraredPayload(const nlohmann::json &payload);

// How sure the first lines are of being Tasmota's: 95 when a line holds an
// IRsend command or an IrReceived report, 80 for a docs table row of a
// payload naming SONY, 50 for a line of its console log
// ("00:00:03.512 MQT: Connected"), 0 otherwise.
[[nodiscard]] int Bid(std::span<const std::string_view> firstLines);

class Reader final : public FormatReader
{
public:
    void Line(std::string_view line, std::size_t number, KeySink &sink) override;
    [[nodiscard]] bool PassesOver(std::string_view line, std::size_t number) const override;

private:
    // One command of the line, its name already in key_.
    void Command(std::string_view command, bool tableRow, KeySink &sink);

    ListedKey key_;
    std::vector<std::string_view> commands_; // reused from line to line
    std::string pendingName_; // the comment line just before, which names the next key
};

[[nodiscard]] std::unique_ptr<FormatReader> MakeReader();

// What the writer writes: a markdown table, as Tasmota's docs keep codes,
// each row the key's name and the console command that sends it, ready to
// be pasted:
//
//   | Name | Tasmota command |
//   |------|-----------------|
//   | Power | IRsend {"Protocol":"SONY","Bits":12,"Data":"0xA90","Repeat":0} |
//
// A name is kept in its cell rather than on a comment line before the
// command because a list's reader is not shown the comments before its
// first key while the file's format is told. Data in upper-case hex with
// no padding; Repeat 0, as Tasmota sends a Sony key's three frames of its
// own. A '|' in a name is written "\|"; a name is written on one line
// without control characters or blanks at its ends. A key whose numbers do
// not fit its frame is left out. Each change is said once in changes.
inline constexpr std::string_view kHeader
    = "| Name | Tasmota command |\n|------|-----------------|\n";
void WriteRow(const NamedKey &key, WriteResult &out);
// The header, then a row a key.
[[nodiscard]] WriteResult Write(std::span<const NamedKey> keys);

} // namespace formats::tasmota
