#include "conversion/messages.h"

#include "conversion/hex.h"
#include "conversion/pronto.h"
#include "conversion/utf8.h"

#include <algorithm>
#include <string>
#include <vector>

namespace conversion {

namespace {

// The messages are worded in UTF-8, with the tools every layer's messages
// use; the core's texts they quote are written as UTF-8 on the way in, and
// each message is the core's text on the way out.
std::string U8(TextView text)
{
    return ToUtf8(text);
}

Text Out(std::string_view utf8)
{
    Text text;
    // Returning true asks for the next character, so the whole text is read; the callback in Quote
    // returns false to stop early.
    ForEachCharacter(utf8, [&text](char32_t c) {
        text += c;
        return true;
    });
    return text;
}

std::string Number(std::size_t number)
{
    return std::to_string(number);
}

// Written for three variants: a fourth name in kVariantNames would not show up until both the
// pattern and the list here are extended.
std::string VariantList()
{
    return Format("%1, %2 or %3", {kVariantNames[0], kVariantNames[1], kVariantNames[2]});
}

// How to give the whole code: pasted text, or a line of a file.
std::string_view GiveWholeCode(const FrontEndWords &words)
{
    // Starts in lower case because NoCountReason sets it after a colon. The CutShort message needs
    // a capital and has its own wording.
    return words.pasted ? "paste the whole Pronto code" : "put the whole Pronto code on its line";
}

// What follows the step that mends a text, where the front end has a
// Convert to press; a program that reads a file is simply run again.
std::string_view AndConvertAgain(const FrontEndWords &words)
{
    return words.pasted ? " and convert again" : "";
}

// Microseconds as milliseconds with one decimal: 8993 gives "9.0".
std::string Milliseconds(unsigned long microseconds)
{
    // Adding 50 before the division rounds to the nearest tenth: 4497 becomes 4547 / 100 = 45 and
    // is shown as 4.5, while 949 gives 0.9 and 950 gives 1.0.
    const unsigned long tenths = (microseconds + 50) / 100;
    return Number(tenths / 10) + "." + Number(tenths % 10);
}

// Holds the plain statement without advice, so that OncePartReadFrom can give it alone and
// DescribeLayoutWarning can add what to delete.
std::string OncePartReadFromUtf8(const LayoutWarning &oncePart)
{
    const std::size_t frame = oncePart.frameStart;
    // The once part fills words 5 to frame - 1, two words a pair: a frame at word 27 gives (27 -
    // 5) / 2 = 11. frame has to be at least 5, because the subtraction is unsigned and would wrap.
    const std::size_t pairs = (frame - 5) / 2;
    return Format("Word 3 (%1) says the code sends %2 once: the bits were read from that once "
                  "part, not from the frame it repeats from word %3.",
                  {U8(oncePart.found),
                   pairs == 1 ? std::string("1 pair") : Number(pairs) + " pairs", Number(frame)});
}

std::string DescribeLayoutWarningUtf8(const LayoutWarning &warning, const FrontEndWords &words)
{
    using Cause = LayoutWarning::Cause;
    switch (warning.kind) {
    case LayoutWarning::Kind::NotFourHexDigits: {
        const std::string start = Format("Word %1 is %2, not four hexadecimal digits: ",
                                         {Number(warning.word), U8(Quote(warning.found))});
        const std::string_view again = AndConvertAgain(words);
        switch (warning.cause) {
        case Cause::ExtraBlankBefore:
        case Cause::None:
            return start
                + Format("the text has an extra space or line break before it, and the words "
                         "after it are misread. Remove the extra blanks%1.",
                         {again});
        case Cause::TooFewDigits:
            return start
                + Format("it is shorter than four digits, and the words after it are misread. "
                         "Write every word with four digits%1.",
                         {again});
        case Cause::NotHexDigit:
            break;
        }
        return start
            + Format("it holds a character that is not a hexadecimal digit, and the words after "
                     "it may be misread. Check the text%1.",
                     {again});
    }
    case LayoutWarning::Kind::CutShort: {
        const std::string where = warning.word == 0
            ? std::string("The text is empty")
            : Format("The text ends in word %1", {Number(warning.word)});
        // The words a frame of n bits has: the header, the lead-in, a pair a bit.
        const std::size_t bits = warning.wordsNeeded > 6 ? (warning.wordsNeeded - 6) / 2 : 0;
        const std::string code = bits > 0
            ? Format("a %1-bit code has %2 words", {Number(bits), Number(warning.wordsNeeded)})
            : Format("the code needs %1 words", {Number(warning.wordsNeeded)});
        // Missing bits are no bits to read: such a text is refused.
        const std::string lost = warning.bit == 0 ? std::string("its last word is missing or cut.")
            : warning.bit == bits
            ? Format("bit %1 is missing.", {Number(bits)})
            : Format("bits %1 to %2 are missing.", {Number(warning.bit), Number(bits)});
        const std::string_view give
            = words.pasted ? "Paste the whole code" : "Put the whole code on its line";
        return Format("%1, but %2: %3 %4%5.", {where, code, lost, give, AndConvertAgain(words)});
    }
    case LayoutWarning::Kind::NotSirc:
        if (warning.word == 1)
            return Format("This is %1: its word 1 is %2; a SIRC code starts with 0000.",
                          {kNotSircCode, U8(warning.found)});
        return Format(
            "This is %1: its lead-in is %2 ms on, %3 ms off; a SIRC code starts with "
            "2.4 ms on, 0.6 ms off.",
            {kNotSircCode, Milliseconds(warning.leadInOn), Milliseconds(warning.leadInOff)});
    case LayoutWarning::Kind::ReadFromOncePart:
        return OncePartReadFromUtf8(warning)
            + Format(words.pasted
                         ? " To read that frame, delete words 5 to %1, change word 3 to 0000 and "
                           "convert again."
                         : " To read that frame, delete words 5 to %1 and change word 3 to 0000.",
                     {Number(warning.frameStart - 1)});
    case LayoutWarning::Kind::CountContradicted: {
        const std::string named = U8(BitCountFromWord4(warning.found).value_or(Text()));
        const std::string said = warning.word == 4
            ? Format("Word 4 (%1) says the code repeats a %2-bit frame", {U8(warning.found), named})
            : Format("Word 3 (%1) says the code sends a %2-bit frame once, from word 5",
                     {U8(warning.found), named});
        const std::string wrong = "at which that frame gives another key's code";
        if (!warning.word4.empty())
            return Format("%1, but word 4 (%2) says it repeats a %3-bit one, %4: check words 3 "
                          "and 4%5.",
                          {said, U8(warning.word4),
                           U8(BitCountFromWord4(warning.word4).value_or(Text())), wrong,
                           AndConvertAgain(words)});
        return Format("%1. %2, %3: %4%5.",
                      {said, Format(words.countHolds, {U8(Quote(warning.count))}), wrong,
                       Format(words.countGiveHere, {named}), AndConvertAgain(words)});
    }
    case LayoutWarning::Kind::ShortBurstReadAsOne:
        break;
    }
    return Format("Bit %1 (word %2) is a short burst of %3, read as 1: only 0018 and 0019 are "
                  "read as 0. If the code was learned from a remote, bit %1 is probably a 0.",
                  {Number(warning.bit), Number(warning.word), U8(warning.found)});
}

} // namespace

// %1 to %9 name arguments by position, so a pattern can repeat or reorder them. A number without
// an argument is copied as it stands, for example %3 with two arguments, and so is a % at the end.
// Just one digit is read: %12 is argument 1 followed by a 2.
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> arguments)
{
    std::string text;
    text.reserve(pattern.size() + 32);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1'
            && pattern[i + 1] <= '9' && std::size_t(pattern[i + 1] - '1') < arguments.size()) {
            // The argument goes straight into the result and is not scanned again. A key name that
            // holds %2 is therefore copied unchanged, and the result of an inner Format can be
            // passed as an argument.
            text += *(arguments.begin() + (pattern[i + 1] - '1'));
            // Moves onto the digit, so that the loop's own step goes past it; otherwise %1 would
            // leave a stray 1 behind the argument.
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

Text Decimal(std::size_t number)
{
    Text digits;
    // The body runs before the test, so that 0 gives "0" and not an empty text. Remainders come
    // lowest digit first, hence the insertion at the front: 407 yields 7, then 0, then 4.
    do {
        digits.insert(digits.begin(), char32_t(U'0' + number % 10));
        number /= 10;
    } while (number != 0);
    return digits;
}

Text Quote(TextView text, std::size_t shownCharacters)
{
    Text shown = U"\u201C";
    for (char32_t c : text.substr(0, shownCharacters)) {
        switch (c) {
        case U'\n':
        case U'\r':
            shown += U'\u21B5';
            break;
        case U'\t':
            shown += U'\u2192';
            break;
        default:
            // Every other control character is shown by its picture, so that a
            // quoted line from a file can neither break the message nor send
            // escape sequences to a terminal.
            if (IsAsciiControl(c))
                shown += c == 0x7F ? U'\u2421' : char32_t(0x2400 + c);
            else if (IsControlPastAscii(c))
                shown += U'\uFFFD';
            else
                shown += c;
        }
    }
    if (text.size() > shownCharacters)
        shown += U'\u2026';
    return shown + U"\u201D";
}

std::string Quote(std::string_view utf8, std::size_t shownCharacters)
{
    // One character past what is shown, to know the text goes on.
    Text text;
    // With a limit of 3, "abcde" is read up to d: the size is then 4, the callback returns false,
    // and the other Quote shows abc and an ellipsis. A long line is thus not decoded to its end.
    ForEachCharacter(utf8, [&text, shownCharacters](char32_t c) {
        text += c;
        return text.size() <= shownCharacters;
    });
    return ToUtf8(Quote(text, shownCharacters));
}

// The wording rests on warning and words, and the length of the frame is taken from wordsNeeded,
// so NoCountReason can pass an empty count.
Text DescribeLayoutWarning(const LayoutWarning &warning, [[maybe_unused]] TextView count,
                           const FrontEndWords &words)
{
    return Out(DescribeLayoutWarningUtf8(warning, words));
}

Text OncePartReadFrom(const LayoutWarning &oncePart)
{
    return Out(OncePartReadFromUtf8(oncePart));
}

// Joins many warnings into one sentence: bits 1, 2, 3, 5, 7 and 8 read "1 to 3, 5, 7 and 8". Runs
// are found by comparing neighbours, so the bursts have to come in rising bit order, and at least
// one has to be of the short-burst kind for a bit to be named.
Text ShortBurstsReadAsOne(std::span<const LayoutWarning> bursts)
{
    std::vector<std::size_t> bits;
    // These views point into the found texts of the span's elements. The loop has to take each
    // warning by reference: with a copy, the views would outlive the text they show.
    std::vector<TextView> words;
    for (const LayoutWarning &burst : bursts) {
        if (burst.kind != LayoutWarning::Kind::ShortBurstReadAsOne)
            continue;
        bits.push_back(burst.bit);
        // Keeps each distinct word once, in the order of first appearance. The comparison is
        // exact, so 001a and 001A are listed as two words.
        if (std::find(words.begin(), words.end(), TextView(burst.found)) == words.end())
            words.push_back(burst.found);
    }
    // Consecutive bits of three or more as a range: a 38 kHz code has a
    // short burst in nearly every 0 bit.
    std::vector<std::string> items;
    for (std::size_t i = 0; i < bits.size();) {
        // end is one past the run and at least i + 1, so the outer loop always moves on. A run of
        // two, such as 7 and 8, stays two separate numbers.
        std::size_t end = i + 1;
        while (end < bits.size() && bits[end] == bits[end - 1] + 1)
            ++end;
        if (end - i >= 3) {
            items.push_back(Format("%1 to %2", {Number(bits[i]), Number(bits[end - 1])}));
        } else {
            for (std::size_t j = i; j < end; ++j)
                items.push_back(Number(bits[j]));
        }
        i = end;
    }
    std::string list;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            list += i + 1 == items.size() ? " and " : ", ";
        list += items[i];
    }
    std::string found;
    for (std::size_t i = 0; i < words.size(); ++i)
        found += (i > 0 ? ", " : "") + U8(words[i]);
    if (bits.size() == 1)
        return Out(Format("Bit %1 (%2) is a short burst the window reads as 1", {list, found}));
    return Out(Format("Bits %1 (%2) are short bursts the window reads as 1", {list, found}));
}

