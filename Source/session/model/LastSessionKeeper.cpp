/*
 * Keeps a copy of the session on disk by collecting change notices on the message thread and
 * handing snapshots to a Writer that runs on its own thread or inline. sessionChanged and
 * setDocumentFile mark a change and restart the timer; timerCallback or keepNow then call
 * scheduleWrite, which reads segments, selection and document path from AppState into a Job. The
 * Writer keeps only the newest waiting Job, writes the document record and then the session JSON
 * atomically, and stores the error text under its mutex. Its callback bounces to
 * handleAsyncUpdate, which reports changes between failure and success on the message thread.
 */
#include "session/model/LastSessionKeeper.h"

#include "session/io/AtomicFile.h"
#include "session/io/SessionFile.h"

#include <mutex>
#include <optional>
#include <utility>

namespace spanmark
{
/** A thread that writes the latest session handed to it; a newer session replaces one that is
    still waiting. Without its thread, it writes on the thread that hands it a session.
*/
class LastSessionKeeper::Writer final : private juce::Thread
{
public:
    Writer (const LastSessionKeeper& k, std::function<void()> written, WriterThread writerThread)
        : juce::Thread ("Spanmark session keeper")
        , keeper (k)
        , onWritten (std::move (written))
    {
        // running is true only when a thread was asked for and did start; otherwise hand() writes
        // inline and waitUntilIdle() does not wait.
        running = writerThread == WriterThread::start && startThread();
    }

    ~Writer() override
    {
        if (! running)
            return;

        // wakeUp is signalled after the exit flag so that a run() blocked in wakeUp.wait sees the
        // flag; stopThread(-1) has no timeout, so a write in progress finishes before the members
        // go away.
        signalThreadShouldExit();
        wakeUp.signal();
        stopThread (-1);
    }

    void hand (std::vector<SegmentData> segments, int selectedIndex, juce::String pathOfDocument)
    {
        Job job { std::move (segments), selectedIndex, std::move (pathOfDocument) };

        if (! running)
        {
            // With no thread, the caller blocks for the whole disk write.
            write (job);
            return;
        }

        {
            const std::lock_guard<std::mutex> lock (mutex);
            // A job that run() has not taken yet is dropped: only the newest session is worth
            // writing.
            pending = std::move (job);
            // Reset under the same lock as the job is stored, so waitUntilIdle() cannot pass on an
            // idle state from before this job.
            idle.reset();
        }

        wakeUp.signal();
    }

    /** Waits for the pending job and the one being written; returns whether they were written. */
    bool waitUntilIdle()
    {
        if (running)
            idle.wait (-1);

        const std::lock_guard<std::mutex> lock (mutex);
        return problem.isEmpty();
    }

    /** Why the last write failed; empty when it succeeded. */
    juce::String getProblem()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return problem;
    }

private:
    struct Job
    {
        std::vector<SegmentData> segments;
        int selectedIndex = 0;
        juce::String documentPath;
    };

    void run() override
    {
        while (! threadShouldExit())
        {
            std::optional<Job> job;

            {
                const std::lock_guard<std::mutex> lock (mutex);
                // swap leaves pending empty, so each job is taken once; idle is set only here,
                // with nothing waiting and no write in progress.
                job.swap (pending);

                if (! job.has_value())
                    idle.signal();
            }

            if (! job.has_value())
            {
                wakeUp.wait (-1);
                continue;
            }

            write (*job);
        }

        // Set on exit so that a waiter is not left blocked after the thread stops.
        idle.signal();
    }

    /** Moves the copies of the runs before this one down a place, the oldest out. */
    void keepEarlierCopies()
    {
        // With no current copy there is nothing from an earlier run to move.
        if (! keeper.getCopyFile (0).existsAsFile())
            return;

        // Goes from the oldest place down; with keptCopies 3, copy 1 moves to 2 first, then copy 0
        // to 1, so no copy is moved onto one not yet moved.
        for (auto i = keptCopies - 1; i > 0; --i)
        {
            const auto from = keeper.getCopyFile (i - 1);
            const auto to = keeper.getCopyFile (i);

            if (! from.existsAsFile())
                continue;

            // Deleted first so that, when from has no record, to is not left with the record of
            // the copy it replaced.
            getDocumentRecord (to).deleteFile();
            from.moveFileTo (to);
            getDocumentRecord (from).moveFileTo (getDocumentRecord (to));
        }
    }

