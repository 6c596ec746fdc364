// The timings of a Sony SIRC frame and how far a received burst may stray
// from them: every constant the decoder, its encoder and the readers of
// timings take, in one place, each with where it comes from. The frame's
// own timings are the core's (conversion/sirc_frame.h), which checks a
// Pronto text's lead-in by them; they are named here again, so that the
// timing layer reads them all from this header.
#pragma once

#include "conversion/sirc_frame.h"

namespace timing::sirc {

// The unit T and the frame's shape in units (conversion/sirc_frame.h):
// lead-in 4T on and 1T off, a 0 bit 1T on, a 1 bit 2T on, each bit followed
// by 1T off, a frame every 45 ms on a 40 kHz carrier.
using conversion::sirc::kBitOffUnits;
using conversion::sirc::kCarrierHz;
using conversion::sirc::kFramePeriodUs;
using conversion::sirc::kLeadInOffUnits;
using conversion::sirc::kLeadInOnUnits;
using conversion::sirc::kNominalUnitUs;
using conversion::sirc::kOneOnUnits;
using conversion::sirc::kZeroOnUnits;

// The bit counts a key has (conversion/sirc_frame.h).
using conversion::sirc::kBitCounts;
using conversion::sirc::kMaxBits;

// How far a burst may be from its nominal time, as a fraction of that time
// (conversion/sirc_frame.h, where the core judges a Pronto text's short
// bursts by it as well).
using conversion::sirc::kTolerance;
// IrpTransmogrifier's absolute tolerance, which a reader that takes the
// wider of the two (a LIRC remote's timings) still names; the relative one
// is the narrower for every SIRC burst, so this never decides.
inline constexpr double kAbsoluteToleranceUs = 100;

// The unit is estimated from each frame, so that a capture stretched or
// squeezed as a whole still decodes; these bound what is read as a frame at
// all. Half to five times the nominal unit takes in a capture with every time
// x4.2 (seen in public test material); NEC's lead-in, 9 ms on and 4.5 ms off,
// has the wrong shape at any unit.
inline constexpr double kMinUnitUs = 0.5 * kNominalUnitUs;
inline constexpr double kMaxUnitUs = 5 * kNominalUnitUs;
// Outside this the key is still given, with a note that the capture looks
// stretched: the field's absolute windows (Flipper's lead-in 2400 +- 200 us)
// hold a unit within about 8 % of 600 us, and jitter moves a frame's
// estimate by a few per cent more.
inline constexpr double kUsualMinUnitUs = 0.8 * kNominalUnitUs;
inline constexpr double kUsualMaxUnitUs = 1.25 * kNominalUnitUs;

// The least off time after a frame's last bit that the encoder leaves: the
// 45 ms period leaves only 6.6 ms after the longest frames (twenty 1s),
// which IRremoteESP8266's decoders do not take as a frame's end (a sendir
// line of them decodes as UNKNOWN); its own sender keeps 10 ms at least,
// and so does every frame written here. Such a frame then takes 48.4 ms.
inline constexpr double kMinGapUs = 10000;

// An off time this long (in units) ends a frame: longer than any off time
// inside a frame (1T), shorter than the least a 45 ms period leaves after the
// longest frame (20 ones: 65T = 39 ms, leaving 10T).
inline constexpr double kGapMinUnits = 4;

// A pulse shorter than this (in units) just before the gap is a receiver's
// glitch, not a bit: captures hold stray pulses of about 26 us there, a
// twentieth of the shortest burst of a frame.
inline constexpr double kStrayPulseMaxUnits = 0.2;

// A burst this long that is no SIRC lead-in is named as the signal's lead-in
// when refusing it (NEC's 9 ms, RC6's 2.7 ms); bi-phase codes (RC5, whose
// longest burst is 1.78 ms) have none.
inline constexpr double kHeaderLikeMinUs = 2000;

} // namespace timing::sirc
