/*
 * Checks the CSV export at each level, from single fields up to files on disk. The helpers
 * escapeCsvField, csvNumber and csvMarkerNote are tested with tables of cases. buildCsv is tested
 * by comparing whole segment records cut out between the header and the closing summary record,
 * both for a lone segment and for a whole AppState. writeCsvFile is tested byte by byte inside a
 * temporary folder that the CsvFile fixture creates before each test and removes after it. Those
 * file tests also pin down how the written text looks and that the writer leaves no extra entry
 * behind.
 */
#include "session/export/CsvExport.h"
#include "session/model/AppState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    #include <csignal>
    #include <sys/resource.h>
    #include <unistd.h>
#endif

namespace spanmark
{
namespace
{
    // Every document begins with this header record. Its 14 column names give the order of the
    // fields in each segment record and in the summary record.
    const juce::String header = "segment_name,timeline_included,mode,start_timecode,end_timecode,duration_seconds,fps,"
                                "time_signature,tempo_bpm,bars,result_type,marker_note,timeline_total_timecode,"
                                "timeline_total_seconds";

    /** The document of a fresh session, record by record. */
    const juce::String freshDocument = header + "\n"
                                       + "Segment 1,TRUE,Timecode,00:00:00:00,00:00:10:00,10.000,24,4/4,120.000,8,Bars / Beats,5 Bars + 0.00 Beats,,\n"
                                       + "TIMELINE TOTAL,,,,,,,,,,Summary,,00:00:10:00,10.000";

    /** What lies between the header and the summary record. */
    juce::String segmentRecords (const juce::String& document)
    {
        // Cuts off the header up to the first break and the summary from the last break. With one
        // segment, what remains is that segment's record, with no break around it.
        return document.fromFirstOccurrenceOf ("\n", false, false).upToLastOccurrenceOf ("\n", false, false);
    }

    // Returns the file's raw bytes with no text decoding, so CR, LF and UTF-8 bytes are compared
    // exactly as they were written.
    std::string bytesOf (const juce::File& file)
    {
        juce::MemoryBlock block;

        // A missing or unreadable file gives a marker text that no expected value equals, so the
        // check fails in the normal way.
        if (! file.loadFileAsData (block))
            return "<unreadable>";

        // The size is passed in explicitly, so every byte is kept, zero bytes included.
        return { static_cast<const char*> (block.getData()), block.getSize() };
    }

    //==============================================================================
    TEST (CsvExport, EscapesOnlyQuotesCommasAndLineBreaks)
    {
        struct Case
        {
            juce::String text;
            juce::String expected;
        };

        // Only a double quote, a comma or a line break forces quoting. Quotes inside a field are
        // doubled. CR LF, a lone CR and LF each become one LF, so "a\n\r\r\nb" gives three LFs. An
        // empty text stays empty rather than becoming two quotes, and spaces, tabs, semicolons and
        // non-ASCII text stay bare.
        const Case cases[] = {
            { "Segment 1", "Segment 1" },
            { "", "" },
            { "Hit, big", "\"Hit, big\"" },
            { "The \"Drop\"", "\"The \"\"Drop\"\"\"" },
            { "\"", "\"\"\"\"" },
            { "Cue\r\nA", "\"Cue\nA\"" },
            { "Cue\rA", "\"Cue\nA\"" },
            { "Cue\nA", "\"Cue\nA\"" },
            { "a\n\r\r\nb", "\"a\n\n\nb\"" },
            { "  padded  ", "  padded  " },
            { "00:01:00;02", "00:01:00;02" },
            { "tab\there", "tab\there" },
            { juce::String::fromUTF8 ("Sc\xc3\xa8ne \xe2\x99\xa9"), juce::String::fromUTF8 ("Sc\xc3\xa8ne \xe2\x99\xa9") },
        };

        // The text is streamed into the failure message to name the case that failed.
        for (const auto& c : cases)
            EXPECT_EQ (escapeCsvField (c.text), c.expected) << c.text;
    }

