/*
 * Tests the CSV export that runs once the save dialog has closed. It covers how a chosen name
 * becomes the file written, that a cancel writes nothing, and that the session is read at write
 * time. It also checks that an existing file is replaced only after the Replace File? question,
 * and that a failed write is reported once and leaves the folder as it was. ScratchFolder gives
 * each test a fresh folder and lists its entries for before-and-after comparisons. Tests that open
 * alerts skip without a display and dispatch pending messages before they count windows.
 */
#include "AlertTestSupport.h"

#include "MessageLoop.h"
#include "ui/document/SaveTargets.h"
#include "ui/export/CsvExportFlow.h"

#include <gtest/gtest.h>

namespace spanmark
{
namespace
{
    /** A fresh folder under the temporary directory, removed with everything in it. */
    struct ScratchFolder
    {
        // Creating the folder here means every test starts from an empty, existing folder.
        ScratchFolder()
        {
            folder.createDirectory();
        }

        ~ScratchFolder()
        {
            folder.deleteRecursively();
        }

        // Lists only the top level, sorted, so leftover temporary files or extra names show up as
        // a changed list.
        juce::StringArray entries() const
        {
            juce::StringArray names;

            for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
                names.add (entry.getFile().getFileName());

            names.sort (false);
            return names;
        }

        // The name is picked once, at construction, from names not yet in use.
        const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                      .getNonexistentChildFile ("spanmark_export_test", {}, false);

        JUCE_DECLARE_NON_COPYABLE (ScratchFolder)
    };

    // A fresh session's document as it lies on disk: CR LF between records, none after the last.
    const char* const freshSessionBytes =
        "segment_name,timeline_included,mode,start_timecode,end_timecode,duration_seconds,fps,time_signature,tempo_bpm,bars,result_type,marker_note,timeline_total_timecode,timeline_total_seconds\r\n"
        "Segment 1,TRUE,Timecode,00:00:00:00,00:00:10:00,10.000,24,4/4,120.000,8,Bars / Beats,5 Bars + 0.00 Beats,,\r\n"
        "TIMELINE TOTAL,,,,,,,,,,Summary,,00:00:10:00,10.000";

    // Reads raw bytes so that CR LF line ends are compared exactly.
    juce::String bytesOf (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return data.toString();
    }

    //==============================================================================
    TEST (CsvExportFlow, AChosenNameKeepsACsvExtensionInAnyCaseAndOtherwiseTakesIt)
    {
        // Traced: .csv is kept in any case; .txt and .bak are replaced; .v2 and .3 stay and gain
        // .csv; the dot in the folder name x.d is not taken as an extension.
        const std::pair<const char*, const char*> cases[] = {
            { "/tmp/x/spanmark_export.csv", "/tmp/x/spanmark_export.csv" },
            { "/tmp/x/Cue.CSV", "/tmp/x/Cue.CSV" },
            { "/tmp/x/reel1.Csv", "/tmp/x/reel1.Csv" },
            { "/tmp/x/cues.txt", "/tmp/x/cues.csv" },
            { "/tmp/x/cues", "/tmp/x/cues.csv" },
            { "/tmp/x/reel.1.v2", "/tmp/x/reel.1.v2.csv" },
            { "/tmp/x/Cue 1M1 v2.3", "/tmp/x/Cue 1M1 v2.3.csv" },
            { "/tmp/x/cues.csv.bak", "/tmp/x/cues.csv.csv" },
            { "/tmp/x.d/cues", "/tmp/x.d/cues.csv" },
        };

        for (const auto& [chosen, target] : cases)
            EXPECT_EQ (csvExportTarget (juce::File (chosen)).getFullPathName(), target) << chosen;
    }

    TEST (CsvExportFlow, ACancelledDialogWritesNothingAndShowsNothing)
    {
        AppState state;
        int failures = 0;

        // An empty file means the dialog was cancelled; report must not be called.
        EXPECT_EQ (finishCsvExport (juce::File(), state, [&]
                                    { ++failures; }),
                   CsvExportOutcome::Cancelled);
        EXPECT_EQ (failures, 0);
    }

