#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace spanmark
{

/** Handles X events that wait in Xlib's own queue without waiting for another one to arrive.

    JUCE 7 on Linux reads X events when the display connection's socket becomes readable. An Xlib
    call made in between (a round trip while painting, a wait for a paint to complete) can read
    events into Xlib's queue, where they wait until more data arrives: a window's close request or
    a key press then waits for the next pointer move. While an object of this class exists,
    Xlib's queue length is looked at every few milliseconds (no round trip to the server) and
    queued events are handled as if the socket had become readable. On other systems it does
    nothing.
*/
class QueuedXEvents final
{
public:
    /** Starts looking at the queue; the message manager must exist. */
    QueuedXEvents();

    /** Stops looking at the queue. */
    ~QueuedXEvents();

private:
    class Watcher;
    std::unique_ptr<Watcher> watcher;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QueuedXEvents)
};

} // namespace spanmark