    TEST (CsvExport, NumbersHaveThreeCorrectlyRoundedDecimals)
    {
        constexpr auto inf = std::numeric_limits<double>::infinity();
        // The text expected for infinity, and, with a minus sign in front, for negative infinity.
        // An infinite value is therefore written as digits, never as "inf".
        const juce::String largest = "17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955"
                                     "86327668781715404589535143824642343213268894641827684675467035375169860499105765512820762"
                                     "45490090389328944075868508455133942304583236903222948165808559332123348274797826204144723"
                                     "168738177180919299881250404026184124858368.000";

        struct Case
        {
            double value;
            juce::String expected;
        };

        // Rounding works on the exact binary value. A negative value that rounds to zero loses its
        // sign, and NaN is written as 0.000. Large values are written out in full with no
        // exponent: 1e50 prints the digits of the double that is nearest to it.
        const Case cases[] = {
            { 10.0, "10.000" },
            { 120.0, "120.000" },
            { -5.0, "-5.000" },
            { 2.5, "2.500" },
            { 0.0, "0.000" },
            { -0.0, "0.000" },
            { -0.000004, "0.000" }, // no '-' before a text of zeros
            { -0.0004999, "0.000" },
            { -0.0005001, "-0.001" },
            { 2.0 / 3.0, "0.667" },
            { 0.0005, "0.001" }, // the double lies just above the half
            { 1.0005, "1.000" }, // and this one just below
            { 123456789.0123, "123456789.012" },
            { 1.0e20, "100000000000000000000.000" },
            { 1.0e50, "100000000000000007629769841091887003294964970946560.000" },
            { std::numeric_limits<double>::quiet_NaN(), "0.000" },
            { inf, largest },
            { -inf, "-" + largest },
        };

        for (const auto& c : cases)
            EXPECT_EQ (csvNumber (c.value), c.expected) << c.value;
    }

    //==============================================================================
    TEST (CsvExport, FreshSessionDocument)
    {
        // A fresh state holds one default segment: 10 s at 24 fps, in 4/4 at 120 BPM. 10 s at 120
        // BPM is 20 beats, which is 5 bars of 4, hence "5 Bars + 0.00 Beats". The bars field (8)
        // is the typed input, not that result.
        AppState state;
        EXPECT_EQ (state.buildCsv(), freshDocument);
    }

