#include "PropertyChecks.h"

#include "session/export/CsvExport.h"
#include "session/model/AppState.h"

#include <gtest/gtest.h>

namespace spanmark
{
namespace
{
#if defined(__SANITIZE_ADDRESS__)
    // Every operation resolves the whole list, so building the list one operation at a time costs
    // time in the square of its length; under AddressSanitizer 10,000 segments take many minutes.
    // The sanitizer build builds a tenth of the list through the same operations.
    constexpr int longSessionSize = 1000;
#else
    constexpr int longSessionSize = 10000;
#endif

    /** Builds a long cue list the way a person would: "Add Hit Point", then edits of the new
        segment. Every rate, every mode, Musical Mode, duration input, standalone segments, spans
        that end before their chained start, and names that need quoting all occur.
    */
    void buildLongSession (AppState& session)
    {
        const auto& rates = getFrameRates();

        for (int i = 0; i < longSessionSize; ++i)
        {
            if (i > 0)
                session.addSegment();

            const auto& rate = rates[static_cast<size_t> (i) % rates.size()];
            const auto endSeconds = 2.0 * i + 3.0 + (i % 9);

            session.updateSelectedSegment ([&] (SegmentData& s)
                                           {
                                               if (i % 10 == 4)
                                                   s.name = "Cue " + juce::String (i) + ", take \"2\"\r\nalt";

                                               s.frameRateLabel = rate.label;
                                               s.endTimecode = normaliseTimecode (secondsToTimecode (i % 13 == 6 ? 0.0 : endSeconds, rate), rate);
                                               s.durationInput = (i % 5 == 2);
                                               s.durationSeconds = 3.25 + (i % 7);
                                               s.chainedToTimeline = (i % 7 != 3);
                                               s.mode = static_cast<CalcMode> (i % 4);
                                               s.musicalMode = (i % 3 == 1);
                                               s.tempoBpm = 90.0 + (i % 50);
                                               s.timeSigNumerator = 3 + (i % 3);
                                               s.bars = i % 17; });
        }
    }

    TEST (SessionStress, ALongSessionBuiltByTheOperationsExportsCompletely)
    {
        AppState session;
        buildLongSession (session);

        const auto& segments = session.getSegments();
        ASSERT_EQ (segments.size(), static_cast<size_t> (longSessionSize));
        EXPECT_EQ (session.getSelectedIndex(), longSessionSize - 1);
        EXPECT_EQ (segments.back().name, "Segment " + juce::String (longSessionSize));

        auto counted = 0;
        auto negative = 0;

        for (const auto& s : segments)
        {
            counted += countsInTimeline (s) ? 1 : 0;
            negative += (! s.durationInput && s.resolvedDuration < 0.0) ? 1 : 0;
        }

        // The list must hold what the export tells apart.
        EXPECT_GT (counted, 0);
        EXPECT_LT (counted, longSessionSize);
        EXPECT_GT (negative, 0);

        const auto document = session.buildCsv();
        const auto table = test::readCsv (document);
        ASSERT_TRUE (table.fault.isEmpty()) << table.fault;
        EXPECT_EQ (table.records.size(), static_cast<size_t> (longSessionSize + 2));

        const auto fault = test::csvFault (document, session);
        EXPECT_TRUE (fault.isEmpty()) << fault;

        const auto& summary = table.records.back();
        ASSERT_EQ (summary.size(), 14);
        EXPECT_EQ (summary[13], csvNumber (session.getTimelineTotalSeconds()));
        EXPECT_GT (session.getTimelineTotalSeconds(), 0.0);

        // On disk every LF is CR LF; undoing that gives the document again.
        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("spanmark_stress", "", false);
        ASSERT_TRUE (folder.createDirectory());
        const auto target = folder.getChildFile ("long.csv");
        const auto written = writeCsvFile (target, document);
        const auto onDisk = target.loadFileAsString();
        folder.deleteRecursively();

        ASSERT_TRUE (written);
        EXPECT_EQ (onDisk.replace ("\r\n", "\n"), document);
        EXPECT_FALSE (onDisk.replace ("\r\n", "").containsChar ('\n'));
    }
}
}
