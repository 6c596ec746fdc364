// What the writers say of a key they cannot write, in one wording for every
// format.
#pragma once

#include "conversion/sirc_frame.h"
#include "conversion/sirc_key.h"
#include "formats/listed_key.h"
#include "formats/quote.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formats {

// "The key “Mute” is left out: its fields do not fit a SIRC frame of 12
// bits." A writer never writes a key it cannot write exactly: this is what
// it says in changes in its place.
[[nodiscard]] inline std::string LeftOut(const NamedKey &key)
{
    const int bits = key.key.bits;
    if (!conversion::sirc::IsKeyBitCount(bits))
        return "The key " + Quoted(key.name) + " is left out: a SIRC frame has 12, 15 or 20 bits, "
            + "not " + std::to_string(bits) + ".";
    return "The key " + Quoted(key.name) + " is left out: its fields do not fit a SIRC frame of "
        + std::to_string(bits) + " bits.";
}

// "The key “key 120000” and the 4999 more are left out: ..." What the
// writer of a file read back whole says of the keys it leaves out, from the
// first that would have taken the file past the most that is read back of
// one (maxBytes); format names the files ("a Home Assistant file").
[[nodiscard]] inline std::string LeftOutPastTheMostReadBack(std::string_view first,
                                                            std::size_t after,
                                                            std::string_view format,
                                                            std::size_t maxBytes)
{
    const std::string most = std::to_string(maxBytes / (1024 * 1024)) + " MiB";
    return "The key " + Quoted(first)
        + (after == 0 ? std::string(" is left out: it")
                      : " and the " + std::to_string(after) + " more are left out: they")
        + " would take the file past " + most + ", the most that is read back of "
        + std::string(format) + "; convert the list in parts.";
}

// "The name “Tab→here” is written “Tab here”: why." What a writer says of
// a name it changed to fit its format; why ends the sentence. what is what
// the name names ("device name", "remote", "key"), and of says where it
// stands where that is needed (" of Sony_TV_12").
[[nodiscard]] inline std::string NameWritten(std::string_view name, std::string_view written,
                                             std::string_view why, std::string_view what = "name",
                                             std::string_view of = {})
{
    return "The " + std::string(what) + " " + Quoted(name) + std::string(of) + " is written "
        + Quoted(written) + ": " + std::string(why) + ".";
}

// Says change, in out, of a key given before, with place: its place in
// NamedKey, for the front end to say where the key came from.
inline void SayOfKeyGiven(std::uint64_t place, std::string change, WriteResult &out)
{
    out.places.resize(out.changes.size(), 0);
    out.changes.push_back(std::move(change));
    out.places.push_back(place);
}

// The name a writer writes a key under, as nameFor makes the key's own fit
// the format, with its change said in changes (why is the format's rule for
// a name); nothing for a key whose numbers no SIRC frame holds, which is
// left out and said so there. Every writer of a key a line starts so.
template <typename NameFor>
[[nodiscard]] std::optional<std::string> WrittenName(const NamedKey &key, NameFor nameFor,
                                                     std::string_view why,
                                                     std::vector<std::string> &changes)
{
    if (!conversion::FitsItsFrame(key.key)) {
        changes.push_back(LeftOut(key));
        return std::nullopt;
    }
    std::string name = nameFor(key.name);
    if (name != key.name)
        changes.push_back(NameWritten(key.name, name, why));
    return name;
}

} // namespace formats
