#include "BenchFixtures.h"
#include "engine/BarMap.h"
#include "session/model/AppState.h"
#include "theme/AppLookAndFeel.h"
#include "theme/EmbeddedTheme.h"
#include "ui/barmap/BarMapComponent.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace spanmark
{
namespace
{
    /** The bar map of a timeline: the tempo map's layout read back as bars, every row's texts. */
    void barMapBuild (benchmark::State& state)
    {
        const auto segments = bench::makeTimeline (static_cast<int> (state.range (0)));

        for (auto _ : state)
        {
            auto rows = buildBarMap (segments);
            benchmark::DoNotOptimize (rows.data());
        }

        state.counters["bars"] = static_cast<double> (buildBarMap (segments).size());
    }

    /** The Bar Map window's content opened on a session: built, laid out at the window's size,
        the map made from the session, and its first frame painted (its going is not timed).
    */
    void barMapWindowFirstFrame (benchmark::State& state)
    {
        theme::EmbeddedTheme embeddedTheme;
        theme::AppLookAndFeel lookAndFeel;
        embeddedTheme.installInto (lookAndFeel);

        AppState session;
        session.setSegments (bench::makeTimeline (static_cast<int> (state.range (0))));

        for (auto _ : state)
        {
            auto barMap = std::make_unique<BarMapComponent> (session, []
                                                             { return juce::String ("Bench.spanmark"); });
            barMap->setLookAndFeel (&lookAndFeel);
            barMap->setFollowing (true);

            juce::Image image (juce::Image::ARGB, barMap->getWidth(), barMap->getHeight(), true);
            {
                juce::Graphics g (image);
                barMap->paintEntireComponent (g, false);
            }

            benchmark::DoNotOptimize (image.getPixelAt (1, 1));

            // Closing the window is not part of opening it.
            state.PauseTiming();
            barMap->setLookAndFeel (nullptr);
            barMap.reset();
            state.ResumeTiming();
        }
    }
} // namespace

BENCHMARK (barMapBuild)->Arg (100)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (barMapWindowFirstFrame)->Arg (100)->Arg (10000)->Unit (benchmark::kMillisecond);

} // namespace spanmark
