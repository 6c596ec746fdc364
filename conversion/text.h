// The conversion core: pure functions on texts that turn a Pronto discrete code
// or typed decimal numbers into the code line of a Sony PC-programmable remote.
//
// Nothing in this folder depends on Qt or on the window; it uses the standard
// library only, so any front end (the window, a test, a benchmark, a fuzzer)
// calls the same code.
//
// Every value is a text. Texts are held as UTF-32 so that a position is a
// Unicode character (a code point): a word of a Pronto text copied from a web
// page with non-breaking spaces between the words starts where it would with
// plain spaces. The window hands its boxes over as QString::toStdU32String().
#pragma once

#include <string>
#include <string_view>

namespace conversion {

using Text = std::u32string;
using TextView = std::u32string_view;

// Space, tab and no-break space: what may stand around a typed number.
[[nodiscard]] TextView TrimBlanks(TextView text);

// The text written last character first; used for the SIRC groups, which are
// sent least significant bit first.
[[nodiscard]] Text Reverse(TextView text);

// A plain ASCII text (a message, a constant) as a Text.
[[nodiscard]] Text FromAscii(std::string_view ascii);

} // namespace conversion
