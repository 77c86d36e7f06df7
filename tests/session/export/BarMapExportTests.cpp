/*
 * Tests the bar map's three output formats against exact expected text built from a small known
 * session: CSV, tab-separated text and a standalone HTML page. It then checks that the file writer
 * picks the format from the file extension. Finally it checks that the worked example printed in
 * the bundled manual matches what buildBarMap and the tempo-map export produce.
 */
#include "TempoMapSessions.h"

#include "engine/BarMap.h"
#include "session/export/BarMapExport.h"
#include "session/export/TempoMapExport.h"

#include <gtest/gtest.h>

namespace spanmark
{
namespace
{
    /** 1.5 bars of 4/4, then 3/4 from bar 3: four bars, a hit with a comma and quotes in its name. */
    std::vector<BarRow> fourBars()
    {
        // At 120 BPM and 24 fps a beat is 12 frames (the 12-0 click). A 4/4 bar lasts 2 s and a
        // 3/4 bar 1.5 s, so bars start at 0, 2, 4 and 5.5 s. The hits at 3 s and 6 s land on beat
        // 3 of bar 2 and beat 2 of bar 4.
        return buildBarMap (test::resolved ({ test::timecodeSegment ("Door, \"slam\"", "24", "00:00:00:00", "00:00:03:00", 4, 4, 120.0),
                                              test::timecodeSegment ("Hit", "24", "00:00:00:00", "00:00:06:00", 3, 4, 120.0) }));
    }

    TEST (BarMapExport, TheCsvHasOneRecordPerBarQuotedAsTheCsvExportQuotes)
    {
        // Feet+frames counts 16 frames per foot, so 5.5 s at 24 fps is 132 frames, which is 8+04.
        // The name with a comma and quotes is wrapped in quotes with each inner quote doubled, bar
        // 3 has an empty hits field, and there is no trailing newline.
        EXPECT_EQ (buildBarMapCsv (fourBars()),
                   "bar,meter,beats,tempo_bpm,frame_click,frame_rate,timecode,feet_frames,hits\n"
                   "1,4/4,4.000,120.000,12-0,24,00:00:00:00,0+00,Start @ 1.00\n"
                   "2,4/4,4.000,120.000,12-0,24,00:00:02:00,3+00,\"Door, \"\"slam\"\" @ 3.00\"\n"
                   "3,3/4,3.000,120.000,12-0,24,00:00:04:00,6+00,\n"
                   "4,3/4,3.000,120.000,12-0,24,00:00:05:12,8+04,Hit @ 2.00");
        // With no rows the result is the header alone.
        EXPECT_EQ (buildBarMapCsv ({}), "bar,meter,beats,tempo_bpm,frame_click,frame_rate,timecode,feet_frames,hits");
    }

    TEST (BarMapExport, TheTabTextPastesIntoASpreadsheet)
    {
        auto rows = fourBars();
        // A tab or a newline in a hit name becomes a space, and a bar's hits are joined with ' |
        // '; unlike the CSV, names are not quoted.
        rows[3].hits.push_back ({ "Two\tlines\nhere", 6.1, 2.2 });

        EXPECT_EQ (buildBarMapTabText (rows),
                   "Bar\tMeter\tTempo\tClick\tTimecode\tFeet+Frames\tHits\n"
                   "1\t4/4\t120.000\t12-0\t00:00:00:00\t0+00\tStart @ 1.00\n"
                   "2\t4/4\t120.000\t12-0\t00:00:02:00\t3+00\tDoor, \"slam\" @ 3.00\n"
                   "3\t3/4\t120.000\t12-0\t00:00:04:00\t6+00\t\n"
                   "4\t3/4\t120.000\t12-0\t00:00:05:12\t8+04\tHit @ 2.00 | Two lines here @ 2.20");
    }

    TEST (BarMapExport, TheHtmlPageStandsAloneAndPrintsTheHeaderOnEveryPage)
    {
        auto rows = fourBars();
        rows[0].hits[0].name = "<b>Tom & Jerry</b>";
        // A second rate on one row makes the summary list both distinct rates.
        rows[2].frameRateLabel = "25";
        const auto page = buildBarMapHtml (rows, "1M1 <final>.spanmark", "17 December 2026");

        EXPECT_TRUE (page.startsWith ("<!DOCTYPE html>\n"));
        EXPECT_TRUE (page.contains ("<meta charset=\"utf-8\">"));
        EXPECT_TRUE (page.contains ("<h1>Bar map: 1M1 &lt;final&gt;.spanmark</h1>"));
        EXPECT_TRUE (page.contains ("17 December 2026 &middot; Frame rates 24, 25 fps &middot; 4 bars"));
        EXPECT_TRUE (page.contains ("<thead><tr><th>Bar</th><th>Meter</th><th>Tempo</th><th>Click</th><th>Timecode</th><th>Feet+Frames</th><th>Hits</th></tr></thead>"));
        EXPECT_TRUE (page.contains ("<td>&lt;b&gt;Tom &amp; Jerry&lt;/b&gt; @ 1.00</td>"));
        EXPECT_TRUE (page.contains ("size: A4 landscape"));
        EXPECT_TRUE (page.contains ("thead { display: table-header-group; }"));
        EXPECT_TRUE (page.contains ("page-break-inside: avoid"));
        auto rowCount = 0;

        // Only body rows are counted, because the header row opens with <th> rather than <td>.
        for (auto at = page.indexOf ("<tr><td"); at >= 0; at = page.indexOf (at + 1, "<tr><td"))
            ++rowCount;

        EXPECT_EQ (rowCount, 4);

        // The page must not load scripts, styles or anything else from outside itself.
        for (const auto* outside : { "<script", "src=", "href=", "http", "@import", "url(" })
            EXPECT_FALSE (page.containsIgnoreCase (outside)) << outside;

        // An empty session name falls back to Untitled session, and a single bar with one rate
        // uses the singular wording.
        EXPECT_TRUE (buildBarMapHtml (rows, {}, "today").contains ("<h1>Bar map: Untitled session</h1>"));
        EXPECT_TRUE (buildBarMapHtml ({ rows[0] }, {}, "today").contains ("Frame rate 24 fps &middot; 1 bar</p>"));
    }

