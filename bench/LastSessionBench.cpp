#include "engine/Timecode.h"
#include "session/io/SessionFile.h"
#include "session/model/AppState.h"
#include "session/model/LastSessionKeeper.h"

#include <benchmark/benchmark.h>

namespace spanmark
{
namespace
{
    /** A long cue list: every rate, every mode, duration input and standalone segments. */
    std::vector<SegmentData> makeCueList (int count)
    {
        const auto& rates = getFrameRates();
        std::vector<SegmentData> segments;
        segments.reserve (static_cast<size_t> (count));

        for (int i = 0; i < count; ++i)
        {
            const auto& rate = rates[static_cast<size_t> (i) % rates.size()];
            SegmentData s;
            s.id = i + 1;
            s.name = "Segment " + juce::String (i + 1);
            s.frameRateLabel = rate.label;
            s.startTimecode = secondsToTimecode (2.0 * i, rate);
            s.endTimecode = secondsToTimecode (2.0 * i + 3.0 + (i % 9), rate);
            s.durationInput = (i % 5 == 2);
            s.durationSeconds = 3.25 + (i % 9);
            s.chainedToTimeline = (i % 7 != 3);
            s.mode = static_cast<CalcMode> (i % 4);
            s.musicalMode = (i % 3 == 1);
            s.tempoBpm = 90.0 + (i % 50) + 0.125;
            segments.push_back (s);
        }

        return segments;
    }

    /** What keeping the session costs the message thread once the delay after an edit ends:
        the copy handed to the background writer. The write itself is waited for outside the
        timing.
    */
    void keepLastSessionOnTheMessageThread (benchmark::State& state)
    {
        AppState session;
        session.setSegments (makeCueList (static_cast<int> (state.range (0))));

        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("spanmark_keep_bench", {}, false);
        folder.createDirectory();

        {
            LastSessionKeeper keeper (session, folder.getChildFile ("last-session.spanmark"));

            for (auto _ : state)
            {
                keeper.scheduleWrite();

                state.PauseTiming();
                keeper.waitUntilWritten();
                state.ResumeTiming();
            }
        }

        folder.deleteRecursively();
    }

    /** For comparison: turning the session into its document, what the message thread would
        pay if it wrote the copy itself.
    */
    void serialiseSession (benchmark::State& state)
    {
        const auto segments = makeCueList (static_cast<int> (state.range (0)));

        for (auto _ : state)
            benchmark::DoNotOptimize (sessionToJson (segments, 0));
    }
} // namespace

BENCHMARK (keepLastSessionOnTheMessageThread)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (serialiseSession)->Arg (10000)->Unit (benchmark::kMillisecond);
} // namespace spanmark
