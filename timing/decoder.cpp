#include "timing/decoder.h"

#include "conversion/sirc_frame.h"
#include "timing/messages.h"
#include "timing/sirc_timing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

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

// Between the widest 0 and the narrowest 1.
constexpr double kLongBurstMinUnits
    = (kZeroOnUnits * (1 + kTolerance) + kOneOnUnits * (1 - kTolerance)) / 2;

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
    return (on + off) * (1 / (kLeadInOnUnits + kLeadInOffUnits));
}

// A duration a format could hand over by mistake (negative, infinite, not a
// number), which no frame holds and no arithmetic should see.
constexpr double kLongestTimeUs = 1e9;

[[nodiscard]] bool IsTime(double us)
{
    return us >= 0 && us <= kLongestTimeUs;
}

// A pair that may start a frame: on and off times that fit the lead-in's
// windows at one unit within the range read at all. The frame's own unit,
// measured once its bits are known, is what its windows are checked at.
[[nodiscard]] bool IsLeadInCandidate(double on, double off)
{
    constexpr double kOnLowest = 1 / (kLeadInOnUnits * (1 + kTolerance));
    constexpr double kOnHighest = 1 / (kLeadInOnUnits * (1 - kTolerance));
    constexpr double kOffLowest = 1 / (kLeadInOffUnits * (1 + kTolerance));
    constexpr double kOffHighest = 1 / (kLeadInOffUnits * (1 - kTolerance));
    if (!IsTime(on) || !IsTime(off))
        return false;
    const double lowest = std::max(std::max(on * kOnLowest, off * kOffLowest), kMinUnitUs);
    const double highest = std::min(std::min(on * kOnHighest, off * kOffHighest), kMaxUnitUs);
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

// Where a frame's bits end, as read at its lead-in's unit.
struct FrameEnd
{
    End how = End::SignalAfterOff;
    int bits = 0;
    // Past the last bit's pair for a gap; at the stray pulse, or where the
    // signal ends, otherwise.
    std::size_t k = 0;
};

// Samples of a frame's unit: the lead-in's, and one from each pair that a
// 1T off time ends, its on and off time together, so that a receiver that
// lengthens on times and shortens off times (as most do) moves it little.
struct UnitSamples
{
    std::size_t pairs = 0; // samples after the lead-in's
    std::uint64_t longMask = 0; // the pairs read as 1s
    double sum = 0, least = 0, most = 0;

    void Start(double leadInUnit)
    {
        pairs = 0;
        longMask = 0;
        sum = least = most = leadInUnit;
    }
    void Add(double on, double off, bool one)
    {
        // Units a pair's time holds, by its bit: a look-up, not a branch.
        static constexpr std::array<double, 2> kPerPair
            = {1 / (kZeroOnUnits + kBitOffUnits), 1 / (kOneOnUnits + kBitOffUnits)};
        longMask |= std::uint64_t(one) << (pairs & 63);
        const double sample = (on + off) * kPerPair[one];
        sum += sample;
        least = std::min(least, sample);
        most = std::max(most, sample);
        ++pairs;
    }
};

// Finds where the bits of the frame whose lead-in starts at d[i] end, at
// the lead-in's unit, sampling the unit on the way.
FrameEnd FindFrameEnd(std::span<const double> d, std::size_t i, double leadInUnit,
                      UnitSamples &samples)
{
    const std::size_t n = d.size();
    FrameEnd end;
    UnitSamples taken; // in registers while the loop runs
    taken.Start(leadInUnit);
    std::size_t k = i + 2;
    const double longAt = leadInUnit * kLongBurstMinUnits, gapAt = leadInUnit * kGapMinUnits,
                 strayBelow = leadInUnit * kStrayPulseMaxUnits;
    bool ended = false;
    // Times no signal has (negative, not a number) are not looked for here:
    // they fail the windows, or make a unit outside them. The loop runs
    // while a pair is left and at most kMaxCountedBits were taken: one test.
    const std::size_t stop = std::min(n - 1, k + 2 * std::size_t(kMaxCountedBits) + 1);
    while (k < stop) {
        const double on = d[k], off = d[k + 1];
        if (off >= gapAt) {
            if (taken.pairs > 0 && on < strayBelow) {
                end.how = End::Stray;
            } else {
                end.how = End::Gap;
                k += 2;
                end.bits = 1;
            }
            ended = true;
            break;
        }
        taken.Add(on, off, on >= longAt);
        k += 2;
    }
    if (!ended && k + 1 < n) {
        end.how = End::TooLong;
    } else if (!ended && k + 1 == n) { // the signal ends on an on time
        if (taken.pairs > 0 && d[k] < strayBelow) {
            end.how = End::Stray;
        } else {
            end.how = End::SignalAfterOn;
            end.bits = 1;
        }
    }
    end.bits += int(taken.pairs);
    end.k = k;
    samples = taken;
    return end;
}

// 1 / (count - 2) for every count of samples a frame can give, so that the
// mean takes no division.
constexpr auto kShares = [] {
    std::array<double, kMaxCountedBits + 3> shares {};
    for (std::size_t count = 0; count < shares.size(); ++count)
        shares[count] = count < 3 ? 1.0 / double(count == 0 ? 1 : count) : 1.0 / double(count - 2);
    return shares;
}();

// The frame's unit: the mean of its samples but the largest and the
// smallest, so that one burst at a window's edge does not move it.
[[nodiscard]] double EstimateUnit(const UnitSamples &samples)
{
    const std::size_t count = samples.pairs + 1;
    return (count < 3 ? samples.sum : samples.sum - samples.least - samples.most) * kShares[count];
}

// The unit measured again, with the pairs read as 1s where their on time
// reaches longAt: as they are read at the unit that gave longAt.
[[nodiscard]] double EstimateUnit(const double *bitPairs, double leadInUnit, double longAt,
                                  UnitSamples &samples)
{
    const std::size_t pairs = samples.pairs;
    samples.Start(leadInUnit);
    for (std::size_t p = 0; p < pairs; ++p)
        samples.Add(bitPairs[2 * p], bitPairs[2 * p + 1], bitPairs[2 * p] >= longAt);
    return EstimateUnit(samples);
}

// How a frame's bursts fit their windows at a unit.
struct WindowCheck
{
    Failure failure; // the unit, and where a window failed
    bool failed = false;
    // Failed on the unit itself or the lead-in, which no other reading of
    // the bits changes.
    bool settled = false;
    std::uint64_t reading = 0; // the bits read as 1s, as far as they fit
    double deviation = 0; // the largest distance of a burst from its time
};

// Checks the windows of the frame whose lead-in starts at d[i] and whose
// bits end as end says, at unit, into check; wholeBits are read when its end
// is a cut.
void CheckWindows(std::span<const double> d, std::size_t i, const FrameEnd &end, bool cut,
                  int wholeBits, double unit, WindowCheck &check)
{
    check = WindowCheck {};
    Failure &failure = check.failure;
    failure.unit = unit;
    if (!(unit >= kMinUnitUs && unit <= kMaxUnitUs)) {
        failure.kind = Failure::Kind::UnitRange;
        failure.progress = 0;
        check.failed = check.settled = true;
        return;
    }
    const double leadOn = d[i], leadOff = d[i + 1];
    const double *bitPairs = d.data() + i + 2;
    const int bits = end.bits;
    // The windows at this unit.
    const double tolerance = kTolerance * unit;
    const double zero = kZeroOnUnits * unit, one = kOneOnUnits * unit;
    const double gap = kGapMinUnits * unit, bitOff = kBitOffUnits * unit;
    const double longAt = kLongBurstMinUnits * unit;
    const double zeroWithin = kZeroOnUnits * tolerance, oneWithin = kOneOnUnits * tolerance;
    const double offWithin = kBitOffUnits * tolerance;
    double onDeviation = std::abs(leadOn - kLeadInOnUnits * unit);
    double offDeviation = std::abs(leadOff - kLeadInOffUnits * unit);
    if (onDeviation > kLeadInOnUnits * tolerance || offDeviation > kLeadInOffUnits * tolerance) {
        failure.kind = Failure::Kind::LeadIn;
        failure.progress = 0;
        failure.first = leadOn;
        failure.second = leadOff;
        check.failed = check.settled = true;
        return;
    }
    // Every bit but the last has its 1T off time; the last's off time
    // is the gap, or the 1T before a stray pulse or the signal's end.
    std::uint64_t reading = 0;
    auto fail = [&](Failure::Kind kind, int b, double found) {
        failure.kind = kind;
        failure.progress = b;
        failure.bit = b + 1;
        failure.first = found;
        check.failed = true;
    };
    const int inner = cut ? wholeBits : bits - 1;
    // All of them at once, without a branch a bit; only a frame that
    // fails is read again to find where.
    // A burst fits where its distance less its window is not above 0,
    // which for finite times is exactly the distance not above the window;
    // so the largest of those, and of the off times' distances, say whether
    // all fit. The times here are finite: any other made the unit fail.
    const std::array<double, 2> nominal = {zero, one}, within = {zeroWithin, oneWithin};
    double onExcess = -1, bitOffDeviation = 0;
    for (int p = 0; p < inner; ++p) {
        const double on = bitPairs[2 * std::size_t(p)], off = bitPairs[2 * std::size_t(p) + 1];
        const bool isOne = on >= longAt;
        reading |= std::uint64_t(isOne) << (p & 63);
        const double distance = std::abs(on - nominal[isOne]);
        onExcess = std::max(onExcess, distance - within[isOne]);
        onDeviation = std::max(onDeviation, distance);
        bitOffDeviation = std::max(bitOffDeviation, std::abs(off - bitOff));
    }
    offDeviation = std::max(offDeviation, bitOffDeviation);
    const bool fit = onExcess <= 0 && bitOffDeviation <= offWithin;
    int b = inner;
    if (!fit) {
        reading = 0;
        for (b = 0; b < inner; ++b) {
            const double on = bitPairs[2 * std::size_t(b)];
            const double off = bitPairs[2 * std::size_t(b) + 1];
            const bool isOne = on >= longAt;
            reading |= std::uint64_t(isOne) << (b & 63);
            if (!(std::abs(on - (isOne ? one : zero)) <= (isOne ? oneWithin : zeroWithin))
                || !(std::abs(off - bitOff) <= offWithin))
                break;
        }
    }
    if (b < inner) {
        const double on = bitPairs[2 * std::size_t(b)];
        const bool isOne = on >= longAt;
        if (!(std::abs(on - (isOne ? one : zero)) <= (isOne ? oneWithin : zeroWithin)))
            fail(Failure::Kind::BitOn, b, on);
        else
            fail(Failure::Kind::BitOff, b, bitPairs[2 * std::size_t(b) + 1]);
    } else if (!cut && bits > 0) {
        const double on = bitPairs[2 * std::size_t(b)];
        const bool isOne = on >= longAt;
        reading |= std::uint64_t(isOne) << (b & 63);
        const double distance = std::abs(on - (isOne ? one : zero));
        if (!(distance <= (isOne ? oneWithin : zeroWithin))) {
            fail(Failure::Kind::BitOn, b, on);
        } else if (end.how != End::SignalAfterOn) {
            onDeviation = std::max(onDeviation, distance);
            const double off = bitPairs[2 * std::size_t(b) + 1];
            const double offDistance = std::abs(off - bitOff);
            const bool isGap = off >= gap;
            const bool fitsBetweenBits = offDistance <= offWithin;
            if (end.how == End::Gap
                    ? !isGap
                    : !(fitsBetweenBits || (end.how == End::SignalAfterOff && isGap)))
                fail(Failure::Kind::BitOff, b, off);
            else if (fitsBetweenBits && !isGap)
                offDeviation = std::max(offDeviation, offDistance);
        } else {
            onDeviation = std::max(onDeviation, distance);
        }
    }
    check.reading = reading;
    check.deviation = std::max(onDeviation, offDeviation);
}

// Whether the windows read a pair that the unit was sampled with as the
// other bit (only ever near a class edge), before where they failed.
[[nodiscard]] bool ReadsPairsOtherwise(const WindowCheck &check, const UnitSamples &samples)
{
    const std::uint64_t sampled
        = samples.pairs >= 64 ? ~std::uint64_t {0} : (std::uint64_t {1} << samples.pairs) - 1;
    const std::uint64_t read = !check.failed || check.failure.bit >= 64
        ? ~std::uint64_t {0}
        : (std::uint64_t {1} << check.failure.bit) - 1;
    return ((check.reading ^ samples.longMask) & sampled & read) != 0;
}

// The frame whose windows were checked: its key, with frame filled in and
// next past it, or the failure given to scan.
bool Verdict(std::span<const double> d, std::size_t i, const FrameEnd &end, bool cut, int wholeBits,
             double unit, const WindowCheck &check, SircFrame &frame, Scan &scan, std::size_t &next)
{
    const std::size_t n = d.size(), k = end.k;
    const int bits = end.bits;
    if (check.failed) {
        scan.Failed(check.failure);
        return false;
    }
    const auto fail = [&](Failure::Kind kind, int progress, int bit, double first = 0) {
        Failure failure;
        failure.kind = kind;
        failure.progress = progress;
        failure.bit = bit;
        failure.first = first;
        failure.unit = unit;
        scan.Failed(failure);
        return false;
    };
    if (end.how == End::Stray && (!IsStray(d[k], unit) || (k + 1 < n && !IsGap(d[k + 1], unit))))
        return fail(Failure::Kind::BitOn, bits, bits + 1, d[k]);
    if (cut)
        return fail(Failure::Kind::EndsInBit, wholeBits, wholeBits + 1);
    if (end.how == End::TooLong || !conversion::sirc::VariantOf(bits))
        return fail(Failure::Kind::Count, bits, end.how == End::TooLong ? -kMaxCountedBits : bits);

    frame.bits = bits;
    frame.key = conversion::KeyOfFrameBits(bits, std::uint32_t(check.reading & 0xFFFFFFFF));
    frame.start = i;
    frame.length = std::min(i + 2 + 2 * std::size_t(bits), n) - i;
    frame.unitUs = unit;
    frame.largestDeviationUs = check.deviation;
    frame.largestDeviationOfUnit = check.deviation / unit;
    next = end.how == End::Gap ? k : (end.how == End::Stray ? std::min(k + 2, n) : n);
    return true;
}

// Reads the frame whose lead-in starts at d[i]. True with frame filled in;
// false with the failure given to scan. next is where the search for the
// following frame goes on.
bool ReadFrame(std::span<const double> d, std::size_t i, bool endIsCut, SircFrame &frame,
               Scan &scan, std::size_t &next)
{
    const double leadInUnit = LeadInUnit(d[i], d[i + 1]);
    UnitSamples samples;
    const FrameEnd end = FindFrameEnd(d, i, leadInUnit, samples);

    // A cut end is no end of a frame: the cut falls inside the bit after
    // the last whole one (or inside the last, when it lost its off time).
    const bool cut = endIsCut && (end.how == End::SignalAfterOff || end.how == End::SignalAfterOn);
    const int wholeBits = cut && end.how == End::SignalAfterOn ? end.bits - 1 : end.bits;
    if (cut)
        scan.cutInsideBit = wholeBits + 1;
    // After a failed frame, the search goes on from the next pair, which may
    // be a lead-in the failed one swallowed.
    next = cut ? d.size() : i + 2;

    // Which pairs are 1s depends on the unit they are read at: a pair read
    // otherwise at the frame's unit than at the lead-in's (only ever near a
    // class edge) means measuring the unit again with the new reading.
    double unit = EstimateUnit(samples);
    WindowCheck check;
    for (int round = 0;; ++round) {
        CheckWindows(d, i, end, cut, wholeBits, unit, check);
        if (check.settled || round >= 3 || !ReadsPairsOtherwise(check, samples))
            break;
        unit = EstimateUnit(d.data() + i + 2, leadInUnit, kLongBurstMinUnits * unit, samples);
    }
    return Verdict(d, i, end, cut, wholeBits, unit, check, frame, scan, next);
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
    if (f.progress < 0
        || (f.progress == 0 && !longestIsCandidate && f.kind != Failure::Kind::EndsInBit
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
    case Failure::Kind::UnitRange:
        into.reason = messages::UnitOutOfRange(f.unit);
        break;
    case Failure::Kind::LeadIn:
        into.reason = messages::LeadInDoesNotFit(f.first, f.second, f.unit);
        break;
    case Failure::Kind::BitOn:
        into.reason = messages::BitOnDoesNotFit(f.bit, f.first, f.unit);
        break;
    case Failure::Kind::BitOff:
        into.reason = messages::BitOffDoesNotFit(f.bit, f.first, f.unit);
        break;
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
    if (last - first == 1) { // the usual Pronto code: one repeated frame
        into.key = frames[first].key;
        if (frames[first].unitUs < kUsualMinUnitUs || frames[first].unitUs > kUsualMaxUnitUs)
            AppendNote(into.note, messages::UnusualUnit(frames[first].unitUs));
        return true;
    }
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
                AppendNote(into.note,
                           messages::OnceFrameDiffers(f + 1, into.frames[f].key, *into.key));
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
