#include "decoder.h"

#include "messages.h"
#include "sirc_timing.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace timing {

using namespace sirc;

void Decoded::Clear()
{
    frames.clear();
    key.reset();
    refusal = Refusal::None;
    reason.clear();
    note.clear();
    cutInsideBit = -1;
}

namespace {

// The longest frame whose bits are counted: far past 20, so that the count a
// refusal names is a real one, and bounded, so that a long run of bursts that
// no gap ends costs no more than reading it once.
constexpr int kMaxCountedBits = 64;
// The unit estimate takes the lead-in and this many bit pairs.
constexpr std::size_t kMaxUnitSamples = 33;

[[nodiscard]] bool Fits(double us, double units, double unit)
{
    return std::abs(us - units * unit) <= kTolerance * units * unit;
}

// Between the widest 0 and the narrowest 1.
[[nodiscard]] bool IsLongBurst(double us, double unit)
{
    return us >= unit * (kZeroOnUnits * (1 + kTolerance) + kOneOnUnits * (1 - kTolerance)) / 2;
}

[[nodiscard]] bool IsGap(double us, double unit)
{
    return us >= kGapMinUnits * unit;
}

[[nodiscard]] bool IsStray(double us, double unit)
{
    return us < kStrayPulseMaxUnits * unit;
}

[[nodiscard]] double LeadInUnit(double on, double off)
{
    return (on + off) / (kLeadInOnUnits + kLeadInOffUnits);
}

// A pair that may start a frame: on and off times that fit the lead-in's
// windows at one unit within the range read at all. The frame's own unit,
// measured once its bits are known, is what its windows are checked at.
[[nodiscard]] bool IsLeadInCandidate(double on, double off)
{
    const double lowest = std::max({on / (kLeadInOnUnits * (1 + kTolerance)),
                                    off / (kLeadInOffUnits * (1 + kTolerance)), kMinUnitUs});
    const double highest = std::min({on / (kLeadInOnUnits * (1 - kTolerance)),
                                     off / (kLeadInOffUnits * (1 - kTolerance)), kMaxUnitUs});
    return lowest <= highest;
}

// A frame that could not be read, kept only as far as its reason needs.
struct Failure
{
    enum class Kind { EndsInLeadIn, EndsInBit, UnitRange, LeadIn, BitOn, BitOff, Count };
    Kind kind = Kind::Count;
    int progress = -1; // bits that fitted before it failed; -1: no failure yet
    int bit = 0;
    double first = 0, second = 0, unit = 0;
};

struct Scan
{
    Failure best;
    int cutInsideBit = -1;

