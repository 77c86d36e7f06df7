#include "session/model/LastSessionKeeper.h"

#include "session/io/SessionFile.h"

#include <mutex>
#include <optional>
#include <utility>

namespace spanmark
{
/** A thread that writes the latest session handed to it; a newer session replaces one that is
    still waiting.
*/
class LastSessionKeeper::Writer final : private juce::Thread
{
public:
    explicit Writer (juce::File target)
        : juce::Thread ("Spanmark session keeper")
        , file (std::move (target))
    {
        startThread();
    }

    ~Writer() override
    {
        signalThreadShouldExit();
        wakeUp.signal();
        stopThread (-1);
    }

    void hand (std::vector<SegmentData> segments, int selectedIndex)
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            pending = Job { std::move (segments), selectedIndex };
            idle.reset();
        }

        wakeUp.signal();
    }

    /** Waits for the pending job and the one being written; returns whether they were written. */
    bool waitUntilIdle()
    {
        idle.wait (-1);
        const std::lock_guard<std::mutex> lock (mutex);
        return lastWriteSucceeded;
    }

private:
    struct Job
    {
        std::vector<SegmentData> segments;
        int selectedIndex = 0;
    };

    void run() override
    {
        while (! threadShouldExit())
        {
            std::optional<Job> job;

            {
                const std::lock_guard<std::mutex> lock (mutex);
                job.swap (pending);

                if (! job.has_value())
                    idle.signal();
            }

            if (! job.has_value())
            {
                wakeUp.wait (-1);
                continue;
            }

            const auto written = file.getParentDirectory().createDirectory()
                                 && writeSessionFile (file, job->segments, job->selectedIndex);

            const std::lock_guard<std::mutex> lock (mutex);
            lastWriteSucceeded = written;
        }

        idle.signal();
    }

    const juce::File file;
    std::mutex mutex;
    std::optional<Job> pending;
    bool lastWriteSucceeded = true;
    juce::WaitableEvent wakeUp;
    juce::WaitableEvent idle { true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Writer)
};

//==============================================================================
LastSessionKeeper::LastSessionKeeper (const AppState& state, const juce::File& fileToKeep, int delayMilliseconds)
    : appState (state)
    , file (fileToKeep)
    , delay (delayMilliseconds)
{
    if (file != juce::File())
        writer = std::make_unique<Writer> (file);
}

LastSessionKeeper::~LastSessionKeeper()
{
    stopTimer();
}

void LastSessionKeeper::sessionChanged()
{
    if (writer == nullptr)
        return;

    changedSinceKept = true;
    startTimer (delay);
}

void LastSessionKeeper::scheduleWrite()
{
    stopTimer();

    if (writer == nullptr)
        return;

    changedSinceKept = false;
    writer->hand (appState.getSegments(), appState.getSelectedIndex());
}

bool LastSessionKeeper::keepNow()
{
    if (writer == nullptr)
        return true;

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
} // namespace spanmark
