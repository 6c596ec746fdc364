// The conversion core: one Pronto text to the three codes through the
// pipeline that the command-line converter and the batch window use, beside
// a baseline that does only the least work any conversion needs.
#include "conversion/pc_code.h"
#include "conversion/pipeline.h"
#include "conversion/sirc_frame.h"
#include "conversion/testing/sirc_pronto.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

using namespace conversion;

// The least a conversion can do: read the 20 ON-time words where a
// well-formed text has them, pack the bits, and write the NX7000 code's 20
// characters into a fixed buffer. No checks, no other models, no warnings.
using MinimalCode = std::array<char32_t, 20>;

MinimalCode MinimalConversion(TextView text)
{
    unsigned value = 0;
    for (unsigned bit = 0; bit < 20; ++bit) {
        const std::size_t at = 10 * bit + 30; // word 2k + 7, at 5 (2k + 7) - 5
        const bool shortBurst = at + 3 < text.size() && text[at] == U'0' && text[at + 1] == U'0'
            && text[at + 2] == U'1' && (text[at + 3] == U'8' || text[at + 3] == U'9');
        value |= unsigned(!shortBurst) << bit;
    }
    const char32_t count = text.size() > 18 ? text[18] : U'0'; // d, 0 or 5 in 000d, 0010, 0015
    const unsigned bits = count == U'0' ? 15 : (count == U'5' ? 20 : 12);
    // The frame's layout and the code line's, as the core has them.
    MinimalCode code {};
    WriteCodeLine(FieldsOfKey(KeyOfFrameBits(int(bits), value)), kRemoteModels[0], code.data());
    return code;
}

void Baseline(benchmark::State &state, const Text &prontoText)
{
    MinimalCode code {};
    for (auto _ : state) {
        benchmark::DoNotOptimize(prontoText.data());
        code = MinimalConversion(prontoText);
        benchmark::DoNotOptimize(code);
    }
    state.SetItemsProcessed(state.iterations());
}

// A list's keys one after another, into one record as the list readers do.
void Pipeline(benchmark::State &state, const Text &prontoText)
{
    Conversion conversion;
    for (auto _ : state) {
        benchmark::DoNotOptimize(prontoText.data());
        ConvertPronto(prontoText, std::nullopt, conversion);
        benchmark::DoNotOptimize(conversion.codes);
    }
    if (!conversion.converted() || conversion.codes[0].size() != 20)
        state.SkipWithError("the conversion did not give a code");
    state.SetItemsProcessed(state.iterations());
}

const Text k12Bit = testing::SircPronto({12, 1, 0, 21});
const Text k15Bit = testing::SircPronto({15, 20, 5, 100});
const Text k20Bit = testing::SircPronto({20, 26, 73, 100});

void BM_Baseline12Bit(benchmark::State &state)
{
    Baseline(state, k12Bit);
}
BENCHMARK(BM_Baseline12Bit);

void BM_Pipeline12Bit(benchmark::State &state)
{
    Pipeline(state, k12Bit);
}
BENCHMARK(BM_Pipeline12Bit);

void BM_Baseline15Bit(benchmark::State &state)
{
    Baseline(state, k15Bit);
}
BENCHMARK(BM_Baseline15Bit);

void BM_Baseline20Bit(benchmark::State &state)
{
    Baseline(state, k20Bit);
}
BENCHMARK(BM_Baseline20Bit);

void BM_Pipeline20Bit(benchmark::State &state)
{
    Pipeline(state, k20Bit);
}
BENCHMARK(BM_Pipeline20Bit);

void BM_SplitProntoWords(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(SplitProntoWords(k20Bit));
}
BENCHMARK(BM_SplitProntoWords);

void BM_PipelineKey(benchmark::State &state)
{
    Conversion conversion;
    for (auto _ : state) {
        ConvertKey(U"Sony 20", U"26", U"73", U"100", conversion);
        benchmark::DoNotOptimize(conversion.codes);
    }
}
BENCHMARK(BM_PipelineKey);

// A key by its numbers, as a list converts each key the timing decoded.
void BM_PipelineKeyByNumbers(benchmark::State &state)
{
    Conversion conversion;
    const SircKey key {20, 26, 73, 100};
    for (auto _ : state) {
        benchmark::DoNotOptimize(&key);
        ConvertKey(key, conversion);
        benchmark::DoNotOptimize(conversion.codes);
    }
}
BENCHMARK(BM_PipelineKeyByNumbers);

} // namespace

BENCHMARK_MAIN();
