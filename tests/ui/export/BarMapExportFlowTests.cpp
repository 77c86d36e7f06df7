/*
 * Tests the bar-map export flow: which file a chosen name leads to, and what finishBarMapExport
 * writes or reports. In the name cases, .csv, .html and .htm are kept in any letter case and other
 * names end up with .csv. The write cases cover a cancel, an HTML page, a CSV table and a path
 * that cannot be written.
 */
#include "UiTestSupport.h"

#include "session/export/BarMapExport.h"
#include "ui/export/BarMapExportFlow.h"

#include <gtest/gtest.h>

namespace spanmark
{
namespace
{
    TEST (BarMapExportFlow, TheNameChoosesThePageOrTheCsv)
    {
        const auto folder = juce::File ("/tmp/cues");

        // Traced: cue.txt gives up .txt for .csv, while 1M1 v2.3 keeps its .3 and gains .csv.
        const std::pair<const char*, const char*> cases[] = {
            { "cue", "cue.csv" },
            { "cue.txt", "cue.csv" },
            { "Cue.CSV", "Cue.CSV" },
            { "Cue.HTML", "Cue.HTML" },
            { "cue.htm", "cue.htm" },
            { "1M1 v2.3", "1M1 v2.3.csv" },
        };

        for (const auto& [chosen, written] : cases)
            EXPECT_EQ (barMapExportTarget (folder.getChildFile (chosen)).getFileName(), written) << chosen;
    }

    TEST (BarMapExportFlow, ItWritesTheFileOrReportsTheFailure)
    {
        std::vector<BarRow> rows (3);
        // createTempFile yields an unused name, and the next line makes that name a folder.
        const auto folder = juce::File::createTempFile ("bar-map-flow");
        ASSERT_TRUE (folder.createDirectory());
        auto failures = 0;
        const auto report = [&failures]
        { ++failures; };

        // An empty file stands for a cancelled dialog: nothing is written and report is not
        // called.
        EXPECT_EQ (finishBarMapExport ({}, rows, "Cue.spanmark", report), BarMapExportOutcome::Cancelled);
        EXPECT_EQ (finishBarMapExport (folder.getChildFile ("page.html"), rows, "Cue.spanmark", report), BarMapExportOutcome::Written);
        // The page's heading carries the session name passed in.
        EXPECT_TRUE (folder.getChildFile ("page.html").loadFileAsString().contains ("<h1>Bar map: Cue.spanmark</h1>"));
        EXPECT_TRUE (folder.getChildFile ("page.html").loadFileAsString().contains (juce::Time::getCurrentTime().formatted ("%d %B %Y")));
        // A name with no extension is written as table.csv, with every LF of the built CSV turned
        // into CR LF.
        EXPECT_EQ (finishBarMapExport (folder.getChildFile ("table"), rows, {}, report), BarMapExportOutcome::Written);
        EXPECT_EQ (folder.getChildFile ("table.csv").loadFileAsString(), buildBarMapCsv (rows).replace ("\n", "\r\n"));
        EXPECT_EQ (failures, 0);

        // The parent folder does not exist, so the write fails and report runs exactly once.
        EXPECT_EQ (finishBarMapExport (folder.getChildFile ("missing").getChildFile ("x.csv"), rows, {}, report), BarMapExportOutcome::Failed);
        EXPECT_EQ (failures, 1);
        folder.deleteRecursively();
    }
} // namespace
} // namespace spanmark
