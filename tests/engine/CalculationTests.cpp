/*
 * Tests the engine's calculate, calcModeName and resultsToText functions on segments built by
 * makeSegment, whose defaults are a 10 s span at 120 BPM in 4/4 at 24 fps with 8 bars. Some tests
 * compare exact texts for worked examples. Others compare the flattened texts of two inputs that
 * should read alike, such as musical mode on and off, or a negative span and a zero one. A
 * brute-force sweep over extreme numbers checks that no text ever shows "nan" or "inf".
 */
#include "EngineTestHelpers.h"

#include "engine/Calculation.h"

#include <gtest/gtest.h>

namespace spanmark
{
namespace
{
    using namespace test;

    // Used with minInt as the extreme counts fed at once to numerator, denominator and bars in the
    // sweep below.
    constexpr auto maxInt = std::numeric_limits<int>::max();
    constexpr auto minInt = std::numeric_limits<int>::min();

    // The four named modes, whose values are 0 to 3 as the CalcModes test pins down.
    const CalcMode allModes[] = { CalcMode::BarsBeats, CalcMode::Tempo, CalcMode::Duration, CalcMode::PerfectFit };

    /** Every text of a result, one per line. */
    juce::String allTexts (const CalcResult& r)
    {
        // Separators are added even when a part is empty, so two results compare equal only if
        // every headline, line, subtitle and strategy text matches in the same order.
        auto text = r.headline + "\n" + r.lines.joinIntoString ("\n") + "\n" + r.subtitle;

        // Each strategy adds its title, summary and lines, so PerfectFit results are covered in
        // full.
        for (const auto& s : r.strategies)
            text << "\n"
                 << s.title << "\n"
                 << s.summary << "\n"
                 << s.lines.joinIntoString ("\n");

        return text;
    }

    //==============================================================================
    TEST (SegmentData, DefaultsDescribeTheTenSecondSpan)
    {
        const SegmentData segment;
        EXPECT_EQ (segment.id, 1);
        EXPECT_EQ (segment.name, "Segment 1");
        EXPECT_EQ (segment.startTimecode, "00:00:00:00");
        EXPECT_EQ (segment.endTimecode, "00:00:10:00");
        EXPECT_EQ (segment.frameRateLabel, "24");
        EXPECT_EQ (segment.timeSigNumerator, 4);
        EXPECT_EQ (segment.timeSigDenominator, 4);
        EXPECT_EQ (segment.tempoBpm, 120.0);
        EXPECT_EQ (segment.bars, 8);
        EXPECT_EQ (segment.mode, CalcMode::BarsBeats);
        EXPECT_FALSE (segment.durationInput);
        EXPECT_FALSE (segment.musicalMode);
        EXPECT_TRUE (segment.chainedToTimeline);
        EXPECT_EQ (segment.durationSeconds, 10.0);
        EXPECT_EQ (segment.resolvedStart, "00:00:00:00");
        EXPECT_EQ (segment.resolvedEnd, "00:00:10:00");
        EXPECT_EQ (segment.resolvedDuration, 10.0);

        // Editing the copy must leave the original untouched, which shows that SegmentData copies
        // by value.
        auto copy = segment;
        copy.name = "Changed";
        copy.resolvedDuration = 3.0;
        EXPECT_EQ (segment.name, "Segment 1");
        EXPECT_EQ (segment.resolvedDuration, 10.0);
    }

    TEST (CalcModes, HaveFixedValuesAndDisplayNames)
    {
        struct Case
        {
            CalcMode mode;
            int value;
            const char* name;
        };

        // Casts to 7 and -1 lie outside the named modes, and their display name is the empty
        // string.
        const Case cases[] = {
            { CalcMode::BarsBeats, 0, "Bars / Beats" },
            { CalcMode::Tempo, 1, "Tempo" },
            { CalcMode::Duration, 2, "Duration" },
            { CalcMode::PerfectFit, 3, "Perfect Fit" },
            { static_cast<CalcMode> (7), 7, "" },
            { static_cast<CalcMode> (-1), -1, "" },
        };

        for (const auto& c : cases)
        {
            EXPECT_EQ (static_cast<int> (c.mode), c.value);
            EXPECT_EQ (calcModeName (c.mode), juce::String (c.name));
        }
    }

