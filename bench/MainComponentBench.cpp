#include "BenchFixtures.h"
#include "session/model/AppState.h"
#include "ui/main/MainComponent.h"

#include <benchmark/benchmark.h>

namespace spanmark
{
namespace
{
    /** Paints the whole main component (backdrop and every child) into a window-sized image.
        After the first iteration the backdrop and the result box paint from their images.
    */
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

    /** A first paint at a size: the backdrop's image (and the result box's) drawn, then the
        whole component painted. Each iteration first changes the height by a pixel, untimed,
        so that every timed paint draws the images anew.
    */
    void mainComponentFirstPaint (benchmark::State& state)
    {
        MainComponent main;
        auto& session = main.getAppState();

        if (state.range (0) > 1)
        {
            session.setSegments (bench::makeCueList ((int) state.range (0)));
            session.setSelectedIndex ((int) state.range (0) / 2);
        }

        session.dispatchPendingMessages();

        juce::Image image (juce::Image::ARGB, main.getWidth(), main.getHeight() + 1, true);
        auto taller = false;

        for (auto _ : state)
        {
            state.PauseTiming();
            taller = ! taller;
            main.setSize (1280, taller ? 861 : 860);
            state.ResumeTiming();

            juce::Graphics g (image);
            main.paintEntireComponent (g, false);
            benchmark::DoNotOptimize (image.getPixelAt (640, 430));
        }
    }
} // namespace
} // namespace spanmark

BENCHMARK (spanmark::mainComponentPaint)->Arg (1)->Arg (1000)->Unit (benchmark::kMillisecond);
BENCHMARK (spanmark::mainComponentFirstPaint)->Arg (1)->Arg (1000)->Unit (benchmark::kMillisecond);
