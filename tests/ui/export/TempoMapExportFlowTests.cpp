/*
 * Tests for the tempo-map export flow. tempoMapExportTarget picks the path from the chosen name,
 * and finishTempoMapExport reads the session at that moment and writes its MIDI tempo map.
 * showTempoMapExportResult turns each outcome into at most one alert. The write tests run in a
 * scratch folder under the temporary directory and compare the file's bytes with what
 * AppState::buildTempoMapMidi returns right after the write. The alert tests need a display and
 * check each window's name, text, icon and button count through the alert test helpers. The last
 * test sends command+shift+E through the desktop peer while a text editor holds the focus.
 */
#include "AlertTestSupport.h"
#include "MainComponentControls.h"

#include "ui/export/TempoMapExportFlow.h"

#include <gtest/gtest.h>

namespace spanmark
{
namespace
{
    /** A fresh folder under the temporary directory, removed with everything in it. */
    struct ScratchFolder
    {
        // Created at once, so every test starts from an empty folder of its own.
        ScratchFolder() { folder.createDirectory(); }
        // Runs even when an expectation fails, so written files never outlive the test.
        ~ScratchFolder() { folder.deleteRecursively(); }

        // Names only, one level deep, of both files and folders, so a stray directory or sidecar
        // file would show up in a comparison.
        juce::StringArray entries() const
        {
            juce::StringArray names;

            for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
                names.add (entry.getFile().getFileName());

            // Case-sensitive sort, so "1M1 v2.3.MID" comes before "1M1 v2.3.mid": 'M' sorts before
            // 'm'.
            names.sort (false);
            return names;
        }

        // getNonexistentChildFile adds a number when the name is taken, so a leftover folder from
        // an earlier run is never reused.
        const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                      .getNonexistentChildFile ("spanmark_tempo_map_test", {}, false);

        JUCE_DECLARE_NON_COPYABLE (ScratchFolder)
    };

    // A missing file loads as an empty block, which cannot equal a written tempo map.
    juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return data;
    }

    // In a default AppState this leaves no chained segment, which the tests below use to reach the
    // no-timeline case.
    void makeStandalone (AppState& state)
    {
        state.updateSelectedSegment ([] (SegmentData& s)
                                     { s.chainedToTimeline = false; });
    }

    //==============================================================================
    TEST (TempoMapExportFlow, AChosenNameKeepsAMidiExtensionInAnyCaseAndOtherwiseTakesMid)
    {
        // A .mid or .midi extension is kept in any case. A name with no extension, or with ".3" as
        // in "v2.3", gets ".mid" appended. Other extensions such as ".txt" or ".bak" are replaced.
        // A dot in the folder name is never taken for the file's extension.
        const std::pair<const char*, const char*> cases[] = {
            { "/tmp/x/spanmark_tempo_map.mid", "/tmp/x/spanmark_tempo_map.mid" },
            { "/tmp/x/Cue.MID", "/tmp/x/Cue.MID" },
            { "/tmp/x/reel1.Midi", "/tmp/x/reel1.Midi" },
            { "/tmp/x/cues.midi", "/tmp/x/cues.midi" },
            { "/tmp/x/cues", "/tmp/x/cues.mid" },
            { "/tmp/x/cues.txt", "/tmp/x/cues.mid" },
            { "/tmp/x/1M1 v2.3", "/tmp/x/1M1 v2.3.mid" },
            { "/tmp/x/cues.mid.bak", "/tmp/x/cues.mid.mid" },
            { "/tmp/x.d/cues", "/tmp/x.d/cues.mid" },
        };

        // Streaming the chosen name labels which case failed.
        for (const auto& [chosen, target] : cases)
            EXPECT_EQ (tempoMapExportTarget (juce::File (chosen)).getFullPathName(), target) << chosen;
    }

