#include "engine/Timecode.h"
#include "session/AppState.h"

#include <benchmark/benchmark.h>

namespace spanmark
{
namespace
{
    /** A session as a long cue list might look: every rate, some standalone segments, some
        duration input, every mode, and a few names that need quoting.
    */
    std::vector<SegmentData> makeSegments (int count)
    {
        const auto& rates = getFrameRates();
        std::vector<SegmentData> segments;
        segments.reserve (static_cast<size_t> (count));

        for (int i = 0; i < count; ++i)
        {
            const auto& rate = rates[static_cast<size_t> (i) % rates.size()];
            const auto startSeconds = 2.0 * i;
            const auto lengthSeconds = 3.0 + (i % 9);

            SegmentData s;
            s.id = i + 1;
            s.name = (i % 10 == 4) ? "Cue " + juce::String (i) + ", take \"2\"" : "Segment " + juce::String (i + 1);
            s.frameRateLabel = rate.label;
            s.startTimecode = secondsToTimecode (startSeconds, rate);
            s.endTimecode = secondsToTimecode (startSeconds + lengthSeconds, rate);
            s.durationInput = (i % 5 == 2);
            s.durationSeconds = lengthSeconds + 0.25;
            s.chainedToTimeline = (i % 7 != 3);
            s.mode = static_cast<CalcMode> (i % 4);
            s.musicalMode = (i % 3 == 1);
            s.tempoBpm = 90.0 + (i % 50);
            s.timeSigNumerator = 3 + (i % 3);
            segments.push_back (s);
        }

        return segments;
    }

    void sessionRecalculateTimeline (benchmark::State& state)
    {
        const auto count = static_cast<int> (state.range (0));
        AppState session;
        session.setSegments (makeSegments (count));

        for (auto _ : state)
        {
            session.recalculateTimeline();
            benchmark::DoNotOptimize (session.getTimelineTotalSeconds());
        }

        state.SetItemsProcessed (state.iterations() * count);
    }

    void sessionBuildCsv (benchmark::State& state)
    {
        const auto count = static_cast<int> (state.range (0));
        AppState session;
        session.setSegments (makeSegments (count));

        for (auto _ : state)
            benchmark::DoNotOptimize (session.buildCsv());

        state.SetItemsProcessed (state.iterations() * count);
    }

    void sessionAllResultsText (benchmark::State& state)
    {
        const auto count = static_cast<int> (state.range (0));
        AppState session;
        session.setSegments (makeSegments (count));

        for (auto _ : state)
            benchmark::DoNotOptimize (session.getAllResultsText());

        state.SetItemsProcessed (state.iterations() * count);
    }
}

BENCHMARK (sessionRecalculateTimeline)->Arg (100)->Arg (1000)->Arg (10000)->Unit (benchmark::kMicrosecond);
BENCHMARK (sessionBuildCsv)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (sessionAllResultsText)->Arg (1000)->Unit (benchmark::kMillisecond);

} // namespace spanmark
