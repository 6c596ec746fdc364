#include "conversion/messages.h"

#include "conversion/pronto.h"

#include <algorithm>
#include <vector>

namespace conversion {

namespace {

Text VariantList()
{
    return Format(U"%1, %2 or %3", {kVariantNames[0], kVariantNames[1], kVariantNames[2]});
}

// How to give the whole code: pasted text, or a line of a file.
std::u32string_view GiveWholeCode(const FrontEndWords &words)
{
    return words.pasted ? U"paste the whole Pronto code" : U"put the whole Pronto code on its line";
}

// What follows the step that mends a text, where the front end has a
// Convert to press; a program that reads a file is simply run again.
std::u32string_view AndConvertAgain(const FrontEndWords &words)
{
    return words.pasted ? U" and convert again" : U"";
}

// Microseconds as milliseconds with one decimal: 8993 gives "9.0".
Text Milliseconds(unsigned long microseconds)
{
    const unsigned long tenths = (microseconds + 50) / 100;
    return Decimal(tenths / 10) + U"." + Decimal(tenths % 10);
}

} // namespace

Text Format(TextView pattern, std::initializer_list<TextView> arguments)
{
    Text text;
    text.reserve(pattern.size() + 32);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == U'%' && i + 1 < pattern.size() && pattern[i + 1] >= U'1'
            && pattern[i + 1] <= U'9' && std::size_t(pattern[i + 1] - U'1') < arguments.size()) {
            text += *(arguments.begin() + (pattern[i + 1] - U'1'));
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
    do {
        digits.insert(digits.begin(), char32_t(U'0' + number % 10));
        number /= 10;
    } while (number != 0);
    return digits;
}

Text Quote(TextView text)
{
    constexpr std::size_t kShown = 24;
    Text shown = U"\u201C";
    for (char32_t c : text.substr(0, kShown)) {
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
            if (c < 0x20)
                shown += char32_t(0x2400 + c);
            else if (c == 0x7F)
                shown += U'\u2421';
            else if ((c >= 0x80 && c < 0xA0) || c == 0x2028 || c == 0x2029)
                shown += U'\uFFFD';
            else
                shown += c;
        }
    }
    if (text.size() > kShown)
        shown += U'\u2026';
    return shown + U"\u201D";
}

Text DescribeLayoutWarning(const LayoutWarning &warning, [[maybe_unused]] TextView count,
                           const FrontEndWords &words)
{
    using Cause = LayoutWarning::Cause;
    switch (warning.kind) {
    case LayoutWarning::Kind::NotFourHexDigits: {
        const Text start = Format(U"Word %1 is %2, not four hexadecimal digits: ",
                                  {Decimal(warning.word), Quote(warning.found)});
        const TextView again = AndConvertAgain(words);
        switch (warning.cause) {
        case Cause::ExtraBlankBefore:
        case Cause::None:
            return start
                + Format(U"the text has an extra space or line break before it, and the words "
                         U"after it are misread. Remove the extra blanks%1.",
                         {again});
        case Cause::TooFewDigits:
            return start
                + Format(U"it is shorter than four digits, and the words after it are misread. "
                         U"Write every word with four digits%1.",
                         {again});
        case Cause::NotHexDigit:
            break;
        }
        return start
            + Format(U"it holds a character that is not a hexadecimal digit, and the words after "
                     U"it may be misread. Check the text%1.",
                     {again});
    }
    case LayoutWarning::Kind::CutShort: {
        const Text where = warning.word == 0
            ? Text(U"The text is empty")
            : Format(U"The text ends in word %1", {Decimal(warning.word)});
        // The words a frame of n bits has: the header, the lead-in, a pair a bit.
        const std::size_t bits = warning.wordsNeeded > 6 ? (warning.wordsNeeded - 6) / 2 : 0;
        const Text code = bits > 0
            ? Format(U"a %1-bit code has %2 words", {Decimal(bits), Decimal(warning.wordsNeeded)})
            : Format(U"the code needs %1 words", {Decimal(warning.wordsNeeded)});
        // Missing bits are no bits to read: such a text is refused.
        const Text lost = warning.bit == 0 ? Text(U"its last word is missing or cut.")
            : warning.bit == bits
            ? Format(U"bit %1 is missing.", {Decimal(bits)})
            : Format(U"bits %1 to %2 are missing.", {Decimal(warning.bit), Decimal(bits)});
        const Text give = words.pasted ? Text(U"Paste the whole code")
                                       : Text(U"Put the whole code on its line");
        return Format(U"%1, but %2: %3 %4%5.", {where, code, lost, give, AndConvertAgain(words)});
    }
    case LayoutWarning::Kind::NotSirc:
        if (warning.word == 1)
            return Format(U"This is not a Sony SIRC code: its word 1 is %1; a SIRC code starts "
                          U"with 0000.",
                          {warning.found});
        return Format(U"This is not a Sony SIRC code: its lead-in is %1 ms on, %2 ms off; a SIRC "
                      U"code starts with 2.4 ms on, 0.6 ms off.",
                      {Milliseconds(warning.leadInOn), Milliseconds(warning.leadInOff)});
    case LayoutWarning::Kind::ReadFromOncePart:
        return OncePartReadFrom(warning)
            + Format(words.pasted
                         ? U" To read that frame, delete words 5 to %1, change word 3 to 0000 and "
                           U"convert again."
                         : U" To read that frame, delete words 5 to %1 and change word 3 to 0000.",
                     {Decimal(warning.frameStart - 1)});
    case LayoutWarning::Kind::ShortBurstReadAsOne:
        break;
    }
    return Format(U"Bit %1 (word %2) is a short burst of %3, read as 1: only 0018 and 0019 are "
                  U"read as 0. If the code was learned from a remote, bit %1 is probably a 0.",
                  {Decimal(warning.bit), Decimal(warning.word), warning.found});
}

