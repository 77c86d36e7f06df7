/*
 * Checks calculatePerfectFit, which fits a span into whole bars in two ways: keeping the current
 * tempo with a shaped ending bar, and changing the tempo so a nearby whole number of bars fills
 * the span, with one bar fewer and one more. Each case builds a Span, makes a PerfectFit segment,
 * and compares the summary and lines of both strategies, or the target line, against fixed text.
 * Further tests cover a span a hair below a whole bar and extreme spans and tempos whose bar
 * counts and tempos saturate or overflow.
 */
#include "EngineTestHelpers.h"

#include "engine/PerfectFit.h"
#include "engine/Timecode.h"

#include <gtest/gtest.h>

namespace spanmark
{
namespace
{
    using namespace test;

    /** The whole answer on one line: target, then each strategy as title: summary / lines. */
    juce::String joined (const PerfectFitAnswer& answer)
    {
        // The target line comes first, then each strategy as "title: summary / lines", joined by "
        // || ".
        auto text = answer.targetLine;

        for (const auto& strategy : answer.strategies)
            text << " || " << strategy.title << ": " << strategy.summary << " / " << strategy.lines.joinIntoString (" / ");

        return text;
    }

    // A span, the musical flag, and the expected text of the Keep Tempo and Tempo Options
    // strategies, each as summary and lines joined by " / ".
    struct Case
    {
        Span span;
        bool musical;
        const char* keepTempo; // summary / line
        const char* tempoOptions; // summary / slower / faster
    };

