#include "ui/document/BrowserLaunch.h"

#include <utility>

namespace spanmark
{
BrowserLaunch::BrowserLaunch (const juce::String& shellCommand)
    : command (shellCommand)
{
}

BrowserLaunch::~BrowserLaunch()
{
    stopTimer();
}

void BrowserLaunch::open (const juce::File& file, std::function<void()> onFailure)
{
    stopTimer();
    failure = std::move (onFailure);

    child = std::make_unique<juce::ChildProcess>();

    // Without output streams the child's output goes to /dev/null and nothing can block on it.
    if (! child->start ( // The file goes in as an argument of its own, so that no name needs quoting.
            juce::StringArray { "/bin/sh", "-c", command, "sh", file.getFullPathName() },
            0))
    {
        child.reset();

        if (failure != nullptr)
            failure();

        return;
    }

    startTimer (100);
}

void BrowserLaunch::timerCallback()
{
    // isRunning reaps the child once it has ended.
    if (child == nullptr || child->isRunning())
        return;

    stopTimer();
    const auto opened = child->getExitCode() == 0;
    child.reset();

    if (! opened && failure != nullptr)
        failure();
}
} // namespace spanmark
