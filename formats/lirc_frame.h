// How a LIRC remote's codes are Sony SIRC frames, both ways: whether a
// remote's parameters (header, one, zero, bits, pre_data and post_data,
// ptrail, REVERSE, ...) make SIRC frames, the key a code of it sends, and
// the code and the timings a key is written with.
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

#include "conversion/result.h"
#include "conversion/sirc_key.h"
#include "timing/sirc_timing.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace formats::lirc {

// A remote's parameters, as far as they are read.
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

// How a remote's codes become SIRC frames, once its parameters are known.
struct Frame
{
    int dataBits = 0; // pre_data, code and post_data
    int bits = 0; // 12, 15 or 20
    bool trailBit = false; // the ptrail pulse is the frame's last bit
    unsigned trailValue = 0;
    bool inverted = false;
};

// SIRC's timings as a remote gives them, in µs (timing/sirc_timing.h): its
// header, one and zero, its gap (the frame's period, with CONST_LENGTH) and
// frequency, and the tolerances it is read with (eps in per cent, aeps in
// µs).
namespace sirc = timing::sirc;
inline constexpr Pair kSircHeader {std::uint64_t(sirc::kLeadInOnUnits * sirc::kNominalUnitUs),
                                   std::uint64_t(sirc::kLeadInOffUnits *sirc::kNominalUnitUs)};
inline constexpr Pair kSircOne {std::uint64_t(sirc::kOneOnUnits * sirc::kNominalUnitUs),
                                std::uint64_t(sirc::kBitOffUnits *sirc::kNominalUnitUs)};
inline constexpr Pair kSircZero {std::uint64_t(sirc::kZeroOnUnits * sirc::kNominalUnitUs),
                                 std::uint64_t(sirc::kBitOffUnits *sirc::kNominalUnitUs)};
inline constexpr std::uint64_t kSircGap = std::uint64_t(sirc::kFramePeriodUs);
inline constexpr std::uint64_t kSircFrequency = sirc::kCarrierHz;
inline constexpr std::uint64_t kSircEps = std::uint64_t(100 * sirc::kTolerance + 0.5);
inline constexpr std::uint64_t kSircAeps = std::uint64_t(sirc::kAbsoluteToleranceUs);

// How the remote's codes make SIRC frames, or why they do not.
[[nodiscard]] conversion::Result<Frame, std::string> FrameOf(const Remote &remote);

// The key a code of the remote sends; code fits the remote's bits.
[[nodiscard]] conversion::SircKey KeyOf(const Remote &remote, const Frame &frame,
                                        std::uint64_t code);

// The code LIRC sends for a key whose fields fit its frame, most
// significant bit first: 0xA90 for the 12-bit function 21, device 1.
[[nodiscard]] std::uint32_t CodeOf(const conversion::SircKey &key);

// The largest value of width bits.
[[nodiscard]] std::uint64_t Mask(std::uint64_t width);

// A value as a message names a code: "0xA90".
[[nodiscard]] std::string Hex(std::uint64_t value);

// A pair as a remote writes it: "2400 600".
[[nodiscard]] std::string PairText(const Pair &pair);

} // namespace formats::lirc