Text CodeLineNotPronto(TextView description, TextView name)
{
    // With a name the sentence reads "the key", the quoted name, a comma and the description;
    // without one the description follows "but" directly.
    const std::string what = name.empty()
        ? U8(description)
        : Format("the key %1, %2", {U8(Quote(name)), U8(description)});
    return Out(Format("This is not a Pronto code but %1. Put its numbers into the decimal entries "
                      "to convert them.",
                      {what}));
}

// Expects at least two codes: 2 is written as a word, larger counts as digits.
Text ListWhereOneCodeGoes(std::size_t codes, TextView listWindow)
{
    return Out(Format("This is a list of %1 codes, a line each, and one code is converted here: "
                      "%2 takes lists.",
                      {codes > 2 ? Number(codes) : std::string("two"), U8(listWindow)}));
}

// names, largest and outside.values are read with the same index, so the order device, second
// number, function has to agree in all three. A value that is not set is left out. A device of 40
// against a limit of 31 gives "device 40 (0 to 31)".
Text DescribeOutsideFrame(const OutsideFrame &outside)
{
    constexpr std::array<std::string_view, 3> names {"device", "the number after the dot",
                                                     "function"};
    const std::array<unsigned, 3> largest {outside.limits.device, outside.limits.second,
                                           outside.limits.function};
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!outside.values[i])
            continue;
        // A limit of 0 allows a single value, so it is not worded as a range.
        const std::string range
            = largest[i] == 0 ? std::string("0 only") : "0 to " + Number(largest[i]);
        parts.push_back(Format("%1 %2 (%3)", {names[i], Number(*outside.values[i]), range}));
    }
    std::string list;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            list += i + 1 == parts.size() ? " or " : ", ";
        list += parts[i];
    }
    return Out(Format("A %1 frame cannot carry %2: the code is written as typed, but no %1 key "
                      "sends it.",
                      {outside.variant, list}));
}

