// The two Convert actions of the window, step for step, on plain values
// instead of boxes. Tests check the real window against these, and the fuzzer
// and the benchmarks run the whole conversion through them.
#pragma once

#include "conversion/bin_to_hex.h"
#include "conversion/layout_check.h"
#include "conversion/pc_code.h"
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
inline void ProntoAction(TextView prontoText, Boxes &boxes, CodeParts &parts)
{
    boxes.words = SplitProntoWords(prontoText);
    const SircBits bits = ReadSircBits(boxes.words);
    if (const auto count = BitCountFromWord4(boxes.words[3]))
        boxes.count = *count;
    const BitGroups groups = GroupSircBits(bits, boxes.count);
    if (groups.full)
        boxes.full = *groups.full;
    boxes.function = groups.function;
    if (groups.cmdHi)
        boxes.cmdHi = *groups.cmdHi;
    else if (groups.full)
        boxes.cmdHi.clear();
    if (groups.cmdLo)
        boxes.cmdLo = *groups.cmdLo;
    boxes.functionReversed = Reverse(boxes.function);
    boxes.cmdHiReversed = Reverse(boxes.cmdHi);
    boxes.cmdLoReversed = Reverse(boxes.cmdLo);
    boxes.fullReversed = Reverse(boxes.full);

    // A text that holds no SIRC frame gives no code, whatever the count.
    bool refused = CheckSircFrame(boxes.words, boxes.count).has_value();
    const auto bitsCode = BitsCodeFromCount(boxes.count);
    if (!bitsCode)
        refused = true;
    else if (bitsCode.value() && !refused)
        parts.bitsCode = *bitsCode.value();
    const auto hex = [&refused](TextView reversed) {
        const auto result = BinToHex(reversed);
        refused = refused || !result || result.value().size() > kCodeFieldDigits;
        return result ? result.value() : Text();
    };
    boxes.functionHex = hex(boxes.functionReversed);
    boxes.cmdHiHex = hex(boxes.cmdHiReversed);
    boxes.cmdLoHex = hex(boxes.cmdLoReversed);
    parts.deviceHex = boxes.cmdLoHex;
    parts.cmdHiHex = boxes.cmdHiHex;
    parts.functionHex = boxes.functionHex;
    if (refused || parts.bitsCode.empty())
        Refuse(boxes);
    else
        WriteCodes(boxes, parts);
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
