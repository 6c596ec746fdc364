// The reading of one key, from its Pronto text or its numbers to its three
// codes, in one call: the main window's Convert actions, which write its
// trace into their boxes, and every front end that converts keys by the
// list (the command-line converter, its --literal reading, the batch
// window), the benchmarks and the fuzzer.
#pragma once

#include "conversion/layout_check.h"
#include "conversion/messages.h"
#include "conversion/pc_code.h"
#include "conversion/pronto.h"
#include "conversion/sirc_key.h"
#include "conversion/text.h"

#include <array>
#include <optional>
#include <vector>

namespace conversion {

// The four groups of bits as the window's boxes show them.
struct GroupTexts
{
    Text full, function, cmdHi, cmdLo;
};

// The trace of a reading: every value the window shows on the way, in the
// order it works them out.
struct Conversion
{
    ProntoWords words; // the Pronto path only
    SircBits bits {}; // the Pronto path only: all twenty, whatever the count
    Text count; // the bit count the groups were made with: "12", "15", "20" or other
    BitGroups groups; // the Pronto path only; an absent Cmd Hi or Cmd Lo is empty
    // The groups' boxes, a group the count does not make keeping its box's
    // text (CarriedBoxes), and each reversed: the Pronto path only.
    GroupTexts shown, reversed;
    // The hex values (empty where a group's bits are none) and the bits code.
    CodeParts parts;
    std::optional<SircKey> key; // the key the codes name; none when refused
    std::array<Text, 3> codes; // in the order of kRemoteModels; empty when refused
    Text refusal; // why there is no code; empty when converted
    // A refusal's misplaced word, when it names one: the frame's, or, for
    // want of a count, a header word (what tidying the text could mend).
    std::optional<LayoutWarning> misplaced;
    std::vector<LayoutWarning> warnings; // doubts about the text's layout, first the most telling

    [[nodiscard]] bool converted() const { return refusal.empty(); }
};

// What the window's boxes hold before a Pronto conversion, of those that it
// does not always rewrite: each carries into the reading as it stands,
// typed by the user or left by an earlier conversion. Empty on a fresh
// window, and for a list, which converts many keys unseen.
struct CarriedBoxes
{
    TextView count; // the Bits box: serves when word 4 names no count
    TextView full, cmdHi, cmdLo; // a group's box that the count does not write
    // The bits code of the last conversion: kept by a count that is a
    // number but none of 12, 15 and 20.
    TextView bitsCode;
};

// The Pronto text as the window's Pronto action reads it, words by place:
// at most its first 229 characters, word k at character 5k - 4, only 0018
// and 0019 a 0 bit, word 4 (in either case) giving the count, else the Bits
// box's; a 12-bit count empties Cmd Hi. A text that holds no SIRC frame, or
// whose word 3 or 4 names another length than the count, gets no code
// (CheckSircFrame). Warnings never change the result. A caller converting
// many keys passes the same record each time, which then allocates nothing
// once it has held the longest results. A refusal names the front end's
// controls in its words; the window's own problems with what a user typed
// into a carried box name its boxes.
void ConvertPronto(TextView prontoText, const CarriedBoxes &carried, Conversion &into,
                   const FrontEndWords &words = {});

// The same on a fresh window. count is what the Bits box would hold: it serves only when word 4
// names no count, and, as in the window, never for a text that holds no
// SIRC frame or whose word 3 names another length (CheckSircFrame): a list
// converts many keys unseen, and its count would turn every other code in
// it into a wrong one. A caller converting many keys passes the same record
// each time, which then allocates nothing once it has held the longest
// results. A refusal names the front end's controls in its words.
void ConvertPronto(TextView prontoText, std::optional<TextView> count, Conversion &into,
                   const FrontEndWords &words = {});
[[nodiscard]] Conversion ConvertPronto(TextView prontoText, std::optional<TextView> count = {},
                                       const FrontEndWords &words = {});

// A key from its numbers as the decimal Convert action takes them on a fresh
// window: the variant's name ("Sony 12", "Sony 15", "Sony 20") and the
// device, second device field and function as typed (0 to 255).
void ConvertKey(TextView variant, TextView device, TextView second, TextView function,
                Conversion &into);
// The same from a key's numbers, as the decimal action takes them typed in
// decimal with the key's variant chosen; for a list's keys, written in place
// into the record's storage.
void ConvertKey(const SircKey &key, Conversion &into);
[[nodiscard]] Conversion ConvertKey(TextView variant, TextView device, TextView second,
                                    TextView function);

// 12, 15 or 20 for a bits code of "01", "02" or "03", otherwise 0.
[[nodiscard]] int BitCountOfCode(TextView bitsCode);
// The value of a field of hexadecimal digits, as the conversion writes them
// (in upper case).
[[nodiscard]] std::optional<unsigned> HexFieldValue(TextView hex);

// The key a code's fields name: its bit count by the bits code, each other
// field by its hexadecimal value. Nothing for a bits code that is none of
// "01", "02", "03" or a field that is not hexadecimal; the key may hold
// numbers that its frame cannot carry (FitsItsFrame), as a code typed in
// decimal may.
[[nodiscard]] std::optional<SircKey> KeyOfCodeParts(const CodeParts &parts);

} // namespace conversion