Text NoCountReason(const std::array<TextView, 4> &headerWords, const FrontEndWords &words)
{
    const std::string word3 = U8(headerWords[2]);
    const std::string word4 = U8(headerWords[3]);
    // Comes first because the last two messages quote word 4 and would show empty brackets.
    if (word4.empty())
        return Out(Format("The text has no word 4, so there is no bit count: %1, or %2%3.",
                          {GiveWholeCode(words), Format(words.countGive, {"12, 15 or 20"}),
                           words.pasted ? ", and convert again" : ""}));
    // A wrong header word misplaces word 4: say so rather than blame word 4.
    if (const auto wrong = WrongHeaderWord(headerWords))
        return DescribeLayoutWarning(*wrong, U"", words);
    // A word 4 of 0000 with a word 3 of 000D suggests 12. countGive is a pattern from the front
    // end, filled with that count before it is set into the sentence.
    if (const auto suggested = BitCountSuggestedByWord3(headerWords[2])) {
        const std::string count = U8(*suggested);
        return Out(Format(
            "Word 4 (%1) gives no bit count, but word 3 (%2) says the code sends a "
            "%3-bit frame once: %4%5 to read it from word 5, where that frame "
            "starts.",
            {word4, word3, count, Format(words.countGive, {count}), AndConvertAgain(words)}));
    }
    return Out(Format("Word 4 (%1) gives no bit count: %2%3.",
                      {word4, Format(words.countGive, {"12, 15 or 20"}), AndConvertAgain(words)}));
}

