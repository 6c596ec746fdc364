// The main window's reading of a Pronto text (each word at its place, word k
// at character 5k - 4, only 0018 and 0019 a 0) beside the timing decoder's,
// both ways, in one place. The main window reads by word position. The window keeps its own reading
// (only 0018 and 0019 are a 0) and never changes a result for a warning; where it reads short
// bursts as 1, its warning says what the text's timing gives instead, so that the user can decide
// which code to program.
#pragma once

#include "conversion/layout_check.h"
#include "conversion/messages.h"
#include "conversion/pipeline.h"
#include "conversion/sirc_key.h"
#include "conversion/text.h"
#include "timing/pronto_signal.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace timing {

// The window's warning about the short bursts it reads as 1 (the text's
// ShortBurstReadAsOne warnings, as CheckProntoLayout gives them), naming
// every such bit, followed by the timing reading of the whole text
// (prontoText, UTF-8): the key its bursts give as 0s, with its NX7000 code
// line; the same key as the window's (windowNx7000Code, the code the window
// wrote); another key; or why the timing gives none.
[[nodiscard]] std::string DescribeShortBursts(std::string_view prontoText,
                                              std::span<const conversion::LayoutWarning> bursts,
                                              std::string_view windowNx7000Code);

// The window's warning about a once part (a ReadFromOncePart warning, as
// CheckProntoLayout gives it) followed by the timing reading of the whole
// text (UTF-8), which reads the frame the remote repeats: its key with its
// NX7000 code line, the same key as the window's, or why it gives none,
// when the steps to read that frame in the window stay in the warning.
[[nodiscard]] std::string DescribeOncePart(std::string_view prontoText,
                                           const conversion::LayoutWarning &oncePart,
                                           std::string_view windowNx7000Code);

// The key the timing reading of the whole text (UTF-8) gives, when it gives
// one whose NX7000 code is not the window's (windowNx7000Code): the key a
// warning that names the timing reading offers in its place.
[[nodiscard]] std::optional<conversion::SircKey>
OtherKeyByTiming(std::string_view prontoText, std::string_view windowNx7000Code);

// The other way round: a list reads each Pronto text by timing, and says
// where the main window would read the same text otherwise.

// The key the main window reads from a Pronto text of ASCII characters
// (each byte a character), as ConvertPronto does but without its trace,
// straight from the bytes, with the core's counts of word 4 and its short
// bursts (conversion/pronto.h): for the list's fast path, where the two
// readings nearly always agree.
// Nothing when word 4 names no bit count, where the main window asks for
// one, or when the text holds no SIRC frame, where it gives no code.
[[nodiscard]] std::optional<conversion::SircKey> MainWindowKeyOfAscii(std::string_view text);

// Reused from key to key; it allocates nothing for a text that both
// readings read alike.
class MainWindowReading
{
public:
    // What the main window reads of text, where it reads another key than
    // key (the timing decoder's, from decoding) or none, as a note in the
    // front end's words; empty when it reads key. text is valid UTF-8.
    // wordByPlace names that reading as the front end's user knows it:
    // "the main window", "--literal".
    const std::string &Differences(std::string_view text, const ProntoDecoding &decoding,
                                   const conversion::SircKey &key,
                                   const conversion::FrontEndWords &words,
                                   std::string_view wordByPlace);

private:
    conversion::Text text_;
    conversion::Conversion conversion_;
    std::vector<std::string> words_;
    std::string note_;
};

} // namespace timing
