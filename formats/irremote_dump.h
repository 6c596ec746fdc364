// What Arduino sketches print of a received infrared code, as people copy
// it from a serial monitor into a file or a forum post: IRremoteESP8266's
// IRrecvDumpV2 dump, and the C variables Arduino-IRremote prints.
//
//   12:34:56.789 -> Timestamp : 000012.345
//   12:34:56.789 -> Library   : v2.8.6
//   12:34:56.789 ->
//   12:34:56.789 -> Protocol  : SONY
//   12:34:56.789 -> Code      : 0x240C (15 Bits)
//   12:34:56.789 -> uint16_t rawData[127] = {2448, 550,  1224, 574, ...};  // SONY 240C
//   12:34:56.789 -> uint32_t address = 0x30;
//   12:34:56.789 -> uint32_t command = 0x12;
//   12:34:56.789 -> uint64_t data = 0x240C;
//
// A serial monitor's time stamp before a line ("12:34:56.789 -> ", or
// PlatformIO's "12:34:56.789 > ") is not part of it; CRs are dropped.
//
// A dump is a run of its lines: the fields "Timestamp", "Library",
// "Protocol" (older versions: "Encoding"), "Code", "Tolerance", "Mesg
// Desc.", the older "Raw Timing[n]:" block, the rawData array (on one line
// or several) and the scalars after it. A blank line does not end it (the
// dump has one after its Library line), two in a row do, as IRrecvDumpV2
// ends each dump; and the next dump starts at a Timestamp line, or at a
// field the open dump already holds. Each dump is one key, reported at its
// first line once it ends.
//
// The key. Code is the MSB-first value and its bit count, "0x240C (15
// Bits)". The rawData array is the capture itself, in µs, on first: it goes
// through the timing decoder, and where it gives a key, that key is read;
// where the Code line says another, the raw data decides and the key's
// note says what the Code line held. A rawData cut short (no closing brace,
// fewer durations than its count) is read up to its last whole frame; where
// it holds none, the Code line's key is read, and the note says so. A dump
// whose whole raw data gives no key is refused, as its raw data decides. A
// dump without raw data is read by its Code line alone, which must give a
// bit count: a bare value may be 12, 15 or 20 bits, and is refused. The
// address and command variables (address = the frame's device, command =
// the function; for 20 bits address = device and command = function + 128
// x subdevice, or the address packed device + 32 x subdevice or device x
// 256 + subdevice, as tools write it) are checked against the key read, and
// a note says where they differ; alone, they give no bit count and are
// refused. A protocol other than SONY or SONY_38K is refused by its name;
// UNKNOWN leaves the key to the raw data.
//
// Names. A dump's name is the comment ("// Power", "# Power") or line of
// text just before it (blank lines aside) that is not one of the sketch's
// own lines: a line a serial monitor time-stamped was printed by the board,
// IRrecvDumpV2's start-up line names it, and Arduino-IRremote's headings
// and timings around its arrays are known by their starts or by an '='
// (which no name a user types holds). A rawData array renamed from
// "rawData" (uint16_t power[25]) names its dump where no line does. A dump
// with no name is named by its place, as every list names such a key: by
// its line. Any other line, the board's own or the user's, holds no key
// and is passed over: a serial monitor's capture holds whatever else the
// board printed.
#pragma once

#include "formats/listed_key.h"
#include "timing/decoder.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formats::irremote_dump {

inline constexpr std::string_view kName = "IRremoteESP8266 / Arduino-IRremote dump";
// No SIRC key needs this many durations (IRrecvDumpV2 captures at most 1024
// by default); an array with more is refused rather than held.
inline constexpr std::size_t kMaxDurations = 4096;

// How sure the first lines are of being dumps, judged by the lines that
// carry a dump's content whatever else is among them: 100 for a rawData
// array, or for a Protocol and a Code line; 60 for a Timestamp or Library
// line without them; 40 for a Protocol or a Code line alone; 0 otherwise.
[[nodiscard]] int Bid(std::span<const std::string_view> firstLines);

enum class LineKind; // what a line of a capture is

class Reader final : public FormatReader
{
public:
    void Line(std::string_view line, std::size_t number, KeySink &sink) override;
    [[nodiscard]] bool PassesOver(std::string_view line, std::size_t number) const override;
    void Unreadable(std::string_view line, std::size_t number, std::string reason,
                    KeySink &sink) override;
    void Finish(KeySink &sink) override;

private:
    // What one dump holds, as its lines come.
    struct Dump
    {
        bool open = false;
        std::size_t line = 0;
        std::string name; // from the lines before it
        std::string arrayName; // the rawData array's own name
        bool library = false;
        std::optional<std::string> protocol;
        bool code = false; // a Code line was seen
        std::optional<std::uint64_t> value; // its value, where it is a number
        std::string valueText; // as written, for a message
        std::optional<int> bits; // its "(N Bits)"
        std::optional<std::uint64_t> address, command;
        bool raw = false; // a rawData array was seen
        bool inRaw = false; // its closing brace not yet
        bool rawClosed = false;
        std::optional<std::size_t> rawCount; // the count between its brackets
        bool lastNumberOpen = false; // the last duration had no separator after it
        std::vector<double> durations;
        std::optional<std::string> fault; // why the dump cannot be read
    };

    [[nodiscard]] bool Holds(LineKind kind, std::string_view content) const;
    void StartUnlessHeld(LineKind kind, std::string_view content, std::size_t number,
                         KeySink &sink);
    void Start(std::size_t number);
    void End(KeySink &sink);
    void ReadRaw(std::string_view text);
    void MakeKey();
    void ReadRawData(const std::optional<conversion::SircKey> &codeKey,
                     const std::optional<std::string> &codeFault);
    void CheckAddressAndCommand();
    void Refuse(std::string reason);

    Dump dump_;
    std::string name_; // the name for the next dump
    std::size_t blankLines_ = 0; // in a row, up to this line
    ListedKey key_;
    timing::Decoded decoded_;
};

[[nodiscard]] std::unique_ptr<FormatReader> MakeReader();

} // namespace formats::irremote_dump