    //==============================================================================
    TEST (Calculate, FillsTheShapeOfEachMode)
    {
        struct Case
        {
            CalcMode mode;
            Span span;
            const char* headline;
            int lines;
            bool isPerfectFit;
            bool hasSubtitle;
            size_t strategies;
        };

        // What each mode fills.
        const Case cases[] = {
            { CalcMode::BarsBeats, {}, "5 Bars + 0.00 Beats", 3, false, false, 0 },
            { CalcMode::Tempo, {}, "192.000 BPM", 2, false, false, 0 },
            { CalcMode::Tempo, { 0.0 }, "0 BPM", 1, false, false, 0 },
            { CalcMode::Duration, {}, "00:00:16:00", 3, false, false, 0 },
            { CalcMode::PerfectFit, {}, "Perfect Fit", 0, true, true, 2 },
            { static_cast<CalcMode> (7), {}, "", 0, false, false, 0 },
            { static_cast<CalcMode> (-2), {}, "", 0, false, false, 0 },
        };

        for (const auto& c : cases)
        {
            // Each case runs with musical mode both off and on. Only the headline text may differ
            // between the two, so it is compared exactly only when musical mode is off.
            for (const auto musical : { false, true })
            {
                const auto r = calculate (makeSegment (c.span, c.mode, musical));
                SCOPED_TRACE (static_cast<int> (c.mode));
                // An empty headline must stay empty, and a filled one must stay filled, in both
                // spellings.
                EXPECT_EQ (r.headline.isEmpty(), juce::String (c.headline).isEmpty());

                if (! musical)
                {
                    EXPECT_EQ (r.headline, juce::String (c.headline));
                }
                EXPECT_EQ (r.lines.size(), c.lines);
                EXPECT_EQ (r.isPerfectFit, c.isPerfectFit);
                EXPECT_EQ (r.subtitle.isNotEmpty(), c.hasSubtitle);
                EXPECT_EQ (r.strategies.size(), c.strategies);
            }
        }

        // The lone Tempo line for a zero span explains why the tempo is 0.
        const auto tempoZero = calculate (makeSegment ({ 0.0 }, CalcMode::Tempo));
        EXPECT_EQ (tempoZero.lines[0], "Duration is zero");

        const auto perfectFit = calculate (makeSegment ({}, CalcMode::PerfectFit));
        EXPECT_EQ (perfectFit.subtitle, "Target 10.000 s  |  Current Tempo 120.000 BPM  |  4/4");
        EXPECT_EQ (perfectFit.strategies[0].title, "Keep Tempo");
        EXPECT_EQ (perfectFit.strategies[1].title, "Tempo Options");
    }

    TEST (Calculate, MusicalModeChangesOnlyBarsBeatsAndTheEndingBar)
    {
        for (const auto mode : allModes)
        {
            // 13.1 s at 120 BPM is 26.2 beats, so 6 bars and 2.2 beats. Musical mode spells the
            // 0.2 beat (0.1 s) as a 32nd (0.0625 s) plus 0.0375 s. At 24 fps that is 0.9 frames,
            // shown as "0.037s (approx 1 frame)".
            const auto plain = calculate (makeSegment ({ 13.1 }, mode, false));
            const auto musical = calculate (makeSegment ({ 13.1 }, mode, true));
            SCOPED_TRACE (static_cast<int> (mode));

            EXPECT_EQ (plain.lines, musical.lines);
            EXPECT_EQ (plain.subtitle, musical.subtitle);

            if (mode == CalcMode::BarsBeats)
            {
                EXPECT_EQ (plain.headline, "6 Bars + 2.20 Beats");
                EXPECT_EQ (musical.headline, "6 Bars + 2 Beats + 32nd + 0.037s (approx 1 frame)");
            }
            else if (mode == CalcMode::PerfectFit)
            {
                // In PerfectFit, only the first Keep Tempo line changes with musical mode.
                EXPECT_EQ (plain.strategies[0].lines[0], "Ending bar: 2.200 beats");
                EXPECT_EQ (musical.strategies[0].lines[0], "Ending bar: 2 beats + 32nd + 0.037s (approx 1 frame)");
                EXPECT_EQ (plain.strategies[0].summary, musical.strategies[0].summary);
                EXPECT_EQ (plain.strategies[1].summary, musical.strategies[1].summary);
                EXPECT_EQ (plain.strategies[1].lines, musical.strategies[1].lines);
            }
            else
            {
                // Tempo and Duration results must not depend on musical mode at all.
                EXPECT_EQ (allTexts (plain), allTexts (musical));
            }
        }
    }

