#include "session/AppState.h"
#include "ui/MainComponent.h"

#include <benchmark/benchmark.h>

namespace spanmark
{
namespace
{
    /** A cue list of the given length: chained segments of 4 to 11 seconds at varied tempos. */
    std::vector<SegmentData> makeCueList (int count)
    {
        std::vector<SegmentData> segments;
        segments.reserve ((size_t) count);

        for (int i = 0; i < count; ++i)
        {
            SegmentData segment;
            segment.id = i + 1;
            segment.name = "Hit " + juce::String (i + 1);
            segment.durationInput = true;
            segment.durationSeconds = 4.0 + (double) (i % 8);
            segment.tempoBpm = 90.0 + (double) (i % 60);
            segment.mode = static_cast<CalcMode> (i % 4);
            segments.push_back (segment);
        }

        return segments;
    }

    /** Paints the whole main component (backdrop and every child) into a window-sized image. */
    void mainComponentPaint (benchmark::State& state)
    {
        MainComponent main;
        auto& session = main.getAppState();

        if (state.range (0) > 1)
        {
            session.setSegments (makeCueList ((int) state.range (0)));
            session.setSelectedIndex ((int) state.range (0) / 2);
        }

        // Deliver the change message, so the window shows the new session.
        session.dispatchPendingMessages();

        juce::Image image (juce::Image::ARGB, main.getWidth(), main.getHeight(), true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            main.paintEntireComponent (g, false);
            benchmark::DoNotOptimize (image.getPixelAt (640, 430));
        }
    }
} // namespace
} // namespace spanmark

BENCHMARK (spanmark::mainComponentPaint)->Arg (1)->Arg (1000)->Unit (benchmark::kMillisecond);
