#include "formats/lirc_frame.h"

#include "conversion/hex.h"
#include "conversion/sirc_frame.h"
#include "conversion/sirc_value.h"

#include "timing/messages.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace formats::lirc {

namespace {

// A timing of a remote fits SIRC's within the absolute or the relative
// tolerance, whichever is the wider, as LIRC's own aeps and eps do. Real
// Sony captures (lead-ins of 2400-2550 µs, 0 bursts of 542-700 µs, 1 bursts
// of 1150-1353 µs) all fit, and the 0 and the 1 stay well apart.
bool Near(std::uint64_t value, std::uint64_t nominalUs)
{
    const double nominal = double(nominalUs);
    const double tolerance = std::max(sirc::kAbsoluteToleranceUs, sirc::kTolerance * nominal);
    return double(value) >= nominal - tolerance && double(value) <= nominal + tolerance;
}

// The lead-ins of other protocols that Sony files are seen mixed with, to
// say what a remote is rather than only what it is not; named only within
// 5 %, as JVC's 8400 4200 is close to NEC's.
struct LeadIn
{
    std::string_view protocol;
    double on, off;
};
constexpr std::array<LeadIn, 3> kOtherLeadIns {{
    {"NEC", 9000, 4500},
    {"Samsung", 4500, 4500},
    {"Panasonic", 3456, 1728},
}};
constexpr double kLeadInNameTolerance = 0.05;

std::string_view ProtocolOfLeadIn(const Pair &header)
{
    const auto near = [](std::uint64_t value, double nominal) {
        return double(value) >= nominal * (1 - kLeadInNameTolerance)
            && double(value) <= nominal * (1 + kLeadInNameTolerance);
    };
    for (const LeadIn &leadIn : kOtherLeadIns)
        if (near(header.on, leadIn.on) && near(header.off, leadIn.off))
            return leadIn.protocol;
    return {};
}

} // namespace

std::string Hex(std::uint64_t value)
{
    std::string text = "0x";
    conversion::AppendHex(value, 1, text);
    return text;
}

std::string PairText(const Pair &pair)
{
    return std::to_string(pair.on) + " " + std::to_string(pair.off);
}

std::uint64_t Mask(std::uint64_t width)
{
    return width >= 64 ? ~0ull : (1ull << width) - 1;
}

conversion::Result<Frame, std::string> FrameOf(const Remote &remote)
{
    if (!remote.otherEncoding.empty())
        return "its flags say " + remote.otherEncoding + ", a code other than SIRC's pulse widths";
    if (!remote.header)
        return "it has no header, and a SIRC frame starts with a " + PairText(kSircHeader)
            + " lead-in";
    if (!Near(remote.header->on, kSircHeader.on) || !Near(remote.header->off, kSircHeader.off)) {
        const std::string_view protocol = ProtocolOfLeadIn(*remote.header);
        return "header " + PairText(*remote.header) + " is "
            + (protocol.empty() ? std::string() : std::string(protocol) + "'s lead-in, ")
            + "not SIRC's " + PairText(kSircHeader);
    }
    if (!remote.one || !remote.zero)
        return std::string("it gives no one or no zero");
    const bool offsFit
        = Near(remote.one->off, kSircOne.off) && Near(remote.zero->off, kSircOne.off);
    const bool straight = Near(remote.one->on, kSircOne.on) && Near(remote.zero->on, kSircZero.on);
    // A capture whose pulses came out the other way round: what it calls 1
    // is SIRC's 0.
    const bool inverted = Near(remote.one->on, kSircZero.on) && Near(remote.zero->on, kSircOne.on);
    if (!offsFit || !(straight || inverted))
        return "one " + PairText(*remote.one) + " and zero " + PairText(*remote.zero)
            + " are not SIRC's " + PairText(kSircOne) + " and " + PairText(kSircZero);
    if (remote.plead != 0)
        return std::string("its plead pulse is not in a SIRC frame");
    if ((remote.pre && (remote.pre->on || remote.pre->off))
        || (remote.post && (remote.post->on || remote.post->off)))
        return std::string("its pre or post pulse between the fields is not in a SIRC frame");
    if (!remote.bits)
        return std::string("it gives no bits");

    Frame frame;
    frame.inverted = inverted;
    const std::uint64_t dataBits = *remote.bits + remote.preDataBits + remote.postDataBits;
    if (*remote.bits > 64 || remote.preDataBits > 64 || remote.postDataBits > 64 || dataBits > 64)
        return "its codes have " + std::to_string(dataBits)
            + " bits, and a SIRC frame has 12, 15 or 20";
    frame.dataBits = int(dataBits);
    std::uint64_t bits = dataBits;
    if (remote.ptrail != 0) {
        // The last bit's pulse, which LIRC, pairing each pulse with the
        // space after it, finds alone before the gap.
        if (!Near(remote.ptrail, kSircZero.on) && !Near(remote.ptrail, kSircOne.on))
            return "its ptrail " + std::to_string(remote.ptrail) + " is not a SIRC bit's pulse ("
                + std::to_string(kSircZero.on) + " or " + std::to_string(kSircOne.on) + ")";
        frame.trailBit = true;
        frame.trailValue = Near(remote.ptrail, kSircOne.on) ? 1 : 0;
        ++bits;
    }
    if (!conversion::sirc::VariantOf(int(bits)))
        return "its codes have " + timing::messages::Counted(dataBits, "bit", "bits")
            + (frame.trailBit ? " and a ptrail pulse, " + std::to_string(bits) + " in all" : "")
            + ", and a SIRC frame has 12, 15 or 20";
    frame.bits = int(bits);
    if (remote.preData > Mask(remote.preDataBits))
        return "its pre_data " + Hex(remote.preData) + " is wider than its "
            + std::to_string(remote.preDataBits) + " pre_data_bits";
    if (remote.postData > Mask(remote.postDataBits))
        return "its post_data " + Hex(remote.postData) + " is wider than its "
            + std::to_string(remote.postDataBits) + " post_data_bits";
    return frame;
}

conversion::SircKey KeyOf(const Remote &remote, const Frame &frame, std::uint64_t code)
{
    std::uint64_t sent = 0; // the bits in the order sent, the first the highest
    const auto field = [&](std::uint64_t value, std::uint64_t width) {
        if (width == 0)
            return;
        if (remote.reverse) // each field goes least significant bit first
            value = conversion::ReverseBits(value, int(width));
        sent = (width >= 64 ? 0 : sent << width) | value;
    };
    field(remote.preData, remote.preDataBits);
    field(code, *remote.bits);
    field(remote.postData, remote.postDataBits);
    if (frame.inverted)
        sent ^= Mask(std::uint64_t(frame.dataBits));
    if (frame.trailBit)
        sent = (sent << 1) | frame.trailValue;
    // Bit i of the frame, t_i, is the i-th sent.
    return conversion::KeyOfFrameBits(frame.bits,
                                      std::uint32_t(conversion::ReverseBits(sent, frame.bits)));
}

std::uint32_t CodeOf(const conversion::SircKey &key)
{
    // The frame's bits in the order sent, the first the highest: each field
    // is sent from its lowest bit, so the frame is written reversed.
    return conversion::MsbFirstValue(key);
}

} // namespace formats::lirc
