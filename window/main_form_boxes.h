// The numbers of the main window's boxes (Text2 ... Text67) that its
// actions read and write, for the files that make up Main_form.
#pragma once

#include <array>
#include <cstddef>

namespace main_form_boxes {

// Word k of the Pronto text is shown in Text(k + 1).
constexpr int kWord3Box = 4;
constexpr int kWord4Box = 5;
constexpr int kFullBox = 48;
constexpr int kFullReversedBox = 49;
constexpr int kCountBox = 50;
constexpr int kFunctionBox = 51;
constexpr int kCmdHiBox = 52;
constexpr int kCmdLoBox = 53;
constexpr int kFunctionReversedBox = 54;
constexpr int kCmdHiReversedBox = 55;
constexpr int kCmdLoReversedBox = 56;
constexpr int kFunctionHexBox = 59;
constexpr int kCmdHiHexBox = 60;
constexpr int kCmdLoHexBox = 61;
constexpr int kDeviceEntryBox = 65;
constexpr int kSecondDeviceEntryBox = 66;
constexpr int kFunctionEntryBox = 67;
constexpr std::array<int, 3> kEntryBoxes {kDeviceEntryBox, kSecondDeviceEntryBox,
                                          kFunctionEntryBox};
// One code box per remote model, in the order of kRemoteModels.
constexpr std::array<int, 3> kCodeBoxes {57, 58, 63};

constexpr int WordBox(std::size_t word)
{
    return static_cast<int>(word) + 1;
}

} // namespace main_form_boxes
