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
// LIRC sends a code as the header, then pre_data, the code and post_data,
// each most significant bit first within its width, then the ptrail pulse.
// A SIRC frame sends the function, the device and the subdevice each least
// significant bit first, so the bits LIRC sends, t0 t1 ..., are the function
// in t0..t6 (t0 its lowest bit), the device from t7 and the subdevice from
// t12: a 12-bit 0xA90 is 1010100 10000, function 21, device 1.
//
// Whether a remote is SIRC is read from its own timings, never from its
// name: a header of SIRC's 2400 600 lead-in, and one and zero of SIRC's
// 1200 600 and 600 600 pulses (the other way round in a capture whose bits
// came out inverted, which is read as such).
#pragma once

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

    // The reader's own records, named here for the helpers that work on
    // them. A remote's parameters, as far as they are read:
    struct Pair
    {
        std::uint64_t on = 0, off = 0;
    };
    struct Remote
    {
        std::string name;
        std::size_t line = 0; // of its "begin remote"
        std::optional<std::uint64_t> bits;
        std::uint64_t preDataBits = 0, preData = 0, postDataBits = 0, postData = 0;
        std::uint64_t ptrail = 0, plead = 0, gap = 0, frequency = 0;
        std::optional<Pair> header, one, zero, pre, post;
        bool reverse = false;
        std::string otherEncoding; // a flag of a code other than pulse widths ("RC5")
        std::string fault; // why a parameter cannot be read; empty when none
    };

    // How a remote's codes become SIRC frames, once its parameters are
    // known.
    struct Frame
    {
        int dataBits = 0; // pre_data, code and post_data
        int bits = 0; // 12, 15 or 20
        bool trailBit = false; // the ptrail pulse is the frame's last bit
        unsigned trailValue = 0;
        bool inverted = false;
    };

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

// The code LIRC sends for a key, most significant bit first: 0xA90 for the
// 12-bit function 21, device 1.
[[nodiscard]] std::uint32_t CodeOf(const conversion::SircKey &key);

} // namespace formats::lirc