    TEST (CsvExport, SegmentRecords)
    {
        // Each case edits a default segment and gives the single record that segment must produce.
        struct Case
        {
            const char* what;
            std::function<void (SegmentData&)> edit;
            juce::String expected;
        };

        const std::vector<Case> cases {
            { "a chained span that ends before its chained start",
              [] (SegmentData& s)
              {
                  // A span that ends before its start is written with its negative duration and
                  // FALSE in timeline_included. Its marker note falls to 0 bars.
                  s.resolvedStart = "00:00:10:00";
                  s.resolvedEnd = "00:00:05:00";
                  s.resolvedDuration = -5.0;
              },
              "Segment 1,FALSE,Timecode,00:00:10:00,00:00:05:00,-5.000,24,4/4,120.000,8,Bars / Beats,0 Bars + 0.00 Beats,," },
            { "a standalone segment",
              [] (SegmentData& s)
              { s.chainedToTimeline = false; },
              "Segment 1,FALSE,Timecode,00:00:00:00,00:00:10:00,10.000,24,4/4,120.000,8,Bars / Beats,5 Bars + 0.00 Beats,," },
            { "duration input shows its own calculation mode",
              [] (SegmentData& s)
              {
                  // A duration-input segment writes "Duration" in the mode column. Tempo mode fits
                  // 8 bars of 4, which is 32 beats, into 12.5 s: 32 × 60 / 12.5 = 153.6 BPM.
                  s.durationInput = true;
                  s.mode = CalcMode::Tempo;
                  s.resolvedStart = "00:00:40:00";
                  s.resolvedEnd = "00:00:52:12";
                  s.resolvedDuration = 12.5;
              },
              "Segment 1,TRUE,Duration,00:00:40:00,00:00:52:12,12.500,24,4/4,120.000,8,Tempo,153.600 BPM,," },
            { "a drop-frame segment is not quoted",
              [] (SegmentData& s)
              {
                  // The ';' of drop-frame timecode needs no quoting. 298 frames at 30000/1001 fps
                  // last 9.943 s, which at 120 BPM is 19.89 beats, or 4 bars plus 3.89 beats.
                  s.frameRateLabel = "29.97 DF";
                  s.resolvedStart = "00:01:00;02";
                  s.resolvedEnd = "00:01:10;00";
                  s.resolvedDuration = 298.0 * 1001.0 / 30000.0;
              },
              "Segment 1,TRUE,Timecode,00:01:00;02,00:01:10;00,9.943,29.97 DF,4/4,120.000,8,Bars / Beats,4 Bars + 3.89 Beats,," },
            { "Perfect Fit writes the first strategy's summary",
              [] (SegmentData& s)
              { s.mode = CalcMode::PerfectFit; },
              "Segment 1,TRUE,Timecode,00:00:00:00,00:00:10:00,10.000,24,4/4,120.000,8,Perfect Fit,5 full bars at the current tempo,," },
            { "an unknown mode leaves result_type and marker_note empty",
              [] (SegmentData& s)
              { s.mode = static_cast<CalcMode> (7); },
              "Segment 1,TRUE,Timecode,00:00:00:00,00:00:10:00,10.000,24,4/4,120.000,8,,,," },
            { "numbers and integers",
              [] (SegmentData& s)
              {
                  // An unknown mode leaves result_type and marker_note empty. Negative numerators
                  // and bar counts are written as they are given, 97.2506 rounds to 97.251, and a
                  // NaN duration becomes 0.000.
                  s.mode = static_cast<CalcMode> (7);
                  s.timeSigNumerator = -2;
                  s.timeSigDenominator = 8;
                  s.tempoBpm = 97.2506;
                  s.bars = -3;
                  s.resolvedDuration = std::numeric_limits<double>::quiet_NaN();
              },
              "Segment 1,TRUE,Timecode,00:00:00:00,00:00:10:00,0.000,24,-2/8,97.251,-3,,,," },
            { "the marker note names a note by the lower number of the time signature",
              [] (SegmentData& s)
              {
                  // In 7/8, 3.75 s at 120 BPM is 7.5 eighths: one bar of 7 plus half an eighth,
                  // which the note names as a 16th.
                  s.musicalMode = true;
                  s.timeSigNumerator = 7;
                  s.timeSigDenominator = 8;
                  s.resolvedEnd = "00:00:03:18";
                  s.resolvedDuration = 3.75;
              },
              "Segment 1,TRUE,Timecode,00:00:00:00,00:00:03:18,3.750,24,7/8,120.000,8,Bars / Beats,1 Bars + 0 Beats + 16th,," },
            { "names with a comma, a double quote and a line break are quoted",
              [] (SegmentData& s)
              { s.name = "Hit, \"big\"\r\nend"; },
              "\"Hit, \"\"big\"\"\nend\",TRUE,Timecode,00:00:00:00,00:00:10:00,10.000,24,4/4,120.000,8,Bars / Beats,5 Bars + 0.00 Beats,," },
            { "texts that only look special are written bare",
              [] (SegmentData& s)
              {
                  // Leading and trailing spaces, ';', a tab and non-ASCII letters do not trigger
                  // quoting.
                  s.name = juce::String::fromUTF8 (" Sc\xc3\xa8ne;\t1 ");
                  s.frameRateLabel = "23.98";
              },
              juce::String::fromUTF8 (" Sc\xc3\xa8ne;\t1 ,TRUE,Timecode,00:00:00:00,00:00:10:00,10.000,23.98,4/4,120.000,8,Bars / Beats,5 Bars + 0.00 Beats,,") },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            SegmentData segment;
            c.edit (segment);

            // The summary timecode and seconds are handed to buildCsv directly rather than worked
            // out from the segment list.
            const auto document = buildCsv ({ segment }, "00:00:10:00", 10.0);
            EXPECT_TRUE (document.startsWith (header + "\n"));
            EXPECT_EQ (segmentRecords (document), c.expected);
        }
    }

