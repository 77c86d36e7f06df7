/*
 * Times saving and opening session files, and separately turning segments into the JSON document
 * and back. makeSegments builds the input once per benchmark, outside the timed loop, with its
 * size from the argument. Save and open also report bytes per second, taken from the file's size
 * after the loop.
 */
#include "engine/Timecode.h"
#include "session/io/SessionFile.h"
#include "session/model/AppState.h"

#include <benchmark/benchmark.h>

namespace spanmark
{
namespace
{
    /** A long cue list: every rate, standalone spans, duration input, every mode, names that
        need escaping, and tempos and durations with full-length digits.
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

            SegmentData s;
            s.id = i + 1;
            // Every tenth segment, starting at i = 4, gets a name with a comma and double quotes,
            // for example Cue 4, take "2".
            s.name = (i % 10 == 4) ? "Cue " + juce::String (i) + ", take \"2\"" : "Segment " + juce::String (i + 1);
            s.frameRateLabel = rate.label;
            s.startTimecode = secondsToTimecode (startSeconds, rate);
            s.endTimecode = secondsToTimecode (startSeconds + 3.0 + (i % 9), rate);
            s.durationInput = (i % 5 == 2);
            // Dividing by seven gives long decimals; i = 0 gives 0.428571..., so numbers are
            // written with many digits.
            s.durationSeconds = (3.0 + i) / 7.0;
            s.chainedToTimeline = (i % 7 != 3);
            // The cast cycles the mode through the CalcMode values 0 to 3.
            s.mode = static_cast<CalcMode> (i % 4);
            s.musicalMode = (i % 3 == 1);
            // Tempos step by a third, for example 90.333... at i = 1, which also gives long
            // decimals.
            s.tempoBpm = 90.0 + i / 3.0;
            segments.push_back (s);
        }

        return segments;
    }

    /** Save: the document built and written atomically (temporary file, fsync, rename). */
    void sessionFileSave (benchmark::State& state)
    {
        const auto segments = makeSegments (static_cast<int> (state.range (0)));
        // One temporary file is overwritten on every iteration, so its size after the loop is the
        // size of one write.
        const juce::TemporaryFile file (".spanmark");

        for (auto _ : state)
            benchmark::DoNotOptimize (writeSessionFile (file.getFile(), segments, 0));

        state.SetBytesProcessed (state.iterations() * file.getFile().getSize());
    }

    /** Open: the file read and checked, then the session replaced and its timeline recomputed. */
    void sessionFileOpen (benchmark::State& state)
    {
        const juce::TemporaryFile file (".spanmark");
        // The file is written once, before timing, so the loop measures only reading, checking and
        // replacing the session.
        writeSessionFile (file.getFile(), makeSegments (static_cast<int> (state.range (0))), 0);
        AppState session;

        for (auto _ : state)
        {
            auto read = readSessionFile (file.getFile());

            if (! read.ok)
            {
                state.SkipWithError (read.message.toRawUTF8());
                // Stops at the first failed read instead of timing the error path on later
                // iterations.
                break;
            }

            // Each iteration reads a fresh copy, so the segments can be moved into the session.
            session.replaceSession (std::move (read.segments), read.selectedIndex);
        }

        state.SetBytesProcessed (state.iterations() * file.getFile().getSize());
    }

    void sessionToJsonOnly (benchmark::State& state)
    {
        const auto segments = makeSegments (static_cast<int> (state.range (0)));

        for (auto _ : state)
            benchmark::DoNotOptimize (sessionToJson (segments, 0));
    }

    void sessionFromJsonOnly (benchmark::State& state)
    {
        // The document is built once, so the loop times only sessionFromJson.
        const auto document = sessionToJson (makeSegments (static_cast<int> (state.range (0))), 0);

        for (auto _ : state)
            benchmark::DoNotOptimize (sessionFromJson (document, "Bench.spanmark"));
    }
} // namespace

BENCHMARK (sessionFileSave)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (sessionFileOpen)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (sessionToJsonOnly)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (sessionFromJsonOnly)->Arg (10000)->Unit (benchmark::kMillisecond);

} // namespace spanmark
