// LIRC's remote definitions, lircd.conf: one or more blocks
//
//   begin remote
//     name  Sony_12
//     bits  12
//     flags SPACE_ENC|CONST_LENGTH
//     header 2400 600
//     one    1200 600
//     zero    600 600
//     gap   45000
//     begin codes
//       KEY_POWER  0xA90
//     end codes
//   end remote
//
// or, for captured signals, "begin raw_codes" with "name KEY" lines, each
// followed by its on/off durations in µs, on first.
//
// Keywords are read in any case; a line whose first word starts with '#' is
// a comment, and so is the rest of a line from a word that starts with '#';
// numbers are decimal, 0x hexadecimal or, as LIRC reads them, octal when
// they start with 0.
//
// How a remote's codes are SIRC frames, and a key's code, is lirc_frame.h's.
#pragma once

#include "formats/lirc_frame.h"
#include "formats/listed_key.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formats::lirc {

// How sure the file is a lircd.conf, from 0 to 100, by its first lines: 100
// when one of them begins a remote, 50 when only comments are there and one
// of them names LIRC (the long comments before the first remote of a
// generated file can fill all the lines given).
[[nodiscard]] int Bid(std::span<const std::string_view> firstLines);

// Keys from every remote of the file, each with the remote's name as its
// origin, and its own name as the file gives it (not prefixed with the
// remote's: a front end that shows keys of several remotes shows origin
// beside the name).
//
// - begin codes: each code a Kind::Numbers key. A code with several values
//   sends them one after the other: the same value again and again is one
//   key; different values are one key each, named "NAME (1 of 2)" ...
// - begin raw_codes: each code a Kind::Durations key, with the remote's
//   frequency (0 when it gives none) and, where the durations end on a
//   pulse, the remote's gap as the last off time. Decoding them is for the
//   timing decoder.
// - A remote whose codes are not SIRC frames is reported once, as one
//   Kind::Refused key at its "begin remote" line with its name and why, and
//   its codes are not read; so is a remote with a parameter that cannot be
//   read.
// - A code, a line or a block that cannot be read is a refused key of its
//   own; reading goes on with the next line.
// - A line outside every remote (stray text, an "include") is a warning: it
//   is no key. A file that has such lines and no remote is one refused key.
class Reader final : public FormatReader
{
public:
    void Line(std::string_view line, std::size_t number, KeySink &sink) override;
    [[nodiscard]] bool PassesOver(std::string_view line, std::size_t number) const override;
    void Finish(KeySink &sink) override;

private:
    enum class Section { Outside, Remote, Codes, RawCodes };

    void BeginRemote(std::size_t number, KeySink &sink);
    void EndRemote(KeySink &sink);
    void BeginCodes(KeySink &sink);
    void Parameter(std::span<const std::string_view> words, std::size_t number);
    void Code(std::span<const std::string_view> words, std::size_t number, KeySink &sink);
    void RawLine(std::span<const std::string_view> words);
    void FinishRawCode(KeySink &sink);
    void Refuse(std::size_t number, std::string name, std::string reason, KeySink &sink);

    Section section_ = Section::Outside;
    Remote remote_;
    std::optional<Frame> frame_; // set at "begin codes" for a SIRC remote
    bool reported_ = false; // the remote's refusal is given
    bool rawOpen_ = false; // a raw code is being read
    std::string rawFault_;
    ListedKey key_; // the key being read
    ListedKey refused_; // a refusal, which may come in the middle of a key
    std::vector<std::string_view> words_;
    bool anyRemote_ = false; // a "begin remote" so far
    std::size_t firstOutside_ = 0; // the first line outside every remote; 0 for none
};

[[nodiscard]] std::unique_ptr<FormatReader> MakeReader();

inline constexpr std::string_view kDefaultDeviceName = "Sony";
// No SIRC key needs this many durations (three frames are some 130); a raw
// code longer than this is refused rather than held, so memory stays
// bounded.
inline constexpr std::size_t kMaxDurations = 4096;

struct WriteOptions
{
    // The remotes are named this and their bit count: "Sony_12" ...; an
    // empty name is kDefaultDeviceName.
    std::string deviceName = std::string(kDefaultDeviceName);
};

// The keys in the remotes they came from (NamedKey::remote), in the order
// the list names them: a lircd.conf of AMP, TV and VCR is written as those
// three; a remote whose keys have two bit counts is one remote a count
// ("AMP_12", "AMP_15"), as a LIRC remote has one. Keys of no remote are in
// one remote a bit count, named for the device ("Sony_12", "Sony_15",
// "Sony_20"). Each remote has SIRC's timings, frequency 40000, its keys in
// the order given, each code as LIRC sends it. A key whose fields do not
// fit its frame is left out; names are made names LIRC reads (no blanks,
// not "begin" or "end", no '#' first) and unique within their remote; each
// such change is said once.
[[nodiscard]] WriteResult Write(std::span<const NamedKey> keys, const WriteOptions &options = {});
// The same, key by key: every key is kept, as names and numbers, and written
// at Finish, in its remote.
[[nodiscard]] std::unique_ptr<KeyWriter> MakeWriter(const WriteOptions &options = {});

} // namespace formats::lirc
