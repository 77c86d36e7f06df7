#pragma once

#include "session/model/AppState.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

namespace spanmark
{
/** Keeps a copy of the session in a file, so that it can be brought back after a crash.

    Each change restarts a short delay; when it runs out, the session's segments are copied and
    handed to a background thread, which writes the file atomically. The message thread only
    pays for the copy. keepNow() writes at once and waits, for the moment the app quits.
    Nothing is written while the session has not changed since the keeper was made, so an
    earlier copy stays until there is something newer to keep.
*/
class LastSessionKeeper final : private juce::Timer
{
public:
    /** Keeps the given session in file; an empty juce::File keeps nothing. */
    LastSessionKeeper (const AppState& state, const juce::File& file, int delayMilliseconds = 1000);

    /** Lets a write in progress finish. Does not write the latest changes: call keepNow() first. */
    ~LastSessionKeeper() override;

    /** Notes that the session changed: the copy is written once no change has come for the delay. */
    void sessionChanged();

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

private:
    void timerCallback() override;

    class Writer;

    const AppState& appState;
    const juce::File file;
    const int delay;
    bool changedSinceKept = false;
    std::unique_ptr<Writer> writer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LastSessionKeeper)
};
} // namespace spanmark
