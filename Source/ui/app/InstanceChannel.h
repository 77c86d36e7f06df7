#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace spanmark
{
/** Keeps Spanmark to one running instance per user, so that two instances never write the same
    kept session and settings over each other.

    The first instance listens on a local socket in the app's folder. A later one finds it there,
    hands it a message (the file it was given, or nothing) and ends; the first brings its window
    to the front and opens that file. The socket of an instance that crashed is taken over.
*/
class InstanceChannel final : private juce::Thread
    , private juce::AsyncUpdater
{
public:
    /** Uses the socket at socketFile; nothing is opened yet. */
    explicit InstanceChannel (const juce::File& socketFile);

    /** Stops listening and removes the socket. */
    ~InstanceChannel() override;

    /** What start() found. */
    enum class Role
    {
        first, /**< This instance listens: it is the one that runs. */
        handedOver, /**< Another instance runs and got the message: this one should end. */
        alone /**< No channel could be made (a path too long for a socket, say): runs anyway. */
    };

    /** Listens when no other instance does; otherwise hands message to the one that does. */
    Role start (const juce::String& message);

    /** Called on the message thread with each message a later instance handed over. */
    std::function<void (const juce::String& message)> onMessage;

private:
    void run() override;
    void handleAsyncUpdate() override;

    const juce::File socketFile;
    int listening = -1;
    juce::CriticalSection lock;
    juce::StringArray received;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstanceChannel)
};
} // namespace spanmark
