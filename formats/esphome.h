// ESPHome's YAML configurations and logs, where its users keep the Sony
// keys their boards send and match:
//
//   button:
//     - platform: template
//       name: "Power"
//       on_press:
//         - remote_transmitter.transmit_sony:
//             data: 0xA90
//             nbits: 12
//
// A transmit_sony block gives its data (the MSB-first value,
// conversion/sirc_value.h) and nbits, 12 when absent; its repeat is left
// aside. A binary_sensor's sony: matcher holds the same data and nbits.
// transmit_raw's code (signed µs: + on, - off) and carrier_frequency, and
// transmit_pronto's data, go to the timing decoder. The receiver's log
// lines, "[D][remote.sony:049]: Received Sony: data=0x00000A90,
// nbits=12", are read wherever they stand on a line (a time stamp before
// them). A block may also be written on one line, {data: 0xA90, nbits: 12}.
// Another protocol's action (transmit_nec ...) is refused naming it.
//
// Debian has no header-only YAML library, and these blocks need none: the
// reader goes through the lines one by one and follows only their
// indentation. A block is the lines indented deeper than its key; the key
// of a block is named by the name: (or, lacking one, the id:) of the list
// item it sits in: a button, a switch, a script, a binary sensor, an
// api: action (its service: or action:); a
// switch's keys are told apart by their action, "TV on" under
// turn_on_action or on_turn_on, "TV off" under turn_off_action or
// on_turn_off. A name given after the block is not seen. A top-level
// substitutions: block's values stand for ${name} and $name in the names
// and fields read after it, as ESPHome makes them; a line indented by a
// tab, which YAML does not allow, refuses the key it holds or belongs to;
// so do actions listed on their trigger's line, on_press: [{...}]. A script that sends
// several keys gives each, in turn, under the script's name. Comments (# to the line's end, outside
// quotes) and blank lines are passed over; any other YAML is read past.
#pragma once

#include "formats/listed_key.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formats::esphome {

inline constexpr std::string_view kName = "ESPHome";

// The most durations a transmit_raw code may hold: no SIRC key needs so
// many, and a longer code is refused rather than held.
inline constexpr std::size_t kMaxDurations = 4096;

// How sure the first lines are of being ESPHome's: 95 for a line holding
// an action or component of its remote (transmit_sony, transmit_raw,
// transmit_pronto, remote_transmitter:, remote_receiver) or its "esphome:"
// top key, or a "Received Sony:" log line; 50 for another line of its log
// ("[19:20:31][C][wifi:416]: ..."); 0 otherwise.
[[nodiscard]] int Bid(std::span<const std::string_view> firstLines);

class Reader final : public FormatReader
{
public:
    void Line(std::string_view line, std::size_t number, KeySink &sink) override;
    [[nodiscard]] bool PassesOver(std::string_view line, std::size_t number) const override;
    void Unreadable(std::string_view line, std::size_t number, std::string reason,
                    KeySink &sink) override;
    void Finish(KeySink &sink) override;

    // What a block of keys holds while its lines are read.
    struct Block
    {
        enum class Kind { None, Sony, Raw, Pronto, Other }; // Other: another protocol's
        Kind kind = Kind::None;
        std::size_t keyColumn = 0; // its key's: the block's lines are indented deeper
        std::size_t fieldColumn = 0; // its fields', once the first is seen; 0 before
        std::size_t line = 0;
        std::string action; // "transmit_sony", "sony" ..., for its messages
        std::string name;
        std::string data, nbits, carrier; // as the block writes them
        bool hasData = false, hasNbits = false, hasCode = false;
        std::vector<double> durations; // transmit_raw's code, on first
        double last = 0; // the code's last number, to join two of one sign
        std::string fault; // why the block cannot be read, once found
        bool inCode = false; // within its code's list
        bool codeFlow = false; // the list is [...] and not yet closed
        std::size_t codeColumn = 0; // the code key's column
    };

private:
    // A list item's or mapping's name or id, by the column of its key, and
    // which of a switch's two actions the keys after it sit under ("on",
    // "off"; empty under any other key).
    struct Named
    {
        std::size_t column;
        std::string name, id;
        std::string_view action;
    };

    void Close(KeySink &sink);
    [[nodiscard]] std::string CurrentName() const;
    // The text with its ${name} and $name made as substitutions: defines.
    [[nodiscard]] std::string Substituted(std::string_view text) const;

    Block block_;
    std::vector<std::pair<std::string, std::string>> substitutions_;
    bool inSubstitutions_ = false;
    std::vector<Named> names_;
    ListedKey key_;
};

[[nodiscard]] std::unique_ptr<FormatReader> MakeReader();

// A button: list of template buttons, one a key, each pressing
// remote_transmitter.transmit_sony with its data (upper-case hex) and
// nbits, sent kSentFrames times: repeat's wait_time, in µs, is what the
// frame leaves of SIRC's 45 ms period after its last bit's off time (10 ms
// off after it at least, timing/sirc_encoder.h). The name is written in double quotes, with '"' and
// '\' escaped, on one line without control characters or blanks at its ends; a name given before
// (letters of either case alike) is numbered, "Power 2", as ESPHome tells a device's buttons apart
// by name. A key whose numbers do not fit its frame is left out. Each change is said once in
// changes. The writer streams, keeping only the names written.
inline constexpr std::string_view kHeader = "button:\n";
inline constexpr int kSentFrames = 3;
[[nodiscard]] std::unique_ptr<KeyWriter> MakeWriter();
[[nodiscard]] WriteResult Write(std::span<const NamedKey> keys);

} // namespace formats::esphome
