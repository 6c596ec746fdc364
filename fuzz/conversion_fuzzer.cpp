// Arbitrary bytes through the conversion core, checking what its results
// must always be rather than only that nothing crashes.
//
// The first byte picks what the text feeds, the second what earlier
// conversions left behind; the rest is the text, read as UTF-8 (a bad byte becomes U+FFFD) or, when
// the first byte says so, byte by byte as Latin-1, so NUL and every byte value reach the core too.

#include "key_list.h"
#include "key_summary.h"
#include "layout_check.h"
#include "pipeline.h"
#include "testing/reference_actions.h"
#include "utf8.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

using namespace conversion;

namespace {

void Check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

Text DecodeBytes(const std::uint8_t *data, std::size_t size)
{
    Text text;
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t lead = data[i];
        std::size_t length = lead < 0x80 ? 1
            : lead >= 0xF0               ? 4
            : lead >= 0xE0               ? 3
            : lead >= 0xC0               ? 2
                                         : 0;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = length != 0 && i + length <= size;
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = (data[i + k] & 0xC0) == 0x80;
            c = (c << 6) | (data[i + k] & 0x3F);
        }
        valid = valid && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        text += valid ? c : U'\uFFFD';
        i += valid ? length : 1;
    }
    return text;
}

bool IsUpperHex(char32_t c)
{
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'F');
}

std::uint64_t HexValue(TextView hex)
{
    std::uint64_t value = 0;
    for (char32_t c : hex)
        value = value * 16 + (c <= U'9' ? c - U'0' : c - U'A' + 10);
    return value;
}

void CheckBinToHex(TextView binNum)
{
    const auto result = BinToHex(binNum);
    bool binary = true;
    std::uint64_t value = 0;
    bool tooLarge = false;
    for (std::size_t i = 0; i < binNum.size(); ++i) {
        binary = binary && (binNum[i] == U'0' || binNum[i] == U'1');
        if (binNum[i] == U'1') {
            tooLarge = tooLarge || binNum.size() - i > 31;
            if (!tooLarge)
                value |= std::uint64_t {1} << (binNum.size() - 1 - i);
        }
    }
    if (!result) {
        Check(!binary || tooLarge || binNum.size() > kBinToHexMaxLength,
              "BinToHex failed on a valid input");
        Check(result.failure().source == "BinToHex", "failure source");
        if (result.failure().kind == BinToHexFailure::Kind::InvalidInput)
            Check(result.failure().number == 1002 && !binary, "1002 without a bad character");
        return;
    }
    const Text &hex = result.value();
    Check(binary && !tooLarge && binNum.size() <= kBinToHexMaxLength,
          "BinToHex accepted a bad input");
    Check(hex.size() >= 2 && hex.size() <= 8, "hex length");
    for (char32_t c : hex)
        Check(IsUpperHex(c), "hex digit not upper-case hexadecimal");
    Check(hex.size() == 2 || hex[0] != U'0', "leading zero past two digits");
    Check(HexValue(hex) == value, "hex value differs from the binary value");
}

void CheckDecimal(TextView entry)
{
    const auto result = HexFromDecimalEntry(entry);
    const TextView number = TrimBlanks(entry);
    bool digits = !number.empty();
    std::uint64_t value = 0;
    for (char32_t c : number) {
        digits = digits && c >= U'0' && c <= U'9';
        if (digits && value <= 1000)
            value = value * 10 + (c - U'0');
    }
    const bool valid = digits && value <= 255;
    Check(result.ok() == valid, "HexFromDecimalEntry accepts exactly 0 to 255");
    if (result) {
        Check(result.value().size() == 2, "decimal entry not two digits");
        for (char32_t c : result.value())
            Check(IsUpperHex(c), "decimal entry not upper-case hexadecimal");
        Check(HexValue(result.value()) == value, "decimal entry value");
    }
}

void CheckChoice(TextView choice)
{
    const auto bitsCode = BitsCodeFromChoice(choice);
    const bool known = choice == U"Sony 12" || choice == U"Sony 15" || choice == U"Sony 20";
    Check(bitsCode.has_value() == known, "BitsCodeFromChoice knows exactly three variants");
}

