/*
 * Exercises LastSessionKeeper, which writes the session to a file and, on a run's first write,
 * shifts earlier copies to numbered names, with a document record beside each copy. The tests also
 * check that a write problem is reported through onProblemChanged only when it changes, and that
 * without a writer thread every write happens on the caller. Each test works in its own scratch
 * folder, which is removed when the test ends. Tempos are written through setTempo and read back
 * with keptTempo.
 */
#include "MessageLoop.h"
#include "session/io/SessionFile.h"
#include "session/model/AppState.h"
#include "session/model/LastSessionKeeper.h"

#include <gtest/gtest.h>

#include <vector>

namespace spanmark
{
namespace
{
    /** A fresh folder under the temporary directory, removed with everything in it. */
    struct ScratchFolder
    {
        ScratchFolder() { folder.createDirectory(); }
        ~ScratchFolder() { folder.deleteRecursively(); }

        // getNonexistentChildFile picks a name not yet present, so a folder left behind by an
        // earlier run is never reused.
        const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                      .getNonexistentChildFile ("spanmark_keeper_test", {}, false);

        JUCE_DECLARE_NON_COPYABLE (ScratchFolder)
    };

    // The keeper is told of each change with sessionChanged(), and a following keepNow() then
    // writes the new tempo.
    void setTempo (AppState& state, LastSessionKeeper& keeper, double tempo)
    {
        state.updateSelectedSegment ([tempo] (SegmentData& s)
                                     { s.tempoBpm = tempo; });
        keeper.sessionChanged();
    }

    double keptTempo (const juce::File& copy)
    {
        const auto read = readSessionFile (copy);
        // A copy that cannot be read gives -1, a tempo no test writes, so the comparison fails.
        return read.ok ? read.segments.at (0).tempoBpm : -1.0;
    }

    //==============================================================================
    TEST (LastSessionKeeper, EachRunsFirstWriteKeepsTheCopiesOfTheTwoRunsBefore)
    {
        ScratchFolder scratch;
        const auto kept = scratch.folder.getChildFile ("last-session.spanmark");
        AppState state;

        // Four runs, each writing twice; the document record follows the session's file.
        for (auto run = 1; run <= 4; ++run)
        {
            LastSessionKeeper keeper (state, kept);
            // Run n writes tempo 10n, which rotates the copies, then writes 10n + 1 over the
            // current file. After run 4 the current file holds 41, copy 1 holds run 3's last write
            // (31) and copy 2 holds run 2's (21).
            setTempo (state, keeper, 10.0 * run);
            ASSERT_TRUE (keeper.keepNow());
            // Only run 4 names a document, so copy 0's record holds the Cue 4 path and copy 1's
            // record, from run 3, is empty.
            keeper.setDocumentFile (run == 4 ? scratch.folder.getChildFile ("Cue 4.spanmark") : juce::File());
            setTempo (state, keeper, 10.0 * run + 1.0);
            ASSERT_TRUE (keeper.keepNow());
        }

        LastSessionKeeper keeper (state, kept);
        EXPECT_EQ (keeper.getCopyFile (1).getFileName(), "last-session.1.spanmark");
        EXPECT_EQ (keptTempo (keeper.getCopyFile (0)), 41.0);
        EXPECT_EQ (keptTempo (keeper.getCopyFile (1)), 31.0);
        EXPECT_EQ (keptTempo (keeper.getCopyFile (2)), 21.0);
        EXPECT_EQ (LastSessionKeeper::getDocumentRecord (keeper.getCopyFile (0)).loadFileAsString(), scratch.folder.getChildFile ("Cue 4.spanmark").getFullPathName());
        EXPECT_EQ (LastSessionKeeper::getDocumentRecord (keeper.getCopyFile (1)).loadFileAsString(), "");
        // Six files are the current file and copies 1 and 2, each with its document record;
        // nothing from run 1 is left.
        EXPECT_EQ (scratch.folder.getNumberOfChildFiles (juce::File::findFiles), 6);

        // A run that changes nothing moves nothing.
        EXPECT_TRUE (keeper.keepNow());
        // Copy 1 still holding 31 shows that the unchanged run did not rotate the copies.
        EXPECT_EQ (keptTempo (keeper.getCopyFile (1)), 31.0);
    }

    TEST (LastSessionKeeper, AFailureIsToldOnceUntilAWriteHasSucceededInBetween)
    {
        ScratchFolder scratch;

        // The copy's folder cannot be made while a file has its name (root writes through
        // permission bits, so a read-only folder would not fail here).
        const auto blocker = scratch.folder.getChildFile ("Spanmark");
        ASSERT_TRUE (blocker.replaceWithText ("in the way"));

        AppState state;
        // The copy lies under a path taken by a plain file, so the keeper cannot make its folder.
        LastSessionKeeper keeper (state, blocker.getChildFile ("last-session.spanmark"));
        std::vector<juce::String> told;
        keeper.onProblemChanged = [&told] (const juce::String& problem)
        { told.push_back (problem); };

        const auto write = [&] (double tempo)
        {
            setTempo (state, keeper, tempo);
            const auto written = keeper.keepNow();
            // Dispatching pending messages after each write lets a report posted to the message
            // loop reach told before it is counted.
            test::dispatchPendingMessages();
            return written;
        };

        EXPECT_FALSE (write (90.0));
        EXPECT_FALSE (write (91.0));
        // Two failures with the same cause give a single report.
        ASSERT_EQ (told.size(), 1u);
        EXPECT_EQ (told[0], "the folder " + blocker.getFullPathName() + " could not be made");

        ASSERT_TRUE (blocker.deleteFile());
        EXPECT_TRUE (write (92.0));
        EXPECT_TRUE (write (93.0));
        ASSERT_EQ (told.size(), 2u);
        // After the blocker is gone, the first success reports an empty problem, and the second
        // success reports nothing.
        EXPECT_EQ (told[1], "");

        // deleteRecursively removes the folder the keeper has now made, along with its copy, so
        // the blocker can take that name again. The new failure is then reported as a third entry.
        ASSERT_TRUE (blocker.deleteRecursively());
        ASSERT_TRUE (blocker.replaceWithText ("in the way again"));
        EXPECT_FALSE (write (94.0));
        EXPECT_EQ (told.size(), 3u);
    }

    TEST (LastSessionKeeper, WithoutItsThreadItWritesOnTheCallersAndNeverWaits)
    {
        ScratchFolder scratch;
        const auto kept = scratch.folder.getChildFile ("last-session.spanmark");
        AppState state;

        {
            // WriterThread::none makes keepNow write on the calling thread, so the file already
            // holds the tempo when the call returns.
            LastSessionKeeper keeper (state, kept, 1000, LastSessionKeeper::WriterThread::none);
            setTempo (state, keeper, 77.0);
            EXPECT_TRUE (keeper.keepNow());
            EXPECT_EQ (keptTempo (kept), 77.0);

            // The delay's end writes at once too.
            setTempo (state, keeper, 78.0);
            // With no thread, scheduleWrite writes at once instead of after the delay, and
            // waitUntilWritten has nothing to wait for.
            keeper.scheduleWrite();
            EXPECT_EQ (keptTempo (kept), 78.0);
            keeper.waitUntilWritten();
        }
    }
} // namespace
} // namespace spanmark