    TEST (TempoMapExportFlow, WritesTheSessionsMapAsItStandsAndReturnsItsNotes)
    {
        ScratchFolder scratch;
        AppState state;

        // An empty File is what a dismissed save dialog gives.
        EXPECT_EQ (finishTempoMapExport (juce::File(), state).outcome, TempoMapExportOutcome::Cancelled);

        // The name has no MIDI extension, so the file lands at "1M1 v2.3.mid".
        auto result = finishTempoMapExport (scratch.folder.getChildFile ("1M1 v2.3"), state);
        EXPECT_EQ (result.outcome, TempoMapExportOutcome::Written);
        EXPECT_TRUE (result.notes.isEmpty());
        EXPECT_EQ (bytesOf (scratch.folder.getChildFile ("1M1 v2.3.mid")), state.buildTempoMapMidi().bytes);

        // The session is read when the dialog closes; an existing file is replaced whole.
        state.updateSelectedSegment ([] (SegmentData& s)
                                     { s.tempoBpm = 0.0; });
        // The same name with an upper-case extension is kept as typed. The listing below expects
        // it beside the first file, which needs a file system that tells names apart by case.
        result = finishTempoMapExport (scratch.folder.getChildFile ("1M1 v2.3.MID"), state);
        EXPECT_EQ (result.outcome, TempoMapExportOutcome::Written);
        // A tempo of 0 still writes a file, at 120 BPM, and comes back as one note for the user.
        EXPECT_EQ (result.notes, juce::StringArray ("Segment 1 has no usable tempo; written at 120.000 BPM so its hit stays on time"));
        // Comparing with the map built after the edit shows that the file reflects the session as
        // it is now, not as it was at the first export.
        EXPECT_EQ (bytesOf (scratch.folder.getChildFile ("1M1 v2.3.MID")), state.buildTempoMapMidi().bytes);

        EXPECT_EQ (scratch.entries(), juce::StringArray ({ "1M1 v2.3.MID", "1M1 v2.3.mid" }));
    }

    TEST (TempoMapExportFlow, WithoutATimelineNothingIsWritten)
    {
        ScratchFolder scratch;
        AppState state;
        makeStandalone (state);

        EXPECT_FALSE (hasTempoMapToExport (state));
        // NothingToExport is decided before anything touches the disk, as the empty listing below
        // confirms.
        EXPECT_EQ (finishTempoMapExport (scratch.folder.getChildFile ("cue.mid"), state).outcome, TempoMapExportOutcome::NothingToExport);
        EXPECT_TRUE (scratch.entries().isEmpty());
    }

    // A directory already holding the target name makes the write fail.
    TEST (TempoMapExportFlow, AFailedWriteLeavesWhatWasThere)
    {
        ScratchFolder scratch;
        const auto taken = scratch.folder.getChildFile ("taken.mid");
        ASSERT_TRUE (taken.createDirectory());
        // A file inside gives the directory content that a replace would destroy.
        ASSERT_TRUE (taken.getChildFile ("inside").replaceWithText ("kept"));

        AppState state;
        const auto result = finishTempoMapExport (taken, state);

        EXPECT_EQ (result.outcome, TempoMapExportOutcome::Failed);
        EXPECT_TRUE (result.notes.isEmpty());
        EXPECT_EQ (taken.getChildFile ("inside").loadFileAsString(), "kept");
        // No temporary or partial file is left beside the directory.
        EXPECT_EQ (scratch.entries(), juce::StringArray ("taken.mid"));
    }

