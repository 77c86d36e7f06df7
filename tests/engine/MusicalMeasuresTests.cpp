/*
 * Checks the number-to-text and musical-measure helpers against fixed expected strings:
 * fixed-decimal formatting, splitting a beat count into bars, whole beats and a remainder, the
 * bars-and-beats, tempo and duration result texts, the note-value remainder text, and the beats
 * and seconds texts. The mode tests build a Span, turn it into a segment for one CalcMode with
 * makeSegment, run the matching calculate function and flatten the result with joined, so one
 * expectation compares a whole result. Many cases probe edge input: negative, NaN and infinite
 * values, zero or negative meters, and values large enough that counts saturate at the int
 * maximum.
 */
#include "EngineTestHelpers.h"

#include "engine/MusicalMeasures.h"
#include "engine/NumberText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace spanmark
{
namespace
{
    using namespace test;

    // Expected bar and beat count when a split saturates, as for 1e300 beats below.
    constexpr auto maxInt = std::numeric_limits<int>::max();

    // Flattens a result into the "headline | line | line" form that the ModeCase strings use, so a
    // wrong or missing line shows up in one string comparison.
    juce::String joined (const ModeText& text)
    {
        return text.headline + " | " + text.lines.joinIntoString (" | ");
    }

    /** The span from one label to another at "25" at which the unmended split said "0 Bars + 4.00 Beats". */
    double hairBelowTwoSeconds()
    {
        const auto rate = findFrameRate ("25");
        // The two label times are each computed in floating point, so their difference is not
        // exactly 2 s; the test below pins it to 1.9999999999999998, which is 3.9999999999999996
        // beats at 120 BPM.
        return timecodeToSeconds ("00:00:02:07", rate) - timecodeToSeconds ("00:00:00:07", rate);
    }

    //==============================================================================
    TEST (NumberText, WritesFixedDecimals)
    {
        // One formatFixed input, the number of decimals asked for, and the exact text expected.
        struct Case
        {
            double value;
            int decimals;
            const char* expected;
        };

        // The last two rows show how the decimals count is clamped: a negative count writes no
        // decimals, so 7.0 with -2 gives "7", and 99 is cut to 20 decimals. NaN writes as zero
        // with the requested decimals.
        const Case cases[] = {
            { 20.6, 2, "20.60" }, // the documented examples
            { 10.0, 3, "10.000" },
            { 0.125, 2, "0.12" }, // an exact binary tie rounds to even, as printf does
            { 0.375, 2, "0.38" },
            { 2.5, 0, "2" },
            { 3.5, 0, "4" },
            { 0.0005, 3, "0.001" }, // 0.0005 is a hair above the tie in binary
            { 1.0005, 3, "1.000" }, // and 1.0005 a hair below
            { -1.25, 1, "-1.2" },
            { -0.0, 3, "0.000" }, // no sign without a non-zero digit
            { -0.0001, 3, "0.000" },
            { -0.0006, 3, "-0.001" },
            { 1.5e20, 2, "150000000000000000000.00" },
            { nan, 3, "0.000" },
            { 7.0, -2, "7" },
            { 1.0, 99, "1.00000000000000000000" }, // clamped to 20 decimals
        };

        // On failure the value and decimal count are streamed so the failing row can be
        // identified.
        for (const auto& c : cases)
            EXPECT_EQ (formatFixed (c.value, c.decimals), juce::String (c.expected)) << c.value << " with " << c.decimals;
    }

    TEST (NumberText, WritesHugeValuesInFullAndInfinitySaturated)
    {
        // Large enough for printf's full expansion of the double maximum: 309 integer digits, a
        // point and two decimals.
        char expected[400];

        std::snprintf (expected, sizeof (expected), "%.3f", 1e300);
        EXPECT_EQ (formatFixed (1e300, 3), juce::String (expected));
        // 1e300 is written out in full: 301 integer digits, the point and three decimals make 305
        // characters.
        EXPECT_EQ (formatFixed (1e300, 3).length(), 305);

        std::snprintf (expected, sizeof (expected), "%.2f", std::numeric_limits<double>::max());
        // Infinity saturates to the largest finite double written in full, and minus infinity to
        // the same digits with a leading minus.
        EXPECT_EQ (formatFixed (inf, 2), juce::String (expected));
        EXPECT_EQ (formatFixed (-inf, 2), "-" + juce::String (expected));
    }

    TEST (NumberText, MatchesPrintfInTheClassicLocale)
    {
        // The rule is printf's "%.*f"; JUCE 7's String (double, n) writes the same for ordinary values.
        std::mt19937_64 random (1234);
        // Fixed seed 1234 keeps the 100000 draws the same on every run, so a failure reproduces.
        std::uniform_real_distribution<double> wide (-1e7, 1e7);
        char expected[400];

        for (auto i = 0; i < 100000; ++i)
        {
            // Even iterations draw from a wide range; odd ones pick a multiple of 0.001 between
            // -1000 and 1000 (random() % 2000001 gives 0 to 2000000), which lands on many decimal
            // ties such as 0.125 or 2.5.
            const auto value = (i % 2 == 0) ? wide (random) : static_cast<double> (random() % 2000001) / 1000.0 - 1000.0;
            const auto decimals = static_cast<int> (random() % 5);
            std::snprintf (expected, sizeof (expected), "%.*f", decimals, value);

            const auto printed = juce::String (expected);
            // printf writes a minus sign on a value that rounds to zero, such as -0.001 at two
            // decimals giving "-0.00"; formatFixed writes no sign without a non-zero digit, so the
            // expected text drops the minus in that case.
            const auto negativeZero = printed.startsWithChar ('-') && printed.removeCharacters ("-0.").isEmpty();

            // ASSERT stops the loop at the first mismatch instead of reporting up to 100000
            // failures.
            ASSERT_EQ (formatFixed (value, decimals), negativeZero ? printed.substring (1) : printed) << value;

            // The cross-check against JUCE's own String (double, n) runs only for a positive
            // decimal count and a result that is not a signed zero.
            if (decimals > 0 && ! negativeZero)
            {
                ASSERT_EQ (formatFixed (value, decimals), juce::String (value, decimals)) << value;
            }
        }
    }

    //==============================================================================
    TEST (MusicalSplit, SplitsBeatsWithTheWholeBarTolerance)
    {
        // One musicalSplit input and the expected bars, whole beats and leftover fraction of a
        // beat.
        struct Case
        {
            double beats;
            int beatsPerBar;
            int bars, wholeBeats;
            double fraction;
        };

        // Worked example: 22.5 beats in 4/4 is 5 bars (20 beats) plus 2.5 beats, that is 2 whole
        // beats and 0.5. The tolerance is a millionth of a bar: 3e-6 beat below 4 is 7.5e-7 bar,
        // so it counts as the bar, while 5e-6 beat is 1.25e-6 bar and does not. A beats-per-bar of
        // 0 is raised to 1, so 7 beats are 7 bars.
        const Case cases[] = {
            { 20.0, 4, 5, 0, 0.0 },
            { 22.5, 4, 5, 2, 0.5 },
            { 3.9999999999999996, 4, 1, 0, 0.0 }, // a hair below a whole bar is that bar
            { 4.0 - 3e-6, 4, 1, 0, 0.0 }, // within 1e-6 bar
            { 4.0 - 5e-6, 4, 0, 3, 1.0 - 5e-6 }, // beyond it
            { 2.9999999, 4, 0, 3, 0.0 }, // whole beats have the same tolerance
            { 7.0, 0, 7, 0, 0.0 }, // beats per bar at least 1
            { 1e300, 4, maxInt, maxInt, 0.0 }, // counts saturate
        };

        for (const auto& c : cases)
        {
            const auto split = musicalSplit (c.beats, c.beatsPerBar);
            EXPECT_EQ (split.bars, c.bars) << c.beats;
            EXPECT_EQ (split.wholeBeats, c.wholeBeats) << c.beats;

            // At 1e300 beats the fraction has no meaningful value, so only its sign is checked
            // there.
            if (c.beats < 1e100)
            {
                EXPECT_NEAR (split.fraction, c.fraction, 1e-9) << c.beats;
            }

            // Every case, saturated ones included, must leave a fraction that is not negative.
            EXPECT_GE (split.fraction, 0.0) << c.beats;
        }
    }

    //==============================================================================
    struct ModeCase
    {
        // Span whose fields follow the order seconds, tempo, numerator, denominator, rate label,
        // bars; an empty brace gives the defaults, which the first cases show as 10 s at 120 BPM
        // in 4/4.
        Span span;
        // When true the remainder is written as note values instead of decimal beats.
        bool musical;
        const char* expected; // headline | line | line ...
    };

    TEST (MusicalMeasures, BarsBeats)
    {
        // Worked example: 10.3 s at 120 BPM is 20.6 beats, 5 bars plus 0.6 beat. In musical form
        // 0.6 beat is an 8th (0.5) plus 0.1 beat, which is 0.05 s at 0.5 s per beat. With 97 BPM
        // in 3/4, 7.25 s is 11.72 beats: 3 bars, 2 beats, an 8th and 0.2208 beat, about 0.137 s.
        // For 2.2 s, 0.4 beat is a 16th plus 0.15 beat, or 0.075 s.
        const ModeCase cases[] = {
            // Edge cases.
            { {}, false, "5 Bars + 0.00 Beats | Total Beats: 20.00 | Duration: 10.000 s | Time Signature: 4/4" },
            { {}, true, "5 Bars + 0 Beats | Total Beats: 20.00 | Duration: 10.000 s | Time Signature: 4/4" },
            { { 10.3 }, false, "5 Bars + 0.60 Beats | Total Beats: 20.60 | Duration: 10.300 s | Time Signature: 4/4" },
            { { 10.3 }, true, "5 Bars + 0 Beats + 8th + 0.050s (approx 1 frame) | Total Beats: 20.60 | Duration: 10.300 s | Time Signature: 4/4" },
            { { 7.25, 97.0, 3 }, false, "3 Bars + 2.72 Beats | Total Beats: 11.72 | Duration: 7.250 s | Time Signature: 3/4" },
            { { 7.25, 97.0, 3 }, true, "3 Bars + 2 Beats + 8th + 0.137s (approx 3 frames) | Total Beats: 11.72 | Duration: 7.250 s | Time Signature: 3/4" },
            { { 2.5 }, true, "1 Bars + 1 Beat | Total Beats: 5.00 | Duration: 2.500 s | Time Signature: 4/4" },
            { { 2.2 }, true, "1 Bars + 0 Beats + 16th + 0.075s (approx 2 frames) | Total Beats: 4.40 | Duration: 2.200 s | Time Signature: 4/4" },
            // Numerator 0 counts as 1 beat per bar but shows as 0; denominator 0 only shows.
            { { 10.0, 120.0, 0, 4 }, false, "20 Bars + 0.00 Beats | Total Beats: 20.00 | Duration: 10.000 s | Time Signature: 0/4" },
            { { 10.0, 120.0, -3, 0 }, false, "20 Bars + 0.00 Beats | Total Beats: 20.00 | Duration: 10.000 s | Time Signature: -3/0" },
            // A negative span counts as 0 s; so do non-finite spans and tempos.
            { { -4.0 }, false, "0 Bars + 0.00 Beats | Total Beats: 0.00 | Duration: 0.000 s | Time Signature: 4/4" },
            { { nan }, true, "0 Bars + 0 Beats | Total Beats: 0.00 | Duration: 0.000 s | Time Signature: 4/4" },
            { { inf }, false, "0 Bars + 0.00 Beats | Total Beats: 0.00 | Duration: 0.000 s | Time Signature: 4/4" },
            { { 10.0, inf }, false, "0 Bars + 0.00 Beats | Total Beats: 0.00 | Duration: 10.000 s | Time Signature: 4/4" },
            { { 10.0, -nan }, true, "0 Bars + 0 Beats | Total Beats: 0.00 | Duration: 10.000 s | Time Signature: 4/4" },
        };

        // Each case goes through makeSegment in BarsBeats mode, with the musical flag taken from
        // the row.
        for (const auto& c : cases)
            EXPECT_EQ (joined (calculateBarsBeats (makeSegment (c.span, CalcMode::BarsBeats, c.musical))), juce::String (c.expected));
    }

    TEST (MusicalMeasures, BarsBeatsCountsAHairBelowAWholeBarAsTheBar)
    {
        // 00:00:00:07 to 00:00:02:07 at "25", 120 BPM, 4/4.
        const auto d = hairBelowTwoSeconds();
        // Exact equality pins the floating-point input so that the bar tolerance, not a rounding
        // accident, is what the next two lines test.
        ASSERT_EQ (d, 1.9999999999999998);

        const Span span { d, 120.0, 4, 4, "25" };
        // 3.9999999999999996 beats is within a millionth of a bar of 4, so the headline reads one
        // whole bar in both the decimal and the musical form.
        EXPECT_EQ (calculateBarsBeats (makeSegment (span, CalcMode::BarsBeats)).headline, "1 Bars + 0.00 Beats");
        EXPECT_EQ (calculateBarsBeats (makeSegment (span, CalcMode::BarsBeats, true)).headline, "1 Bars + 0 Beats");
    }

    TEST (MusicalMeasures, Tempo)
    {
        // Tempo is the beat count (bars times beats per bar) over the span: 8 bars of 4/4 in 10 s
        // is 32 beats, 192 BPM. The rounded line rounds halves to even: 73 quarter-note bars in
        // 120 s is 36.5 BPM and rounds to 36, while 75 gives 37.5 and rounds to 38. A numerator of
        // 0 counts as 1 beat per bar, giving 8 beats in 10 s, or 48 BPM. In the last row, (2^31 −
        // 1) squared is 4611686014132420609, which a double holds as ...608.
        const ModeCase cases[] = {
            // Edge cases.
            { { 10.0, 120.0, 4, 4, "24", 8 }, false, "192.000 BPM | Exact BPM: 192.0000 | Rounded: 192 BPM" },
            { { 0.0 }, false, "0 BPM | Duration is zero" },
            { { 120.0, 120.0, 1, 4, "24", 73 }, false, "36.500 BPM | Exact BPM: 36.5000 | Rounded: 36 BPM" },
            { { 120.0, 120.0, 1, 4, "24", 75 }, false, "37.500 BPM | Exact BPM: 37.5000 | Rounded: 38 BPM" },
            { { 10.0, 120.0, 4, 4, "24", 8 }, true, "192.000 BPM | Exact BPM: 192.0000 | Rounded: 192 BPM" },
            { { -1.0 }, false, "0 BPM | Duration is zero" },
            { { nan }, false, "0 BPM | Duration is zero" },
            { { inf }, false, "0 BPM | Duration is zero" },
            { { 10.0, 120.0, 0, 4, "24", 8 }, false, "48.000 BPM | Exact BPM: 48.0000 | Rounded: 48 BPM" },
            { { 10.0, 120.0, 4, 4, "24", 0 }, false, "0.000 BPM | Exact BPM: 0.0000 | Rounded: 0 BPM" },
            // The integer product of bars and beats per bar never overflows.
            { { 60.0, 120.0, maxInt, 4, "24", maxInt }, false, "4611686014132420608.000 BPM | Exact BPM: 4611686014132420608.0000 | Rounded: 4611686014132420608 BPM" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (joined (calculateTempo (makeSegment (c.span, CalcMode::Tempo, c.musical))), juce::String (c.expected));
    }

    TEST (MusicalMeasures, Duration)
    {
        // Duration is the beat count at the tempo: 8 bars of 4/4 at 120 BPM is 32 beats at 0.5 s,
        // 16 s. The unknown label "23.98" falls back to the 24 table entry. 9 bars of 7/8 at 97
        // BPM is 63 beats, 38.969 s. A negative tempo gives negative seconds but a clamped
        // 00:00:00:00 label. A tempo of 1e-300 makes one beat about 6e301 s, which saturates at
        // the last label.
        const ModeCase cases[] = {
            // Edge cases.
            { { 10.0, 120.0, 4, 4, "24", 8 }, false, "00:00:16:00 | Seconds: 16.000 s | Total Beats: 32 | At 24 FPS" },
            { { 10.0, 0.0, 4, 4, "24", 8 }, false, "00:00:00:00 | Seconds: 0.000 s | Total Beats: 32 | At 24 FPS" },
            { { 10.0, 120.0, 4, 4, "23.98", 8 }, false, "00:00:16:00 | Seconds: 16.000 s | Total Beats: 32 | At 24 FPS" },
            { { 10.0, 120.0, 4, 4, "24", 8 }, true, "00:00:16:00 | Seconds: 16.000 s | Total Beats: 32 | At 24 FPS" },
            { { 0.0, 97.0, 7, 8, "29.97 DF", 9 }, false, "00:00:38;28 | Seconds: 38.969 s | Total Beats: 63 | At 29.97 DF FPS" },
            { { 0.0, 90.0, 4, 4, "23.976", 4 }, false, "00:00:10:16 | Seconds: 10.667 s | Total Beats: 16 | At 23.976 FPS" },
            { { 0.0, -120.0, 4, 4, "24", 8 }, false, "00:00:00:00 | Seconds: -16.000 s | Total Beats: 32 | At 24 FPS" },
            { { 0.0, nan, 4, 4, "24", 8 }, false, "00:00:00:00 | Seconds: 0.000 s | Total Beats: 32 | At 24 FPS" },
            { { 0.0, 1e-300, 1, 4, "24", 1 }, false, nullptr }, // 6e301 s: the last label, no "inf"
        };

        for (const auto& c : cases)
        {
            const auto result = calculateDuration (makeSegment (c.span, CalcMode::Duration, c.musical));

            // A null expectation marks the saturating row, which only checks the headline.
            if (c.expected != nullptr)
                EXPECT_EQ (joined (result), juce::String (c.expected));
            else
                EXPECT_EQ (result.headline, "2147483647:59:59:23");
        }
    }

    //==============================================================================
    TEST (MusicalMeasures, NoteValueText)
    {
        // A beat fraction, the tempo in BPM, the frame-rate label, and the note-value text
        // expected for that fraction.
        struct Case
        {
            double fraction, tempo;
            const char* rate;
            const char* expected;
        };

        // The largest note not above the fraction is named, and whatever is left over is written
        // in seconds and frames when it exceeds 0.001 s. Worked example: 0.9 beat takes a dotted
        // 8th (0.75), leaving 0.15 beat, which is 0.075 s at 120 BPM or 1.8 frames at 24, so 2.
        // 0.1 beat is below the 32nd (0.125), so all of it is leftover: 0.05 s, 1.2 frames. A
        // tempo of 0, NaN or infinity names the note but writes no leftover; a negative fraction
        // or NaN gives empty text.
        const Case cases[] = {
            // Edge cases.
            { 0.1, 120.0, "24", "+ 0.050s (approx 1 frame)" },
            { 0.9, 120.0, "24", "+ dotted 8th + 0.075s (approx 2 frames)" },
            { 0.5, 120.0, "24", "+ 8th" },
            { 0.75, 120.0, "24", "+ dotted 8th" },
            { 0.25, 97.0, "24", "+ 16th" },
            { 0.2, 120.0, "24", "+ 32nd + 0.038s (approx 1 frame)" },
            { 0.0009, 120.0, "24", "" },
            { 0.001, 120.0, "24", "" }, // 0.0005 s is not above 0.001 s ...
            { 0.004, 120.0, "24", "+ 0.002s (approx 0 frames)" }, // ... 0.002 s is: "0 frames"
            { 0.2, 0.0, "24", "+ 32nd" }, // tempo 0: no leftover
            { 0.1, 0.0, "24", "" },
            { 0.1, -120.0, "24", "" },
            { nan, 120.0, "24", "" },
            { 0.3, nan, "24", "+ 16th" },
            { 0.3, inf, "24", "+ 16th" },
            { -0.5, 120.0, "24", "" },
            // Frames at the real rate: 0.1 s is 2.4 frames at 24, 2.3976 at 23.976, 5.994 at 59.94.
            { 0.1, 60.0, "23.976", "+ 0.100s (approx 2 frames)" },
            { 0.1, 60.0, "59.94 DF", "+ 0.100s (approx 6 frames)" },
            // At "29.97 DF" frames are counted at the table's 29.97, not 30000 / 1001:
            // 0.01668334 s is 0.4999997 frames at 29.97 but 0.5000002 at 29.97003.
            { 0.01668334, 60.0, "29.97 DF", "+ 0.017s (approx 0 frames)" },
            { 0.01668334, 60.0, "30", "+ 0.017s (approx 1 frame)" },
        };

        // The rate comes from findFrameRate, so the frame count follows that table entry's fps.
        for (const auto& c : cases)
            EXPECT_EQ (noteValueText (c.fraction, c.tempo, findFrameRate (c.rate)), juce::String (c.expected))
                << c.fraction << " at " << c.tempo << " BPM, " << c.rate;
    }

    TEST (MusicalMeasures, NoteNamesFollowTheLowerNumber)
    {
        struct Case
        {
            // Lower number of the time signature, and the expected name of each of the four
            // fractions for it.
            int denominator;
            const char* names[4]; // 0.75, 0.5, 0.25 and 0.125 beat
        };

        // Each step of the lower number halves the note names. Denominators outside 1, 2, 4, 8, 16
        // and 32, including 0, 3, 64 and negatives, are named as in 4.
        const Case cases[] = {
            { 1, { "dotted half", "half", "quarter", "8th" } },
            { 2, { "dotted quarter", "quarter", "8th", "16th" } },
            { 4, { "dotted 8th", "8th", "16th", "32nd" } },
            { 8, { "dotted 16th", "16th", "32nd", "64th" } },
            { 16, { "dotted 32nd", "32nd", "64th", "128th" } },
            { 32, { "dotted 64th", "64th", "128th", "256th" } },
            // Outside the table: named as in 4.
            { 0, { "dotted 8th", "8th", "16th", "32nd" } },
            { 3, { "dotted 8th", "8th", "16th", "32nd" } },
            { 64, { "dotted 8th", "8th", "16th", "32nd" } },
            { -8, { "dotted 8th", "8th", "16th", "32nd" } },
        };

        // 0.75, 0.5, 0.25 and 0.125 beat hit a dotted note, a plain note and the two shorter notes
        // exactly, so no leftover text is expected.
        const double fractions[] = { 0.75, 0.5, 0.25, 0.125 };

        for (const auto& c : cases)
            for (size_t i = 0; i < std::size (fractions); ++i)
                EXPECT_EQ (noteValueText (fractions[i], 120.0, findFrameRate ("24"), c.denominator),
                           "+ " + juce::String (c.names[i]))
                    << fractions[i] << " beat in " << c.denominator;

        // The search and the leftover are the same in every meter; only the name changes.
        EXPECT_EQ (noteValueText (0.9, 120.0, findFrameRate ("24"), 8), "+ dotted 16th + 0.075s (approx 2 frames)");
        // The leftover of 0.05 s depends only on the tempo, so it is the same in 8 as in 4.
        EXPECT_EQ (noteValueText (0.1, 120.0, findFrameRate ("24"), 8), "+ 0.050s (approx 1 frame)");
    }

    TEST (MusicalMeasures, BeatsAndSecondsTexts)
    {
        struct Case
        {
            double beats;
            const char* expected;
        };

        // A beat count within half a thousandth of a whole number is written as that integer, so
        // 1.0004 and 0.9995 both give "1 beat" in the singular; other values get three decimals.
        // Negative and NaN counts give "0 beats". 2^32 is written in full, beyond the int range.
        const Case cases[] = {
            { 1.0004, "1 beat" }, // edge case
            { 2.5, "2.500 beats" },
            { -3.0, "0 beats" },
            { 0.0, "0 beats" },
            { 3.0, "3 beats" },
            { 0.9995, "1 beat" },
            { 2.2, "2.200 beats" },
            { 6.5, "6.500 beats" },
            { nan, "0 beats" },
            { 4294967296.0, "4294967296 beats" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (beatsText (c.beats), juce::String (c.expected)) << c.beats;

        // At 1e300 the count is written with three decimals even though it is whole, so the
        // integer form does not reach that magnitude.
        EXPECT_TRUE (beatsText (1e300).endsWith (".000 beats"));
        EXPECT_TRUE (isSaneText (beatsText (inf)));

        EXPECT_EQ (secondsText (10.0), "10.000 s");
        // Seconds are written with three decimals, so 599.9994 is cut to 599.999; negative zero
        // and NaN both write as 0.000.
        EXPECT_EQ (secondsText (599.9994), "599.999 s");
        EXPECT_EQ (secondsText (-0.0), "0.000 s");
        EXPECT_EQ (secondsText (nan), "0.000 s");
    }
} // namespace
} // namespace spanmark
