/*
 * Times three whole-session passes over a cue list from bench::makeCueList: recalculating the
 * timeline, building the CSV text and building the text of all results. Each benchmark fills one
 * AppState before its timed loop and counts segments as items, so results read as segments per
 * second.
 */
#include "BenchFixtures.h"
#include "session/model/AppState.h"

#include <benchmark/benchmark.h>

namespace spanmark
{
namespace
{
    void sessionRecalculateTimeline (benchmark::State& state)
    {
        const auto count = static_cast<int> (state.range (0));
        AppState session;
        session.setSegments (bench::makeCueList (count));

        for (auto _ : state)
        {
            // The same segments are recalculated on every iteration, and reading the total keeps
            // the work from being optimised away.
            session.recalculateTimeline();
            benchmark::DoNotOptimize (session.getTimelineTotalSeconds());
        }

        state.SetItemsProcessed (state.iterations() * count);
    }

    void sessionBuildCsv (benchmark::State& state)
    {
        const auto count = static_cast<int> (state.range (0));
        AppState session;
        session.setSegments (bench::makeCueList (count));

        for (auto _ : state)
            benchmark::DoNotOptimize (session.buildCsv());

        state.SetItemsProcessed (state.iterations() * count);
    }

    void sessionAllResultsText (benchmark::State& state)
    {
        const auto count = static_cast<int> (state.range (0));
        AppState session;
        session.setSegments (bench::makeCueList (count));

        for (auto _ : state)
            benchmark::DoNotOptimize (session.getAllResultsText());

        state.SetItemsProcessed (state.iterations() * count);
    }
}

BENCHMARK (sessionRecalculateTimeline)->Arg (100)->Arg (1000)->Arg (10000)->Unit (benchmark::kMicrosecond);
BENCHMARK (sessionBuildCsv)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (sessionAllResultsText)->Arg (1000)->Unit (benchmark::kMillisecond);

} // namespace spanmark