    TEST (CsvExport, EveryByteOfANameIsWrittenWhateverTheStringHolds)
    {
        // C1 BE is an overlong encoding that juce::CharPointer_UTF8::isValidString accepts and
        // JUCE reads as one character needing one byte: the quoted field lost its closing quote
        // (found by fuzzing).
        struct Case
        {
            std::string name;
            std::string field;
        };

        const Case cases[] = {
            { "ab\xc1\xbe,c", "\"ab\xc1\xbe,c\"" },
            { "\xc1\xbe\xc1\xbe\"", "\"\xc1\xbe\xc1\xbe\"\"\"" },
            { "x\xc1\xbe", "x\xc1\xbe" },
        };

        for (const auto& c : cases)
        {
            SegmentData segment;
            // Building the String from a byte range keeps the raw bytes. The assertion below
            // checks that the name comes back byte for byte before the export itself is tested.
            segment.name = juce::String (juce::CharPointer_UTF8 (c.name.data()), juce::CharPointer_UTF8 (c.name.data() + c.name.size()));
            ASSERT_EQ (std::string (segment.name.toRawUTF8()), c.name);

            const auto document = buildCsv ({ segment }, "00:00:10:00", 10.0);
            const auto expected = c.field + ",TRUE,Timecode,00:00:00:00,00:00:10:00,10.000,24,4/4,120.000,8,Bars / Beats,5 Bars + 0.00 Beats,,";
            // The comparison is made on raw bytes, so every byte must be present, down to the
            // closing quote.
            EXPECT_EQ (std::string (segmentRecords (document).toRawUTF8()), expected);
        }

        // A name entering the session is made well-formed first (the rename reads C1 BE as
        // Windows-1252), so the session never holds such a text.
        const std::string raw = "ab\xc1\xbe,c";
        AppState state;
        // renameSegment must accept index 0, the only segment in a fresh state.
        ASSERT_TRUE (state.renameSegment (0, juce::String (juce::CharPointer_UTF8 (raw.data()), juce::CharPointer_UTF8 (raw.data() + raw.size()))));
        // The name is quoted because it still holds a comma.
        EXPECT_EQ (std::string (segmentRecords (state.buildCsv()).toRawUTF8()),
                   "\"ab\xc3\x81\xc2\xbe,c\",TRUE,Timecode,00:00:00:00,00:00:10:00,10.000,24,4/4,120.000,8,Bars / Beats,5 Bars + 0.00 Beats,,");
    }

    // csvMarkerNote on a Perfect Fit result uses the first strategy's summary. It falls back to
    // "Perfect Fit options" when there is no strategy or when that summary is empty. A result that
    // is not a Perfect Fit writes its headline instead.
    TEST (CsvExport, MarkerNoteFallsBackForAPerfectFitWithoutSummary)
    {
        CalcResult result;
        result.headline = "Perfect Fit";
        result.isPerfectFit = true;
        EXPECT_EQ (csvMarkerNote (result), "Perfect Fit options");

        // A strategy whose summary is empty still counts as having no summary.
        result.strategies.push_back ({ "Keep Tempo", {}, {} });
        EXPECT_EQ (csvMarkerNote (result), "Perfect Fit options");

        result.strategies.front().summary = "3 full bars + a shaped ending bar";
        EXPECT_EQ (csvMarkerNote (result), "3 full bars + a shaped ending bar");

        result.isPerfectFit = false;
        EXPECT_EQ (csvMarkerNote (result), "Perfect Fit");
    }