// countHolds and countGiveHere are patterns of the front end; each is filled first and then set
// into the sentence as an argument, so a percent sign in the quoted count stays as it is.
Text CountNotANumber(TextView count, const FrontEndWords &words)
{
    return Out(Format("%1, which is not a number: %2%3.",
                      {Format(words.countHolds, {U8(Quote(count))}),
                       Format(words.countGiveHere, {"12, 15 or 20"}), AndConvertAgain(words)}));
}

// Has the same build as CountNotANumber and differs only in the reason given, so a change to the
// advice in one belongs in the other too.
Text NotABitCount(TextView count, const FrontEndWords &words)
{
    return Out(Format("%1, which is not a bit count: %2%3.",
                      {Format(words.countHolds, {U8(Quote(count))}),
                       Format(words.countGiveHere, {"12, 15 or 20"}), AndConvertAgain(words)}));
}

// Gives a fragment that starts in lower case and has no full stop, so the caller has to supply the
// words around it. UTF-16 returns early because its advice on saving the file anew replaces the
// ending about the skipped rest.
Text DescribeNotTextFile(const NotTextFile &file)
{
    if (file.kind == NotTextFile::Kind::Utf16)
        return FromAscii("a UTF-16 text, and lists are read as UTF-8: save it as UTF-8 (in a text "
                         "editor, or with iconv -f UTF-16 -t UTF-8) and read it again");
    const std::string why = file.kind == NotTextFile::Kind::NulByte
        ? Format("a NUL byte at byte %1", {Number(file.nulByte)})
        : Format("%1 of its first %2 lines are not UTF-8",
                 {Number(file.badLines), Number(file.lines)});
    return Out(Format("not a text file (%1); the rest is skipped", {why}));
}

