// The main window's reading of a Pronto text beside the timing decoder's:
// the main window reads each word at its place in the text (word k at
// character 5k - 4) and only 0018 and 0019 as a 0 burst. A list says where
// that reading gives another key or none, so that a user who pastes the
// same text into the main window knows why it differs.
#pragma once

#include "conversion/pipeline.h"
#include "conversion/sirc_key.h"
#include "conversion/text.h"
#include "lists/list_messages.h"

#include "timing/pronto_signal.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lists {

// The key the main window reads from a Pronto text of ASCII characters
// (each byte a character), as ConvertPronto does but without its steps:
// for the list's fast path, where the two readings nearly always agree.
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
    const std::string &Differences(std::string_view text, const timing::ProntoDecoding &decoding,
                                   const conversion::SircKey &key, const FrontEndWords &words);

private:
    conversion::Text text_;
    conversion::Conversion conversion_;
    std::vector<std::string> words_;
    std::string note_;
};

} // namespace lists
