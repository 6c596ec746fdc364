// The Sony SIRC frame: which of its bits hold which field of a key, what
// differs between its 12-, 15- and 20-bit variants, and the timings it is
// sent with. Every layer reads and writes a frame by these:
// the core judges a Pronto text's lead-in by them (layout_check.cpp), the
// timing decoder builds its windows on them (timing/sirc_timing.h), and its
// encoder writes a key's frame from them (timing/sirc_encoder.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace conversion::sirc {

// The frame's bits, bit 0 sent first, each field least significant bit
// first: the function in bits 0-6, the device from bit 7 (5 bits; 8 for 15
// bits, where the code line splits it into its device and the number after
// the dot), and for 20 bits the subdevice, the code line's second device field,
// from bit 12 (8 bits). So the code line's second device field lies from bit
// 12 whatever the count, as wide as its variant says.
inline constexpr int kFunctionWidth = 7;
inline constexpr int kDeviceShift = 7;
inline constexpr int kSubdeviceShift = 12;
// The code line's device field, the frame's lowest device bits.
inline constexpr int kCodeDeviceWidth = kSubdeviceShift - kDeviceShift;

// What differs between the frames of these remotes' keys, one row a bit
// count, which every layer reads: a format's own name for a variant
// ("SIRC15", "Sony15") stays with its format.
struct Variant
{
    int bits; // the frame's bit count
    std::string_view name; // as the window offers it and every message names it
    unsigned bitsCode; // the code line's first field
    int deviceWidth; // the frame's device field, as IR databases write it
    int secondWidth; // the code line's second device field, from bit 12
    unsigned secondMax; // the largest that field holds in this frame
    unsigned pairCount; // Pronto's word 4: the lead-in's pair and one a bit
};

// In the order the window offers them. Sony8 and SonyDSP exist but are no
// key of these remotes, so any other count is not a key.
inline constexpr std::array<Variant, 3> kVariants {{
    {.bits = 12,
     .name = "Sony 12",
     .bitsCode = 1,
     .deviceWidth = 5,
     .secondWidth = 0,
     .secondMax = 0,
     .pairCount = 0x0D},
    {.bits = 15,
     .name = "Sony 15",
     .bitsCode = 2,
     .deviceWidth = 8,
     .secondWidth = 3,
     .secondMax = 7,
     .pairCount = 0x10},
    {.bits = 20,
     .name = "Sony 20",
     .bitsCode = 3,
     .deviceWidth = 5,
     .secondWidth = 8,
     .secondMax = 255,
     .pairCount = 0x15},
}};

// Each row agrees with the frame: the function, the code line's device and
// its second device field fill the frame's bits; the frame's device is the
// code line's, or that and the second field above it; the second field's
// range is its width; Pronto's pairs are the lead-in's and one a bit; and
// the bits codes count from 1 in the table's order, which finds a row by
// its code.
static_assert([] {
    for (std::size_t i = 0; i < kVariants.size(); ++i) {
        const Variant &v = kVariants[i];
        if (kFunctionWidth + kCodeDeviceWidth + v.secondWidth != v.bits
            || (v.deviceWidth != kCodeDeviceWidth
                && v.deviceWidth != kCodeDeviceWidth + v.secondWidth)
            || v.secondMax != (1u << v.secondWidth) - 1 || v.pairCount != unsigned(v.bits) + 1
            || v.bitsCode != i + 1)
            return false;
    }
    return true;
}());

