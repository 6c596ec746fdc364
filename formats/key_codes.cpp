#include "formats/key_codes.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace formats::key_codes {

namespace {

constexpr std::string_view kNames[] = {
#include "key_code_names.inc"
};

static_assert(std::ranges::is_sorted(kNames), "the key codes are looked up by halving");

constexpr std::size_t kLongest = std::ranges::max(kNames, {}, &std::string_view::size).size();

constexpr bool IsName(std::string_view code)
{
    return std::ranges::binary_search(kNames, code);
}

// What the labels of remotes' keys stand for, where the label is no key
// code's name: the label's words in capitals, run together ("Vol+" is VOLUP,
// "Ch -" CHDOWN), and the key code it means. This is how people label keys,
// not a copy of the kernel's names, which come from its header.
struct Synonym
{
    std::string_view label;
    std::string_view code;
};

constexpr Synonym kSynonyms[] = {
    {"VOLUP", "KEY_VOLUMEUP"},
    {"VOLPLUS", "KEY_VOLUMEUP"},
    {"VOLUMEPLUS", "KEY_VOLUMEUP"},
    {"VUP", "KEY_VOLUMEUP"},
    {"VOLDOWN", "KEY_VOLUMEDOWN"},
    {"VOLDN", "KEY_VOLUMEDOWN"},
    {"VOLMINUS", "KEY_VOLUMEDOWN"},
    {"VOLUMEMINUS", "KEY_VOLUMEDOWN"},
    {"VOLUMEDN", "KEY_VOLUMEDOWN"},
    {"VDOWN", "KEY_VOLUMEDOWN"},
    {"MUTING", "KEY_MUTE"},
    {"CHUP", "KEY_CHANNELUP"},
    {"CHANUP", "KEY_CHANNELUP"},
    {"CHPLUS", "KEY_CHANNELUP"},
    {"CHANNELPLUS", "KEY_CHANNELUP"},
    {"PROGUP", "KEY_CHANNELUP"},
    {"PROGRAMUP", "KEY_CHANNELUP"},
    {"PRUP", "KEY_CHANNELUP"},
    {"PUP", "KEY_CHANNELUP"},
    {"CHDOWN", "KEY_CHANNELDOWN"},
    {"CHDN", "KEY_CHANNELDOWN"},
    {"CHANDOWN", "KEY_CHANNELDOWN"},
    {"CHMINUS", "KEY_CHANNELDOWN"},
    {"CHANNELMINUS", "KEY_CHANNELDOWN"},
    {"PROGDOWN", "KEY_CHANNELDOWN"},
    {"PROGRAMDOWN", "KEY_CHANNELDOWN"},
    {"PRDOWN", "KEY_CHANNELDOWN"},
    {"PDOWN", "KEY_CHANNELDOWN"},
    {"PWR", "KEY_POWER"},
    {"ONOFF", "KEY_POWER"},
    {"STANDBY", "KEY_POWER"},
    {"ENT", "KEY_ENTER"},
    // The key that steps through a set's inputs; the header calls it
    // "drive next video source".
    {"INPUT", "KEY_VIDEO_NEXT"},
    {"INPUTSELECT", "KEY_VIDEO_NEXT"},
    {"SOURCE", "KEY_VIDEO_NEXT"},
    {"SRC", "KEY_VIDEO_NEXT"},
    {"TVVIDEO", "KEY_VIDEO_NEXT"},
    {"DISPLAY", "KEY_INFO"},
    {"OSD", "KEY_INFO"},
    {"GUIDE", "KEY_EPG"},
    {"TVGUIDE", "KEY_EPG"},
    {"RETURN", "KEY_BACK"},
    {"REW", "KEY_REWIND"},
    {"FF", "KEY_FASTFORWARD"},
    {"FWD", "KEY_FASTFORWARD"},
    {"FFWD", "KEY_FASTFORWARD"},
    {"FASTFWD", "KEY_FASTFORWARD"},
    {"REC", "KEY_RECORD"},
    {"PREV", "KEY_PREVIOUS"},
    {"SKIPNEXT", "KEY_NEXTSONG"},
    {"SKIPFORWARD", "KEY_NEXTSONG"},
    {"SKIPPREV", "KEY_PREVIOUSSONG"},
    {"SKIPBACK", "KEY_PREVIOUSSONG"},
    {"TELETEXT", "KEY_TEXT"},
    {"TTX", "KEY_TEXT"},
    {"SUBTITLES", "KEY_SUBTITLE"},
    {"CC", "KEY_SUBTITLE"},
    {"WIDE", "KEY_ASPECT_RATIO"},
    {"ASPECT", "KEY_ASPECT_RATIO"},
    {"OPTIONS", "KEY_OPTION"},
    {"SETTINGS", "KEY_SETUP"},
    {"FAV", "KEY_FAVORITES"},
    {"FAVORITE", "KEY_FAVORITES"},
    {"FAVOURITE", "KEY_FAVORITES"},
    {"FAVOURITES", "KEY_FAVORITES"},
    {"EJECT", "KEY_EJECTCD"},
    {"OPENCLOSE", "KEY_EJECTCD"},
    {"TOPMENU", "KEY_MEDIA_TOP_MENU"},
    {"JUMP", "KEY_LAST"},
    {"RECALL", "KEY_LAST"},
    {"LANG", "KEY_LANGUAGE"},
};

// Each synonym names a key code that means a key.
constexpr bool SynonymsHold()
{
    return std::ranges::all_of(kSynonyms, [](const Synonym &synonym) {
        return IsName(synonym.code) && synonym.code != kNoKeyCode;
    });
}
static_assert(SynonymsHold());

// The key code names that mean no key: the kernel drops a scancode's
// mapping to them.
constexpr bool MeansNoKey(std::string_view code)
{
    return code == kNoKeyCode || code == "KEY_RESERVED";
}

bool IsAsciiAlphanumeric(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// The KEY_ names by their words run together: VOLUMEUP for KEY_VOLUMEUP,
// FULLSCREEN for KEY_FULL_SCREEN.
const std::vector<std::pair<std::string, std::string_view>> &RunTogetherNames()
{
    static const std::vector<std::pair<std::string, std::string_view>> names = [] {
        std::vector<std::pair<std::string, std::string_view>> all;
        for (const std::string_view name : kNames) {
            if (!name.starts_with("KEY_"))
                continue;
            std::string label;
            for (const char c : name.substr(4))
                if (c != '_')
                    label += c;
            all.emplace_back(std::move(label), name);
        }
        std::ranges::sort(all);
        return all;
    }();
    return names;
}

std::optional<std::string_view> Found(std::string_view code)
{
    if (MeansNoKey(code))
        return std::nullopt;
    return code;
}

} // namespace

std::span<const std::string_view> Names()
{
    return kNames;
}

std::optional<std::string_view> KeyCode(std::string_view code)
{
    std::string upper;
    upper.reserve(code.size());
    for (const char c : code) {
        if (!IsAsciiAlphanumeric(c) && c != '_')
            return std::nullopt;
        upper += Upper(c);
    }
    const auto found = std::ranges::lower_bound(kNames, std::string_view(upper));
    if (found == std::end(kNames) || *found != upper)
        return std::nullopt;
    return *found;
}

std::optional<std::string_view> KeyCodeOf(std::string_view name)
{
    // The name itself, blanks and control characters around it aside.
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!name.empty() && isBlank(name.front()))
        name.remove_prefix(1);
    while (!name.empty() && isBlank(name.back()))
        name.remove_suffix(1);
    if (const auto code = KeyCode(name))
        return Found(*code);

