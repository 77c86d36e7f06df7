/*
 * Times calculate on one segment per iteration, for each of four modes with and without musical
 * mode, and resultsToText over a whole cue list of a thousand segments per iteration.
 */
#include "BenchFixtures.h"
#include "engine/Calculation.h"

#include <benchmark/benchmark.h>

namespace spanmark
{
namespace
{
    void calculateBench (benchmark::State& state, CalcMode mode, bool musical)
    {
        // Sixty-four inputs are built outside the timed loop, so building the cue list is not
        // measured.
        const auto inputs = bench::makeCueList (64, mode, musical);
        size_t i = 0;

        for (auto _ : state)
        {
            benchmark::DoNotOptimize (calculate (inputs[i]));
            // With 64 entries, masking with 63 wraps the index from 63 back to 0, cycling every
            // input in turn.
            i = (i + 1) & 63;
        }

        state.SetItemsProcessed (state.iterations());
    }

    void resultsToTextBench (benchmark::State& state)
    {
        const auto inputs = bench::makeCueList (static_cast<int> (state.range (0)));

        for (auto _ : state)
            benchmark::DoNotOptimize (resultsToText (inputs));

        // Each iteration turns range(0) segments into text, so items are counted per segment.
        state.SetItemsProcessed (state.iterations() * state.range (0));
    }
} // namespace

BENCHMARK_CAPTURE (calculateBench, BarsBeats, CalcMode::BarsBeats, false);
BENCHMARK_CAPTURE (calculateBench, BarsBeats_Musical, CalcMode::BarsBeats, true);
BENCHMARK_CAPTURE (calculateBench, Tempo, CalcMode::Tempo, false);
BENCHMARK_CAPTURE (calculateBench, Tempo_Musical, CalcMode::Tempo, true);
BENCHMARK_CAPTURE (calculateBench, Duration, CalcMode::Duration, false);
BENCHMARK_CAPTURE (calculateBench, Duration_Musical, CalcMode::Duration, true);
BENCHMARK_CAPTURE (calculateBench, PerfectFit, CalcMode::PerfectFit, false);
BENCHMARK_CAPTURE (calculateBench, PerfectFit_Musical, CalcMode::PerfectFit, true);
BENCHMARK (resultsToTextBench)->Arg (1000)->Unit (benchmark::kMillisecond);

} // namespace spanmark