// The whole Pronto path, from a text and what earlier conversions or the
// user's typing left in the boxes it reads back.
void CheckProntoPath(TextView text, std::uint8_t state)
{
    static const TextView kCounts[] = {U"", U"12", U"15", U"20", U"16", U"x", U" 12", U"012"};
    static const TextView kBitsCodes[] = {U"", U"01", U"03"};
    static const Text kMany(40, U'1');
    static const TextView kTypedBits[] = {U"", U"101", U"1x", U"111111111", kMany};

    testing::Boxes boxes;
    CodeParts parts;
    boxes.count = kCounts[state & 7];
    parts.bitsCode = kBitsCodes[(state >> 3) % 3];
    boxes.cmdHi = kTypedBits[(state >> 5) % 5];
    boxes.cmdLo = kTypedBits[(state >> 2) % 5];
    const TextView read = text.substr(0, kProntoTextReadLength);

    testing::ProntoAction(read, boxes, parts);

    for (std::size_t k = 1; k <= kProntoWordCount; ++k) {
        const std::size_t start = 5 * k - 5;
        const TextView expected = start < read.size() ? read.substr(start, 4) : TextView();
        Check(boxes.words[k - 1] == expected, "word k is not the text at 5k - 4");
    }
    for (const Text *hex : {&boxes.functionHex, &boxes.cmdHiHex, &boxes.cmdLoHex}) {
        for (char32_t c : *hex)
            Check(IsUpperHex(c), "hex box not upper-case hexadecimal");
        Check(hex->empty() || hex->size() >= 2, "hex box shorter than two digits");
    }
    if (boxes.refused) {
        for (const Text &code : boxes.codes)
            Check(code.empty(), "a refusal came with a code");
    } else {
        for (std::size_t model = 0; model < kRemoteModels.size(); ++model) {
            const Text &code = boxes.codes[model];
            Check(code.size() == 20, "a code is not 20 characters");
            for (char32_t c : code)
                Check(IsUpperHex(c), "a code holds a character other than 0-9, A-F");
            Check(TextView(code).substr(12) == kRemoteModels[model].suffix, "a code's suffix");
        }
    }

    // The layout check only reads; it must hold up on any text too.
    for (const LayoutWarning &warning : CheckProntoLayout(read, boxes.count))
        Check(warning.word <= kProntoWordCount && warning.found.size() <= 4,
              "warning out of range");
}

// The one-call pipeline gives what the action gives on fresh boxes.
void CheckPipeline(TextView text)
{
    testing::Boxes boxes;
    CodeParts parts;
    testing::ProntoAction(text.substr(0, kProntoTextReadLength), boxes, parts);
    const Conversion conversion = ConvertPronto(text);
    Check(conversion.converted() != boxes.refused,
          "the pipeline and the action disagree on refusing");
    Check(conversion.codes == boxes.codes, "the pipeline and the action give other codes");
    Check(conversion.parts == parts, "the pipeline and the action give other fields");
    Check(conversion.converted() || !conversion.refusal.empty(), "a refusal without a reason");
}

// Raw bytes as a list file: every key it yields is a code or a reason, and
// the batch window's summary of it gives the same codes.
void CheckKeyList(std::string_view bytes)
{
    KeyListReader reader;
    reader.StartFile();
    KeyEntry entry;
    KeySummary summary;
    LineSplitter splitter;
    const auto onLine = [&](std::string_view line, bool tooLong) {
        if (!reader.Read(line, tooLong, entry))
            return;
        Summarize(entry, summary);
        Check(summary.converted() == entry.conversion.converted(),
              "the summary and the key disagree on whether it converted");
        for (std::size_t model = 0; model < entry.conversion.codes.size(); ++model)
            Check(summary.code(model) == ToUtf8(entry.conversion.codes[model]),
                  "the summary gives another code");
        if (!entry.conversion.converted()) {
            for (const Text &code : entry.conversion.codes)
                Check(code.empty(), "a refused key came with a code");
            return;
        }
        for (const Text &code : entry.conversion.codes) {
            Check(code.size() == 20, "a listed key's code is not 20 characters");
            for (char32_t c : code)
                Check(IsUpperHex(c), "a listed key's code holds a character other than 0-9, A-F");
        }
    };
    // Cut in two, as a read from a pipe may cut it.
    const std::size_t half = bytes.size() / 2;
    splitter.Feed(bytes.substr(0, half), onLine);
    splitter.Feed(bytes.substr(half), onLine);
    splitter.Finish(onLine);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint8_t selector = data[0];
    const std::uint8_t state = data[1];
    const Text text
        = (selector & 0x80) ? Text(data + 2, data + size) : DecodeBytes(data + 2, size - 2);

    switch (selector & 3) {
    case 0:
        CheckProntoPath(text, state);
        CheckPipeline(text);
        CheckKeyList(std::string_view(reinterpret_cast<const char *>(data + 2), size - 2));
        break;
    case 1:
        CheckBinToHex(text);
        CheckProntoPath(text, state);
        break;
    case 2:
        CheckDecimal(text);
        break;
    case 3:
        CheckChoice(text);
        if (const auto bitsCode = BitsCodeFromCount(text); bitsCode && bitsCode.value())
            Check(bitsCode.value()->size() == 2, "bits code not two digits");
        break;
    }
    return 0;
}
