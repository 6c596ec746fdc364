// The timing decoder on a list's path: one Pronto key, as a UTF-8 line holds
// it, read to durations and decoded into a record reused from key to key.
// Built into bench_core, beside the least-work baseline it is held to. Every
// allocation of the program is counted, so that each benchmark here reports
// how many a key takes once its record has grown: none is the aim.
#include "bench/allocations.h"
#include "conversion/testing/sirc_pronto.h"
#include "conversion/utf8.h"
#include "timing/pronto_signal.h"
#include "timing/window_reading.h"

#include <benchmark/benchmark.h>

namespace {

const std::string k12BitText = conversion::ToUtf8(conversion::testing::SircPronto({12, 1, 0, 21}));
const std::string k15BitText
    = conversion::ToUtf8(conversion::testing::SircPronto({15, 20, 5, 100}));
const std::string k20BitText
    = conversion::ToUtf8(conversion::testing::SircPronto({20, 26, 73, 100}));

void Timing(benchmark::State &state, const std::string &text)
{
    timing::ProntoDecoding decoding;
    timing::DecodePronto(text, decoding); // the record grows once
    const long before = bench::Allocations();
    for (auto _ : state) {
        benchmark::DoNotOptimize(text.data());
        timing::DecodePronto(text, decoding);
        benchmark::DoNotOptimize(decoding.decoded.key);
    }
    state.counters["allocations_per_key"] = benchmark::Counter(
        double(bench::Allocations() - before), benchmark::Counter::kAvgIterations);
    if (!decoding.decoded.decoded())
        state.SkipWithError("the decoder gave no key");
    state.SetItemsProcessed(state.iterations());
}

void BM_Timing12Bit(benchmark::State &state)
{
    Timing(state, k12BitText);
}
BENCHMARK(BM_Timing12Bit);

void BM_Timing15Bit(benchmark::State &state)
{
    Timing(state, k15BitText);
}
BENCHMARK(BM_Timing15Bit);

void BM_Timing20Bit(benchmark::State &state)
{
    Timing(state, k20BitText);
}
BENCHMARK(BM_Timing20Bit);

// The two halves: the text to durations, and the durations to the key.
void BM_TimingReadOnly20Bit(benchmark::State &state)
{
    timing::ProntoSignal signal;
    for (auto _ : state) {
        benchmark::DoNotOptimize(k20BitText.data());
        timing::ReadPronto(k20BitText, signal);
        benchmark::DoNotOptimize(signal.storage.data());
    }
}
BENCHMARK(BM_TimingReadOnly20Bit);

void BM_TimingDecodeOnly20Bit(benchmark::State &state)
{
    timing::ProntoSignal signal;
    timing::ReadPronto(k20BitText, signal);
    timing::Decoded decoded;
    for (auto _ : state) {
        timing::DecodeSirc(signal.once(), signal.repeat(), decoded);
        benchmark::DoNotOptimize(decoded.key);
    }
}
BENCHMARK(BM_TimingDecodeOnly20Bit);

// The main window's key of a list's line, read in place from its bytes: the
// fast path each Pronto key of a list takes beside the timing decoder.
void BM_MainWindowKeyOfAscii20Bit(benchmark::State &state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(k20BitText.data());
        auto key = timing::MainWindowKeyOfAscii(k20BitText);
        benchmark::DoNotOptimize(key);
    }
}
BENCHMARK(BM_MainWindowKeyOfAscii20Bit);

} // namespace