    TEST (CsvExportFlow, WritesTheSessionAsItStandsUnderTheRuledName)
    {
        ScratchFolder scratch;
        AppState state;
        int failures = 0;
        const auto report = [&]
        { ++failures; };

        // cues.txt is written as cues.csv.
        EXPECT_EQ (finishCsvExport (scratch.folder.getChildFile ("cues.txt"), state, report), CsvExportOutcome::Written);
        EXPECT_EQ (bytesOf (scratch.folder.getChildFile ("cues.csv")), freshSessionBytes);

        EXPECT_EQ (finishCsvExport (scratch.folder.getChildFile ("Cue.CSV"), state, report), CsvExportOutcome::Written);
        EXPECT_EQ (bytesOf (scratch.folder.getChildFile ("Cue.CSV")), freshSessionBytes);

        // The session is read when the dialog closes, not when it opened.
        state.updateSelectedSegment ([] (SegmentData& s)
                                     { s.tempoBpm = 96.0; });
        // The change shows in the result: 10 seconds at 96 bpm in 4/4 is 16 beats, so 4 bars
        // instead of the 5 bars that 120 bpm gives.
        EXPECT_EQ (finishCsvExport (scratch.folder.getChildFile ("later"), state, report), CsvExportOutcome::Written);
        EXPECT_TRUE (bytesOf (scratch.folder.getChildFile ("later.csv")).contains (",4/4,96.000,8,Bars / Beats,4 Bars + 0.00 Beats,,\r\n"));

        EXPECT_EQ (failures, 0);
        // Exactly the three targets exist, so no temporary file was left.
        EXPECT_EQ (scratch.entries(), juce::StringArray ({ "Cue.CSV", "cues.csv", "later.csv" }));
    }

    TEST (CsvExportFlow, AFileOfTheRuledNameIsReplacedOnlyAfterTheUserSaysSo)
    {
        if (! test::hasDisplay())
            GTEST_SKIP() << "no display to show a message box on";

        ScratchFolder scratch;
        const auto existing = scratch.folder.getChildFile ("cues.csv");
        AppState state;
        int failures = 0;

        // As the export's dialog callback does: the question, then the export.
        const auto exportAs = [&] (const char* typed)
        {
            // writeToSaveTarget asks first when the target name exists, and only then hands the
            // target to finishCsvExport.
            writeToSaveTarget (scratch.folder.getChildFile (typed), ".csv", [&] (const juce::File& target)
                               { finishCsvExport (target, state, [&]
                                                  { ++failures; }); });
        };

        // Both typed names lead to cues.csv, so each must raise the question.
        for (const auto* typed : { "cues", "cues.txt" })
        {
            SCOPED_TRACE (typed);
            ASSERT_TRUE (existing.replaceWithText ("an older export"));

            exportAs (typed);
            auto alerts = test::openAlertWindows();
            ASSERT_EQ (alerts.size(), 1u);
            EXPECT_EQ (alerts.front()->getName(), "Replace File?");
            // The question names the ruled file cues.csv, not what was typed.
            EXPECT_EQ (test::alertMessage (*alerts.front()), juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x9c"
                                                                                                   "cues.csv\xe2\x80\x9d already exists. Do you want to replace it?")));
            juce::StringArray buttons;

            // Button labels are gathered in child order, which fixes the Replace-then-Cancel order
            // checked next.
            for (auto* child : alerts.front()->getChildren())
                if (auto* button = dynamic_cast<juce::TextButton*> (child))
                    buttons.add (button->getButtonText());

            EXPECT_EQ (buttons, juce::StringArray ({ "Replace", "Cancel" }));
            alerts.front()->exitModalState (0); // Cancel
            test::dispatchPendingMessages();
            EXPECT_EQ (bytesOf (existing), "an older export");

            exportAs (typed);
            alerts = test::openAlertWindows();
            ASSERT_EQ (alerts.size(), 1u);
            alerts.front()->exitModalState (1); // Replace
            test::dispatchPendingMessages();
            EXPECT_EQ (bytesOf (existing), freshSessionBytes);
        }