Text OncePartReadFrom(const LayoutWarning &oncePart)
{
    const std::size_t frame = oncePart.frameStart;
    const std::size_t pairs = (frame - 5) / 2;
    return Format(U"Word 3 (%1) says the code sends %2 once: the bits were read from that once "
                  U"part, not from the frame it repeats from word %3.",
                  {oncePart.found, pairs == 1 ? Text(U"1 pair") : Decimal(pairs) + U" pairs",
                   Decimal(frame)});
}

Text ShortBurstsReadAsOne(std::span<const LayoutWarning> bursts)
{
    std::vector<std::size_t> bits;
    std::vector<TextView> words;
    for (const LayoutWarning &burst : bursts) {
        if (burst.kind != LayoutWarning::Kind::ShortBurstReadAsOne)
            continue;
        bits.push_back(burst.bit);
        if (std::find(words.begin(), words.end(), TextView(burst.found)) == words.end())
            words.push_back(burst.found);
    }
    // Consecutive bits of three or more as a range: a 38 kHz code has a
    // short burst in nearly every 0 bit.
    std::vector<Text> items;
    for (std::size_t i = 0; i < bits.size();) {
        std::size_t end = i + 1;
        while (end < bits.size() && bits[end] == bits[end - 1] + 1)
            ++end;
        if (end - i >= 3) {
            items.push_back(Format(U"%1 to %2", {Decimal(bits[i]), Decimal(bits[end - 1])}));
        } else {
            for (std::size_t j = i; j < end; ++j)
                items.push_back(Decimal(bits[j]));
        }
        i = end;
    }
    Text list;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            list += i + 1 == items.size() ? U" and " : U", ";
        list += items[i];
    }
    Text found;
    for (std::size_t i = 0; i < words.size(); ++i)
        found += (i > 0 ? U", " : U"") + Text(words[i]);
    if (bits.size() == 1)
        return Format(U"Bit %1 (%2) is a short burst the window reads as 1", {list, found});
    return Format(U"Bits %1 (%2) are short bursts the window reads as 1", {list, found});
}

Text CodeLineNotPronto(TextView description, TextView name)
{
    const Text what
        = name.empty() ? Text(description) : Format(U"the key %1, %2", {Quote(name), description});
    return Format(U"This is not a Pronto code but %1. Put its numbers into the decimal entries "
                  U"to convert them.",
                  {what});
}

Text ListWhereOneCodeGoes(std::size_t codes, TextView listWindow)
{
    return Format(U"This is a list of %1 codes, a line each, and one code is converted here: %2 "
                  U"takes lists.",
                  {codes > 2 ? Decimal(codes) : Text(U"two"), listWindow});
}

Text DescribeOutsideFrame(const OutsideFrame &outside)
{
    constexpr std::array<std::u32string_view, 3> names {U"device", U"the number after the dot",
                                                        U"function"};
    const std::array<unsigned, 3> largest {outside.limits.device, outside.limits.second,
                                           outside.limits.function};
    std::vector<Text> parts;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!outside.values[i])
            continue;
        const Text range = largest[i] == 0 ? Text(U"0 only") : U"0 to " + Decimal(largest[i]);
        parts.push_back(Format(U"%1 %2 (%3)", {names[i], Decimal(*outside.values[i]), range}));
    }
    Text list;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            list += i + 1 == parts.size() ? U" or " : U", ";
        list += parts[i];
    }
    const TextView variant = outside.variant;
    return Format(U"A %1 frame cannot carry %2: the code is written as typed, but no %1 key "
                  U"sends it.",
                  {variant, list});
}