// The place of a bit count's row in the table; kVariants.size() for a count
// that is no key's. What is worked out at compile time goes by place, not by
// a row's address: GCC cannot compare an address with null in a constant
// expression when it is built to check for null pointers (the sanitizers).
[[nodiscard]] constexpr std::size_t RowOfBits(int bits)
{
    std::size_t row = 0;
    while (row < kVariants.size() && kVariants[row].bits != bits)
        ++row;
    return row;
}
// The row of a bit count, or a row of zeros (bits 0) for a count that is no
// key's: for what the compiler works out, as RowOfBits.
inline constexpr Variant kNoVariant {};
[[nodiscard]] constexpr const Variant &RowOf(int bits)
{
    const std::size_t row = RowOfBits(bits);
    return row < kVariants.size() ? kVariants[row] : kNoVariant;
}
// Whether a bit count is a key's: 12, 15 or 20.
[[nodiscard]] constexpr bool IsKeyBitCount(int bits)
{
    return RowOfBits(bits) < kVariants.size();
}
// The row of a bit count; none for a count that is no key's.
[[nodiscard]] constexpr const Variant *VariantOf(int bits)
{
    const std::size_t row = RowOfBits(bits);
    return row < kVariants.size() ? &kVariants[row] : nullptr;
}
// The row of a bits code (the code line's first field), by index.
[[nodiscard]] constexpr const Variant *VariantOfBitsCode(unsigned bitsCode)
{
    return bitsCode >= 1 && bitsCode <= kVariants.size() ? &kVariants[bitsCode - 1] : nullptr;
}
// The row of a Pronto word 4's count of pairs.
[[nodiscard]] constexpr const Variant *VariantOfPairCount(unsigned pairCount)
{
    for (const Variant &variant : kVariants)
        if (variant.pairCount == pairCount)
            return &variant;
    return nullptr;
}

// A row's place in the table, for a format's own table in the same order.
[[nodiscard]] constexpr std::size_t IndexOf(const Variant &variant)
{
    return std::size_t(&variant - kVariants.data());
}

// The frame's subdevice, which IR databases write as a field of its own:
// the second device field where the frame's device is the code line's.
[[nodiscard]] constexpr unsigned SubdeviceMax(const Variant &variant)
{
    return variant.deviceWidth == kCodeDeviceWidth ? variant.secondMax : 0;
}
// Whether a bit count's frame has a subdevice (20 bits).
[[nodiscard]] constexpr bool HasSubdevice(int bits)
{
    const std::size_t row = RowOfBits(bits);
    return row < kVariants.size() && SubdeviceMax(kVariants[row]) > 0;
}

// The bit counts of the keys, in the table's order.
inline constexpr std::array<int, kVariants.size()> kBitCounts = [] {
    std::array<int, kVariants.size()> counts {};
    for (std::size_t i = 0; i < kVariants.size(); ++i)
        counts[i] = kVariants[i].bits;
    return counts;
}();
inline constexpr int kMaxBits = [] {
    int most = 0;
    for (const Variant &variant : kVariants)
        most = variant.bits > most ? variant.bits : most;
    return most;
}();

// The frame's device field of a bit count: 8 for 15 bits, otherwise 5.
[[nodiscard]] constexpr int DeviceWidth(int bits)
{
    return IsKeyBitCount(bits) ? RowOf(bits).deviceWidth : kCodeDeviceWidth;
}

// The unit T. Sony's frame as IRP writes it, {40k,600}<1,-1|2,-1>(4,-1,...):
// T = 600 us, lead-in 4T on and 1T off, a 0 bit 1T on, a 1 bit 2T on, each
// bit followed by 1T off, on a 40 kHz carrier. The frame's last off time is
// what is left of the 45 ms from one frame's start to the next.
inline constexpr double kNominalUnitUs = 600;
inline constexpr double kLeadInOnUnits = 4;
inline constexpr double kLeadInOffUnits = 1;
inline constexpr double kZeroOnUnits = 1;
inline constexpr double kOneOnUnits = 2;
inline constexpr double kBitOffUnits = 1;
inline constexpr double kFramePeriodUs = 45000;
inline constexpr unsigned kCarrierHz = 40000;

// How far a learned lead-in may lie from SIRC's and still be taken for it,
// as a factor either way, when a text is checked for being SIRC at all:
// learned codes keep within a few tenths of a millisecond, and no other
// common protocol starts within half again of both times.
inline constexpr double kLeadInLikeFactor = 1.5;

// How far a burst may be from its nominal time, as a fraction of that time,
// for the timing decoder (timing/sirc_timing.h) and for the core's warning
// about short bursts the main window reads as 1s (layout_check.cpp):
// IrpTransmogrifier's relative tolerance for Sony. At T = 600 us that reads
// a 0 for 420-780 us and a 1 for 840-1560 us, wider than Flipper's 120 us,
// which real learned codes with 0 bursts of 542-700 us and 1 bursts of
// 1150-1353 us need.
inline constexpr double kTolerance = 0.30;

} // namespace conversion::sirc
