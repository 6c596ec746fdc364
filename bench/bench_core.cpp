// One complete conversion of a Pronto text to the three codes, as the Pronto
// Convert action does it, without the window.
#include "testing/reference_actions.h"
#include "testing/sirc_pronto.h"

#include <benchmark/benchmark.h>

namespace {

using namespace conversion;

// The core's functions in the order of the Pronto action, each group reversed
// and converted as it comes out of the decoder.
std::array<Text, 3> CodesFromPronto(TextView prontoText, CodeParts &parts)
{
    const ProntoWords words = SplitProntoWords(prontoText);
    const SircBits bits = ReadSircBits(words);
    const Text count = BitCountFromWord4(words[3]).value_or(Text());
    const BitGroups groups = GroupSircBits(bits, count);
    if (const auto bitsCode = BitsCodeFromCount(count); bitsCode && bitsCode.value())
        parts.bitsCode = *bitsCode.value();
    const auto hex = [](const std::optional<BitGroup> &group) {
        const auto result = BinToHex(group ? Reverse(*group) : BitGroup());
        return result ? result.value() : Text();
    };
    parts.functionHex = hex(groups.function);
    parts.cmdHiHex = hex(groups.cmdHi);
    parts.deviceHex = hex(groups.cmdLo);
    std::array<Text, 3> codes;
    for (std::size_t model = 0; model < kRemoteModels.size(); ++model)
        codes[model] = AssemblePcCode(parts, kRemoteModels[model].suffix);
    return codes;
}

void CoreConversion(benchmark::State &state, const Text &prontoText)
{
    CodeParts parts;
    std::array<Text, 3> codes;
    for (auto _ : state) {
        codes = CodesFromPronto(prontoText, parts);
        benchmark::DoNotOptimize(codes);
    }
    if (codes[0].size() != 20)
        state.SkipWithError("the conversion did not give a code");
    state.SetItemsProcessed(state.iterations());
}

void BM_Core12Bit(benchmark::State &state)
{
    CoreConversion(state, testing::SircPronto({12, 21, 1}));
}
BENCHMARK(BM_Core12Bit);

void BM_Core20Bit(benchmark::State &state)
{
    CoreConversion(state, testing::SircPronto({20, 100, 26, 73}));
}
BENCHMARK(BM_Core20Bit);

// The same steps with every intermediate value kept, as the window's boxes
// keep them, and read back from there.
void ConvertPronto(benchmark::State &state, const Text &prontoText)
{
    testing::Boxes boxes;
    CodeParts parts;
    for (auto _ : state) {
        testing::ProntoAction(prontoText, boxes, parts);
        benchmark::DoNotOptimize(boxes.codes);
    }
    if (boxes.refused || boxes.codes[0].size() != 20)
        state.SkipWithError("the conversion did not give a code");
    state.SetItemsProcessed(state.iterations());
}

void BM_Boxes12Bit(benchmark::State &state)
{
    ConvertPronto(state, testing::SircPronto({12, 21, 1}));
}
BENCHMARK(BM_Boxes12Bit);

void BM_Boxes20Bit(benchmark::State &state)
{
    ConvertPronto(state, testing::SircPronto({20, 100, 26, 73}));
}
BENCHMARK(BM_Boxes20Bit);

void BM_SplitProntoWords(benchmark::State &state)
{
    const Text text = testing::SircPronto({20, 100, 26, 73});
    for (auto _ : state)
        benchmark::DoNotOptimize(SplitProntoWords(text));
}
BENCHMARK(BM_SplitProntoWords);

void BM_Decimal(benchmark::State &state)
{
    testing::Boxes boxes;
    CodeParts parts;
    for (auto _ : state) {
        testing::DecimalAction(U"26", U"73", U"100", U"Sony 20", boxes, parts);
        benchmark::DoNotOptimize(boxes.codes);
    }
}
BENCHMARK(BM_Decimal);

} // namespace

BENCHMARK_MAIN();
