// What the timing decoder says of a Pronto text that the main window reads by
// word position. The window keeps its own reading (only 0018 and 0019 are a
// 0) and never changes a result for a warning; where it reads short bursts
// as 1, its warning says what the text's timing gives instead, so that the
// user can decide which code to program.
#pragma once

#include "conversion/layout_check.h"
#include "conversion/sirc_key.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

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

} // namespace timing
