// What the timing decoder says of a Pronto text that the main window reads by
// word position. The window keeps its own reading (only 0018 and 0019 are a
// 0) and never changes a result for a warning; where it reads short bursts
// as 1, its warning says what the text's timing gives instead, so that the
// user can decide which code to program.
#pragma once

#include "layout_check.h"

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

} // namespace timing