Text NoCountReason(const std::array<TextView, 4> &headerWords, const FrontEndWords &words)
{
    const TextView word3 = headerWords[2];
    const TextView word4 = headerWords[3];
    if (word4.empty())
        return Format(U"The text has no word 4, so there is no bit count: %1, or %2%3.",
                      {GiveWholeCode(words), Format(words.countGive, {U"12, 15 or 20"}),
                       words.pasted ? U", and convert again" : U""});
    // A wrong header word misplaces word 4: say so rather than blame word 4.
    if (const auto wrong = WrongHeaderWord(headerWords))
        return DescribeLayoutWarning(*wrong, U"", words);
    if (const auto suggested = BitCountSuggestedByWord3(word3))
        return Format(U"Word 4 (%1) gives no bit count, but word 3 (%2) says the code sends a "
                      U"%3-bit frame once: %4%5 to read it from word 5, where that frame starts.",
                      {word4, word3, *suggested, Format(words.countGive, {*suggested}),
                       AndConvertAgain(words)});
    return Format(U"Word 4 (%1) gives no bit count: %2%3.",
                  {word4, Format(words.countGive, {U"12, 15 or 20"}), AndConvertAgain(words)});
}

Text CountNotANumber(TextView count, const FrontEndWords &words)
{
    return Format(U"%1, which is not a number: %2%3.",
                  {Format(words.countHolds, {Quote(count)}),
                   Format(words.countGiveHere, {U"12, 15 or 20"}), AndConvertAgain(words)});
}

Text NotABitCount(TextView count, const FrontEndWords &words)
{
    return Format(U"%1, which is not a bit count: %2%3.",
                  {Format(words.countHolds, {Quote(count)}),
                   Format(words.countGiveHere, {U"12, 15 or 20"}), AndConvertAgain(words)});
}

Text DescribeNotTextFile(const NotTextFile &file)
{
    if (file.kind == NotTextFile::Kind::Utf16)
        return FromAscii("a UTF-16 text, and lists are read as UTF-8: save it as UTF-8 (in a text "
                         "editor, or with iconv -f UTF-16 -t UTF-8) and read it again");
    const Text why = file.kind == NotTextFile::Kind::NulByte
        ? Format(U"a NUL byte at byte %1", {Decimal(file.nulByte)})
        : Format(U"%1 of its first %2 lines are not UTF-8",
                 {Decimal(file.badLines), Decimal(file.lines)});
    return Format(U"not a text file (%1); the rest is skipped", {why});
}

Text BitsNotBinary(TextView boxName, TextView typed)
{
    return Format(U"The %1 box holds %2, which is not a binary number: clear it or type only 0 "
                  U"and 1, and convert again.",
                  {boxName, Quote(typed)});
}

Text BitsTooManyForAField(TextView boxName, TextView hex)
{
    return Format(U"The %1 box holds more bits than the two hexadecimal digits of a code field "
                  U"take (it gives %2): clear it and convert again.",
                  {boxName, hex});
}

Text BitsTooMany(TextView boxName)
{
    return Format(U"The %1 box holds more bits than a code field takes: clear it and convert "
                  U"again.",
                  {boxName});
}

Text DecimalEntryRefused(TextView entryName, DecimalEntryFailure failure)
{
    return Format(U"%1 %2: type a whole number from 0 to 255 and convert again.",
                  {entryName, Describe(failure)});
}

Text NotAVariant(TextView choice)
{
    return Format(U"%1 is not a protocol variant: choose %2 and convert again.",
                  {Quote(choice), VariantList()});
}

Text NoVariantChosen()
{
    return Format(U"No protocol variant is chosen: choose %1 and convert again.", {VariantList()});
}

Text NameSetOffByTabHint(TextView prontoText)
{
    // The text's words as blanks and line breaks part them.
    const auto isSpace = [](char32_t c) {
        return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\u00A0';
    };
    const auto word = [&prontoText, &isSpace](std::size_t &at) {
        while (at < prontoText.size() && isSpace(prontoText[at]))
            ++at;
        const std::size_t start = at;
        while (at < prontoText.size() && !isSpace(prontoText[at]))
            ++at;
        return prontoText.substr(start, at - start);
    };
    std::size_t at = 0;
    const TextView first = word(at);
    const TextView second = word(at);
    const bool hex = std::all_of(first.begin(), first.end(), [](char32_t c) {
        return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'F') || (c >= U'a' && c <= U'f');
    });
    // A name of hex letters ("A", "Add") shows by the code's 0000 after it;
    // a word merely cut short ("000 0067") does not.
    const bool name = !first.empty() && (!hex || (first.size() != 4 && second == U"0000"));
    if (!name)
        return {};
    return U"If the line starts with the key's name, set the name off with a tab, not a space: "
           U"a Pronto code starts with the word 0000.";
}

} // namespace conversion