    TEST (TempoMapExportFlow, EachEndIsToldInOneMessageWithItsExactText)
    {
        if (! test::hasDisplay())
            GTEST_SKIP() << "no display to show a message box on";

        struct Case
        {
            TempoMapExportResult result;
            juce::MessageBoxIconType icon;
            const char* message; // nullptr: nothing is shown
        };

        juce::StringArray manyNotes;

        // Fourteen notes exceed what the message lists: twelve are shown and the other two are
        // counted in one closing line.
        for (int i = 1; i <= 14; ++i)
            manyNotes.add ("Note " + juce::String (i));

        const Case cases[] = {
            { { TempoMapExportOutcome::Failed, {} }, juce::MessageBoxIconType::WarningIcon, "The MIDI file could not be saved to the selected location." },
            { { TempoMapExportOutcome::NothingToExport, {} }, juce::MessageBoxIconType::InfoIcon, "There is no timeline to export: chain at least one hit point." },
            { { TempoMapExportOutcome::Written, { "A has no usable tempo", "B is in 7/3" } }, juce::MessageBoxIconType::InfoIcon, "The tempo map was saved. Please note:\n- A has no usable tempo\n- B is in 7/3" },
            { { TempoMapExportOutcome::Written, manyNotes }, juce::MessageBoxIconType::InfoIcon, "The tempo map was saved. Please note:\n- Note 1\n- Note 2\n- Note 3\n- Note 4\n- Note 5\n- Note 6\n- Note 7\n- Note 8\n- Note 9\n- Note 10\n- Note 11\n- Note 12\n- and 2 more like these" },
            { { TempoMapExportOutcome::Written, {} }, juce::MessageBoxIconType::InfoIcon, nullptr },
            { { TempoMapExportOutcome::Cancelled, {} }, juce::MessageBoxIconType::InfoIcon, nullptr },
        };

        for (const auto& c : cases)
        {
            // Each case must start with no alert open, so the count below belongs to that case
            // alone.
            ASSERT_TRUE (test::openAlertWindows().empty());
            showTempoMapExportResult (c.result);
            // The alert is looked for only after pending messages are delivered.
            test::dispatchPendingMessages();

            const auto alerts = test::openAlertWindows();

            if (c.message == nullptr)
            {
                EXPECT_TRUE (alerts.empty());
                continue;
            }

            ASSERT_EQ (alerts.size(), (size_t) 1);
            EXPECT_EQ (alerts[0]->getName(), "Export Tempo Map");
            EXPECT_EQ (test::alertMessage (*alerts[0]), c.message);
            EXPECT_EQ (alerts[0]->getAlertType(), c.icon);
            EXPECT_EQ (alerts[0]->getNumButtons(), 1);
            // Closing the alert keeps the next case's check for no open alerts valid.
            test::dismissAlertWindows();
        }
    }

    TEST (TempoMapExportFlow, CtrlShiftEInAnEditorAsksForTheMapAndSaysWhenThereIsNoTimeline)
    {
        if (! test::hasDisplay())
            GTEST_SKIP() << "no display to hold the keyboard focus";

        test::TestTheme theme;
        MainComponent main;
        test::MainComponentControls controls (main);
        // Without a timeline the command ends in the no-timeline alert instead of asking for a
        // file.
        makeStandalone (main.getAppState());

        main.setVisible (true);
        // A desktop peer is needed to deliver the key press and to hold the keyboard focus.
        main.addToDesktop (0);
        controls.tempoEditor.grabKeyboardFocus();
        const auto tempoText = controls.tempoEditor.getText();

        ASSERT_NE (main.getPeer(), nullptr);
        // Sent through the peer so the key takes the route a real press takes, reaching the
        // focused editor first.
        main.getPeer()->handleKeyPress (juce::KeyPress ('e', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0));
        // Delivered twice, so that messages posted while the first batch runs are also handled.
        test::dispatchPendingMessages();
        test::dispatchPendingMessages();

        const auto alerts = test::openAlertWindows();
        ASSERT_EQ (alerts.size(), (size_t) 1);
        EXPECT_EQ (test::alertMessage (*alerts[0]), "There is no timeline to export: chain at least one hit point.");
        EXPECT_EQ (controls.tempoEditor.getText(), tempoText); // not typed into the editor
        test::dismissAlertWindows();

        // Taken off the desktop before main is destroyed at the end of scope.
        main.removeFromDesktop();
    }
} // namespace
} // namespace spanmark