    TEST (CsvExport, RecordsFollowTheListAndEndWithTheSummary)
    {
        SegmentData first, second;
        second.name = "Segment 2";
        second.chainedToTimeline = false;

        // With no segments, the document is just the header and the summary record.
        EXPECT_EQ (buildCsv ({}, "00:00:00:00", 0.0), header + "\nTIMELINE TOTAL,,,,,,,,,,Summary,,00:00:00:00,0.000");

        // Records follow the list order, with duplicates kept. The summary fields are escaped like
        // any other field: "1,2" is quoted, and -0.25 is written as -0.250.
        const auto document = buildCsv ({ first, second, first }, "1,2", -0.25);
        const auto records = juce::StringArray::fromTokens (document, "\n", "");
        // Five records: the header, the three segments and the summary.
        ASSERT_EQ (records.size(), 5);
        EXPECT_TRUE (records[1].startsWith ("Segment 1,TRUE,"));
        EXPECT_TRUE (records[2].startsWith ("Segment 2,FALSE,"));
        EXPECT_TRUE (records[3].startsWith ("Segment 1,TRUE,"));
        EXPECT_EQ (records[4], "TIMELINE TOTAL,,,,,,,,,,Summary,,\"1,2\",-0.250");
        EXPECT_FALSE (document.endsWithChar ('\n'));
    }

    // The summary's seconds stay the same while its timecode follows the rate of the selected
    // segment.
    TEST (CsvExport, SummaryTimecodeFollowsTheSelectedRate)
    {
        AppState state;
        state.updateSelectedSegment ([] (SegmentData& s)
                                     { s.endTimecode = "00:00:05:00"; });
        state.addSegment();
        state.updateSelectedSegment ([] (SegmentData& s)
                                     {
                                         s.frameRateLabel = "25";
                                         s.endTimecode = "00:00:10:19"; });

        // At 25 fps, 10.760 s is 10 s plus 19 frames.
        EXPECT_TRUE (state.buildCsv().endsWith ("\nTIMELINE TOTAL,,,,,,,,,,Summary,,00:00:10:19,10.760"));
        state.setSelectedIndex (0);
        // With the 24 fps segment selected, the same 10.760 s is 10 s plus 18.24 frames, which is
        // written as frame 18.
        EXPECT_TRUE (state.buildCsv().endsWith ("\nTIMELINE TOTAL,,,,,,,,,,Summary,,00:00:10:18,10.760"));
    }

    // Puts NaN and both infinities into one segment's tempo and into a second, chained
    // duration-input segment's duration, for each calculation mode. No field of any resulting
    // document may contain "nan" or "inf".
    TEST (CsvExport, NoFieldShowsNanOrInfinity)
    {
        const double values[] = { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() };

        for (auto value : values)
        {
            for (auto mode : { CalcMode::BarsBeats, CalcMode::Tempo, CalcMode::Duration, CalcMode::PerfectFit })
            {
                SCOPED_TRACE (juce::String (value) + " " + calcModeName (mode));
                AppState state;
                state.updateSelectedSegment ([=] (SegmentData& s)
                                             {
                                                 s.tempoBpm = value;
                                                 s.mode = mode; });
                state.addSegment();
                state.updateSelectedSegment ([=] (SegmentData& s)
                                             {
                                                 s.durationInput = true;
                                                 s.chainedToTimeline = true;
                                                 s.durationSeconds = value; });

                const auto document = state.buildCsv();
                EXPECT_FALSE (document.containsIgnoreCase ("nan")) << document;
                EXPECT_FALSE (document.containsIgnoreCase ("inf")) << document;
            }
        }
    }

    //==============================================================================
    class CsvFile : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A new, not yet existing folder name for each test keeps tests from seeing each
            // other's files.
            folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("spanmark_csv", "", false);
            ASSERT_TRUE (folder.createDirectory());
        }

