// Global Caché sendir lines, the infrared commands of its iTach and
// GC-100 units, as code libraries and users keep them, one key a line:
//
//   Power<TAB>sendir,1:1,1,40000,3,1,96,24,48,24,24,24,...,24,1020
//   Mute<TAB>40000,3,1,96,24,48,24,...
//
// After the optional "sendir,<module:port>,<ID>," come the carrier
// frequency in Hz (15000 to 500000), the repeat (times sent, 1 to 50), the
// offset (the odd, 1-based place among the counts where a repeat starts
// again) and the on/off counts, in carrier periods: a count is
// count x 10^6 / frequency microseconds (24 at 40 kHz is 600 µs).
//
// The compressed form names on/off pairs by letters: each pair that
// differs from all before it takes the next letter, A to O (15 at most),
// and a letter then stands for its pair, with or without commas around it
// ("...,24,24,48,24BBAB,24,1020").
//
// A list file names its keys as the project's Pronto lists do: the key's
// name, a tab, then the command; a line with no tab is a key with no name.
// Blanks at the ends of a name are not part of it. A line whose first
// character is '#' is a comment, as are blank lines.
//
// Each line is one key, passed on as its durations: the counts before the
// offset are the part sent once, the counts from it on the part repeated.
#pragma once

#include "conversion/sirc_frame.h"
#include "formats/listed_key.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace formats::sendir {

inline constexpr std::string_view kName = "Global Cach\xC3\xA9 sendir";
// What the writer writes: the carrier of Sony's remotes, and each key sent
// three times, as many as a Sony device needs to act on it.
inline constexpr unsigned kWrittenHz = conversion::sirc::kCarrierHz;
inline constexpr unsigned kWrittenRepeat = 3;
// No SIRC key needs this many counts (a learned string of several frames
// has some 250); a command with more is refused rather than held, so that a
// line of any length holds no more than this.
inline constexpr std::size_t kMaxCounts = 4096;

// How sure the first lines are of being sendir lines: 100 when every key
// line among them starts "sendir,", 80 when every one is the short form,
// less when only some are, 0 when none.
[[nodiscard]] int Bid(std::span<const std::string_view> firstLines);

class Reader final : public FormatReader
{
public:
    void Line(std::string_view line, std::size_t number, KeySink &sink) override;
    [[nodiscard]] bool PassesOver(std::string_view line, std::size_t number) const override;

private:
    ListedKey key_;
    std::vector<unsigned> counts_;
    std::vector<std::pair<unsigned, unsigned>> pairs_; // the pairs letters A to O name
};

[[nodiscard]] std::unique_ptr<FormatReader> MakeReader();

// One line a key, "name<TAB>sendir,1:1,1,40000,3,1,..." (just the command
// for a key with no name): the key's frame, SIRC's 600 µs unit as 24
// counts, its last off time filling the 45 ms a frame takes but 10 ms (400
// counts) at least, sent three times. A name is written on one line,
// without tabs or other control characters (each becomes a space) and
// without blanks at its ends; a name starting with '#' is written after a
// space so that the line is not a comment. A key whose numbers do not fit
// its frame is left out. Each key changed or left out is said once in
// changes.
[[nodiscard]] WriteResult Write(std::span<const NamedKey> keys);
// The commands as the iTach itself takes them, on its port 4998 or from a
// file sent there: the same command a key, with no name, each ended by a
// CR, as every command of its API is.
[[nodiscard]] WriteResult WriteCommands(std::span<const NamedKey> keys);

} // namespace formats::sendir