    void write (const Job& job)
    {
        const auto& copy = keeper.getFile();
        auto result = juce::Result::ok();

        if (! copy.getParentDirectory().createDirectory())
            result = juce::Result::fail ("the folder " + copy.getParentDirectory().getFullPathName() + " could not be made");

        // Set even if some moves failed, so the rotation happens once per Writer; later writes of
        // the run overwrite copy 0.
        if (result.wasOk() && ! earlierCopiesKept)
        {
            keepEarlierCopies();
            earlierCopiesKept = true;
        }

        // The record is written before the session, and the session is skipped if it fails.
        if (result.wasOk())
            result = writeFileAtomically (getDocumentRecord (copy), job.documentPath.toRawUTF8(), job.documentPath.getNumBytesAsUTF8());

        if (result.wasOk())
        {
            const auto document = sessionToJson (job.segments, job.selectedIndex);
            result = writeFileAtomically (copy, document.toRawUTF8(), document.getNumBytesAsUTF8());
        }

        {
            const std::lock_guard<std::mutex> lock (mutex);
            problem = result.getErrorMessage();
        }

        // Runs on the writing thread; here it only triggers the async update.
        onWritten();
    }

    const LastSessionKeeper& keeper;
    const std::function<void()> onWritten;
    bool running = false;
    bool earlierCopiesKept = false;
    std::mutex mutex;
    std::optional<Job> pending;
    juce::String problem;
    juce::WaitableEvent wakeUp;
    juce::WaitableEvent idle { true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Writer)
};

//==============================================================================
LastSessionKeeper::LastSessionKeeper (const AppState& state, const juce::File& fileToKeep, int delayMilliseconds, WriterThread writerThread)
    : appState (state)
    , file (fileToKeep)
    , delay (delayMilliseconds)
{
    // With an empty file no writer exists, every method returns early and keepNow() returns true.
    if (file != juce::File())
        writer = std::make_unique<Writer> (
            *this,
            [this]
            { triggerAsyncUpdate(); },
            writerThread);
}

LastSessionKeeper::~LastSessionKeeper()
{
    // The timer stops first so no new job is handed; resetting the writer joins its thread, and
    // the last write's async update is cancelled after that.
    stopTimer();
    writer.reset();
    cancelPendingUpdate();
}

juce::File LastSessionKeeper::getCopyFile (int index) const
{
    if (index <= 0)
        return file;

    // For "session.spanmark" and index 2 this is "session.2.spanmark".
    return file.getSiblingFile (file.getFileNameWithoutExtension() + "." + juce::String (index) + file.getFileExtension());
}

juce::File LastSessionKeeper::getDocumentRecord (const juce::File& copy)
{
    return copy.withFileExtension (".document");
}

void LastSessionKeeper::sessionChanged()
{
    if (writer == nullptr)
        return;

    changedSinceKept = true;
    // Restarting the timer means steady changes keep postponing the write.
    startTimer (delay);
}

void LastSessionKeeper::setDocumentFile (const juce::File& documentFile)
{
    const auto path = documentFile == juce::File() ? juce::String() : documentFile.getFullPathName();

    // Setting the same file again is not a change.
    if (path == documentPath)
        return;

    documentPath = path;
    sessionChanged();
}

void LastSessionKeeper::forgetChanges()
{
    stopTimer();
    changedSinceKept = false;
}

void LastSessionKeeper::scheduleWrite()
{
    stopTimer();

    if (writer == nullptr)
        return;

    changedSinceKept = false;
    // The session is read here, on the caller's thread, so the writer thread never touches
    // AppState.
    writer->hand (appState.getSegments(), appState.getSelectedIndex(), documentPath);
}

bool LastSessionKeeper::keepNow()
{
    if (writer == nullptr)
        return true;

    // Writes only when a change waits; otherwise it just waits for a write already handed over and
    // reports the last result.
    if (changedSinceKept || isTimerRunning())
        scheduleWrite();

    return writer->waitUntilIdle();
}

void LastSessionKeeper::waitUntilWritten()
{
    if (writer != nullptr)
        writer->waitUntilIdle();
}

void LastSessionKeeper::timerCallback()
{
    scheduleWrite();
}

void LastSessionKeeper::handleAsyncUpdate()
{
    if (writer == nullptr)
        return;

    const auto problem = writer->getProblem();

    // A failure is told once; it is told again only after a write has succeeded in between.
    if (problem.isEmpty() == toldProblem.isEmpty())
        return;

    // Comparing only emptiness means a second failure with a different reason is not told.
    toldProblem = problem;

    if (onProblemChanged != nullptr)
        onProblemChanged (problem);
}
} // namespace spanmark