    // Its words, runs of ASCII letters and digits in capitals, joined by
    // '_' after KEY and run together. No key code is longer than kLongest,
    // and the word KEY may stand before one: a longer name gives none,
    // however long it is.
    std::string joined = "KEY";
    std::string together;
    std::size_t words = 0;
    bool inWord = false;
    for (const char c : name) {
        if (!IsAsciiAlphanumeric(c)) {
            inWord = false;
            continue;
        }
        if (!inWord) {
            joined += '_';
            ++words;
        }
        inWord = true;
        joined += Upper(c);
        together += Upper(c);
        if (joined.size() > kLongest + 4)
            return std::nullopt;
    }
    // A '+' or '-' that ends the name, after a word ("Vol+", "Ch -"), is Up
    // or Down; one alone ("-") or after another mark ("+/-") is not.
    if (!name.empty() && (name.back() == '+' || name.back() == '-')) {
        std::string_view before = name.substr(0, name.size() - 1);
        while (!before.empty() && isBlank(before.back()))
            before.remove_suffix(1);
        if (!before.empty() && IsAsciiAlphanumeric(before.back())) {
            const std::string_view word = name.back() == '+' ? "UP" : "DOWN";
            joined += '_';
            joined += word;
            together += word;
            ++words;
        }
    }
    if (words == 0)
        return std::nullopt;
    // "Key 1", "key-power": the word KEY is the prefix.
    if (words > 1 && joined.starts_with("KEY_KEY_")) {
        joined.erase(0, 4);
        together.erase(0, 3);
    }
    if (IsName(joined))
        return Found(*KeyCode(joined));
    const auto &runTogether = RunTogetherNames();
    const auto found = std::ranges::lower_bound(runTogether, together, {},
                                                &std::pair<std::string, std::string_view>::first);
    if (found != runTogether.end() && found->first == together)
        return Found(found->second);
    for (const Synonym &synonym : kSynonyms)
        if (synonym.label == together)
            return synonym.code;
    return std::nullopt;
}

std::string_view WrittenKeyCode(std::string_view name)
{
    return KeyCodeOf(name).value_or(kNoKeyCode);
}

} // namespace formats::key_codes