Text BitsNotBinary(TextView boxName, TextView typed)
{
    return Out(Format("The %1 box holds %2, which is not a binary number: clear it or type only 0 "
                      "and 1, and convert again.",
                      {U8(boxName), U8(Quote(typed))}));
}

// hex is the value the bits come to, shown so that the excess digits can be seen; BitsTooMany
// gives the same advice without a value.
Text BitsTooManyForAField(TextView boxName, TextView hex)
{
    return Out(Format("The %1 box holds more bits than the two hexadecimal digits of a code field "
                      "take (it gives %2): clear it and convert again.",
                      {U8(boxName), U8(hex)}));
}

Text BitsTooMany(TextView boxName)
{
    return Out(Format("The %1 box holds more bits than a code field takes: clear it and convert "
                      "again.",
                      {U8(boxName)}));
}

// What Describe returns has to read on from the entry's name, as the two together open the
// sentence.
Text DecimalEntryRefused(TextView entryName, DecimalEntryFailure failure)
{
    return Out(Format("%1 %2: type a whole number from 0 to 255 and convert again.",
                      {U8(entryName), U8(Describe(failure))}));
}

Text NotAVariant(TextView choice)
{
    return Out(Format("%1 is not a protocol variant: choose %2 and convert again.",
                      {U8(Quote(choice)), VariantList()}));
}

Text NoVariantChosen()
{
    return Out(
        Format("No protocol variant is chosen: choose %1 and convert again.", {VariantList()}));
}

Text VariantKeptFromLastCode(int bits)
{
    return Out(Format("No protocol variant is chosen: the code is %1 (%2 bits), kept from the last "
                      "code converted. Choose %3 to convert the numbers as another.",
                      {VariantName(bits), Number(std::size_t(bits)), VariantList()}));
}

// Judges by the first two words whether a key name stands before the code. "Sony 0000" gets the
// hint because Sony is not hex, while "Fade 0000" gets none, as four hex letters look like a word
// of the code. An empty result means no hint.
Text NameSetOffByTabHint(TextView prontoText)
{
    // The text's words as blanks part them.
    const auto word = [&prontoText](std::size_t &at) {
        // at is left behind the word, so the next call gives the following one. At the end of the
        // text the word is empty and cannot match 0000.
        while (at < prontoText.size() && IsBlank(prontoText[at]))
            ++at;
        const std::size_t start = at;
        while (at < prontoText.size() && !IsBlank(prontoText[at]))
            ++at;
        return prontoText.substr(start, at - start);
    };
    std::size_t at = 0;
    const TextView first = word(at);
    const TextView second = word(at);
    const bool hex = std::all_of(first.begin(), first.end(), IsHexDigit);
    // A name of hex letters ("A", "Add") shows by the code's 0000 after it;
    // a word merely cut short ("000 0067") does not.
    const bool name = !first.empty() && (!hex || (first.size() != 4 && second == U"0000"));
    if (!name)
        return {};
    return U"If the line starts with the key's name, set the name off with a tab, not a space: "
           U"a Pronto code starts with the word 0000.";
}

} // namespace conversion
