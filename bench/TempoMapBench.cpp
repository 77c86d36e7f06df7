#include "BenchFixtures.h"
#include "session/export/TempoMapExport.h"

#include <benchmark/benchmark.h>

namespace spanmark
{
namespace
{
    /** The whole MIDI file of a timeline: tempos, meters, markers, SMPTE offset and hit notes. */
    void tempoMapBuild (benchmark::State& state)
    {
        const auto segments = bench::makeTimeline (static_cast<int> (state.range (0)));

        for (auto _ : state)
        {
            auto map = buildTempoMapMidi (segments);
            benchmark::DoNotOptimize (map.bytes.getData());
        }

        state.SetItemsProcessed (state.iterations() * state.range (0));
    }
} // namespace

BENCHMARK (tempoMapBuild)->Arg (100)->Arg (10000)->Unit (benchmark::kMillisecond);

} // namespace spanmark
