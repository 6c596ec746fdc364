// Raw captures from Linux's receivers: what LIRC's mode2 prints, a line a
// duration in microseconds, and what ir-ctl --receive prints, signed
// durations on one or more lines (ir-ctl --send takes both):
//
//   Using driver default on device /dev/lirc0
//   Trying device: /dev/lirc0
//   Using device: /dev/lirc0
//   # Power
//   pulse 2400
//   space 600
//   pulse 1200
//   ...
//   timeout 125000
//
//   +2400 -600 +1200 -600 +600 -600 ...
//   # timeout 125000
//
// A key is the durations from its first pulse up to what ends it: a blank
// line, a timeout (mode2's "timeout N", ir-ctl's "# timeout N"), a space of
// 100 ms or more (the pause between two presses, which no frame's gap
// comes near), or a comment line, which names the key after it; a comment
// after the durations of a line names their key where nothing has. A capture
// of one press holds its frames, which the timing decoder reads as one key.
// A "carrier N" line (ir-ctl's "# carrier 38000Hz") gives the carrier.
// mode2's lines about its driver and device are passed over; any other line
// is said as a warning and passed over.
#pragma once

#include "formats/listed_key.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace formats::mode2 {

// No SIRC key needs this many durations (three frames of 20 ones are 126);
// a capture with more is refused rather than held.
inline constexpr std::size_t kMaxDurations = 4096;
// A space this long ends a key: the pause between two presses.
inline constexpr double kKeyGapUs = 100000;

// 100 when every line among the first that is no comment is a pulse, space
// or timeout line, a line of signed durations or a line of mode2 about its
// device (those alone too, before any key is pressed); 60 when at least four
// are captures' and others are not; 0 otherwise.
[[nodiscard]] int Bid(std::span<const std::string_view> firstLines);

class Reader final : public FormatReader
{
public:
    void Line(std::string_view line, std::size_t number, KeySink &sink) override;
    [[nodiscard]] bool PassesOver(std::string_view line, std::size_t number) const override;
    void Finish(KeySink &sink) override;

private:
    enum class Kind { Pulse, Space };
    void ReadContent(std::string_view line, std::size_t number, KeySink &sink);
    void Add(Kind kind, double us, std::size_t number, KeySink &sink);
    void End(KeySink &sink);
    // A timeout line ends the key; a carrier line gives the carrier.
    void Take(std::string_view word, std::optional<std::uint32_t> number, KeySink &sink);

    ListedKey key_;
    std::string name_; // the comment line's, for the next key
    double carrierHz_ = 0;
    bool started_ = false;
    std::string refusal_; // why the key being read is refused, once it is
};

[[nodiscard]] std::unique_ptr<FormatReader> MakeReader();

// Each key as mode2 prints it, sent three times: a "pulse N" or "space N"
// line a duration, the frames' last off times filling the 45 ms a frame
// takes but 10 ms at least, the last frame ending on its last pulse; its
// name in a comment after its first pulse ("pulse 2400 # Power"; none for
// a key with no name), on the key's own line rather than a line before
// it, which a front end passes over before a file's first key; a blank
// line after each key. A name is written on one line, each control
// character as a space, without blanks at its ends. A key whose numbers do
// not fit its frame is left out. Each key changed or left out is said once
// in changes.
[[nodiscard]] WriteResult Write(std::span<const NamedKey> keys);

} // namespace formats::mode2