    TEST (Calculate, NoteNamesFollowTheLowerNumberInEveryText)
    {
        // 7/8 at 120 BPM for 3.75 s: 7.5 beats, one bar and half a beat, a 16th in 8.
        auto segment = makeSegment ({ 3.75, 120.0, 7, 8 }, CalcMode::BarsBeats, true);

        // In 7/8, 7 beats fill one bar, leaving half a beat. With an eighth-note beat, half a beat
        // is a 16th.
        EXPECT_EQ (calculate (segment).headline, "1 Bars + 0 Beats + 16th");
        EXPECT_EQ (resultsToText ({ segment }),
                   "--- Segment 1 ---\n"
                   "Result: 1 Bars + 0 Beats + 16th\n"
                   "Total Beats: 7.50\n"
                   "Duration: 3.750 s\n"
                   "Time Signature: 7/8");

        // Switching the same segment to PerfectFit gives the 16th the same spelling in its ending
        // bar.
        segment.mode = CalcMode::PerfectFit;
        EXPECT_EQ (calculate (segment).strategies[0].lines[0], "Ending bar: 0 beats + 16th");
    }

    TEST (Calculate, NegativeSpanIsZeroAndUnknownRateIs24)
    {
        // A negative span produces exactly the texts of a zero span.
        EXPECT_EQ (allTexts (calculate (makeSegment ({ -7.5 }, CalcMode::BarsBeats))),
                   allTexts (calculate (makeSegment ({ 0.0 }, CalcMode::BarsBeats))));
        EXPECT_EQ (calculate (makeSegment ({ -7.5 }, CalcMode::Tempo)).headline, "0 BPM");
        // "23.98" matches no known rate, so Duration mode reports it as 24 FPS.
        EXPECT_EQ (calculate (makeSegment ({ 10.0, 120.0, 4, 4, "23.98" }, CalcMode::Duration)).lines[2], "At 24 FPS");
    }

    TEST (Calculate, ExtremeInputGivesSaneTexts)
    {
        // NaN and infinite tempos and spans, and numbers whose products overflow, never
        // reach a text as "nan" or "inf"; the sanitizer build checks that nothing overflows.
        const double numbers[] = { nan, inf, -inf, 1e300, -1e300, 0.0, 1e-300, 5e-324, 120.0 };
        // Each count is fed to numerator, denominator and bars together.
        const int counts[] = { minInt, -1, 0, maxInt };
        // Rates are cycled by the running count, so every rate meets many combinations.
        const char* rates[] = { "23.976", "29.97 DF", "60" };

        auto checked = 0;

        for (const auto mode : allModes)
            for (const auto seconds : numbers)
                for (const auto tempo : numbers)
                    for (const auto count : counts)
                        for (const auto musical : { false, true })
                        {
                            // The Span fields in order are seconds, tempo, numerator, denominator,
                            // rate and bars.
                            const Span span { seconds, tempo, count, count, rates[checked % 3], count };
                            const auto text = allTexts (calculate (makeSegment (span, mode, musical)));
                            ++checked;

                            // ASSERT ends the test at the first bad text. The message shows the
                            // inputs and up to 400 characters of the text.
                            ASSERT_TRUE (isSaneText (text)) << seconds << " s, " << tempo << " BPM, " << count << ": " << text.substring (0, 400);
                        }

        // 4 modes × 9 spans × 9 tempos × 4 counts × 2 musical flags = 2592 runs. This proves every
        // loop ran in full.
        EXPECT_EQ (checked, 4 * 9 * 9 * 4 * 2);
    }

