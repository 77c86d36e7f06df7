/*
 * Runs the test-side property checks on hand-made good and bad inputs. The inputs are timecode
 * labels against a frame rate, the digit shapes of display text, calculation results against their
 * segment, CSV parsing, and a CSV export against the session it came from. Each test pairs a
 * known-good value, which must give an empty fault string, with spoilt copies that must give a
 * non-empty one. A check that accepts everything therefore fails here.
 */
#include "PropertyChecks.h"

#include <gtest/gtest.h>

// The checks the fuzz targets rely on must reject what they are meant to reject.
namespace spanmark
{
namespace
{
    TEST (PropertyChecks, TimecodeLabels)
    {
        struct Case
        {
            const char* text;
            const char* rate;
            // When false, a drop-frame label that the standard skips is a fault, such as frames 00
            // and 01 at the start of a minute not divisible by ten; 00:10:00;00 still passes
            // because tenth minutes keep them.
            bool skippedAllowed;
            bool wellFormed;
        };

        // Hours take two or more digits but no extra leading zero (100 passes, 012 fails), minutes
        // stop at 59, frames stay below the rate (29 passes at 29.97, 24 fails at 24), drop-frame
        // rates need ';' and others ':', and any extra or missing character fails.
        const Case cases[] = {
            { "00:00:10:00", "24", true, true },
            { "100:00:00:00", "24", true, true },
            { "00:00:10;00", "29.97 DF", true, true },
            { "00:01:00;00", "29.97 DF", true, true },
            { "00:01:00;00", "29.97 DF", false, false }, // a skipped label
            { "00:10:00;00", "29.97 DF", false, true },
            { "00:00:10;00", "24", true, false },
            { "00:00:10:00", "59.94 DF", true, false },
            { "0:00:10:00", "24", true, false },
            { "012:00:00:00", "24", true, false },
            { "00:60:00:00", "24", true, false },
            { "00:00:00:24", "24", true, false },
            { "00:00:00:29", "29.97", true, true },
            { "00:00:00:00 ", "24", true, false },
            { "00:00:00", "24", true, false },
            { "", "24", true, false },
        };

        for (const auto& c : cases)
            EXPECT_EQ (test::timecodeFault (c.text, findFrameRate (c.rate), c.skippedAllowed).isEmpty(), c.wellFormed)
                << c.text << " at " << c.rate;
    }

    TEST (PropertyChecks, TextShapes)
    {
        // Each digit run becomes N and each digit after a point becomes one D; with true a leading
        // minus is absorbed into the shape, with false it is kept.
        EXPECT_EQ (test::textShape ("-5 Bars + 2.50 Beats", true), "N Bars + N.DD Beats");
        EXPECT_EQ (test::textShape ("-5 Bars + 2.50 Beats", false), "-N Bars + N.DD Beats");
        EXPECT_EQ (test::textShape ("+ dotted 8th + 0.075s (approx 2 frames)", false), "+ dotted Nth + N.DDDs (approx N frames)");
        // One decimal place where the only allowed shape has three is a fault.
        EXPECT_TRUE (test::shapeFault ("12.5 BPM", { "N.DDD BPM" }, false).isNotEmpty());
    }

    TEST (PropertyChecks, ResultsThatBreakTheirModeAreCaught)
    {
        const SegmentData segment;
        // A default segment's own result must pass, so each spoilt copy below fails because of its
        // one change alone.
        EXPECT_TRUE (test::resultFault (calculate (segment), segment, false).isEmpty());

        struct Case
        {
            const char* what;
            std::function<void (CalcResult&)> spoil;
        };

        const Case cases[] = {
            { "nan in the headline", [] (CalcResult& r)
              { r.headline = "nan Bars + 0.00 Beats"; } },
            { "inf in a line", [] (CalcResult& r)
              { r.lines.set (0, "Total Beats: inf"); } },
            { "two decimals short", [] (CalcResult& r)
              { r.lines.set (1, "Duration: 10.0 s"); } },
            { "a line missing", [] (CalcResult& r)
              { r.lines.remove (2); } },
            { "a strategy", [] (CalcResult& r)
              { r.strategies.resize (1); } },
        };

        for (const auto& c : cases)
        {
            auto result = calculate (segment);
            c.spoil (result);
            EXPECT_TRUE (test::resultFault (result, segment, false).isNotEmpty()) << c.what;
        }
    }

    TEST (PropertyChecks, CsvQuotingIsRead)
    {
        const auto table = test::readCsv ("a,\"b,c\",\"d\"\"e\"\nf,,\"g\nh\"");
        ASSERT_TRUE (table.fault.isEmpty()) << table.fault;
        ASSERT_EQ (table.records.size(), 2u);
        EXPECT_EQ (table.records[0], juce::StringArray ({ "a", "b,c", "d\"e" }));
        EXPECT_EQ (table.records[1], juce::StringArray ({ "f", "", "g\nh" }));

        // A quote inside an unquoted field, an unclosed quote, text after a closing quote and a
        // bare carriage return are each refused.
        for (const auto* broken : { "a\"b", "\"abc", "\"a\"b", "a\rb" })
            EXPECT_TRUE (test::readCsv (broken).fault.isNotEmpty()) << broken;
    }

    TEST (PropertyChecks, CsvDocumentsThatDoNotMatchTheSessionAreCaught)
    {
        AppState session;
        const auto document = session.buildCsv();
        EXPECT_TRUE (test::csvFault (document, session).isEmpty()) << test::csvFault (document, session);

        // Each replace must find its text in the default document, or the copy is unchanged and
        // its expectation fails; the last two drop the final record and repeat it.
        const juce::String spoilt[] = {
            document.replace (",4/4,", ",4/4,,"),
            document.replace ("10.000,24", "nan,24"),
            document.replace ("00:00:10:00,10.000", "00:00:10:00,-0.000"),
            document.replace ("Segment 1", "\"Segment 1"),
            document.upToLastOccurrenceOf ("\n", false, false),
            document + "\n" + document.fromLastOccurrenceOf ("\n", false, false),
        };

        for (const auto& text : spoilt)
            EXPECT_TRUE (test::csvFault (text, session).isNotEmpty()) << text;
    }
}
}
