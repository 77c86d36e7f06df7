#include "BenchFixtures.h"
#include "session/model/AppState.h"
#include "ui/main/MainComponent.h"

#include <benchmark/benchmark.h>

namespace spanmark
{
namespace
{
    /** Paints the whole main component (backdrop and every child) into a window-sized image. */
    void mainComponentPaint (benchmark::State& state)
    {
        MainComponent main;
        auto& session = main.getAppState();

        if (state.range (0) > 1)
        {
            session.setSegments (bench::makeCueList ((int) state.range (0)));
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