    //==============================================================================
    TEST (ResultsToText, WritesOneBlockPerSegment)
    {
        struct Case
        {
            std::vector<SegmentData> segments;
            const char* expected;
        };

        // Its zero span makes the one-line Tempo result, and its new name shows each block's
        // header comes from its own segment.
        auto second = makeSegment ({ 0.0 }, CalcMode::Tempo);
        second.name = "Segment 2";

        // Mode 7 gives an empty headline and no lines, so its block is just the header and
        // "Result: " followed by a newline.
        auto unknown = makeSegment ({}, static_cast<CalcMode> (7));

        // Worked examples and edge cases.
        const Case cases[] = {
            { {}, "" },
            { { makeSegment ({}, CalcMode::BarsBeats) },
              "--- Segment 1 ---\n"
              "Result: 5 Bars + 0.00 Beats\n"
              "Total Beats: 20.00\n"
              "Duration: 10.000 s\n"
              "Time Signature: 4/4" },
            { { makeSegment ({}, CalcMode::PerfectFit) },
              "--- Segment 1 ---\n"
              "Result: Perfect Fit\n"
              "Target 10.000 s  |  Current Tempo 120.000 BPM  |  4/4\n"
              "Keep Tempo:\n"
              "5 full bars at the current tempo\n"
              "No ending bar adjustment needed\n"
              "Tempo Options:\n"
              "5 bars at 120.000 BPM\n"
              "Slower: 4 bars at 96.000 BPM\n"
              "Faster: 6 bars at 144.000 BPM\n" },
            { { unknown }, "--- Segment 1 ---\nResult: \n" },
            { { makeSegment ({}, CalcMode::BarsBeats, true), second },
              "--- Segment 1 ---\n"
              "Result: 5 Bars + 0 Beats\n"
              "Total Beats: 20.00\n"
              "Duration: 10.000 s\n"
              "Time Signature: 4/4\n"
              "\n"
              "--- Segment 2 ---\n"
              "Result: 0 BPM\n"
              "Duration is zero" },
            { { makeSegment ({ 12.5 }, CalcMode::PerfectFit), second },
              "--- Segment 1 ---\n"
              "Result: Perfect Fit\n"
              "Target 12.500 s  |  Current Tempo 120.000 BPM  |  4/4\n"
              "Keep Tempo:\n"
              "6 full bars + a shaped ending bar\n"
              "Ending bar: 1 beat\n"
              "Tempo Options:\n"
              "6 bars at 115.200 BPM\n"
              "Slower: 5 bars at 96.000 BPM\n"
              "Faster: 7 bars at 134.400 BPM\n"
              "\n"
              "\n"
              "--- Segment 2 ---\n"
              "Result: 0 BPM\n"
              "Duration is zero" },
            { { makeSegment ({ 10.0, 120.0, 4, 4, "29.97 DF", 8 }, CalcMode::Duration), unknown },
              "--- Segment 1 ---\n"
              "Result: 00:00:16;00\n"
              "Seconds: 16.000 s\n"
              "Total Beats: 32\n"
              "At 29.97 DF FPS\n"
              "\n"
              "--- Segment 1 ---\n"
              "Result: \n" },
        };

        // An empty segment list gives an empty string.
        for (const auto& c : cases)
            EXPECT_EQ (resultsToText (c.segments), juce::String (c.expected));
    }

    TEST (ResultsToText, KeepsNamesAsTheyAre)
    {
        auto segment = makeSegment ({}, CalcMode::Tempo);
        // The name holds non-ASCII characters, a comma and quotes. The header must carry them
        // unchanged, with no escaping.
        segment.name = juce::String::fromUTF8 (u8"Cue \u00e9\u266a, \"A\"");

        const auto text = resultsToText ({ segment });
        // Only the start is checked, since the remaining line follows from the default Tempo
        // result of 192 BPM.
        EXPECT_TRUE (text.startsWith (juce::String::fromUTF8 (u8"--- Cue \u00e9\u266a, \"A\" ---\nResult: 192.000 BPM\n")));
    }
} // namespace
} // namespace spanmark
