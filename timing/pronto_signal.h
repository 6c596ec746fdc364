// A Pronto learned code as the timing decoder reads it: its words as
// numbers, its counts as durations, the once part and the repeat part kept
// apart. Words are separated by any blanks (spaces, tabs, line breaks,
// no-break and other Unicode spaces), hex digits in either case.
//
// The reading is strict where the decoder is tolerant: a text that is not a
// well-formed learned code (word 1 not 0000, a word not four hex digits, a
// word count other than its header's) is refused and says where, since a
// key read from a garbled text would be a guess.
#pragma once

#include "conversion/pronto.h"
#include "timing/decoder.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace timing {

// One count of a Pronto code lasts word 2 x this many microseconds.
using conversion::kProntoCountUsPerCarrierWord;

// Reused from code to code, it allocates nothing once its vector and text
// have grown to a code's size.
struct ProntoSignal
{
    unsigned carrierWord = 0; // word 2
    std::size_t words = 0; // words in the text
    std::size_t promisedWords = 0; // 4 + 2 x (word 3 + word 4); 0 before the header
    std::size_t onceLength = 0; // durations of the once part
    std::size_t length = 0; // durations in all
    bool wellFormed = false;
    // A well-formed text with fewer words than its header promises: its
    // durations are kept, so that the decoder can say where the cut falls.
    bool cutShort = false;
    std::string reason; // why not well-formed; empty otherwise

    // The counts in us, the once part then the repeat part; for a text cut
    // short, as many as it holds.
    [[nodiscard]] std::span<const double> durationsUs() const
    {
        return std::span<const double>(storage).first(length);
    }
    [[nodiscard]] std::span<const double> once() const { return durationsUs().first(onceLength); }
    [[nodiscard]] std::span<const double> repeat() const
    {
        return durationsUs().subspan(onceLength);
    }
    // Where the durations are written: it only grows, so that a record
    // reused from code to code neither allocates nor clears it again.
    std::vector<double> storage;

    [[nodiscard]] double carrierHz() const
    {
        return carrierWord == 0 ? 0 : 1e6 / (carrierWord * kProntoCountUsPerCarrierWord);
    }
};

// Reads text into into; true when it is a well-formed learned code.
bool ReadPronto(std::string_view text, ProntoSignal &into);

// The word of the text (counted from 1) that holds duration index of a
// signal read from it: frame starts given by the decoder, say.
[[nodiscard]] constexpr std::size_t ProntoWordOfDuration(std::size_t index)
{
    return index + 5;
}

// A Pronto text read and decoded: decoded says the key or why there is none,
// for a text that is not well-formed as for one that is no SIRC code.
struct ProntoDecoding
{
    ProntoSignal signal;
    Decoded decoded;
};
void DecodePronto(std::string_view text, ProntoDecoding &into);
[[nodiscard]] ProntoDecoding DecodePronto(std::string_view text);

// A line of a list: a key's name, then its Pronto code. The code starts at
// the first word that starts a Pronto header: 0000 followed by a carrier
// word (four hex digits, not 0000, so that a name ending in 0000 does not
// take the code's first word). Whatever comes before is the name, set off by
// a tab, a colon or blanks, which are not part of it.
struct ListLine
{
    std::string_view name; // without the blanks and the colon around it; may be empty
    std::string_view code; // from the header to the end of the line
};
// Where the code starts (a byte offset), npos when the line holds none.
[[nodiscard]] std::size_t FindProntoStart(std::string_view line);
[[nodiscard]] std::optional<ListLine> SplitListLine(std::string_view line);

} // namespace timing
