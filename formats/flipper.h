// The Flipper Zero's infrared files (.ir): the "IR signals file" of a remote
// the Flipper learned or was given, and the "IR library file" of its
// universal remotes. Both hold the same blocks:
//
//   Filetype: IR signals file
//   Version: 1
//   #
//   name: Power
//   type: parsed
//   protocol: SIRC
//   address: 01 00 00 00
//   command: 15 00 00 00
//   #
//   name: Vol_up
//   type: raw
//   frequency: 38000
//   duty_cycle: 0.330000
//   data: 2400 600 1200 600 ...
//
// Lines are "key: value"; a '#' starts a comment only as a line's first
// character; CR is ignored; keys the reader does not use are skipped. A
// block runs from its "name:" line to the next one, and its key is reported
// at the line of its name; names may repeat (a library file holds one
// "Power" a device). A block that cannot be read is one refused key with the
// reason, and the blocks after it are read as ever.
//
// Parsed keys: address and command are four hex bytes, least significant
// first, in upper or lower case. The protocol names are the Flipper's, case
// and all: SIRC (address = device, 5 bits), SIRC15 (address = the frame's
// 8-bit device), SIRC20 (address = device + 32 x subdevice, 13 bits); the
// command is the function, 7 bits. A value with bits outside its width is
// refused in the Flipper's own words ("Address is out of range"), and a key
// of any other protocol is refused with the protocol's name ("NECext, not a
// Sony SIRC key"): a file converted from an IR database may hold Sony keys
// relabelled NECext, and those are NEC codes as written.
//
// Raw keys are passed on as their durations (µs, on first, at most 1024 of
// them, as the Flipper holds them), with the carrier the file gives.
#pragma once

#include "formats/listed_key.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace formats::flipper {

inline constexpr std::string_view kName = "Flipper Zero .ir";
inline constexpr std::string_view kSignalsFile = "IR signals file";
inline constexpr std::string_view kLibraryFile = "IR library file";
// The most timings a raw signal holds on the Flipper.
inline constexpr std::size_t kMaxTimings = 1024;

// How sure the first lines are of being a Flipper infrared file: 100 for
// its Filetype line, less for blocks of name and type with no header, 0
// otherwise (a Flipper file of another kind included).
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
    // The values of one block that a key is made from, each the first of
    // its kind in the block.
    struct Value
    {
        bool seen = false;
        std::string text;
    };

    void Start(std::string_view name, std::size_t number);
    void Take(std::string_view key, std::string_view value);
    void ReadData(std::string_view timings);
    void End(KeySink &sink);
    void MakeKey();
    void MakeParsedKey();
    void MakeRawKey();
    void Refuse(std::string reason);

    bool inBlock_ = false;
    std::optional<std::string> fault_; // the first line of the block that could not be read
    Value type_, protocol_, address_, command_, frequency_;
    Value data_; // only seen: its timings are read into key_ as they come
    std::optional<std::string> dataFault_; // why they cannot be read
    ListedKey key_;
};

[[nodiscard]] std::unique_ptr<FormatReader> MakeReader();

// A key as a parsed signal holds it: the protocol's name (SIRC, SIRC15,
// SIRC20), the address (the frame's bits after the function) and the
// command (the function).
struct ParsedSignal
{
    std::string_view protocol;
    std::uint32_t address = 0;
    std::uint32_t command = 0;
};
[[nodiscard]] ParsedSignal ParsedSignalOf(const conversion::SircKey &key);

// A value as address and command are written: four hex bytes, least
// significant first ("3A 09 00 00" for 0x93A).
void AppendFourBytes(std::uint32_t value, std::string &out);

// An IR signals file as the Flipper writes one: its header, then each key
// as a parsed SIRC, SIRC15 or SIRC20 signal after a "# " line, in the given
// order. Names are made printable ASCII, trimmed of blanks at their ends,
// given to a key that has none ("Key 3", by its place in the list) and made
// unique, since the Flipper's remote tells its buttons apart by name (the
// second "Power" is written "Power 2"). A key whose numbers do not fit its
// frame is left out. Each key changed or left out is said once in changes.
[[nodiscard]] WriteResult Write(std::span<const NamedKey> keys);
// The same, key by key: the header at once, the keys at Finish, once every
// name is known.
[[nodiscard]] std::unique_ptr<KeyWriter> MakeWriter();

} // namespace formats::flipper
