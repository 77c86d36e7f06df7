#pragma once

#include "session/model/AppState.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <vector>

namespace spanmark
{
/** Keeps a copy of the session in a file, so that it can be brought back after a crash or in
    the next run.

    Each change restarts a short delay; when it runs out, the session's segments are copied and
    handed to a background thread, which writes the file atomically. The message thread only
    pays for the copy. keepNow() writes at once and waits, for the moment the app quits.
    Nothing is written while the session has not changed since the keeper was made, so an
    earlier copy stays until there is something newer to keep.

    The copies of the last runs are kept too, newest first: the first write of a run moves the
    copy of the run before it to "<name>.1.spanmark", and that one to "<name>.2.spanmark".
    Beside each copy, its document record ("<name>.document", "<name>.1.document", ...) holds
    the full path of the session's file, or nothing for a session without one.

    When the writer's thread cannot be started, the copy is written on the calling thread.
*/
class LastSessionKeeper final : private juce::Timer
    , private juce::AsyncUpdater
{
public:
    /** How many copies are kept: this run's and those of the runs before. */
    static constexpr int keptCopies = 3;

    /** Whether the writer runs on a thread of its own (WriterThread::start), or, as when that
        thread could not be started, on the thread that hands it the session.
    */
    enum class WriterThread
    {
        start,
        none
    };

    /** Keeps the given session in file; an empty juce::File keeps nothing. */
    LastSessionKeeper (const AppState& state, const juce::File& file, int delayMilliseconds = 1000, WriterThread writerThread = WriterThread::start);

    /** Lets a write in progress finish. Does not write the latest changes: call keepNow() first. */
    ~LastSessionKeeper() override;

    /** Notes that the session changed: the copy is written once no change has come for the delay. */
    void sessionChanged();

    /** Notes the file the session belongs to (an empty juce::File for none), for the document
        record; a different one counts as a change.
    */
    void setDocumentFile (const juce::File& documentFile);

    /** Takes the session as it is now for what the copy holds: nothing is written until it
        changes again.
    */
    void forgetChanges();

    /** Hands the session as it is now to the background writer (what the delay's end does). */
    void scheduleWrite();

    /** Writes the session now if it changed since it was last kept, and waits until the file
        is written. Returns false when a write failed.
    */
    bool keepNow();

    /** Waits until the background writer has written everything handed to it. */
    void waitUntilWritten();

    /** The file the copy is kept in. */
    const juce::File& getFile() const noexcept { return file; }

    /** A kept copy: 0 is getFile(), 1 the copy before it, up to keptCopies - 1. */
    juce::File getCopyFile (int index) const;

    /** The document record beside a copy. */
    static juce::File getDocumentRecord (const juce::File& copy);

    /** Called on the message thread with the reason when a write fails after the last one
        succeeded (or after none was made), and with an empty text when a write succeeds after
        one failed: a problem is told once, until it has gone and come back.
    */
    std::function<void (const juce::String& problem)> onProblemChanged;

private:
    void timerCallback() override;
    void handleAsyncUpdate() override;

    class Writer;

    const AppState& appState;
    const juce::File file;
    const int delay;
    bool changedSinceKept = false;
    juce::String documentPath;
    juce::String toldProblem;
    std::unique_ptr<Writer> writer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LastSessionKeeper)
};
} // namespace spanmark
