#include "engine/Timecode.h"
#include "session/model/AppState.h"

#include <benchmark/benchmark.h>

namespace spanmark
{
namespace
{
    /** A long chained timeline of hit points at mixed rates, meters and modes, as AppState
        resolves it; every segment counts.
    */
    std::vector<SegmentData> makeTimeline (int count)
    {
        const char* rates[] = { "23.976", "25", "29.97 DF", "59.94 DF" };
        const std::pair<int, int> meters[] = { { 4, 4 }, { 7, 8 }, { 6, 8 }, { 5, 4 }, { 12, 8 }, { 3, 2 } };
        std::vector<SegmentData> segments;
        segments.reserve (static_cast<size_t> (count));
        auto end = 0.0;

        for (int i = 0; i < count; ++i)
        {
            const auto rate = findFrameRate (rates[i % 4]);
            end += 2.0 + (i % 11) * 0.73;

            SegmentData s;
            s.id = i + 1;
            s.name = "Cue " + juce::String (i + 1);
            s.frameRateLabel = rate.label;
            s.startTimecode = secondsToTimecode (0.0, rate);
            s.endTimecode = secondsToTimecode (end, rate);
            s.timeSigNumerator = meters[i % 6].first;
            s.timeSigDenominator = meters[i % 6].second;
            s.tempoBpm = 80.0 + (i % 61) * 0.75;
            s.bars = 2 + i % 7;
            s.mode = static_cast<CalcMode> (i % 4);
            segments.push_back (s);
        }

        AppState session;
        session.setSegments (std::move (segments));
        return session.getSegments();
    }

    /** The whole MIDI file of a timeline: tempos, meters, markers, SMPTE offset and hit notes. */
    void tempoMapBuild (benchmark::State& state)
    {
        const auto segments = makeTimeline (static_cast<int> (state.range (0)));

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
