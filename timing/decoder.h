// A Sony SIRC decoder on durations: the on and off times of a signal in
// microseconds, on first, whatever format they were read from (a Pronto
// text's counts, a raw capture). It reads a key the way the field's decoders
// do: by the ratio of each burst to the frame's own unit, with their
// tolerance (sirc_timing.h).
//
// A signal may hold junk before its first lead-in and several frames; each
// frame is found, measured and read on its own, and the key is that of all
// frames or of their majority.
#pragma once

#include "conversion/sirc_key.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace timing {

struct SircFrame
{
    int bits = 0; // 12, 15 or 20: the bits before the frame's gap
    conversion::SircKey key;
    // The index of the lead-in's on time among the durations given (for a
    // Pronto code, among the once part followed by the repeat part).
    std::size_t start = 0;
    // The durations the frame takes, from the lead-in's on time to its last
    // bit's off time (the gap) or to the signal's end.
    std::size_t length = 0;
    bool repeatPart = false; // read from a signal's repeat part
    // How well it fits: the unit T the frame was read at, and the largest
    // distance of a burst (every on and off time but the gap) from its
    // nominal multiple of T, in us and as a fraction of T.
    double unitUs = 0;
    double largestDeviationUs = 0;
    double largestDeviationOfUnit = 0;
};

// Why a signal gives no key, for a caller that words it its own way; the
// reason itself is the sentence to show.
enum class Refusal {
    None,
    Empty, // no durations
    NoLeadIn, // nothing that could start a SIRC frame
    EndsInsideFrame, // a frame cut short (only where the end is a cut)
    BurstDoesNotFit, // a lead-in, then a burst no SIRC frame has
    BitCount, // a frame of another bit count
    NoMajority, // frames that disagree, none in the majority
    NotWellFormed, // a text that is not a well-formed code (pronto_signal.h)
};

// A decoding's result. Reused from key to key, it allocates nothing once its
// vectors and texts have grown to a signal's size.
struct Decoded
{
    std::vector<SircFrame> frames; // every frame found, in order
    std::optional<conversion::SircKey> key; // the key of the signal
    Refusal refusal = Refusal::None;
    // Where there is no key, why, as a clause ("the lead-in is 9.0 ms on,
    // 4.5 ms off: not a Sony SIRC code"); empty otherwise.
    std::string reason;
    // Said beside a key: a frame that differs from the others, a unit far
    // from Sony's. Empty when there is nothing to say.
    std::string note;
    // Where the end is a cut (a text cut short): the bit the cut falls in,
    // 0 for the lead-in.
    int cutInsideBit = -1;

    [[nodiscard]] bool decoded() const { return key.has_value(); }
    void Clear();
};

// The frames of a signal and its key. The end of the durations may end a
// frame, as a capture often ends on its last on time.
void DecodeSirc(std::span<const double> durationsUs, Decoded &into);
[[nodiscard]] Decoded DecodeSirc(std::span<const double> durationsUs);

// A signal in two parts, as Pronto and other formats give it: once is sent
// one time, then repeat for as long as the key is held. The key is the
// repeat part's when it holds a frame (what a device acts on, after two or
// three frames), so a once part holding a start-up burst or a stray frame
// does not decide; otherwise the once part's. With endIsCut, the signal is
// known to be cut short after its last duration (a truncated text): a frame
// reaching that end is incomplete, and cutInsideBit says where it stops.
void DecodeSirc(std::span<const double> onceUs, std::span<const double> repeatUs, Decoded &into,
                bool endIsCut = false);

} // namespace timing
