// A format's reader run over a whole text, for tests: the keys it gives,
// each as one line that a failure message shows.
#pragma once

#include "formats/listed_key.h"

#include <string>
#include <string_view>
#include <vector>

namespace formats::testing {

class CollectKeys final : public KeySink
{
public:
    void Key(const ListedKey &key) override { keys.push_back(key); }
    void Warning(std::size_t line, const std::string &text) override
    {
        warnings.push_back({keys.size(), std::to_string(line) + " warning: " + text});
    }
    std::vector<ListedKey> keys;
    struct Said
    {
        std::size_t beforeKey; // the number of keys given before it
        std::string text; // "1 warning: why"
    };
    std::vector<Said> warnings;
};

// The text cut at each LF; a CR before it is left in, as a reader must take
// lines from a caller that does not remove it.
inline std::vector<ListedKey> ReadKeys(FormatReader &reader, std::string_view text)
{
    CollectKeys sink;
    std::size_t number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        reader.Line(text.substr(0, end), ++number, sink);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    reader.Finish(sink);
    return sink.keys;
}

// "3 KEY_POWER [Sony_TV] 12 1.0 21", "5 KEY_X refused: why",
// "7 KEY_Y [Raw] 40000 Hz 2400 600 ...".
inline std::string Describe(const ListedKey &key)
{
    std::string text = std::to_string(key.line) + " " + key.name;
    if (!key.origin.empty())
        text += " [" + key.origin + "]";
    switch (key.kind) {
    case ListedKey::Kind::Numbers:
        return text + " " + std::to_string(key.key.bits) + " " + std::to_string(key.key.device)
            + "." + std::to_string(key.key.second) + " " + std::to_string(key.key.function);
    case ListedKey::Kind::Durations:
        text += " " + std::to_string(int(key.signal.carrierHz)) + " Hz";
        for (double d : key.signal.once)
            text += " " + std::to_string(int(d));
        return text;
    case ListedKey::Kind::Pronto:
        return text + " pronto: " + key.text;
    case ListedKey::Kind::Refused:
        return text + " refused: " + key.text;
    }
    return text;
}

inline std::vector<std::string> Describe(const std::vector<ListedKey> &keys)
{
    std::vector<std::string> lines;
    for (const ListedKey &key : keys)
        lines.push_back(Describe(key));
    return lines;
}

} // namespace formats::testing
