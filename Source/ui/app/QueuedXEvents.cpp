// JUCE's X window system and its Xlib functions are declared with the X headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "ui/app/QueuedXEvents.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX
    // JUCE's way to run the callback it registered for a file descriptor (its VST3 wrapper
    // includes it the same way).
    #include <juce_events/native/juce_linux_EventLoopInternal.h>
#endif

namespace spanmark
{

#if JUCE_LINUX
class QueuedXEvents::Watcher final : private juce::Timer
{
public:
    Watcher() { startTimer (intervalMs); }

    ~Watcher() override { stopTimer(); }

private:
    /** The longest an event waits in Xlib's queue. */
    static constexpr int intervalMs = 10;

    void timerCallback() override
    {
        auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
        auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

        if (display == nullptr)
            return;

        auto queued = 0;
        auto connection = -1;

        {
            const juce::XWindowSystemUtilities::ScopedXLock lock;
            const auto& x = *juce::X11Symbols::getInstance();
            queued = x.xEventsQueued (display, QueuedAlready);
            connection = x.xConnectionNumber (display);
        }

        // JUCE's callback for the connection reads and dispatches until Xlib's queue is empty.
        if (queued > 0)
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (connection);
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Watcher)
};
#else
class QueuedXEvents::Watcher final
{
};
#endif

QueuedXEvents::QueuedXEvents()
    : watcher (std::make_unique<Watcher>())
{
}

QueuedXEvents::~QueuedXEvents() = default;

} // namespace spanmark