    // The first frame that read a bit says why; a pair inside it that looks
    // like a lead-in (a bit of 1.9 ms, say) may read more bits after it, but
    // the reason is the frame's, not the pair's.
    void Failed(const Failure &failure)
    {
        if (best.progress < 1 && failure.progress > best.progress)
            best = failure;
    }
};

// How a frame's bits end.
enum class End {
    Gap, // the last bit's off time is the gap
    Stray, // the last bit's off time, a stray pulse, then the gap or the end
    SignalAfterOff, // the signal ends after the last bit's off time
    SignalAfterOn, // the signal ends on the last bit's on time
    TooLong, // no gap within kMaxCountedBits
};

// The median of the unit samples: a burst that strays, as the one a class
// edge is tried with, moves it at most to its neighbour.
double Median(std::array<double, kMaxUnitSamples> &samples, std::size_t count)
{
    const auto middle = samples.begin() + std::ptrdiff_t(count / 2);
    std::nth_element(samples.begin(), middle, samples.begin() + std::ptrdiff_t(count));
    if (count % 2 == 1)
        return *middle;
    const double upper = *middle;
    return (upper + *std::max_element(samples.begin(), middle)) / 2;
}

// Reads the frame whose lead-in starts at d[i]. True with frame filled in;
// false with the failure given to scan. next is where the search for the
// following frame goes on.
bool ReadFrame(std::span<const double> d, std::size_t i, bool endIsCut, SircFrame &frame,
               Scan &scan, std::size_t &next)
{
    const std::size_t n = d.size();
    const double leadOn = d[i], leadOff = d[i + 1];
    const double firstUnit = LeadInUnit(leadOn, leadOff);

    // Where the bits end, at the lead-in's unit.
    std::size_t k = i + 2;
    int bits = 0;
    End end = End::SignalAfterOff;
    while (true) {
        if (k >= n) {
            end = End::SignalAfterOff;
            break;
        }
        if (k + 1 >= n) {
            if (bits > 0 && IsStray(d[k], firstUnit)) {
                end = End::Stray;
            } else {
                ++bits;
                end = End::SignalAfterOn;
            }
            break;
        }
        if (bits > 0 && IsStray(d[k], firstUnit) && IsGap(d[k + 1], firstUnit)) {
            end = End::Stray;
            break;
        }
        ++bits;
        if (IsGap(d[k + 1], firstUnit)) {
            end = End::Gap;
            k += 2;
            break;
        }
        k += 2;
        if (bits > kMaxCountedBits) {
            end = End::TooLong;
            break;
        }
    }
    // A cut end is no end of a frame: the cut falls inside the bit after
    // the last whole one (or inside the last, when it lost its off time).
    const bool cut = endIsCut && (end == End::SignalAfterOff || end == End::SignalAfterOn);
    const int wholeBits = cut && end == End::SignalAfterOn ? bits - 1 : bits;
    // Off times that separate bits, as against the one after the last bit.
    const int innerOffs = cut ? wholeBits : bits - 1;
    if (cut)
        scan.cutInsideBit = wholeBits + 1;
    // After a frame, the search goes on past its end; after a failed one,
    // from the next pair, which may be a lead-in the failed one swallowed.
    next = cut ? n : i + 2;

    // The frame's unit: the median of the lead-in's and of each bit pair's,
    // on and off time together, so that a receiver that lengthens on times
    // and shortens off times (as most do) moves it little. A pair's units
    // depend on the unit it is read at, so the bits are read again until the
    // unit settles.
    std::array<double, kMaxUnitSamples> samples;
    double unit = firstUnit;
    for (int round = 0; round < 4; ++round) {
        std::size_t count = 0;
        samples[count++] = firstUnit;
        for (int b = 0; b < innerOffs && count < kMaxUnitSamples; ++b) {
            const double on = d[i + 2 + 2 * std::size_t(b)], off = d[i + 3 + 2 * std::size_t(b)];
            const double units = (IsLongBurst(on, unit) ? kOneOnUnits : kZeroOnUnits) + kBitOffUnits;
            samples[count++] = (on + off) / units;
        }
        const double measured = Median(samples, count);
        const bool settled = measured == unit;
        unit = measured;
        if (settled)
            break;
    }

    Failure failure;
    failure.unit = unit;
    if (unit < kMinUnitUs || unit > kMaxUnitUs) {
        failure.kind = Failure::Kind::UnitRange;
        failure.progress = 0;
        scan.Failed(failure);
        return false;
    }
    double deviation = std::max(std::abs(leadOn - kLeadInOnUnits * unit),
                                std::abs(leadOff - kLeadInOffUnits * unit));
    if (!Fits(leadOn, kLeadInOnUnits, unit) || !Fits(leadOff, kLeadInOffUnits, unit)) {
        failure.kind = Failure::Kind::LeadIn;
        failure.progress = 0;
        failure.first = leadOn;
        failure.second = leadOff;
        scan.Failed(failure);
        return false;
    }
    std::uint32_t value = 0;
    for (int b = 0; b < (cut ? wholeBits : bits); ++b) {
        const double on = d[i + 2 + 2 * std::size_t(b)];
        const bool one = IsLongBurst(on, unit);
        const double units = one ? kOneOnUnits : kZeroOnUnits;
        failure.progress = b;
        failure.bit = b + 1;
        if (!Fits(on, units, unit)) {
            failure.kind = Failure::Kind::BitOn;
            failure.first = on;
            scan.Failed(failure);
            return false;
        }
        deviation = std::max(deviation, std::abs(on - units * unit));
        if (b < 32)
            value |= std::uint32_t(one) << b;
        const std::size_t offAt = i + 3 + 2 * std::size_t(b);
        if (offAt >= n)
            break;
        const double off = d[offAt];
        const bool last = b == bits - 1 && !cut;
        if (last && end == End::Gap) {
            if (IsGap(off, unit))
                break;
        } else if (Fits(off, kBitOffUnits, unit)
                   || (last && end == End::SignalAfterOff && IsGap(off, unit))) {
            if (!IsGap(off, unit))
                deviation = std::max(deviation, std::abs(off - kBitOffUnits * unit));
            continue;
        }
        failure.kind = Failure::Kind::BitOff;
        failure.first = off;
        scan.Failed(failure);
        return false;
    }
    if (end == End::Stray && (!IsStray(d[k], unit) || (k + 1 < n && !IsGap(d[k + 1], unit)))) {
        failure.kind = Failure::Kind::BitOn;
        failure.progress = bits;
        failure.bit = bits + 1;
        failure.first = d[k];
        scan.Failed(failure);
        return false;
    }
    if (cut) {
        failure.kind = Failure::Kind::EndsInBit;
        failure.progress = wholeBits;
        failure.bit = wholeBits + 1;
        scan.Failed(failure);
        return false;
    }
    if (end == End::TooLong
        || std::find(kBitCounts.begin(), kBitCounts.end(), bits) == kBitCounts.end()) {
        failure.kind = Failure::Kind::Count;
        failure.progress = bits;
        failure.bit = end == End::TooLong ? -kMaxCountedBits : bits;
        scan.Failed(failure);
        return false;
    }

    const unsigned function = value & 0x7F;
    const unsigned frameDevice = bits == 15 ? (value >> 7) & 0xFF : (value >> 7) & 0x1F;
    const unsigned subdevice = bits == 20 ? (value >> 12) & 0xFF : 0;
    frame.bits = bits;
    frame.key = conversion::KeyFromFrame(bits, frameDevice, subdevice, function);
    frame.start = i;
    frame.length = std::min(i + 2 + 2 * std::size_t(bits), n) - i;
    frame.unitUs = unit;
    frame.largestDeviationUs = deviation;
    frame.largestDeviationOfUnit = deviation / unit;
    next = end == End::Gap ? k : (end == End::Stray ? std::min(k + 2, n) : n);
    return true;
}

// Every frame of d, appended to into.frames with their starts moved by
// offset.
void FindFrames(std::span<const double> d, std::size_t offset, bool repeatPart, bool endIsCut,
                Decoded &into, Scan &scan)
{
    const std::size_t n = d.size();
    std::size_t i = 0;
    SircFrame frame;
    while (i < n) {
        if (i + 1 >= n) {
            // A lone on time at a cut end may be a lead-in that lost its off.
            if (endIsCut && d[i] >= kLeadInOnUnits * kMinUnitUs
                && d[i] <= kLeadInOnUnits * kMaxUnitUs) {
                scan.cutInsideBit = 0;
                Failure failure;
                failure.kind = Failure::Kind::EndsInLeadIn;
                failure.progress = 0;
                scan.Failed(failure);
            }
            break;
        }
        if (!IsLeadInCandidate(d[i], d[i + 1])) {
            i += 2;
            continue;
        }
        std::size_t next = i + 2;
        if (ReadFrame(d, i, endIsCut, frame, scan, next)) {
            frame.start += offset;
            frame.repeatPart = repeatPart;
            into.frames.push_back(frame);
        }
        i = next;
    }
}

void AppendNote(std::string &note, const std::string &text)
{
    if (!note.empty())
        note += "; ";
    note += text;
}

// The reason for a signal with no frame.
void Refuse(std::span<const double> once, std::span<const double> repeat, const Scan &scan,
            std::string_view what, Decoded &into)
{
    const Failure &f = scan.best;
    // The longest on time, with its off time: a lead-in of another protocol
    // when it is long.
    double longestOn = -1, itsOff = 0;
    bool longestIsCandidate = false;
    for (const auto part : {once, repeat}) {
        for (std::size_t i = 0; i < part.size(); i += 2) {
            if (part[i] > longestOn) {
                longestOn = part[i];
                itsOff = i + 1 < part.size() ? part[i + 1] : 0;
                longestIsCandidate = i + 1 < part.size() && IsLeadInCandidate(part[i], itsOff);
            }
        }
    }
    if (longestOn < 0) {
        into.refusal = Refusal::Empty;
        into.reason = messages::EmptySignal();
        return;
    }
    if (f.progress < 0 || (f.progress == 0 && !longestIsCandidate && f.kind != Failure::Kind::EndsInBit
                           && f.kind != Failure::Kind::EndsInLeadIn)) {
        into.refusal = Refusal::NoLeadIn;
        into.reason = longestOn >= kHeaderLikeMinUs ? messages::LeadInNotSirc(longestOn, itsOff)
                                                    : messages::NoLeadIn(longestOn);
        return;
    }
    into.refusal = Refusal::BurstDoesNotFit;
    switch (f.kind) {
    case Failure::Kind::EndsInLeadIn:
        into.refusal = Refusal::EndsInsideFrame;
        into.reason = messages::EndsInsideLeadIn(what);
        break;
    case Failure::Kind::EndsInBit:
        into.refusal = Refusal::EndsInsideFrame;
        into.reason = messages::EndsInsideBit(what, f.bit);
        break;
    case Failure::Kind::UnitRange: into.reason = messages::UnitOutOfRange(f.unit); break;
    case Failure::Kind::LeadIn: into.reason = messages::LeadInDoesNotFit(f.first, f.second, f.unit); break;
    case Failure::Kind::BitOn: into.reason = messages::BitOnDoesNotFit(f.bit, f.first, f.unit); break;
    case Failure::Kind::BitOff: into.reason = messages::BitOffDoesNotFit(f.bit, f.first, f.unit); break;
    case Failure::Kind::Count:
        into.refusal = Refusal::BitCount;
        into.reason = messages::BitCount(f.bit);
        break;
    }
}

// The key of frames [first, last) of into.frames, or a refusal when they
// disagree with no majority.
bool Decide(std::size_t first, std::size_t last, Decoded &into)
{
    const auto &frames = into.frames;
    // Boyer-Moore's vote, then a count to confirm it.
    std::size_t candidate = first, lead = 0;
    for (std::size_t f = first; f < last; ++f) {
        if (lead == 0) {
            candidate = f;
            lead = 1;
        } else {
            lead += frames[f].key == frames[candidate].key ? 1 : std::size_t(-1);
        }
    }
    const conversion::SircKey majority = frames[candidate].key;
    std::size_t agree = 0;
    for (std::size_t f = first; f < last; ++f)
        agree += frames[f].key == majority;
    constexpr std::size_t kNamed = 3;
    if (2 * agree <= last - first) {
        std::string list;
        for (std::size_t f = first; f < last && f - first < kNamed + 1; ++f) {
            if (!list.empty())
                list += ", ";
            list += messages::FrameIs(f + 1, frames[f].key);
        }
        if (last - first > kNamed + 1)
            list += ", \u2026";
        into.refusal = Refusal::NoMajority;
        into.reason = messages::NoMajority(list);
        return false;
    }
    into.key = majority;
    std::size_t named = 0;
    for (std::size_t f = first; f < last; ++f) {
        if (frames[f].key == majority)
            continue;
        if (named++ < kNamed)
            AppendNote(into.note,
                       messages::FrameDiffers(f + 1, frames.size(), frames[f].key, majority));
    }
    if (named > kNamed)
        AppendNote(into.note, messages::MoreFramesDiffer(named - kNamed));
    for (std::size_t f = first; f < last; ++f) {
        if (frames[f].key == majority) {
            if (frames[f].unitUs < kUsualMinUnitUs || frames[f].unitUs > kUsualMaxUnitUs)
                AppendNote(into.note, messages::UnusualUnit(frames[f].unitUs));
            break;
        }
    }
    return true;
}

} // namespace

