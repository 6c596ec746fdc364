// Every sentence the timing decoder and the Pronto reader give, worded here
// once. Each is a clause without a capital or a full stop, for a front end
// to put after a key's name or in a table's note column. Times are in ms
// with one decimal, written the same whatever the locale.
#pragma once

#include "conversion/sirc_key.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace timing::messages {

[[nodiscard]] std::string Milliseconds(double us);
// "1 field", "5 fields": a count and its noun, in the singular for one.
[[nodiscard]] std::string Counted(std::size_t count, std::string_view one, std::string_view many);

// The decoder.
[[nodiscard]] std::string EmptySignal();
[[nodiscard]] std::string LeadInNotSirc(double onUs, double offUs);
[[nodiscard]] std::string NoLeadIn(double longestOnUs);
[[nodiscard]] std::string EndsInsideLeadIn(std::string_view what);
[[nodiscard]] std::string EndsInsideBit(std::string_view what, int bit);
[[nodiscard]] std::string UnitOutOfRange(double unitUs);
[[nodiscard]] std::string LeadInDoesNotFit(double onUs, double offUs, double unitUs);
[[nodiscard]] std::string BitOnDoesNotFit(int bit, double onUs, double unitUs);
[[nodiscard]] std::string BitOffDoesNotFit(int bit, double offUs, double unitUs);
// A negative count -n: more than n bits, with no gap to end them.
[[nodiscard]] std::string BitCount(int bits);
// The nouns for the two above: what the durations came as.
inline constexpr std::string_view kSignal = "signal";
inline constexpr std::string_view kText = "text";

// Several frames. A list of frames and their keys is built with these.
[[nodiscard]] std::string FrameIs(std::size_t frame, const conversion::SircKey &key);
[[nodiscard]] std::string NoMajority(std::string_view framesAndKeys);
[[nodiscard]] std::string FrameDiffers(std::size_t frame, std::size_t frames,
                                       const conversion::SircKey &key,
                                       const conversion::SircKey &others);
[[nodiscard]] std::string OnceFrameDiffers(std::size_t frame, const conversion::SircKey &key,
                                           const conversion::SircKey &repeat);
[[nodiscard]] std::string RepeatHoldsNoFrame();
[[nodiscard]] std::string MoreFramesDiffer(std::size_t count);
[[nodiscard]] std::string UnusualUnit(double unitUs);

// The Pronto reader.
[[nodiscard]] std::string EmptyText();
[[nodiscard]] std::string ShortHeader(std::size_t words);
[[nodiscard]] std::string WordNotHex(std::size_t word, std::string_view found);
[[nodiscard]] std::string NotLearned(std::string_view word1);
[[nodiscard]] std::string NoCarrier();
[[nodiscard]] std::string NoPairs();
[[nodiscard]] std::string WordCount(std::size_t words, std::size_t promised);
// The decoder's "the text ends inside bit 9 of the frame" with the count.
[[nodiscard]] std::string CutShort(std::string_view where, std::size_t words, std::size_t promised);
[[nodiscard]] std::string NoProntoCode();

// What the timing reading says of the short bursts that the main window reads
// as 1 (bursts of them), after the window's own clause about them: the
// sentence is "%1; %2." of the two.
[[nodiscard]] std::string WindowAndTimingReadings(std::string_view windowReading,
                                                  std::string_view timingReading);
[[nodiscard]] std::string BurstsAreZerosByTiming(std::size_t bursts, const conversion::SircKey &key,
                                                 std::string_view nx7000Code);
[[nodiscard]] std::string BurstsAreOnesByTiming(std::size_t bursts, const conversion::SircKey &key);
[[nodiscard]] std::string OtherKeyByTiming(const conversion::SircKey &key,
                                           std::string_view nx7000Code);
[[nodiscard]] std::string NoKeyByTiming(std::string_view reason);
// The same of a once part the main window read its bits from, after the
// window's own sentence about it: "%1 %2." with the clause as a sentence.
[[nodiscard]] std::string OncePartAndTimingReading(std::string_view oncePart,
                                                   std::string_view timingReading);
[[nodiscard]] std::string SameKeyByTiming(const conversion::SircKey &key);

// The other way round, for a list read by timing: where the main window,
// reading the same Pronto text by word position, reads another key or none.
struct BitReadOtherwise
{
    int bit; // counted from 1
    std::string_view word; // the on time's word, as the text has it
    bool readAsOne; // what the main window reads it as
};
// "the main window reads bit 4 (0017) as 1: Sony 15, device 16.1, function 26",
// and "bits 4 (0017) and 9 (001A) as 1" for several. The windows name the
// reading by the main window; the converter by its --literal, which reads
// so (wordByPlace, as the front end names that reading).
[[nodiscard]] std::string MainWindowReadsBits(std::span<const BitReadOtherwise> bits,
                                              const conversion::SircKey &key,
                                              std::string_view wordByPlace);
[[nodiscard]] std::string MainWindowReadsCount(int count, std::string_view word4, int frameBits,
                                               const conversion::SircKey &key,
                                               std::string_view wordByPlace);
[[nodiscard]] std::string MainWindowReadsFromWord5(std::size_t frameWord,
                                                   const conversion::SircKey &key,
                                                   std::string_view wordByPlace);
[[nodiscard]] std::string MainWindowReadsByPlace(const conversion::SircKey &key,
                                                 std::string_view wordByPlace);
[[nodiscard]] std::string MainWindowReads(const conversion::SircKey &key,
                                          std::string_view wordByPlace);
// refusal as the main window words it.
[[nodiscard]] std::string MainWindowRefuses(std::string_view refusal, std::string_view wordByPlace);

// The picture of a text that gives none, a sentence: "No picture of the
// signal: why."
[[nodiscard]] std::string NoPicture(std::string_view why);

} // namespace timing::messages