    TEST (PerfectFit, Strategies)
    {
        // Worked example: 12.5 s at 120 BPM in 4/4 is 25 beats, 6 full bars plus a 1-beat ending
        // bar. As exact bars it is 6.25, nearest 6: 24 beats over 12.5 s is 115.2 BPM, with 5 bars
        // at 96 and 7 at 134.4. 1.0 s is 2 beats or 0.5 bar, which rounds to 1 bar at 240 BPM; the
        // slower option would be 0 bars, so it repeats 1. With 97 BPM in 7/8, 30 s is 48.5 beats:
        // 6 bars of 7 plus 6.5 beats, and 6.93 exact bars rounds to 7, which is 49 beats in 30 s,
        // 98 BPM. At tempo 0 one 4/4 bar in 10 s gives 24 BPM.
        const Case cases[] = {
            // Edge cases.
            { {}, false, "5 full bars at the current tempo / No ending bar adjustment needed", "5 bars at 120.000 BPM / Slower: 4 bars at 96.000 BPM / Faster: 6 bars at 144.000 BPM" },
            { { 12.5 }, false, "6 full bars + a shaped ending bar / Ending bar: 1 beat", "6 bars at 115.200 BPM / Slower: 5 bars at 96.000 BPM / Faster: 7 bars at 134.400 BPM" },
            { { 12.5 }, true, "6 full bars + a shaped ending bar / Ending bar: 1 beat", "6 bars at 115.200 BPM / Slower: 5 bars at 96.000 BPM / Faster: 7 bars at 134.400 BPM" },
            { { 13.1 }, false, "6 full bars + a shaped ending bar / Ending bar: 2.200 beats", "7 bars at 128.244 BPM / Slower: 6 bars at 109.924 BPM / Faster: 8 bars at 146.565 BPM" },
            { { 13.1 }, true, "6 full bars + a shaped ending bar / Ending bar: 2 beats + 32nd + 0.037s (approx 1 frame)", "7 bars at 128.244 BPM / Slower: 6 bars at 109.924 BPM / Faster: 8 bars at 146.565 BPM" },
            { { 30.0, 97.0, 7, 8 }, false, "6 full bars + a shaped ending bar / Ending bar: 6.500 beats", "7 bars at 98.000 BPM / Slower: 6 bars at 84.000 BPM / Faster: 8 bars at 112.000 BPM" },
            { { 30.0, 97.0, 7, 8 }, true, "6 full bars + a shaped ending bar / Ending bar: 6 beats + 16th", "7 bars at 98.000 BPM / Slower: 6 bars at 84.000 BPM / Faster: 8 bars at 112.000 BPM" },
            { { 2.0 }, false, "1 full bars at the current tempo / No ending bar adjustment needed", "1 bars at 120.000 BPM / Slower: 1 bars at 120.000 BPM / Faster: 2 bars at 240.000 BPM" },
            // Below 1.5 exact bars the slower option repeats the nearest one.
            { { 1.0 }, false, "0 full bars + a shaped ending bar / Ending bar: 2 beats", "1 bars at 240.000 BPM / Slower: 1 bars at 240.000 BPM / Faster: 2 bars at 480.000 BPM" },
            { { 1.0 }, true, "0 full bars + a shaped ending bar / Ending bar: 2 beats", "1 bars at 240.000 BPM / Slower: 1 bars at 240.000 BPM / Faster: 2 bars at 480.000 BPM" },
            { { 2.75 }, true, "1 full bars + a shaped ending bar / Ending bar: 1 beat + 8th", "1 bars at 87.273 BPM / Slower: 1 bars at 87.273 BPM / Faster: 2 bars at 174.545 BPM" },
            // A span of 0 s (also negative or not finite): 0 full bars, options at 0.000 BPM.
            { { 0.0 }, false, "0 full bars at the current tempo / No ending bar adjustment needed", "1 bars at 0.000 BPM / Slower: 1 bars at 0.000 BPM / Faster: 2 bars at 0.000 BPM" },
            { { -3.0 }, true, "0 full bars at the current tempo / No ending bar adjustment needed", "1 bars at 0.000 BPM / Slower: 1 bars at 0.000 BPM / Faster: 2 bars at 0.000 BPM" },
            { { nan }, false, "0 full bars at the current tempo / No ending bar adjustment needed", "1 bars at 0.000 BPM / Slower: 1 bars at 0.000 BPM / Faster: 2 bars at 0.000 BPM" },
            // At tempo 0 the options are computed from the span alone.
            { { 10.0, 0.0 }, false, "0 full bars at the current tempo / No ending bar adjustment needed", "1 bars at 24.000 BPM / Slower: 1 bars at 24.000 BPM / Faster: 2 bars at 48.000 BPM" },
            { { 10.0, inf }, false, "0 full bars at the current tempo / No ending bar adjustment needed", "1 bars at 24.000 BPM / Slower: 1 bars at 24.000 BPM / Faster: 2 bars at 48.000 BPM" },
            // A numerator of 0 counts as 1 beat per bar.
            { { 10.0, 120.0, 0, 4 }, false, "20 full bars at the current tempo / No ending bar adjustment needed", "20 bars at 120.000 BPM / Slower: 19 bars at 114.000 BPM / Faster: 21 bars at 126.000 BPM" },
            // 6.5 exact bars round half away from zero to 7.
            { { 13.0 }, false, "6 full bars + a shaped ending bar / Ending bar: 2 beats", "7 bars at 129.231 BPM / Slower: 6 bars at 110.769 BPM / Faster: 8 bars at 147.692 BPM" },
        };

        for (const auto& c : cases)
        {
            const auto answer = calculatePerfectFit (makeSegment (c.span, CalcMode::PerfectFit, c.musical));
            // ASSERT stops the case before the indexing below if the strategy count is wrong.
            ASSERT_EQ (answer.strategies.size(), 2u);

            const auto& keep = answer.strategies[0];
            const auto& options = answer.strategies[1];
            EXPECT_EQ (keep.title, "Keep Tempo");
            EXPECT_EQ (options.title, "Tempo Options");
            EXPECT_EQ (keep.lines.size(), 1);
            EXPECT_EQ (options.lines.size(), 2);
            // The span's seconds are streamed so that a failing row can be identified.
            EXPECT_EQ (keep.summary + " / " + keep.lines.joinIntoString (" / "), juce::String (c.keepTempo)) << c.span.seconds;
            EXPECT_EQ (options.summary + " / " + options.lines.joinIntoString (" / "), juce::String (c.tempoOptions)) << c.span.seconds;
        }
    }