    TEST (BarMapExport, TheFileTypeFollowsTheNameAndAFolderIsRefused)
    {
        // createTempFile only names a unique path; createDirectory turns that path into the folder
        // the files go in.
        const auto folder = juce::File::createTempFile ("bar-map-export");
        ASSERT_TRUE (folder.createDirectory());
        const auto rows = fourBars();

        // The extension is matched without regard to case, and .htm counts as HTML too.
        const auto html = folder.getChildFile ("Cue.HTML");
        ASSERT_TRUE (writeBarMapFile (html, rows, "Cue.spanmark", "today"));
        EXPECT_EQ (html.loadFileAsString(), buildBarMapHtml (rows, "Cue.spanmark", "today"));
        EXPECT_TRUE (isBarMapHtmlFile (folder.getChildFile ("cue.htm")));

        const auto csv = folder.getChildFile ("cue.csv");
        ASSERT_TRUE (writeBarMapFile (csv, rows, "Cue.spanmark", "today"));
        // The written CSV uses CRLF line endings, while buildBarMapCsv returns LF.
        EXPECT_EQ (csv.loadFileAsString(), buildBarMapCsv (rows).replace ("\n", "\r\n"));

        EXPECT_FALSE (writeBarMapFile (folder, rows, {}, "today"));
        // A parent folder that does not exist is not created, so this write fails.
        EXPECT_FALSE (writeBarMapFile (folder.getChildFile ("missing").getChildFile ("cue.html"), rows, {}, "today"));
        folder.deleteRecursively();
    }
    TEST (BarMapExport, TheManualsWorkedExampleIsWhatSpanmarkShows)
    {
        const auto manual = juce::File (SPANMARK_RESOURCES_DIR).getChildFile ("spanmark_manual.html").loadFileAsString();
        const auto table = manual.fromFirstOccurrenceOf ("<table id=\"bar-map-example\">", false, false).upToFirstOccurrenceOf ("</table>", false, false);
        ASSERT_TRUE (table.isNotEmpty());

        // The table's rows as tab-separated lines, the header first.
        juce::StringArray lines;

        // Walks each <tr> and takes every cell's text between the tag's '>' and the next '</t',
        // which matches both <th> and <td>.
        for (auto rest = table.fromFirstOccurrenceOf ("<tr>", false, false); rest.isNotEmpty(); rest = rest.fromFirstOccurrenceOf ("<tr>", false, false))
        {
            const auto row = rest.upToFirstOccurrenceOf ("</tr>", false, false);
            juce::StringArray cells;

            for (auto cell = row; cell.contains ("<t");)
            {
                cell = cell.fromFirstOccurrenceOf ("<t", false, false);
                cells.add (cell.fromFirstOccurrenceOf (">", false, false).upToFirstOccurrenceOf ("</t", false, false));
                cell = cell.fromFirstOccurrenceOf ("</t", false, false);
            }

            lines.add (cells.joinIntoString ("\t"));
        }

        // The table must equal the tab text for these two segments exactly, header included.
        const auto segments = test::resolved ({ test::timecodeSegment ("Door slam", "24", "01:00:00:00", "01:00:03:00", 4, 4, 120.0),
                                                test::timecodeSegment ("Sting", "24", "00:00:00:00", "01:00:07:00", 3, 4, 90.0) });
        EXPECT_EQ (lines.joinIntoString ("\n"), buildBarMapTabText (buildBarMap (segments)));

        // The note's two numeric entities are replaced with the same characters as UTF-8 text, so
        // the note can equal the export's text.
        const auto note = manual.fromFirstOccurrenceOf ("id=\"bar-map-example-note\">", false, false)
                              .upToFirstOccurrenceOf ("</span>", false, false)
                              .replace ("&#8220;", juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x9c")))
                              .replace ("&#8221;", juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x9d")));
        // The note must be the tempo-map export's one and only note.
        EXPECT_EQ (buildTempoMapMidi (segments).notes, juce::StringArray (note));
    }
} // namespace
} // namespace spanmark
