#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace spanmark
{
/** Opens a file in the web browser, and finds out whether that worked.

    The browsers JUCE's Process::openDocument tries (xdg-open first) are tried in turn by a
    child shell, which is watched until it ends and then reaped, so no defunct process is left.
    When none of them could open the file, onFailure runs on the message thread. A browser that
    keeps running is simply left to run.
*/
class BrowserLaunch final : private juce::Timer
{
public:
    /** The shell command that opens "$1": the browsers tried in turn. */
    static constexpr const char* browsersCommand = "xdg-open \"$1\" || /etc/alternatives/x-www-browser \"$1\" || firefox \"$1\" "
                                                   "|| google-chrome \"$1\" || chromium-browser \"$1\" || chromium \"$1\" || konqueror \"$1\"";

    /** Opens files with a shell command that gets the file as "$1" and ends with status 0
        when it opened it.
    */
    explicit BrowserLaunch (const juce::String& shellCommand = browsersCommand);

    /** Leaves a child that is still running to end on its own. */
    ~BrowserLaunch() override;

    /** Starts opening the file; onFailure runs once the attempt failed (at once when no child
        could be started). A launch still being watched is given up for this one.
    */
    void open (const juce::File& file, std::function<void()> onFailure);

    /** Whether a child is still being watched. */
    bool isWatching() const noexcept { return child != nullptr; }

private:
    void timerCallback() override;

    const juce::String command;
    std::unique_ptr<juce::ChildProcess> child;
    std::function<void()> failure;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserLaunch)
};
} // namespace spanmark
