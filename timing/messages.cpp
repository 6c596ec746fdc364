#include "timing/messages.h"

#include "conversion/messages.h"
#include "conversion/pc_code.h"
#include "timing/sirc_timing.h"

#include <charconv>
#include <cmath>

namespace timing::messages {

namespace {

std::string Number(std::size_t number)
{
    return std::to_string(number);
}

using conversion::Format;

// A clause that ends in why the durations are no SIRC code, worded as every
// message words it.
std::string NotSirc(std::string_view clause)
{
    // The clause goes in as an argument, not as the pattern, so callers fill their own
    // placeholders with an inner Format first.
    return Format("%1: %2", {clause, conversion::kNotSircCode});
}

} // namespace

// Takes microseconds, so 2400 gives "2.4". NaN and infinity are written as 0.0, and a finite value
// too long for the buffer gives "?", so a message can be built from any input.
std::string Milliseconds(double us)
{
    char buffer[32];
    const double ms = std::isfinite(us) ? us / 1000 : 0;
    const auto written
        = std::to_chars(buffer, buffer + sizeof buffer, ms, std::chars_format::fixed, 1);
    // to_chars writes no terminating null, so the string must be cut at written.ptr.
    return written.ec == std::errc() ? std::string(buffer, written.ptr) : std::string("?");
}

std::string Counted(std::size_t count, std::string_view one, std::string_view many)
{
    // Only exactly 1 takes the singular; 0 gives "0 words".
    return Number(count) + " " + std::string(count == 1 ? one : many);
}

std::string EmptySignal()
{
    return "the signal holds no durations";
}

std::string LeadInNotSirc(double onUs, double offUs)
{
    return NotSirc(
        Format("the lead-in is %1 ms on, %2 ms off", {Milliseconds(onUs), Milliseconds(offUs)}));
}

std::string NoLeadIn(double longestOnUs)
{
    return NotSirc(Format("the signal has no lead-in, its longest burst is %1 ms on",
                          {Milliseconds(longestOnUs)}));
}

std::string EndsInsideLeadIn(std::string_view what)
{
    return Format("the %1 ends inside the lead-in of the frame", {what});
}

// The bit number is printed as passed, with nothing added. It must not be negative, since the cast
// to std::size_t would turn it into a huge number.
std::string EndsInsideBit(std::string_view what, int bit)
{
    return Format("the %1 ends inside bit %2 of the frame", {what, Number(std::size_t(bit))});
}

std::string UnitOutOfRange(double unitUs)
{
    return NotSirc(Format(
        "the frame's unit is %1 ms, outside the %2 to %3 ms a Sony SIRC code is read at",
        {Milliseconds(unitUs), Milliseconds(sirc::kMinUnitUs), Milliseconds(sirc::kMaxUnitUs)}));
}

std::string LeadInDoesNotFit(double onUs, double offUs, double unitUs)
{
    // The expected lead-in is scaled by the unit measured for this frame, not by the nominal one,
    // so a stretched capture is compared with equally stretched times.
    return NotSirc(Format("the lead-in, %1 ms on, %2 ms off, does not fit the frame's bits (a "
                          "lead-in of %3 ms on, %4 ms off)",
                          {Milliseconds(onUs), Milliseconds(offUs),
                           Milliseconds(unitUs * sirc::kLeadInOnUnits),
                           Milliseconds(unitUs * sirc::kLeadInOffUnits)}));
}

std::string BitOnDoesNotFit(int bit, double onUs, double unitUs)
{
    return NotSirc(Format("bit %1 of the frame is %2 ms on, neither a 0 (%3 ms) nor a 1 (%4 ms)",
                          {Number(std::size_t(bit)), Milliseconds(onUs),
                           Milliseconds(unitUs * sirc::kZeroOnUnits),
                           Milliseconds(unitUs * sirc::kOneOnUnits)}));
}

std::string BitOffDoesNotFit(int bit, double offUs, double unitUs)
{
    return NotSirc(Format(
        "bit %1 of the frame is followed by %2 ms off, neither the %3 ms between bits nor the gap "
        "after a frame",
        {Number(std::size_t(bit)), Milliseconds(offUs),
         Milliseconds(unitUs * sirc::kBitOffUnits)}));
}

// The sign of bits selects the wording: 0 is a lead-in with nothing after it, -20 gives "more than
// 20 bits", and 13 gives "13 bits". The value isn't checked against the valid lengths, so a caller
// passes a positive count only when it is none of 12, 15 and 20.
std::string BitCount(int bits)
{
    // Zero needs its own case, because the positive wording below would otherwise take it.
    if (bits == 0)
        return NotSirc("the lead-in is followed by no bits");
    if (bits < 0) // a frame that no gap ended within -bits bits
        return NotSirc(Format("the frame has more than %1 bits, not 12, 15 or 20",
                              {Number(std::size_t(-bits))}));
    return NotSirc(Format("the frame has %1 %2, not 12, 15 or 20",
                          {Number(std::size_t(bits)), bits == 1 ? "bit" : "bits"}));
}

std::string FrameIs(std::size_t frame, const conversion::SircKey &key)
{
    return Format("frame %1 is %2", {Number(frame), conversion::KeyName(key)});
}

// framesAndKeys is inserted as it stands; the caller joins the FrameIs clauses and picks their
// separator.
std::string NoMajority(std::string_view framesAndKeys)
{
    return Format("the frames disagree and no key is in the majority: %1", {framesAndKeys});
}

// key is what the odd frame holds and others is the majority's key. Swapping them still compiles,
// as both have the same type, but reverses the message.
std::string FrameDiffers(std::size_t frame, std::size_t frames, const conversion::SircKey &key,
                         const conversion::SircKey &others)
{
    return Format(
        "frame %1 of %2 is %3, not %4 as the majority",
        {Number(frame), Number(frames), conversion::KeyName(key), conversion::KeyName(others)});
}

std::string OnceFrameDiffers(std::size_t frame, const conversion::SircKey &key,
                             const conversion::SircKey &repeat)
{
    return Format("frame %1, in the once part, is %2, not %3 as the repeat part",
                  {Number(frame), conversion::KeyName(key), conversion::KeyName(repeat)});
}

std::string RepeatHoldsNoFrame()
{
    return "the repeat part holds no SIRC frame, the key is the once part's";
}

std::string MoreFramesDiffer(std::size_t count)
{
    // Noun and verb change together: 1 gives "1 more frame differs", 3 gives "3 more frames
    // differ".
    return Format("%1 more %2", {Number(count), count == 1 ? "frame differs" : "frames differ"});
}

std::string UnusualUnit(double unitUs)
{
    char ratio[16];
    // The ratio has no dimension, so it is formatted here and not by Milliseconds, which would
    // divide by 1000. A unit twice the nominal one gives "2.0".
    const auto written = std::to_chars(ratio, ratio + sizeof ratio, unitUs / sirc::kNominalUnitUs,
                                       std::chars_format::fixed, 1);
    // The view over ratio gets an explicit length because the buffer holds no terminating null.
    return Format("the signal's unit is %1 ms, %2 times Sony's %3 ms: read as a capture stretched "
                  "or squeezed as a whole",
                  {Milliseconds(unitUs), std::string_view(ratio, std::size_t(written.ptr - ratio)),
                   Milliseconds(sirc::kNominalUnitUs)});
}

std::string EmptyText()
{
    return "the text is empty";
}

std::string ShortHeader(std::size_t words)
{
    return Format("the text has %1 %2, fewer than the 4 of a Pronto header",
                  {Number(words), words == 1 ? "word" : "words"});
}

std::string WordNotHex(std::size_t word, std::string_view found)
{
    // A word is quoted shorter than a line: it stands in a clause of its own.
    constexpr std::size_t kShownCharacters = 12;
    return Format("word %1 is %2, not four hexadecimal digits",
                  {Number(word), conversion::Quote(found, kShownCharacters)});
}

std::string NotLearned(std::string_view word1)
{
    return Format("word 1 is %1, not 0000: not a learned Pronto code", {word1});
}

std::string NoCarrier()
{
    return "word 2 is 0000: the code has no carrier frequency";
}

// The wording is fixed and names both words, so it holds only when words 3 and 4 are both zero.
std::string NoPairs()
{
    return "words 3 and 4 are 0000: the code holds no signal";
}

std::string WordCount(std::size_t words, std::size_t promised)
{
    return Format("the text has %1, its header promises %2",
                  {Counted(words, "word", "words"), Number(promised)});
}

// Puts the WordCount clause in brackets after the place, as in "the text ends inside bit 9 of the
// frame (the text has 20 words, its header promises 30)".
std::string CutShort(std::string_view where, std::size_t words, std::size_t promised)
{
    return Format("%1 (%2)", {where, WordCount(words, promised)});
}

std::string NoProntoCode()
{
    return "the line holds no Pronto code (0000 and a carrier word)";
}

std::string WindowAndTimingReadings(std::string_view windowReading, std::string_view timingReading)
{
    return Format("%1; %2.", {windowReading, timingReading});
}

std::string BurstsAreZerosByTiming(std::size_t bursts, const conversion::SircKey &key,
                                   std::string_view nx7000Code)
{
    return Format(bursts == 1 ? "read by its timing it is a 0: %1, %3 code %2"
                              : "read by their timing they are 0s: %1, %3 code %2",
                  {conversion::KeyName(key), nx7000Code, conversion::kRemoteModels[0].name});
}

std::string BurstsAreOnesByTiming(std::size_t bursts, const conversion::SircKey &key)
{
    return Format(bursts == 1
                      ? "read by its timing it is a 1 too, and the code is the same: %1"
                      : "read by their timing they are 1s too, and the code is the same: %1",
                  {conversion::KeyName(key)});
}

std::string OtherKeyByTiming(const conversion::SircKey &key, std::string_view nx7000Code)
{
    return Format("the text read by its timing is %1, %3 code %2",
                  {conversion::KeyName(key), nx7000Code, conversion::kRemoteModels[0].name});
}

std::string NoKeyByTiming(std::string_view reason)
{
    return Format("the text read by its timing gives no key: %1", {reason});
}

std::string OncePartAndTimingReading(std::string_view oncePart, std::string_view timingReading)
{
    // A copy is needed because the first letter is changed and a string_view is read-only.
    std::string sentence(timingReading);
    // Only a plain a to z is raised, without asking the locale: "the text" becomes "The text",
    // while a digit or capital stays as it is. The clause follows a finished sentence here,
    // whereas WindowAndTimingReadings joins with a semicolon and keeps the small letter.
    if (!sentence.empty() && sentence[0] >= 'a' && sentence[0] <= 'z')
        sentence[0] = char(sentence[0] - 'a' + 'A');
    return Format("%1 %2.", {oncePart, sentence});
}

std::string SameKeyByTiming(const conversion::SircKey &key)
{
    // KeyName needs no conversion:: here, as argument-dependent lookup finds it through the type
    // of key.
    return Format("the text read by its timing is the same key: %1", {KeyName(key)});
}

// Bits are listed in the order of the span within each group. The span should hold at least one
// entry, or nothing stands between "reads" and the colon.
std::string MainWindowReadsBits(std::span<const BitReadOtherwise> bits,
                                const conversion::SircKey &key, std::string_view wordByPlace)
{
    std::string text = std::string(wordByPlace) + " reads ";
    // Those it reads as 1 (a short burst it does not know as 0), then any
    // it reads as 0.
    bool anyBefore = false;
    for (const bool asOne : {true, false}) {
        std::size_t count = 0;
        // Counting comes before writing because both the noun and the place of the last " and "
        // depend on the group's size.
        for (const BitReadOtherwise &bit : bits)
            count += bit.readAsOne == asOne;
        if (count == 0)
            continue;
        if (anyBefore)
            text += " and ";
        text += count == 1 ? "bit " : "bits ";
        std::size_t written = 0;
        for (const BitReadOtherwise &bit : bits) {
            if (bit.readAsOne != asOne)
                continue;
            // With three bits, the second gets ", " before it (1 + 1 is not 3) and the third " and
            // " (2 + 1 is 3). With two, the second gets " and " at once.
            if (written > 0)
                text += written + 1 == count ? " and " : ", ";
            text += Number(std::size_t(bit.bit)) + " (" + std::string(bit.word) + ")";
            ++written;
        }
        text += asOne ? " as 1" : " as 0";
        // Set only after a group was written, so " and " joins the groups only when both exist:
        // "bit 4 (0017) as 1 and bit 9 (001A) as 0".
        anyBefore = true;
    }
    return text + ": " + conversion::KeyName(key);
}

// count is the number of bits the main window takes and frameBits the number in the frame. Both
// must be non-negative because of the casts, and word4 is shown as passed, not computed from
// count.
std::string MainWindowReadsCount(int count, std::string_view word4, int frameBits,
                                 const conversion::SircKey &key, std::string_view wordByPlace)
{
    return std::string(wordByPlace) + " reads " + Number(std::size_t(count)) + " bits, as word 4 ("
        + std::string(word4) + ") says, where the frame has " + Number(std::size_t(frameBits))
        + ": " + conversion::KeyName(key);
}

std::string MainWindowReadsFromWord5(std::size_t frameWord, const conversion::SircKey &key,
                                     std::string_view wordByPlace)
{
    return std::string(wordByPlace) + " reads the frame from word 5, where it starts at word "
        + Number(frameWord) + ": " + conversion::KeyName(key);
}

std::string MainWindowReadsByPlace(const conversion::SircKey &key, std::string_view wordByPlace)
{
    return std::string(wordByPlace)
        + " reads each word at its place in the text, and this text's words "
          "are not where it looks: "
        + conversion::KeyName(key);
}

std::string MainWindowReads(const conversion::SircKey &key, std::string_view wordByPlace)
{
    return std::string(wordByPlace) + " reads " + conversion::KeyName(key);
}

std::string MainWindowRefuses(std::string_view refusal, std::string_view wordByPlace)
{
    return std::string(wordByPlace) + " gives no code for it: " + std::string(refusal);
}

// Adds the capital and the full stop itself, so why should be a bare clause such as the one
// EmptyText returns.
std::string NoPicture(std::string_view why)
{
    return Format("No picture of the signal: %1.", {why});
}

} // namespace timing::messages