    TEST (PerfectFit, TargetLine)
    {
        struct TargetCase
        {
            Span span;
            const char* expected;
        };

        // Negative seconds and a NaN tempo write as 0.000, while numerator and denominator are
        // shown as given, even 0/0 or -1/4; seconds and tempo get three decimals, so 1/3 s reads
        // 0.333.
        const TargetCase cases[] = {
            { {}, "Target 10.000 s  |  Current Tempo 120.000 BPM  |  4/4" },
            { { 30.0, 97.0, 7, 8 }, "Target 30.000 s  |  Current Tempo 97.000 BPM  |  7/8" },
            { { -2.0, 0.0, 0, 0 }, "Target 0.000 s  |  Current Tempo 0.000 BPM  |  0/0" },
            { { 10.0, nan, -1, 4 }, "Target 10.000 s  |  Current Tempo 0.000 BPM  |  -1/4" },
            { { 1.0 / 3.0, 133.3333 }, "Target 0.333 s  |  Current Tempo 133.333 BPM  |  4/4" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (calculatePerfectFit (makeSegment (c.span, CalcMode::PerfectFit)).targetLine, juce::String (c.expected));
    }

    TEST (PerfectFit, AHairBelowAWholeBarIsThatBar)
    {
        // 00:00:00:07 to 00:00:02:07 at "25" is 1.9999999999999998 s, a hair
        // below one bar of 4/4 at 120 BPM: one full bar, and no musical ending bar line.
        const auto rate = findFrameRate ("25");
        // The difference of two label times at 25 fps, 1.9999999999999998 s, is 3.9999999999999996
        // beats at 120 BPM, within the millionth-of-a-bar tolerance of 4.
        const auto d = timecodeToSeconds ("00:00:02:07", rate) - timecodeToSeconds ("00:00:00:07", rate);

        // Both the decimal and the musical form must see the whole bar, so neither writes an
        // ending bar line.
        for (const auto musical : { false, true })
        {
            const auto answer = calculatePerfectFit (makeSegment ({ d, 120.0, 4, 4, "25" }, CalcMode::PerfectFit, musical));
            EXPECT_EQ (answer.strategies[0].summary, "1 full bars at the current tempo");
            EXPECT_EQ (answer.strategies[0].lines[0], "No ending bar adjustment needed");
            EXPECT_EQ (answer.strategies[1].summary, "1 bars at 120.000 BPM");
        }

        // Within 1e-6 bar below 5 bars, and just beyond it.
        const auto within = calculatePerfectFit (makeSegment ({ 10.0 - 1.5e-6, 120.0 }, CalcMode::PerfectFit, true));
        EXPECT_EQ (within.strategies[0].summary, "5 full bars at the current tempo");

        const auto beyond = calculatePerfectFit (makeSegment ({ 10.0 - 2.5e-6, 120.0 }, CalcMode::PerfectFit, true));
        // 2.5e-6 s short is 1.25e-6 bar, beyond the tolerance: 4 bars and 3.999995 beats, which is
        // 3 beats, a dotted 8th (0.75) and 0.249995 beat, about 0.125 s at 120 BPM.
        EXPECT_EQ (beyond.strategies[0].summary, "4 full bars + a shaped ending bar");
        EXPECT_EQ (beyond.strategies[0].lines[0], "Ending bar: 3 beats + dotted 8th + 0.125s (approx 3 frames)");
    }

    TEST (PerfectFit, ExtremeInputStaysDefinedAndSane)
    {
        constexpr auto maxInt = std::numeric_limits<int>::max();

        // Each span pushes a different quantity past the finite or int range; the loop only
        // requires text that passes isSaneText in both forms.
        const Span spans[] = {
            { 1e10, 1e300 }, // beats overflow to infinity
            { 1e300, 1e300, maxInt }, // bar counts saturate
            { 5e-324, 120.0, maxInt }, // bpmFor overflows to infinity
            { 1e-300, -1e300, -5 },
            { 1e300, 1.0, 1 },
        };

        for (const auto& span : spans)
        {
            for (const auto musical : { false, true })
            {
                const auto text = joined (calculatePerfectFit (makeSegment (span, CalcMode::PerfectFit, musical)));
                EXPECT_TRUE (isSaneText (text)) << text.substring (0, 300);
            }
        }

        // At 1e300 s and 1e300 BPM the full bar count saturates at the int maximum, while the
        // faster option shows one bar more, 2147483648, beyond the int range.
        const auto saturated = calculatePerfectFit (makeSegment ({ 1e300, 1e300 }, CalcMode::PerfectFit));
        EXPECT_EQ (saturated.strategies[0].summary, "2147483647 full bars + a shaped ending bar");
        EXPECT_TRUE (saturated.strategies[1].lines[1].startsWith ("Faster: 2147483648 bars at "));
    }
} // namespace
} // namespace spanmark