        EXPECT_EQ (failures, 0);
        EXPECT_EQ (scratch.entries(), juce::StringArray ({ "cues.csv" }));
    }

    // The tests run as root, which writes through permission bits; these targets fail for root
    // too: a folder that is a regular file, a target that is a folder, and an existing file
    // whose hidden temporary sibling would need a name longer than the file system allows.
    TEST (CsvExportFlow, AFailedWriteIsReportedOnceAndLeavesWhatWasThere)
    {
        ScratchFolder scratch;
        // A 250-character name that the file system accepts, while the hidden temporary sibling's
        // name, longer still, does not fit.
        const auto longName = juce::String::repeatedString ("r", 246) + ".csv";

        struct Case
        {
            const char* what;
            // prepare lays out the fault and returns the chosen file; check confirms that what
            // prepare made is intact.
            std::function<juce::File (const juce::File&)> prepare; // returns the chosen file
            std::function<void (const juce::File&)> check;
        };

        const Case cases[] = {
            { "a folder that is a file",
              [] (const juce::File& folder)
              {
                  // A regular file named plain, so out.csv would need a file as its folder.
                  folder.getChildFile ("plain").replaceWithText ("not a folder");
                  return folder.getChildFile ("plain").getChildFile ("out.csv");
              },
              [] (const juce::File& folder)
              { EXPECT_EQ (folder.getChildFile ("plain").loadFileAsString(), "not a folder"); } },
            { "a folder as the target",
              [] (const juce::File& folder)
              {
                  // takes.txt leads to takes.csv, which is a folder holding a file.
                  folder.getChildFile ("takes.csv").createDirectory();
                  folder.getChildFile ("takes.csv").getChildFile ("inside").replaceWithText ("kept");
                  return folder.getChildFile ("takes.txt");
              },
              [] (const juce::File& folder)
              { EXPECT_EQ (folder.getChildFile ("takes.csv").getChildFile ("inside").loadFileAsString(), "kept"); } },
            { "no room for the temporary file's name",
              [longName] (const juce::File& folder)
              {
                  // Written directly: replaceWithText would need the temporary file too.
                  folder.getChildFile (longName).appendText ("the old content");
                  return folder.getChildFile (longName);
              },
              [longName] (const juce::File& folder)
              { EXPECT_EQ (folder.getChildFile (longName).loadFileAsString(), "the old content"); } },
        };

        AppState state;

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);

            // Entries are taken before and after prepare so that the state after the export can be
            // compared with the prepared one.
            const auto entriesBefore = scratch.entries();
            const auto chosen = c.prepare (scratch.folder);
            const auto prepared = scratch.entries();
            int failures = 0;

            EXPECT_EQ (finishCsvExport (chosen, state, [&]
                                        { ++failures; }),
                       CsvExportOutcome::Failed);
            // The failure must be reported exactly once.
            EXPECT_EQ (failures, 1);
            c.check (scratch.folder);

            // No temporary file is left behind.
            EXPECT_EQ (scratch.entries(), prepared);
            // Shows that prepare did add entries, so the comparison above is not trivially met by
            // an empty folder.
            EXPECT_GT (prepared.size(), entriesBefore.size());
        }
    }

    TEST (CsvExportFlow, TheFailureAlertIsAWarningWithItsTitleAndMessage)
    {
        if (! test::hasDisplay())
            GTEST_SKIP() << "no display to show a message box on";

        ScratchFolder scratch;
        // A folder named folder.csv makes the write fail while the name already carries .csv.
        scratch.folder.getChildFile ("folder.csv").createDirectory();
        AppState state;

        ASSERT_TRUE (test::openAlertWindows().empty());
        // The real alert is passed as the report, so the warning that users see is what gets
        // checked.
        EXPECT_EQ (finishCsvExport (scratch.folder.getChildFile ("folder.csv"), state, showCsvExportFailure), CsvExportOutcome::Failed);
        // The alert only appears once pending messages have been dispatched.
        test::dispatchPendingMessages();

        const auto alerts = test::openAlertWindows();
        ASSERT_EQ (alerts.size(), (size_t) 1);
        EXPECT_EQ (alerts[0]->getName(), "Export CSV");
        EXPECT_EQ (test::alertMessage (*alerts[0]), "The CSV file could not be saved to the selected location.");
        EXPECT_EQ (alerts[0]->getAlertType(), juce::MessageBoxIconType::WarningIcon);
        EXPECT_EQ (alerts[0]->getNumButtons(), 1);

        test::dismissAlertWindows();
        EXPECT_TRUE (test::openAlertWindows().empty());
    }
} // namespace
} // namespace spanmark