void DecodeSirc(std::span<const double> onceUs, std::span<const double> repeatUs, Decoded &into,
                bool endIsCut)
{
    into.Clear();
    Scan scan;
    FindFrames(onceUs, 0, false, endIsCut && repeatUs.empty(), into, scan);
    const std::size_t onceFrames = into.frames.size();
    FindFrames(repeatUs, onceUs.size(), true, endIsCut && !repeatUs.empty(), into, scan);
    into.cutInsideBit = scan.cutInsideBit;
    const std::size_t frames = into.frames.size();
    if (frames == 0) {
        Refuse(onceUs, repeatUs, scan, endIsCut ? messages::kText : messages::kSignal, into);
        return;
    }
    if (frames > onceFrames) {
        if (!Decide(onceFrames, frames, into))
            return;
        for (std::size_t f = 0; f < onceFrames; ++f) {
            if (into.frames[f].key != *into.key)
                AppendNote(into.note, messages::OnceFrameDiffers(f + 1, into.frames[f].key, *into.key));
        }
        return;
    }
    if (Decide(0, frames, into) && !repeatUs.empty())
        AppendNote(into.note, messages::RepeatHoldsNoFrame());
}

void DecodeSirc(std::span<const double> durationsUs, Decoded &into)
{
    DecodeSirc(durationsUs, {}, into, false);
}

Decoded DecodeSirc(std::span<const double> durationsUs)
{
    Decoded decoded;
    DecodeSirc(durationsUs, decoded);
    return decoded;
}

} // namespace timing