        void TearDown() override
        {
            // The read-only flag is cleared recursively first, so a folder left read-only by a
            // test can still be deleted.
            folder.setReadOnly (false, true);
            folder.deleteRecursively();
        }

        /** Everything in the folder, hidden files included. */
        int entriesInFolder() const
        {
            // Used to check that a write leaves behind no file other than its target.
            return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories);
        }

        juce::File folder;
    };

    TEST_F (CsvFile, FreshSessionBytesOnDisk)
    {
        AppState state;
        const auto target = folder.getChildFile ("spanmark_export.csv");

        ASSERT_TRUE (writeCsvFile (target, state.buildCsv()));

        // On disk, every LF of the document becomes CR LF, there is no break after the summary
        // record, and there is no byte-order mark.
        EXPECT_EQ (bytesOf (target),
                   "segment_name,timeline_included,mode,start_timecode,end_timecode,duration_seconds,fps,time_signature,"
                   "tempo_bpm,bars,result_type,marker_note,timeline_total_timecode,timeline_total_seconds\r\n"
                   "Segment 1,TRUE,Timecode,00:00:00:00,00:00:10:00,10.000,24,4/4,120.000,8,Bars / Beats,5 Bars + 0.00 Beats,,\r\n"
                   "TIMELINE TOTAL,,,,,,,,,,Summary,,00:00:10:00,10.000");
        EXPECT_EQ (entriesInFolder(), 1) << "no temporary file is left behind";
    }

    TEST_F (CsvFile, LineBreaksInsideQuotedFieldsBecomeCrLfAndTextIsUtf8WithoutBom)
    {
        AppState state;
        state.updateSelectedSegment ([] (SegmentData& s)
                                     { s.name = juce::String::fromUTF8 ("Sc\xc3\xa8ne \"A\",\r\nB\rC"); });
        const auto target = folder.getChildFile ("names.csv");

        ASSERT_TRUE (writeCsvFile (target, state.buildCsv()));

        const auto bytes = bytesOf (target);
        // The name's CR LF and lone CR are each first turned into an LF by escaping and then
        // written as CR LF.
        const std::string record = "\r\n\"Sc\xc3\xa8ne \"\"A\"\",\r\nB\r\nC\",TRUE,Timecode,";
        // An rfind at position 0 tests that the bytes start with the header and nothing in front
        // of it.
        EXPECT_EQ (bytes.rfind ("segment_name,", 0), 0u) << "no byte-order mark";
        EXPECT_NE (bytes.find (record), std::string::npos) << bytes;
        // No doubled CR shows that the CR LF in the name was not expanded into CR CR LF.
        EXPECT_EQ (bytes.find ("\r\r"), std::string::npos);
        // Searching from the last two bytes checks that the file does not end with a CR LF.
        EXPECT_EQ (bytes.find ("\r\n", bytes.size() - 2), std::string::npos) << "no line break after the last record";
    }

    TEST_F (CsvFile, DocumentLineBreaksAreWrittenAsCrLf)
    {
        struct Case
        {
            juce::String document;
            std::string expected;
        };

        // Even an empty document is written successfully, as an empty file.
        const Case cases[] = {
            { "a\nb\n", "a\r\nb\r\n" },
            { "a\r\nb", "a\r\nb" }, // a pair already in the text stays one pair
            { "\n\n", "\r\n\r\n" },
            { "", "" },
        };

        for (const auto& c : cases)
        {
            // The same target is reused, so each case also checks that the previous content is
            // replaced.
            const auto target = folder.getChildFile ("text.csv");
            ASSERT_TRUE (writeCsvFile (target, c.document));
            EXPECT_EQ (bytesOf (target), c.expected);
        }
    }

    TEST_F (CsvFile, AMissingFileIsCreatedAndAnExistingOneReplacedWhole)
    {
        const auto target = folder.getChildFile ("cues.csv");
        ASSERT_FALSE (target.exists());

        ASSERT_TRUE (writeCsvFile (target, "first, and longer\ntext"));
        // The shorter second text must leave no tail of the longer first one.
        EXPECT_EQ (bytesOf (target), "first, and longer\r\ntext");

        ASSERT_TRUE (writeCsvFile (target, "second"));
        EXPECT_EQ (bytesOf (target), "second");
        EXPECT_EQ (entriesInFolder(), 1);
    }

    TEST_F (CsvFile, ATargetThatCannotBeCreatedReportsFailure)
    {
        const auto plainFile = folder.getChildFile ("plain.txt");
        ASSERT_TRUE (plainFile.replaceWithText ("kept"));
        const auto folderTarget = folder.getChildFile ("folder.csv");
        ASSERT_TRUE (folderTarget.createDirectory());

        // The parent of this target is a plain file.
        EXPECT_FALSE (writeCsvFile (plainFile.getChildFile ("cues.csv"), "text"));
        EXPECT_FALSE (writeCsvFile (folder.getChildFile ("missing").getChildFile ("cues.csv"), "text"));
        // The target already exists as a directory.
        EXPECT_FALSE (writeCsvFile (folderTarget, "text"));
        // A default juce::File has no path at all.
        EXPECT_FALSE (writeCsvFile (juce::File(), "text"));

        // None of the failed writes disturbed anything: the plain file keeps its text, the
        // directory remains, and the folder holds exactly those two entries.
        EXPECT_EQ (bytesOf (plainFile), "kept");
        EXPECT_TRUE (folderTarget.isDirectory());
        EXPECT_EQ (entriesInFolder(), 2);
    }

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    TEST_F (CsvFile, AReadOnlyFolderReportsFailureAndKeepsTheExistingFile)
    {
        // Root bypasses folder permissions, so the write would succeed and the test would show
        // nothing.
        if (geteuid() == 0)
            GTEST_SKIP() << "running as root, which writes into read-only folders; the short-write test covers a failed write";

        const auto target = folder.getChildFile ("cues.csv");
        ASSERT_TRUE (target.replaceWithText ("old content"));
        // Only the folder is made read-only, not recursively, so the existing file inside keeps
        // its own permissions.
        ASSERT_TRUE (folder.setReadOnly (true, false));

        EXPECT_FALSE (writeCsvFile (target, "new content"));
        // Permissions are restored before reading, so the checks and TearDown can reach the
        // folder.
        folder.setReadOnly (false, false);

        EXPECT_EQ (bytesOf (target), "old content");
        EXPECT_EQ (entriesInFolder(), 1);
    }

    TEST_F (CsvFile, AShortWriteKeepsTheExistingFileAndRemovesTheTemporaryFile)
    {
        // A file-size limit makes the write stop short, as a full disk would; it holds for root too.
        const auto target = folder.getChildFile ("cues.csv");
        ASSERT_TRUE (target.replaceWithText ("old content"));
        // 64 copies of a 17-byte line make 1088 bytes, far past the 64-byte limit below.
        const auto document = juce::String::repeatedString ("0123456789abcdef\n", 64);

        rlimit original {};
        ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &original), 0);
        auto limited = original;
        // Only the soft limit is lowered, so setrlimit can raise it back to the original
        // afterwards.
        limited.rlim_cur = 64;

        // Exceeding RLIMIT_FSIZE raises SIGXFSZ, which would otherwise end the process. Ignoring
        // it makes the write fail with an error instead.
        auto* previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &limited), 0);
        const auto written = writeCsvFile (target, document);
        // The limit and the signal handler are both restored before any check runs, so a failing
        // check cannot leave them changed for later tests.
        setrlimit (RLIMIT_FSIZE, &original);
        std::signal (SIGXFSZ, previousHandler);

        EXPECT_FALSE (written);
        EXPECT_EQ (bytesOf (target), "old content");
        EXPECT_EQ (entriesInFolder(), 1);
    }
#endif
}
}
