/*
 * Checks the frame-rate table and the timecode engine: lookup of rates by label, tidying and
 * parsing of typed text, conversion between timecode labels and seconds at whole, fractional,
 * drop-frame and video-frame (NDF) rates, formatting and normalising of fields, and saturation at
 * the last label for huge or infinite times. The heaviest tests sweep every label of an hour or
 * every frame of eleven minutes through the write and read conversions, and require each label to
 * come back unchanged or each time to land within half a frame. A separate counter steps through
 * drop-frame labels on its own, so the engine's drop-frame numbering is checked against an
 * independent count.
 */
#include "engine/Timecode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace spanmark
{
namespace
{
    // Local infinity and NaN for the edge cases; this file does not include the engine test
    // helpers.
    constexpr auto inf = std::numeric_limits<double>::infinity();
    constexpr auto nan = std::numeric_limits<double>::quiet_NaN();

    // findFrameRate falls back to the "24" entry for an unknown label, so this wrapper fails the
    // test if the label was not found, instead of silently testing at 24 fps.
    FrameRate rate (const char* label)
    {
        const auto found = findFrameRate (label);
        EXPECT_EQ (found.label, juce::String (label)) << "no such rate in the table";
        return found;
    }

    // Writes the four fields as one space-separated string so that a single comparison covers them
    // all and a failure prints readable numbers.
    juce::String fieldsText (const TimecodeFields& f)
    {
        return juce::String (f.hours) + " " + juce::String (f.minutes) + " " + juce::String (f.seconds) + " "
               + juce::String (f.frames);
    }

    //==============================================================================
    TEST (FrameRateTable, HasTheFourteenRatesInOrder)
    {
        // One expected table row; countsVideoFrames is set only on the three NDF rows.
        struct Row
        {
            const char* label;
            double fps;
            bool dropFrame;
            int nominal;
            bool countsVideoFrames = false;
        };

        // The frame-rate table and the nominal frame counts.
        const Row expected[] = {
            { "23.976", 23.976, false, 24 },
            { "24", 24.0, false, 24 },
            { "25", 25.0, false, 25 },
            { "29.97", 29.97, false, 30 },
            { "29.97 DF", 29.97, true, 30 },
            { "30", 30.0, false, 30 },
            { "48", 48.0, false, 48 },
            { "50", 50.0, false, 50 },
            { "59.94", 59.94, false, 60 },
            { "59.94 DF", 59.94, true, 60 },
            { "60", 60.0, false, 60 },
            { "23.976 NDF", 24000.0 / 1001.0, false, 24, true },
            { "29.97 NDF", 30000.0 / 1001.0, false, 30, true },
            { "59.94 NDF", 60000.0 / 1001.0, false, 60, true },
        };

        // ASSERT stops the test before the indexed loop if the table size differs.
        const auto& rates = getFrameRates();
        ASSERT_EQ (rates.size(), std::size (expected));

        for (size_t i = 0; i < rates.size(); ++i)
        {
            SCOPED_TRACE (expected[i].label);
            EXPECT_EQ (rates[i].label, juce::String (expected[i].label));
            // Exact double equality: each fps must match the literal or quotient in the expected
            // row.
            EXPECT_EQ (rates[i].fps, expected[i].fps);
            EXPECT_EQ (rates[i].dropFrame, expected[i].dropFrame);
            EXPECT_EQ (nominalFrameCount (rates[i]), expected[i].nominal);
            EXPECT_EQ (rates[i].countsVideoFrames, expected[i].countsVideoFrames);
            // Every label in the table must be found by its own text.
            EXPECT_EQ (findFrameRate (expected[i].label).label, juce::String (expected[i].label));
        }
    }

    TEST (FrameRateTable, UnknownLabelsFallBackTo24)
    {
        // Only an exact label matches: a near-miss such as "23.98", a trailing space, lower-case
        // "df" or a drop-frame tag on 60 all fall back to 24.
        for (const auto* label : { "23.98", "24 ", "", "29.97df", "60 DF" })
        {
            SCOPED_TRACE (label);
            const auto found = findFrameRate (label);
            EXPECT_EQ (found.label, "24");
            EXPECT_EQ (found.fps, 24.0);
            EXPECT_FALSE (found.dropFrame);
        }
    }

    TEST (FrameRateTable, NominalCountIsClampedForRatesOutsideTheTable)
    {
        // The nominal count is the rate rounded and clamped into 1 to 1000, so zero, negative and
        // NaN rates give 1 and huge or infinite ones 1000; 12.5 rounds half to even, giving 12.
        EXPECT_EQ (nominalFrameCount ({ "x", 0.0, false }), 1);
        EXPECT_EQ (nominalFrameCount ({ "x", -30.0, false }), 1);
        EXPECT_EQ (nominalFrameCount ({ "x", nan, false }), 1);
        EXPECT_EQ (nominalFrameCount ({ "x", 1e300, false }), 1000);
        EXPECT_EQ (nominalFrameCount ({ "x", inf, true }), 1000);
        EXPECT_EQ (nominalFrameCount ({ "x", 12.5, false }), 12); // halves to even
    }

    //==============================================================================
    TEST (Timecode, SanitiseKeepsDigitsAndSeparators)
    {
        struct Case
        {
            const char* typed;
            const char* expected;
        };

        // Only digits and the ':' and ';' separators survive; spaces, letters, dots and minus
        // signs are removed. A run of exactly eight digits then gets colons between pairs, while 7
        // or 9 digits stay as typed.
        const Case cases[] = {
            { "01020304", "01:02:03:04" }, // edge case
            { "0102030", "0102030" },
            { "1:2:3:4", "1:2:3:4" },
            { "01 02 03 04", "01:02:03:04" },
            { "-01.02a03b04", "01:02:03:04" },
            { "00;00;10;00", "00;00;10;00" },
            { "12:34x", "12:34" },
            { "abc", "" },
            { "", "" },
            { "123456789", "123456789" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (sanitiseTimecodeText (c.typed), juce::String (c.expected)) << c.typed;

        // Non-ASCII characters, Unicode digits among them, are dropped whole.
        EXPECT_EQ (sanitiseTimecodeText (juce::String::fromUTF8 (u8"0\u0661:2\u00e9")), "0:2");
    }

    TEST (Timecode, ParseReadsLooselyTypedText)
    {
        struct Case
        {
            const char* text;
            TimecodeFields expected;
        };

        constexpr auto maxInt = std::numeric_limits<int>::max();

        // Text without separators is split into pairs from the right, with hours taking whatever
        // is left: "123456789" gives 123, 45, 67, 89, and "0102030" is read as 00102030. Text with
        // separators fills fields from the left, so "10:05" is 10 hours and 5 minutes. Empty
        // fields read 0, a fifth field is ignored, minus signs vanish, and no carrying happens
        // here, so 75 seconds stays 75. Each field saturates at the int maximum, so in a 30-digit
        // string only the last six digits land in minutes, seconds and frames.
        const Case cases[] = {
            { "01:02:03:04", { 1, 2, 3, 4 } },
            { "01:02:03;04", { 1, 2, 3, 4 } },
            { "01020304", { 1, 2, 3, 4 } },
            { "0102030", { 0, 10, 20, 30 } }, // 7 digits: right-aligned pairs
            { "1234", { 0, 0, 12, 34 } },
            { "5", { 0, 0, 0, 5 } },
            { "123456789", { 123, 45, 67, 89 } },
            { "10:05", { 10, 5, 0, 0 } }, // colon text is left-aligned
            { "00:00:10", { 0, 0, 10, 0 } },
            { "1:2:3:4:5", { 1, 2, 3, 4 } },
            { "::10:", { 0, 0, 10, 0 } },
            { "no digits", { 0, 0, 0, 0 } },
            { "", { 0, 0, 0, 0 } },
            { "-5:-3", { 5, 3, 0, 0 } },
            { "00:00:75:40", { 0, 0, 75, 40 } },
            // Saturation at the int maximum, however long the digit string.
            { "99999999999999999999:99999999999:00:00", { maxInt, maxInt, 0, 0 } },
            { "2147483647:2147483648:0:0", { maxInt, maxInt, 0, 0 } },
            { "123456789012345678901234567890", { maxInt, 56, 78, 90 } },
        };

        for (const auto& c : cases)
            EXPECT_EQ (fieldsText (parseTimecodeFields (c.text)), fieldsText (c.expected)) << c.text;
    }

    //==============================================================================
    TEST (Timecode, ReadsSeconds)
    {
        struct Case
        {
            const char* text;
            const char* rate;
            double expected;
        };

        // Edge cases and worked examples.
        const Case cases[] = {
            { "00:00:10:00", "24", 10.0 },
            { "00:00:75:40", "24", 1840.0 / 24.0 },
            { "00:01:00:12", "23.976", (60.0 * 23.976 + 12.0) / 23.976 },
            { "00:00:21:00", "23.976", (21.0 * 23.976) / 23.976 },
            { "01:00:00:00", "29.97", 3600.0 },
            { "00:10:00;00", "29.97 DF", 17982.0 / (30.0 * 1000.0 / 1001.0) },
            { "00:01:00;00", "29.97 DF", 1798.0 / (30.0 * 1000.0 / 1001.0) },
            { "00:01:00;02", "29.97 DF", 1800.0 / (30.0 * 1000.0 / 1001.0) },
            { "00:01:00;00", "59.94 DF", 3596.0 / (60.0 * 1000.0 / 1001.0) },
            { "00:10:00;00", "59.94 DF", 35964.0 / (60.0 * 1000.0 / 1001.0) },
            { "garbage", "24", 0.0 },
            { "00:00:10:00", "nonsense", 10.0 },
        };

        for (const auto& c : cases)
            EXPECT_EQ (timecodeToSeconds (c.text, findFrameRate (c.rate)), c.expected) << c.text << " @ " << c.rate;

        // 17982 frames of 1001 / 30000 s each is 599.9994 s, a little short of ten minutes.
        EXPECT_NEAR (timecodeToSeconds ("00:10:00;00", rate ("29.97 DF")), 599.9994, 1e-9);
        EXPECT_NEAR (timecodeToSeconds ("00:00:75:40", rate ("24")), 76.667, 0.001);
    }

    TEST (Timecode, ReadsHugeFieldsAsFiniteTimes)
    {
        // Largest int as a double, used as the saturated hour count.
        constexpr auto maxInt = static_cast<double> (std::numeric_limits<int>::max());
        const auto hugeText = juce::String ("9999999999999999999999999999:9999999999:9999999999:9999999999");

        // Every field of the huge text saturates, so each rate must still give a finite time
        // beyond int-maximum hours.
        for (const auto& r : getFrameRates())
        {
            SCOPED_TRACE (r.label);
            const auto seconds = timecodeToSeconds (hugeText, r);
            EXPECT_TRUE (std::isfinite (seconds));
            EXPECT_GT (seconds, maxInt * 3600.0);
        }

        // Int-maximum hours at a whole rate read back as exactly that many hours of seconds.
        EXPECT_EQ (timecodeToSeconds ("2147483647:00:00:00", rate ("24")), maxInt * 3600.0);
    }

    //==============================================================================
    TEST (Timecode, WritesSeconds)
    {
        struct Case
        {
            double seconds;
            const char* rate;
            const char* expected;
        };

        // Negative times clamp to zero; drop-frame labels keep ';' even then, and hours grow
        // beyond two digits (360000 s is 100 hours). At 29.97 DF, 60.06 s is 1800 frames, the
        // first label of minute 1 after the two skipped ones. At 59.94 DF the first hour is 216000
        // − 54 × 4 = 215784 frames, and 60.06 s is frame 3600, the first label after four skipped
        // ones.
        const Case cases[] = {
            // Edge cases and worked examples.
            { 10.0, "24", "00:00:10:00" },
            { -5.0, "24", "00:00:00:00" },
            { -5.0, "29.97 DF", "00:00:00;00" },
            { 360000.0, "24", "100:00:00:00" },
            { 60.0, "23.976", "00:01:00:00" },
            { 60.06, "29.97 DF", "00:01:00;02" },
            { 17982.0 * 1001.0 / 30000.0, "29.97 DF", "00:10:00;00" },
            { 599.9994, "29.97 DF", "00:10:00;00" },
            // Whole-number rates: the frame count, rounded halves to even, split at fps.
            { 1.0 / 48.0, "24", "00:00:00:00" },
            { 3.0 / 48.0, "24", "00:00:00:02" },
            { 0.5, "25", "00:00:00:12" }, // 12.5 frames
            { 3599.99, "30", "01:00:00:00" },
            { 86400.0, "60", "24:00:00:00" },
            // Fractional non-drop rates: whole seconds, then the frames of the started second.
            { 21.0, "23.976", "00:00:21:00" },
            { 20.99, "23.976", "00:00:21:00" }, // 0.99 × 23.976 = 23.74 rounds to 24: carry
            { 20.97, "23.976", "00:00:20:23" },
            { 3600.5, "29.97", "01:00:00:15" }, // 0.5 × 29.97 = 14.985
            { 59.995, "59.94", "00:01:00:00" }, // 0.995 × 59.94 = 59.64 rounds to 60: carry
            { 0.0, "59.94", "00:00:00:00" },
            // Drop-frame at 59.94.
            { 215784.0 * 1001.0 / 60000.0, "59.94 DF", "01:00:00;00" }, // 215784 frames in the first hour
            { 60.06, "59.94 DF", "00:01:00;04" },
        };

        // The rate is looked up by label, so an unknown label here would test the 24 fallback.
        for (const auto& c : cases)
            EXPECT_EQ (secondsToTimecode (c.seconds, findFrameRate (c.rate)), juce::String (c.expected))
                << c.seconds << " @ " << c.rate;
    }

    TEST (Timecode, WritesNonFiniteAndHugeTimesSaturated)
    {
        struct Case
        {
            double seconds;
            const char* rate;
            const char* expected;
        };

        // Times beyond the last label, including infinity, saturate at int-maximum hours with the
        // last frame of the last second, whose number is the nominal count minus one. NaN and
        // minus infinity give the zero label. At 25 fps exactly int-maximum hours is still a valid
        // label and is written as such.
        const Case cases[] = {
            { nan, "24", "00:00:00:00" },
            { nan, "29.97 DF", "00:00:00;00" },
            { -inf, "23.976", "00:00:00:00" },
            { inf, "24", "2147483647:59:59:23" },
            { inf, "23.976", "2147483647:59:59:23" },
            { inf, "29.97 DF", "2147483647:59:59;29" },
            { 1e300, "59.94 DF", "2147483647:59:59;59" },
            { 1e300, "60", "2147483647:59:59:59" },
            { 2147483648.0 * 3600.0, "25", "2147483647:59:59:24" },
            { 2147483647.0 * 3600.0, "25", "2147483647:00:00:00" },
            { 2147483647.0 * 3600.0, "29.97", "2147483647:00:00:00" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (secondsToTimecode (c.seconds, findFrameRate (c.rate)), juce::String (c.expected))
                << c.seconds << " @ " << c.rate;
    }

    TEST (Timecode, RatesOutsideTheTableStayDefined)
    {
        // Clamped into [1, 1000] fps; the point is defined behaviour (the sanitizer build checks it).
        for (const auto fps : { 0.0, -1.0, nan, inf, -inf, 0.25, 1e12 })
        {
            for (const auto drop : { false, true })
            {
                // A rate that is not in the table; its fps is clamped into 1 to 1000 before use.
                const FrameRate odd { "odd", fps, drop };
                EXPECT_TRUE (std::isfinite (timecodeToSeconds ("01:02:03:04", odd))) << fps;
                EXPECT_FALSE (secondsToTimecode (1e9, odd).isEmpty()) << fps;
                EXPECT_FALSE (secondsToTimecode (inf, odd).isEmpty()) << fps;
                EXPECT_FALSE (normaliseTimecode ("99:99:99:99999", odd).isEmpty()) << fps;
            }
        }

        // A clamped rate of 1 fps turns 10 s into 10 whole seconds and no frames.
        EXPECT_EQ (secondsToTimecode (10.0, { "odd", 0.0, false }), "00:00:10:00");
    }

    //==============================================================================
    TEST (Timecode, FractionalRatesReadEveryLabelBackToItself)
    {
        // Typed 00:00:21:00 at "23.976" used to come back as 00:00:20:23. Every label with
        // frames below the nominal count must read back exactly, over whole hours of labels.
        for (const auto* label : { "23.976", "29.97", "59.94" })
        {
            // Each label is built from fields and written without the drop-frame separator,
            // matching these non-drop rates.
            const auto r = rate (label);
            const auto n = nominalFrameCount (r);

            // Hour 0 and hour 99 are both swept to cover small and large times.
            for (const auto hour : { 0, 99 })
            {
                auto mismatches = 0;

                for (auto second = 0; second < 3600; ++second)
                {
                    for (auto frame = 0; frame < n; ++frame)
                    {
                        const auto text = formatTimecodeFields ({ hour, second / 60, second % 60, frame }, false);
                        const auto back = secondsToTimecode (timecodeToSeconds (text, r), r);

                        // Every mismatch is counted, but only the first five are reported, so a
                        // systematic error does not flood the output.
                        if (back != text && mismatches++ < 5)
                            ADD_FAILURE() << text << " @ " << label << " came back as " << back;
                    }
                }

                EXPECT_EQ (mismatches, 0) << label << " hour " << hour;
            }
        }
    }

    TEST (Timecode, FractionalRatesStayStableThroughRepeatedRoundTrips)
    {
        // Switching to duration input and back re-resolves the same time over and over.
        const auto r = rate ("23.976");
        juce::String text ("00:00:21:00");

        // Ten write-read cycles; any drift of one frame per cycle would move the label.
        for (auto i = 0; i < 10; ++i)
            text = secondsToTimecode (timecodeToSeconds (text, r), r);

        EXPECT_EQ (text, "00:00:21:00");
    }

    TEST (Timecode, WrittenLabelsLieWithinHalfAFrame)
    {
        for (const auto& r : getFrameRates())
        {
            // For drop-frame rates the real rate is the nominal count times 1000 / 1001, not the
            // table fps of 29.97 or 59.94.
            const auto realRate = r.dropFrame ? nominalFrameCount (r) * 1000.0 / 1001.0 : r.fps;

            for (auto i = 0; i < 20000; ++i)
            {
                const auto seconds = i * 0.7390851332; // an irrational-looking step through 4 hours
                const auto back = timecodeToSeconds (secondsToTimecode (seconds, r), r);
                // ASSERT stops at the first failure for each rate; the 1e-9 slack absorbs
                // floating-point error at exactly half a frame.
                ASSERT_LE (std::abs (back - seconds), 0.5 / realRate + 1e-9) << seconds << " @ " << r.label;
            }
        }
    }

    //==============================================================================
    TEST (VideoFrameTimecode, LabelsAndSecondsAtTheNdfRates)
    {
        struct Case
        {
            const char* rate;
            const char* label;
            double seconds;
        };

        // Frame number (HH × 3600 + MM × 60 + SS) × n + FF, each frame 1001 / (n × 1000) s: an
        // hour of labels is 3603.6 s of picture.
        const Case cases[] = {
            { "23.976 NDF", "00:00:00:00", 0.0 },
            { "23.976 NDF", "00:00:00:01", 1001.0 / 24000.0 },
            { "23.976 NDF", "00:00:01:00", 1.001 },
            { "23.976 NDF", "00:01:00:00", 60.06 },
            { "23.976 NDF", "00:59:59:23", 3603.6 - 1001.0 / 24000.0 },
            { "23.976 NDF", "01:00:00:00", 3603.6 },
            { "23.976 NDF", "01:01:00:00", 3663.66 },
            { "23.976 NDF", "10:00:00:00", 36036.0 },
            { "23.976 NDF", "23:59:59:23", 86486.4 - 1001.0 / 24000.0 },
            { "23.976 NDF", "24:00:00:00", 86486.4 },
            { "23.976 NDF", "99:59:59:23", 360360.0 - 1001.0 / 24000.0 },
            { "23.976 NDF", "100:00:00:00", 360360.0 },
            { "29.97 NDF", "00:00:00:29", 29.0 * 1001.0 / 30000.0 },
            { "29.97 NDF", "00:00:01:00", 1.001 },
            { "29.97 NDF", "00:59:59:29", 3603.6 - 1001.0 / 30000.0 },
            { "29.97 NDF", "01:00:00:00", 3603.6 },
            { "29.97 NDF", "24:00:00:00", 86486.4 },
            { "29.97 NDF", "100:00:00:00", 360360.0 },
            { "59.94 NDF", "00:00:00:59", 59.0 * 1001.0 / 60000.0 },
            { "59.94 NDF", "00:10:00:00", 600.6 },
            { "59.94 NDF", "00:59:59:59", 3603.6 - 1001.0 / 60000.0 },
            { "59.94 NDF", "01:00:00:00", 3603.6 },
            { "59.94 NDF", "23:59:59:59", 86486.4 - 1001.0 / 60000.0 },
            { "59.94 NDF", "24:00:00:00", 86486.4 },
            { "59.94 NDF", "100:00:00:00", 360360.0 },
        };

        for (const auto& c : cases)
        {
            const auto r = rate (c.rate);
            // DOUBLE_EQ allows a few units of rounding, since values such as 3663.66 are not exact
            // in binary.
            EXPECT_DOUBLE_EQ (timecodeToSeconds (c.label, r), c.seconds) << c.label << " @ " << c.rate;
            EXPECT_EQ (secondsToTimecode (c.seconds, r), juce::String (c.label)) << c.seconds << " @ " << c.rate;
        }

        // The editors' span of one minute of labels runs 60.060 s; the wall-clock reading 60.000 s.
        const auto span = [] (const char* label)
        {
            const auto r = rate (label);
            return timecodeToSeconds ("01:01:00:00", r) - timecodeToSeconds ("01:00:00:00", r);
        };

        EXPECT_NEAR (span ("23.976 NDF"), 60.06, 1e-9);
        EXPECT_NEAR (span ("23.976"), 60.0, 1e-9);
    }

    TEST (VideoFrameTimecode, WritesTimesBetweenFramesAndOutOfRange)
    {
        struct Case
        {
            double seconds;
            const char* rate;
            const char* expected;
        };

        // Times are rounded to the nearest frame, halves to even: 60 s at 23.976 NDF is 1438.56
        // frames, so frame 1439, which is 59 s and 23 frames. 3600 s at 29.97 NDF is 107892.1
        // frames, 3596 s and 12 frames, so 00:59:56:12. Negative, NaN and minus infinity give the
        // zero label; infinity and 1e300 saturate at the last label.
        const Case cases[] = {
            { 60.0, "23.976 NDF", "00:00:59:23" }, // 1438.56 frames
            { 3600.0, "29.97 NDF", "00:59:56:12" }, // 107892.1 frames
            { 1.4 * 1001.0 / 24000.0, "23.976 NDF", "00:00:00:01" },
            { 1.6 * 1001.0 / 24000.0, "23.976 NDF", "00:00:00:02" },
            { 2.5 * 1001.0 / 24000.0, "23.976 NDF", "00:00:00:02" }, // halves to even
            { 3.5 * 1001.0 / 30000.0, "29.97 NDF", "00:00:00:04" },
            { -5.0, "23.976 NDF", "00:00:00:00" },
            { -inf, "29.97 NDF", "00:00:00:00" },
            { nan, "59.94 NDF", "00:00:00:00" },
            { inf, "23.976 NDF", "2147483647:59:59:23" },
            { 1e300, "59.94 NDF", "2147483647:59:59:59" },
            // Beyond 2^31 wall-clock hours, which still have labels here: 2^31 hours of labels
            // run 1.001 times longer.
            { 2147483648.0 * 3600.0, "29.97 NDF", "2145338309:41:25:03" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (secondsToTimecode (c.seconds, findFrameRate (c.rate)), juce::String (c.expected))
                << c.seconds << " @ " << c.rate;

        // The last labels read back to themselves.
        for (const auto* text : { "2147483647:00:00:00", "2147483647:59:59:23" })
        {
            const auto r = rate ("23.976 NDF");
            EXPECT_EQ (secondsToTimecode (timecodeToSeconds (text, r), r), juce::String (text));
        }

        EXPECT_EQ (secondsToTimecode (timecodeToSeconds ("2147483647:59:59:59", rate ("59.94 NDF")), rate ("59.94 NDF")),
                   "2147483647:59:59:59");
    }

    TEST (VideoFrameTimecode, NormalisesByCarryingAtTheNominalCount)
    {
        struct Case
        {
            const char* text;
            const char* rate;
            const char* expected;
        };

        // At NDF rates frames carry at the nominal count and ';' is written as ':', since these
        // rates do not drop labels. Worked example at 59.94 NDF: 99 frames are 1 s and 39 frames,
        // 99 + 1 = 100 s is 1 min 40 s, and 99 + 1 = 100 min is 1 h 40 min, giving 01:40:40:39.
        // Past the last label the result saturates at frame 23.
        const Case cases[] = {
            { "0:0:0:24", "23.976 NDF", "00:00:01:00" },
            { "00:01:00;00", "29.97 NDF", "00:01:00:00" }, // ':' separators
            { "0:0:0:30", "29.97 NDF", "00:00:01:00" },
            { "0:99:99:99", "59.94 NDF", "01:40:40:39" },
            { "2147483647:59:59:24", "23.976 NDF", "2147483647:59:59:23" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (normaliseTimecode (c.text, rate (c.rate)), juce::String (c.expected)) << c.text;
    }

    //==============================================================================
    /** Counts drop-frame labels independently: every label in order, skipping the dropped ones. */
    struct DropFrameCounter
    {
        // n is the nominal frames per second and k the number of labels skipped at the start of
        // each minute that is not a multiple of ten.
        int n, k;
        // The current label, starting from all zeros.
        TimecodeFields f;

        void next()
        {
            // Steps forward one label and keeps stepping while the label is one that drop-frame
            // skips: frame below k in second 0 of a minute not divisible by ten.
            do
            {
                if (++f.frames == n)
                {
                    f.frames = 0;
                    if (++f.seconds == 60)
                    {
                        f.seconds = 0;
                        if (++f.minutes == 60)
                        {
                            f.minutes = 0;
                            ++f.hours;
                        }
                    }
                }
            } while (f.seconds == 0 && f.frames < k && f.minutes % 10 != 0);
        }
    };

    TEST (Timecode, DropFrameRoundTripsEveryFrameOfElevenMinutes)
    {
        for (const auto* label : { "29.97 DF", "59.94 DF" })
        {
            const auto r = rate (label);
            const auto n = nominalFrameCount (r);
            const auto realRate = n * 1000.0 / 1001.0;
            // Eleven minutes at the real rate, ceil(660 × 30000 / 1001) = 19781 frames at 29.97
            // DF, covering the ten-minute boundary and the minute after it.
            const auto framesIn11Minutes = static_cast<int> (std::ceil (11 * 60 * realRate));

            // 29.97 DF skips 2 labels each minute and 59.94 DF skips 4.
            DropFrameCounter counter { n, n == 30 ? 2 : 4, {} };
            auto failures = 0;

            // The counter advances in step with the frame number, and the loop stops early after
            // five failures.
            for (auto frame = 0; frame < framesIn11Minutes && failures < 5; ++frame, counter.next())
            {
                const auto expected = formatTimecodeFields (counter.f, true);
                const auto seconds = frame / realRate;
                const auto written = secondsToTimecode (seconds, r);
                const auto read = timecodeToSeconds (written, r);

                // Three checks for each frame: the written label matches the independent count,
                // reading it back gives the frame time exactly, and writing that time again gives
                // the same label.
                if (written != expected || read != seconds || secondsToTimecode (read, r) != written)
                {
                    ++failures;
                    ADD_FAILURE() << label << " frame " << frame << ": expected " << expected << ", wrote "
                                  << written << ", read back " << read << " s instead of " << seconds;
                }
            }

            EXPECT_EQ (failures, 0) << label;
        }
    }

    TEST (Timecode, DropFrameMinuteAndTenMinuteBoundaries)
    {
        struct Case
        {
            const char* rate;
            const char* before;
            const char* after; // the label of the next frame
        };

        // Each row pairs the last label of a minute with the label of the next frame: after a
        // minute not divisible by ten the first 2 (29.97) or 4 (59.94) labels are skipped, while
        // after a tenth minute and at each hour the count starts at 00.
        const Case cases[] = {
            { "29.97 DF", "00:00:59;29", "00:01:00;02" },
            { "29.97 DF", "00:08:59;29", "00:09:00;02" },
            { "29.97 DF", "00:09:59;29", "00:10:00;00" },
            { "29.97 DF", "00:10:59;29", "00:11:00;02" },
            { "29.97 DF", "00:59:59;29", "01:00:00;00" },
            { "59.94 DF", "00:00:59;59", "00:01:00;04" },
            { "59.94 DF", "00:09:59;59", "00:10:00;00" },
            { "59.94 DF", "00:19:59;59", "00:20:00;00" },
            { "59.94 DF", "00:21:59;59", "00:22:00;04" },
            { "29.97 DF", "09:59:59;29", "10:00:00;00" },
            { "29.97 DF", "23:58:59;29", "23:59:00;02" },
            { "59.94 DF", "99:59:59;59", "100:00:00;00" },
            { "59.94 DF", "100:00:59;59", "100:01:00;04" },
        };

        for (const auto& c : cases)
        {
            const auto r = rate (c.rate);
            // Length of one frame at the drop-frame real rate, 1001 / 30000 s at 29.97 DF.
            const auto frameTime = 1001.0 / (nominalFrameCount (r) * 1000.0);
            const auto before = timecodeToSeconds (c.before, r);

            EXPECT_EQ (secondsToTimecode (before, r), juce::String (c.before)) << c.rate;
            EXPECT_EQ (secondsToTimecode (before + frameTime, r), juce::String (c.after)) << c.rate;
            // Reading both labels must put them exactly one frame apart, with 1e-9 slack for
            // rounding.
            EXPECT_NEAR (timecodeToSeconds (c.after, r) - before, frameTime, 1e-9) << c.after;
        }
    }

    TEST (Timecode, SkippedDropFrameLabelsReadAsTheFrameBefore)
    {
        struct Case
        {
            const char* rate;
            const char* skipped;
            const char* sameFrameAs;
        };

        // The skipped label 00:01:00;00 reads as frame 1798, the same as 00:00:59;28.
        const Case cases[] = {
            { "29.97 DF", "00:01:00;00", "00:00:59;28" },
            { "29.97 DF", "00:01:00;01", "00:00:59;29" },
            { "29.97 DF", "01:01:00;00", "01:00:59;28" },
            { "59.94 DF", "00:01:00;00", "00:00:59;56" },
            { "59.94 DF", "00:01:00;03", "00:00:59;59" },
        };

        for (const auto& c : cases)
        {
            const auto r = rate (c.rate);
            EXPECT_EQ (timecodeToSeconds (c.skipped, r), timecodeToSeconds (c.sameFrameAs, r)) << c.skipped;
            EXPECT_EQ (secondsToTimecode (timecodeToSeconds (c.skipped, r), r), juce::String (c.sameFrameAs));
        }

        // Exact equality confirms the skipped label reads as whole frame 1798 with no fractional
        // part.
        EXPECT_EQ (timecodeToSeconds ("00:01:00;00", rate ("29.97 DF")) * 30000.0 / 1001.0, 1798.0);
    }

    //==============================================================================
    TEST (Timecode, FormatsFields)
    {
        struct Case
        {
            TimecodeFields fields;
            bool dropFrame;
            const char* expected;
        };

        // Fields are written as given with two-digit padding and no carrying, so 75 seconds and
        // 123 frames stay as they are; negative fields, the int minimum among them, are written as
        // 00. Hours take as many digits as they need.
        const Case cases[] = {
            { { 1, 2, 3, 4 }, false, "01:02:03:04" },
            { { 1, 2, 3, 4 }, true, "01:02:03;04" },
            { { 100, 0, 0, 0 }, false, "100:00:00:00" },
            { { -1, -20, 75, 123 }, false, "00:00:75:123" },
            { { std::numeric_limits<int>::min(), 0, 0, 0 }, true, "00:00:00;00" },
            { { std::numeric_limits<int>::max(), 0, 0, 0 }, false, "2147483647:00:00:00" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (formatTimecodeFields (c.fields, c.dropFrame), juce::String (c.expected));
    }

    TEST (Timecode, NormalisesByCarrying)
    {
        struct Case
        {
            const char* text;
            const char* rate;
            const char* expected;
        };

        // Frames carry at the nominal count and seconds and minutes at 60: 00:00:00:30 at 24 is 1
        // s and 6 frames, and 75 s plus 40 frames is 76 s and 16 frames. At 23.976, 0:99:99:99
        // becomes 4 s and 3 frames, then 103 s, 1 min 43 s, then 100 min, 1 h 40 min, so
        // 01:40:43:03. Drop-frame rates keep ';' but skip no labels. Results past int-maximum
        // hours saturate at the last label.
        const Case cases[] = {
            { "1:2:3:4", "24", "01:02:03:04" }, // edge case
            { "00:00:00:30", "24", "00:00:01:06" },
            { "00:00:75:40", "24", "00:01:16:16" },
            { "00:00:10:00", "29.97 DF", "00:00:10;00" },
            { "00:01:00;00", "29.97 DF", "00:01:00;00" }, // no drop-frame numbering applied
            { "0:0:0:59", "59.94", "00:00:00:59" },
            { "0:0:0:60", "59.94", "00:00:01:00" },
            { "0:99:99:99", "23.976", "01:40:43:03" },
            { "", "25", "00:00:00:00" },
            { "2147483647:59:59:23", "24", "2147483647:59:59:23" },
            { "2147483647:59:59:24", "24", "2147483647:59:59:23" }, // saturates at the last label
            { "2147483647:2147483647:2147483647:2147483647", "60", "2147483647:59:59:59" },
            { "0:2147483647:2147483647:2147483647", "24", "36412772:29:12:07" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (normaliseTimecode (c.text, findFrameRate (c.rate)), juce::String (c.expected)) << c.text;

        // Negative fields are raised to 0 before carrying: 25 frames at 25 fps carry 1 s, giving
        // 62 s, which is 1 min and 2 s, so hours 0, minutes 1, seconds 2, frames 0.
        const auto carried = normaliseTimecodeFields ({ -3, -1, 61, 25 }, rate ("25"));
        EXPECT_EQ (fieldsText (carried), "0 1 2 0");
    }
} // namespace
} // namespace spanmark
