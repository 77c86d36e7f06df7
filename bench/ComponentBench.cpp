/*
 * Measures paint time for the result box with an ordinary and a perfect-fit result, for the box's
 * outer card alone, and for a segment list of a thousand segments. Each case installs the embedded
 * theme into a look-and-feel, sizes the component as the main window would, then paints it
 * repeatedly into one window-sized image, with the setup kept outside the timed loop.
 */
#include "BenchFixtures.h"
#include "session/model/AppState.h"
#include "theme/EmbeddedTheme.h"
#include "ui/main/ResultBoxComponent.h"
#include "ui/main/SegmentListComponent.h"

#include <benchmark/benchmark.h>

namespace spanmark
{
namespace
{
    // Painting happens into an image the size of a typical main window, with each component at
    // the size the main window gives it at 1280 x 860: the result box fills its 966 x 302
    // viewport, the segment list is 250 x 748.
    constexpr int windowWidth = 1280;
    constexpr int windowHeight = 860;
    constexpr int resultBoxWidth = 966;
    constexpr int resultBoxHeight = 302;
    constexpr int segmentListWidth = 250;
    constexpr int segmentListHeight = 748;

    // The texts agree with one another: 39 s at 120 BPM is 78 half-second beats, 19 bars of 4/4
    // plus 2 beats.
    CalcResult ordinaryResult()
    {
        CalcResult r;
        r.headline = "19 bars 2 beats";
        r.lines.add ("Span 00:00:00:00 to 00:00:39:00 (39.000 s) at 24 fps");
        r.lines.add ("4/4 at 120.00 BPM: one beat lasts 0.500 s");
        r.lines.add ("78 beats in total, 2 beats past the last full bar");
        r.lines.add ("Last full bar ends at 00:00:38:00");
        r.lines.add ("Remainder 1.000 s (24 frames)");
        return r;
    }

    // A perfect-fit result with two strategies, so the box paints its card layout rather than a
    // headline with lines.
    CalcResult perfectFitResult()
    {
        CalcResult r;
        r.isPerfectFit = true;
        r.subtitle = "Target 39.000 s  |  Current Tempo 120.00 BPM";

        FitStrategy keep;
        keep.title = "Keep Tempo";
        keep.summary = "19 full bars at 120.00 BPM\nthen one bar of 2/4";
        keep.lines.add ("Full bars end at 00:00:38:00");
        keep.lines.add ("Ending bar: 2 beats (1.000 s)");

        FitStrategy options;
        options.title = "Tempo Options";
        options.summary = "20 bars at 123.08 BPM\n19 bars at 116.92 BPM or 21 bars at 129.23 BPM";
        options.lines.add ("Nearest whole-bar tempo: 123.08 BPM (+3.08)");
        options.lines.add ("Slower: 116.92 BPM (-3.08)");
        options.lines.add ("Faster: 129.23 BPM (+9.23)");

        r.strategies = { keep, options };
        return r;
    }

    void paintResultBox (benchmark::State& state, const CalcResult& result)
    {
        theme::EmbeddedTheme embeddedTheme;
        theme::AppLookAndFeel lookAndFeel;
        embeddedTheme.installInto (lookAndFeel);

        ResultBoxComponent box;
        box.setLookAndFeel (&lookAndFeel);
        box.setResult (result);
        // The height is the larger of the viewport's 302 and the box's preferred height at 966
        // wide, so a taller result is still painted whole.
        box.setSize (resultBoxWidth, juce::jmax (resultBoxHeight, box.getPreferredHeight (resultBoxWidth)));

        // The image is created once, so its allocation is not timed; each pass paints over the
        // last.
        juce::Image image (juce::Image::ARGB, windowWidth, windowHeight, true);

        for (auto _ : state)
        {
            // A Graphics per iteration starts each pass with fresh clip and transform;
            // ClobberMemory keeps the pixel writes from being discarded.
            juce::Graphics g (image);
            box.paintEntireComponent (g, false);
            benchmark::ClobberMemory();
        }

        // Detached before the locals go out of scope, so the component keeps no pointer to the
        // look-and-feel.
        box.setLookAndFeel (nullptr);
    }

    void resultBoxPaintOrdinary (benchmark::State& state)
    {
        paintResultBox (state, ordinaryResult());
    }

    void resultBoxPaintPerfectFit (benchmark::State& state)
    {
        paintResultBox (state, perfectFitResult());
    }

    /** For reference: the result box's outer card alone. Its shadow and gradient body are two
        blended passes over the whole box, most of the cost of painting the box.
    */
    void resultBoxOuterCardOnly (benchmark::State& state)
    {
        juce::Image image (juce::Image::ARGB, windowWidth, windowHeight, true);
        // The card sits 2 px in from the top and bottom: y = 2, height 302 - 4 = 298.
        const auto bounds = juce::Rectangle<int> (0, 2, resultBoxWidth, resultBoxHeight - 4).toFloat();

        for (auto _ : state)
        {
            juce::Graphics g (image);
            // Clipped to the box's size, so the card's shadow is painted only where the box would
            // paint it.
            g.reduceClipRegion (0, 0, resultBoxWidth, resultBoxHeight);
            theme::drawCard (g,
                             bounds,
                             theme::palette::resultTop.withAlpha ((juce::uint8) 250),
                             theme::palette::resultBottom.withAlpha ((juce::uint8) 250),
                             theme::palette::outline.withAlpha ((juce::uint8) 173),
                             14.0f,
                             1.1f);
            benchmark::ClobberMemory();
        }
    }

    void segmentListPaint (benchmark::State& state)
    {
        const auto count = static_cast<int> (state.range (0));

        AppState session;
        session.setSegments (bench::makeCueList (count));
        // The middle row is selected (500 of 1000), so the list paints a selected card as well as
        // plain ones.
        session.setSelectedIndex (count / 2);

        theme::EmbeddedTheme embeddedTheme;
        theme::AppLookAndFeel lookAndFeel;
        embeddedTheme.installInto (lookAndFeel);

        SegmentListComponent list (session);
        list.setLookAndFeel (&lookAndFeel);
        list.setSize (segmentListWidth, segmentListHeight);
        // The list does not listen to the session, so refresh must run before painting or the rows
        // would be empty.
        list.refresh();

        juce::Image image (juce::Image::ARGB, windowWidth, windowHeight, true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            list.paintEntireComponent (g, false);
            benchmark::ClobberMemory();
        }

        list.setLookAndFeel (nullptr);
    }
}

// Each case is reported in microseconds.
BENCHMARK (resultBoxPaintOrdinary)->Unit (benchmark::kMicrosecond);
BENCHMARK (resultBoxPaintPerfectFit)->Unit (benchmark::kMicrosecond);
BENCHMARK (resultBoxOuterCardOnly)->Unit (benchmark::kMicrosecond);
BENCHMARK (segmentListPaint)->Arg (1000)->Unit (benchmark::kMicrosecond);

} // namespace spanmark
