// For the tests of readers that give durations or Pronto texts: each key a
// reader gives, decoded by timing as a front end decodes it, and the format
// a text is told as. What a key of a file reads as, without the list reader,
// which is a layer above the formats.
#pragma once

#include "conversion/sirc_key.h"
#include "formats/inputs.h"
#include "formats/listed_key.h"
#include "timing/decoder.h"
#include "timing/pronto_signal.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formats::testing {

struct DecodedKey
{
    ListedKey listed;
    std::optional<conversion::SircKey> key;
    // Why there is no key (the reader's reason or the decoder's), or what
    // the decoder says beside the key.
    std::string note;
};

inline std::vector<DecodedKey> DecodeKeys(const std::vector<ListedKey> &keys)
{
    std::vector<DecodedKey> decoded;
    for (const ListedKey &listed : keys) {
        DecodedKey key {listed, std::nullopt, {}};
        timing::Decoded timing;
        switch (listed.kind) {
        case ListedKey::Kind::Refused:
            key.note = listed.text;
            break;
        case ListedKey::Kind::Numbers:
            key.key = listed.key;
            break;
        case ListedKey::Kind::Durations:
            timing::DecodeSirc(listed.signal.once, listed.signal.repeat, timing);
            key.key = timing.key;
            key.note = timing.key ? timing.note : timing.reason;
            break;
        case ListedKey::Kind::Pronto:
            timing = timing::DecodePronto(listed.text).decoded;
            key.key = timing.key;
            key.note = timing.key ? timing.note : timing.reason;
            break;
        }
        decoded.push_back(std::move(key));
    }
    return decoded;
}

// The format the first lines of text are told as, as a front end tells a
// file's.
inline const Input *ToldFormat(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty() && lines.size() < kLinesToTell) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return TellFormat(lines);
}

} // namespace formats::testing
