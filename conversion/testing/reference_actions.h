// The two Convert actions of the window on plain values instead of boxes,
// with what carries from one action into the next. Tests check the real
// window against these, and the fuzzer runs the whole conversion through them.
#pragma once

#include "conversion/bin_to_hex.h"
#include "conversion/pc_code.h"
#include "conversion/pipeline.h"
#include "conversion/pronto.h"
#include "conversion/text.h"

#include <array>

namespace conversion::testing {

// What the window's boxes hold between conversions: each action reads back
// what an earlier step wrote, and whatever a conversion leaves unwritten
// carries over into it.
struct Boxes
{
    ProntoWords words;
    Text full, fullReversed, count;
    Text function, cmdHi, cmdLo;
    Text functionReversed, cmdHiReversed, cmdLoReversed;
    Text functionHex, cmdHiHex, cmdLoHex;
    std::array<Text, 3> codes; // in the order of kRemoteModels
    bool refused = false;
};

inline void WriteCodes(Boxes &boxes, const CodeParts &parts)
{
    for (std::size_t model = 0; model < kRemoteModels.size(); ++model)
        boxes.codes[model] = AssemblePcCode(parts, kRemoteModels[model].suffix);
    boxes.refused = false;
}

inline void Refuse(Boxes &boxes)
{
    boxes.codes = {};
    boxes.refused = true;
}

// prontoText is what the window reads: at most its first 229 characters.
// The core's one reading gives it, the boxes that carry over passed in; the
// window's tests check that the window writes its trace into its boxes.
inline void ProntoAction(TextView prontoText, Boxes &boxes, CodeParts &parts)
{
    Conversion reading;
    ConvertPronto(prontoText,
                  CarriedBoxes {boxes.count, boxes.full, boxes.cmdHi, boxes.cmdLo, parts.bitsCode},
                  reading);
    boxes.words = reading.words;
    boxes.count = reading.count;
    boxes.full = reading.shown.full;
    boxes.function = reading.shown.function;
    boxes.cmdHi = reading.shown.cmdHi;
    boxes.cmdLo = reading.shown.cmdLo;
    boxes.fullReversed = reading.reversed.full;
    boxes.functionReversed = reading.reversed.function;
    boxes.cmdHiReversed = reading.reversed.cmdHi;
    boxes.cmdLoReversed = reading.reversed.cmdLo;
    boxes.functionHex = reading.parts.functionHex;
    boxes.cmdHiHex = reading.parts.cmdHiHex;
    boxes.cmdLoHex = reading.parts.deviceHex;
    parts = reading.parts;
    boxes.codes = reading.codes;
    boxes.refused = !reading.converted();
}

inline void DecimalAction(TextView device, TextView second, TextView function, TextView choice,
                          Boxes &boxes, CodeParts &parts)
{
    const auto deviceHex = HexFromDecimalEntry(device);
    const auto secondHex = HexFromDecimalEntry(second);
    const auto functionHex = HexFromDecimalEntry(function);
    const auto chosen = BitsCodeFromChoice(choice);
    const Text bitsCode = chosen.value_or(parts.bitsCode);
    if (!deviceHex || !secondHex || !functionHex || (!choice.empty() && !chosen)
        || bitsCode.empty()) {
        Refuse(boxes);
        return;
    }
    parts = {bitsCode, deviceHex.value(), secondHex.value(), functionHex.value()};
    WriteCodes(boxes, parts);
}

} // namespace conversion::testing
