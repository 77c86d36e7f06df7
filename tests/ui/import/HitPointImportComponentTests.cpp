/*
 * Tests for importing hit points from marker lists. HitPointImportComponent shows what a list
 * holds and lets the user choose a frame rate and a hit source before it hands segments to its
 * import handler. The flow in HitPointImportFlow and MainComponent loads a file or the clipboard,
 * refuses what it cannot use with an alert, and otherwise opens the component. Component tests
 * build it through Recorded, whose handlers keep the imported segments and count cancels. Flow
 * tests need a display for alerts and windows, and compare the session's CSV to show that a
 * refusal or a cancel changes nothing. Large sources are read on a worker, so those tests turn the
 * message loop until isReading is false.
 */
#include "AlertTestSupport.h"
#include "TestHelpers.h"

#include "engine/Timecode.h"
#include "theme/Palette.h"
#include "ui/import/HitPointImportComponent.h"
#include "ui/import/HitPointImportFlow.h"
#include "ui/main/MainComponent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace spanmark
{
namespace
{
    const juce::String edl = "TITLE: REEL 4\r\n"
                             "FCM: NON-DROP FRAME\r\n"
                             "\r\n"
                             "001  AX       V     C        00:00:00:00 00:01:00:00 01:00:00:00 01:01:00:00\r\n"
                             "* LOC: 01:00:02:00 RED     Door\r\n"
                             "* LOC: 01:00:06:12 GREEN   Kiss\r\n"
                             "* LOC: 01:00:10:00 BLUE    Exit\r\n"
                             "* LOC: 01:00:99:00 BLUE    Typo\r\n";

    // The ';' separators mark drop-frame timecode.
    const juce::String dropFrameList = "01:00:00;00 In\n01:00:04;00 Out\n";

    /** A component with handlers that record what they were given. */
    struct Recorded
    {
        // An optional tells "never called" apart from "called with no segments".
        std::optional<std::vector<SegmentData>> imported;
        int cancels = 0;

        // "reel4.edl" is the name shown in the summary and in messages. The handlers capture this,
        // so Recorded is always declared before the components it makes and outlives them.
        std::unique_ptr<HitPointImportComponent> make (const juce::String& text, const SegmentData& prototype)
        {
            return std::make_unique<HitPointImportComponent> (
                "reel4.edl",
                text,
                prototype,
                [this] (std::vector<SegmentData> segments)
                { imported = std::move (segments); },
                [this]
                { ++cancels; });
        }
    };

    // The prototype's tempo and bars show up in the imported segments, as the first test checks
    // with 90 BPM.
    SegmentData segmentAt (const juce::String& rate)
    {
        SegmentData s;
        s.frameRateLabel = rate;
        s.tempoBpm = 90.0;
        s.bars = 6;
        return s;
    }

    //==============================================================================
    TEST (HitPointImportComponent, ShowsWhatWasFoundAtTheSelectedSegmentsRate)
    {
        Recorded recorded;
        auto component = recorded.make (edl, segmentAt ("25"));

        // The rate comes from the selected segment, because an EDL does not state one.
        EXPECT_EQ (component->getSummaryText(), "File: reel4.edl\nFormat: CMX3600 EDL\nHit points: 3\nFrame rate: 25\nHit points from: Locators");
        EXPECT_EQ (component->getRowsText(), "01:00:02:00  Door\n01:00:06:12  Kiss\n01:00:10:00  Exit");
        EXPECT_EQ (component->getSkippedText(), "line 8: \"01:00:99:00\" is not a valid timecode at frame rate 25");
        // With no rate fixed by the file, every known rate is offered.
        EXPECT_EQ (component->getOfferedFrameRates().size(), static_cast<int> (getFrameRates().size()));

        // Another rate reads the list again: frame 12 of 01:00:06:12 lies at another time.
        component->chooseFrameRate ("30");
        EXPECT_EQ (component->getImport().frameRateLabel, "30");
        EXPECT_TRUE (component->getSummaryText().contains ("\nFrame rate: 30\n"));
        EXPECT_EQ (component->getImport().hits[1].seconds, 3606.4);

        // The list's cuts instead of its locators, and back; the choice stays across rates.
        component->chooseHitSource (HitSource::Cuts);
        // Both cuts come from the one event, so both carry its name.
        EXPECT_EQ (component->getRowsText(), "01:00:00:00  Event 1\n01:01:00:00  Event 1");
        EXPECT_TRUE (component->getSummaryText().endsWith ("\nHit points: 2\nFrame rate: 30\nHit points from: Cuts"));
        // Changing the rate keeps the chosen source.
        component->chooseFrameRate ("25");
        EXPECT_EQ (component->getImport().hitsFrom, HitSource::Cuts);
        component->chooseHitSource (HitSource::Locators);
        component->chooseFrameRate ("30");

        // Three locator hits make two segments. The first hit starts the timeline, and each later
        // hit ends a segment that takes its name, so "Kiss" comes first and "Exit" ends at
        // 01:00:10:00.
        component->getImportButton().triggerClick();
        test::dispatchPendingMessages();

        ASSERT_TRUE (recorded.imported.has_value());
        ASSERT_EQ (recorded.imported->size(), 2u);
        EXPECT_EQ (recorded.imported->at (0).name, "Kiss");
        EXPECT_EQ (recorded.imported->at (0).frameRateLabel, "30");
        EXPECT_EQ (recorded.imported->at (1).endTimecode, "01:00:10:00");
        EXPECT_EQ (recorded.imported->at (1).tempoBpm, 90.0);
        EXPECT_EQ (recorded.cancels, 0);
    }

    TEST (HitPointImportComponent, TheRateIsFixedByTheFileOrLimitedToDropFrame)
    {
        Recorded recorded;

        // Labels with ';': only drop-frame rates fit, whatever the selected segment's rate.
        auto dropFrame = recorded.make (dropFrameList, segmentAt ("25"));
        // The selected 25 cannot read ';' labels, so the first drop-frame rate is taken.
        EXPECT_EQ (dropFrame->getImport().frameRateLabel, "29.97 DF");

        juce::StringArray dropFrameRates;

        // The expected list keeps the order of getFrameRates.
        for (const auto& rate : getFrameRates())
            if (rate.dropFrame)
                dropFrameRates.add (rate.label);

        EXPECT_EQ (dropFrame->getOfferedFrameRates(), dropFrameRates);
        // A rate outside the offered list is ignored.
        dropFrame->chooseFrameRate ("25");
        EXPECT_EQ (dropFrame->getImport().frameRateLabel, "29.97 DF");
        dropFrame->chooseFrameRate ("59.94 DF");
        EXPECT_EQ (dropFrame->getImport().frameRateLabel, "59.94 DF");

        // A Pro Tools list says its rate: no chooser.
        const juce::String proTools = "TIMECODE FORMAT:\t50 Frame\n\nM A R K E R S  L I S T I N G\n"
                                      "#\tLOCATION\tTIME REFERENCE\tUNITS\tNAME\tCOMMENTS\n"
                                      "1\t00:00:01:49\t1\tSamples\tLate\t\n";
        // The file states 50 frames, so the selected segment's 24 is not used.
        auto fromFile = recorded.make (proTools, segmentAt ("24"));
        EXPECT_TRUE (fromFile->getOfferedFrameRates().isEmpty());
        EXPECT_TRUE (fromFile->getSummaryText().endsWith ("Frame rate: 50 (from the file)"));

        // Cancel calls only the cancel handler; the import handler is never called.
        fromFile->getCancelButton().triggerClick();
        test::dispatchPendingMessages();
        EXPECT_EQ (recorded.cancels, 1);
        EXPECT_FALSE (recorded.imported.has_value());
    }

    TEST (HitPointImportComponent, LaysOutAndPaintsWithoutAWindow)
    {
        test::TestTheme theme;
        Recorded recorded;
        auto component = recorded.make (edl, segmentAt ("24"));
        component->setLookAndFeel (&theme.lookAndFeel);
        // All visible children must fit inside this size, and Import must sit left of Cancel.
        component->setSize (560, 540);

        const auto bounds = component->getLocalBounds();

        for (auto* child : component->getChildren())
        {
            if (child->isVisible())
            {
                EXPECT_TRUE (bounds.contains (child->getBounds())) << child->getTitle() << child->getName();
            }
        }

        EXPECT_LT (component->getImportButton().getRight(), component->getCancelButton().getX());

        const auto image = test::snapshot (*component);
        // The corner shows the theme's background, so the component paints its whole area.
        EXPECT_EQ (image.getPixelAt (4, 4), theme::palette::background);
        test::writePng (image, "hit_point_import");
        // The component no longer points at the theme's look and feel once the test ends.
        component->setLookAndFeel (nullptr);
    }

    /** Turns the message loop until the component has read its source, for at most 60 s. */
    bool waitForReading (const HitPointImportComponent& component)
    {
        // Runs the dispatch loop in 20 ms slices, so results the worker posts to the message
        // thread get delivered. It returns false if reading is still going on at the deadline.
        const auto deadline = juce::Time::getMillisecondCounter() + 60000;

        while (component.isReading() && juce::Time::getMillisecondCounter() < deadline)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        return ! component.isReading();
    }

    TEST (HitPointImportComponent, ReadsALargeSourceOnAWorker)
    {
        // Over 1 MiB: 20,000 hits and 10,000 lines with a second that does not exist.
        juce::MemoryOutputStream lines;

        // Every third line has second 61, which cannot be valid: 10,000 bad lines and 20,000 good
        // ones, each good one at i seconds.
        for (int i = 0; i < 30000; ++i)
            lines << (i % 3 == 2 ? "00:00:61:00" : secondsToTimecode (i, findFrameRate ("25"))) << " - a hit point with a long enough name\n";

        const auto text = lines.toUTF8();

        // The size must pass the threshold, or the text would be read at once and the reading
        // checks below would mean nothing.
        ASSERT_GT (text.getNumBytesAsUTF8(), HitPointImportComponent::backgroundReadBytes);

        Recorded recorded;
        auto component = recorded.make (text, segmentAt ("25"));
        juce::String refused;
        component->onNothingToImport = [&refused] (const juce::String& message)
        { refused = message; };

        EXPECT_TRUE (component->isReading());
        // While reading, the format says "Reading…" and the hit count is blank.
        EXPECT_TRUE (component->getSummaryText().startsWith (juce::String::fromUTF8 ("File: reel4.edl\nFormat: Reading\xe2\x80\xa6\nHit points: \n")));
        EXPECT_FALSE (component->getImportButton().isEnabled());

        ASSERT_TRUE (waitForReading (*component));
        EXPECT_EQ (component->getImport().hits.size(), 20000u);
        EXPECT_TRUE (component->getImportButton().isEnabled());
        EXPECT_EQ (refused, "");

        const auto skipped = juce::StringArray::fromLines (component->getSkippedText());
        // 10,000 skipped lines minus the 9,800 counted in the last line leave maxSkippedShown
        // shown in full, 200 here.
        ASSERT_EQ (skipped.size(), HitPointImportComponent::maxSkippedShown + 1);
        // The first bad line is i = 2, the third line of the text.
        EXPECT_EQ (skipped[0], "line 3: \"00:00:61:00\" is not a valid timecode at frame rate 25");
        EXPECT_EQ (skipped[skipped.size() - 1], juce::String::fromUTF8 ("\xe2\x80\xa6 and 9,800 more"));

        // Nothing found: the handler hears why.
        auto empty = recorded.make (juce::String::repeatedString ("no timecode on this line\n", 50000), segmentAt ("25"));
        empty->onNothingToImport = [&refused] (const juce::String& message)
        { refused = message; };
        ASSERT_TRUE (waitForReading (*empty));
        EXPECT_EQ (refused, "No hit points were found in reel4.edl.");

        // Cancel works while the worker reads; its result is dropped with the window.
        auto cancelled = recorded.make (text, segmentAt ("25"));
        ASSERT_TRUE (cancelled->isReading());
        cancelled->getCancelButton().triggerClick();
        test::dispatchPendingMessages();
        EXPECT_EQ (recorded.cancels, 1);
        // The component is destroyed while its worker may still be running.
        cancelled.reset();
        // Half a second of messages lets any late result arrive; none may reach the import
        // handler.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (500);
        EXPECT_FALSE (recorded.imported.has_value());
    }

    //==============================================================================
    /** A fresh folder under the temporary directory, removed with everything in it. */
    struct ScratchFolder
    {
        ScratchFolder() { folder.createDirectory(); }
        ~ScratchFolder() { folder.deleteRecursively(); }

        // Writes exactly the given bytes, with no terminator added.
        juce::File file (const juce::String& name, const void* data, size_t size) const
        {
            auto f = folder.getChildFile (name);
            f.replaceWithData (data, size);
            return f;
        }

        const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                      .getNonexistentChildFile ("spanmark_import_test", {}, false);

        JUCE_DECLARE_NON_COPYABLE (ScratchFolder)
    };

    TEST (HitPointImportFlow, RefusesFilesItCannotUse)
    {
        ScratchFolder scratch;

        // The NUL and control bytes after a valid line make the file not text; sizeof - 1 leaves
        // out the literal's own terminator.
        const char binary[] = "01:00:00:00 Door\0\x01\x02";
        const char noHits[] = "Call the editor about reel 4.\n";
        const auto big = scratch.folder.getChildFile ("huge.txt");
        ASSERT_TRUE (big.create());
        // Resized to one byte over the limit without writing any content.
        std::filesystem::resize_file (big.getFullPathName().toStdString(), static_cast<std::uintmax_t> (maxMarkerFileBytes) + 1);

        struct Case
        {
            juce::File file;
            juce::String problem;
        };

        const Case cases[] = {
            { scratch.folder.getChildFile ("missing.edl"), "missing.edl could not be read." },
            { scratch.folder, scratch.folder.getFileName() + " could not be read." },
            { scratch.file ("frames.bin", binary, sizeof (binary) - 1), "frames.bin is not a text file." },
            { big, "huge.txt is larger than 64 MiB, too large for a marker list." },
            { scratch.file ("notes.txt", noHits, sizeof (noHits) - 1), "" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.file.getFileName());
            const auto loaded = loadMarkerFileBytes (c.file);
            EXPECT_EQ (loaded.problem, c.problem);
            // Bytes are empty exactly when there is a problem.
            EXPECT_EQ (loaded.bytes.isEmpty(), c.problem.isNotEmpty());
        }

        EXPECT_EQ (noHitPointsMessage ("notes.txt"), "No hit points were found in notes.txt.");

        // The rest opens alerts and so needs a display.
        if (! test::hasDisplay())
            return;

        // Through the window: a warning each time, and the session stays as it was.
        MainComponent main;
        const auto before = main.getAppState().buildCsv();

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.file.getFileName());
            // Each file ends in one alert and no import window; for notes.txt that alert is the
            // no-hit-points message.
            main.importHitPointsFromFile (c.file);
            test::dispatchPendingMessages();

            const auto alerts = test::openAlertWindows();
            ASSERT_EQ (alerts.size(), 1u);
            EXPECT_EQ (alerts[0]->getName(), "Import Hit Points");
            EXPECT_EQ (test::alertMessage (*alerts[0]), c.problem.isEmpty() ? "No hit points were found in notes.txt." : c.problem);
            EXPECT_EQ (main.getHitPointImportContent(), nullptr);
            test::dismissAlertWindows();
        }

        // A Spanmark CSV from a newer version, at a rate this one does not know.
        const char futureCsv[] = "segment_name,timeline_included,mode,start_timecode,end_timecode,duration_seconds,fps,"
                                 "time_signature,tempo_bpm,bars,result_type,marker_note,timeline_total_timecode,"
                                 "timeline_total_seconds\n"
                                 "Opening,TRUE,Timecode,01:00:00:00,01:00:10:00,10.000,47.952,4/4,96.000,4,Tempo,,,\n";
        // An unknown frame rate in a CSV is refused with an alert naming it, before any import
        // window opens.
        main.importHitPointsFromFile (scratch.file ("cues.csv", futureCsv, sizeof (futureCsv) - 1));
        test::dispatchPendingMessages();

        const auto alerts = test::openAlertWindows();
        ASSERT_EQ (alerts.size(), 1u);
        EXPECT_EQ (test::alertMessage (*alerts[0]), juce::String::fromUTF8 ("cues.csv uses the frame rate \xe2\x80\x9c"
                                                                            "47.952\xe2\x80\x9d, which Spanmark does not know."));
        EXPECT_EQ (main.getHitPointImportContent(), nullptr);
        test::dismissAlertWindows();

        // Pending state messages are delivered first, so any change from the refusals would show
        // in the CSV.
        main.getAppState().dispatchPendingMessages();
        EXPECT_EQ (main.getAppState().buildCsv(), before);
    }

    TEST (HitPointImportFlow, ImportReplacesTheSessionAndCancelLeavesIt)
    {
        if (! test::hasDisplay())
            GTEST_SKIP() << "no display to open the import window on";

        ScratchFolder scratch;
        const auto file = scratch.file ("reel4.edl", edl.toRawUTF8(), edl.getNumBytesAsUTF8());

        MainComponent main;
        // The selected segment's rate and mode become the prototype the import reads with.
        main.getAppState().updateSelectedSegment ([] (SegmentData& s)
                                                  { s.frameRateLabel = "25"; s.mode = CalcMode::Tempo; });
        main.getAppState().dispatchPendingMessages();
        const auto before = main.getAppState().buildCsv();

        // The session has a file: the import must not take its name.
        const auto handSpotted = scratch.folder.getChildFile ("1M1 handspot.spanmark");
        ASSERT_TRUE (main.getSessionController().saveToFile (handSpotted));
        const auto handSpottedText = handSpotted.loadFileAsString();

        main.importHitPointsFromFile (file);
        auto* content = main.getHitPointImportContent();
        ASSERT_NE (content, nullptr);
        EXPECT_TRUE (content->getSummaryText().startsWith ("File: reel4.edl\n"));

        // Cancelling closes the window and leaves the session as it was.
        content->getCancelButton().triggerClick();
        test::dispatchPendingMessages();
        main.getAppState().dispatchPendingMessages();
        EXPECT_EQ (main.getHitPointImportContent(), nullptr);
        EXPECT_EQ (main.getAppState().buildCsv(), before);

        main.importHitPointsFromFile (file);
        content = main.getHitPointImportContent();
        ASSERT_NE (content, nullptr);
        content->getImportButton().triggerClick();
        test::dispatchPendingMessages();
        main.getAppState().dispatchPendingMessages();

        EXPECT_EQ (main.getHitPointImportContent(), nullptr);
        const auto& segments = main.getAppState().getSegments();
        ASSERT_EQ (segments.size(), 2u);
        EXPECT_EQ (segments[0].name, "Kiss");
        EXPECT_EQ (segments[0].resolvedStart, "01:00:02:00");
        EXPECT_EQ (segments[0].resolvedEnd, "01:00:06:12");
        EXPECT_EQ (segments[1].name, "Exit");
        EXPECT_EQ (segments[1].resolvedEnd, "01:00:10:00");
        EXPECT_EQ (segments[1].mode, CalcMode::Tempo);
        // The results text starts with the first imported segment's header.
        EXPECT_EQ (main.getAppState().getAllResultsText().upToFirstOccurrenceOf ("\n", false, false), "--- Kiss ---");

        // A new untitled session: Save asks where it goes, and the file is as it was.
        auto& session = main.getSessionController();
        // After an import the session has no file, so Save would ask where to write.
        EXPECT_EQ (session.getSessionFile(), juce::File());
        EXPECT_EQ (session.getWindowTitle(), "Spanmark");
        EXPECT_EQ (handSpotted.loadFileAsString(), handSpottedText);

        // Undo goes back to the file and its session.
        main.getCommandTable().invoke (commands::undo);
        main.getAppState().dispatchPendingMessages();
        EXPECT_EQ (session.getSessionFile(), handSpotted);
        EXPECT_FALSE (session.hasUnsavedChanges());
        EXPECT_EQ (main.getAppState().buildCsv(), before);
    }

    TEST (HitPointImportFlow, PasteReadsTheClipboardLikeAFile)
    {
        if (! test::hasDisplay())
            GTEST_SKIP() << "no display, so no clipboard";

        MainComponent main;
        // The clipboard text is read the way a file would be, under the name "the clipboard".
        juce::SystemClipboard::copyTextToClipboard ("00:00:01:00 One\n00:00:03:00 Two\n");

        main.getCommandTable().invoke (commands::pasteHitPoints);
        test::dispatchPendingMessages();
        auto* content = main.getHitPointImportContent();
        ASSERT_NE (content, nullptr);
        EXPECT_TRUE (content->getSummaryText().startsWith ("File: the clipboard\nFormat: Plain list of timecodes\nHit points: 2\n"));
        // Closed before the second paste, so the only alert counted later is the refusal.
        main.closeHitPointImport();
        test::dispatchPendingMessages();

        juce::SystemClipboard::copyTextToClipboard ("nothing here");
        // Called directly, without the command table; text with no timecode ends in an alert.
        main.pasteHitPoints();
        test::dispatchPendingMessages();
        const auto alerts = test::openAlertWindows();
        ASSERT_EQ (alerts.size(), 1u);
        EXPECT_EQ (test::alertMessage (*alerts[0]), "No hit points were found in the clipboard.");
        test::dismissAlertWindows();
    }
}
} // namespace spanmark
