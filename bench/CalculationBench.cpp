#include "engine/Calculation.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace spanmark
{
namespace
{
    const char* const rateLabels[] = { "23.976", "24", "25", "29.97 DF", "59.94" };

    /** Segments with spans that leave ending bars and note values, so every text path runs. */
    std::vector<SegmentData> segments (size_t count, CalcMode mode, bool musical, bool mixedModes)
    {
        std::vector<SegmentData> result (count);

        for (size_t i = 0; i < count; ++i)
        {
            auto& segment = result[i];
            segment.id = static_cast<int> (i + 1);
            segment.name = "Segment " + juce::String (segment.id);
            segment.resolvedDuration = 3.0 + static_cast<double> (i % 97) * 0.37;
            segment.tempoBpm = 72.0 + static_cast<double> (i % 61);
            segment.timeSigNumerator = 3 + static_cast<int> (i % 5);
            segment.timeSigDenominator = i % 3 == 0 ? 8 : 4;
            segment.bars = 4 + static_cast<int> (i % 13);
            segment.frameRateLabel = rateLabels[i % 5];
            segment.mode = mixedModes ? static_cast<CalcMode> (i % 4) : mode;
            segment.musicalMode = mixedModes ? (i / 4) % 2 == 1 : musical;
        }

        return result;
    }

    void calculateBench (benchmark::State& state, CalcMode mode, bool musical)
    {
        const auto inputs = segments (64, mode, musical, false);
        size_t i = 0;

        for (auto _ : state)
        {
            benchmark::DoNotOptimize (calculate (inputs[i]));
            i = (i + 1) & 63;
        }

        state.SetItemsProcessed (state.iterations());
    }

    void resultsToTextBench (benchmark::State& state)
    {
        const auto inputs = segments (static_cast<size_t> (state.range (0)), CalcMode::BarsBeats, false, true);

        for (auto _ : state)
            benchmark::DoNotOptimize (resultsToText (inputs));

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
