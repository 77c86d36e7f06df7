// The start-up baseline for scripts/measure-startup.sh: the smallest JUCE application that shows
// a window the way Spanmark does (a DocumentWindow with the native title bar, resizable, a
// 1280 x 860 content component that paints itself, centred), built with the same JUCE library
// and flags. How long it takes to show its window is what Spanmark's start-up is compared with.
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
/** Fills itself with one colour, so that its first frame is visible. */
class BaselineContent final : public juce::Component
{
public:
    BaselineContent()
    {
        setOpaque (true);
        setSize (1280, 860);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff1f8a5b));
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BaselineContent)
};

/** A document window whose close button quits. */
class BaselineWindow final : public juce::DocumentWindow
{
public:
    BaselineWindow()
        : juce::DocumentWindow ("Startup Baseline", juce::Colours::black, juce::DocumentWindow::allButtons, false)
    {
    }

    void closeButtonPressed() override
    {
        juce::JUCEApplication::getInstance()->systemRequestedQuit();
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BaselineWindow)
};

class BaselineApplication final : public juce::JUCEApplication
{
public:
    BaselineApplication() = default;

    const juce::String getApplicationName() override { return "Startup Baseline"; }
    const juce::String getApplicationVersion() override { return "1.0.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override
    {
        window = std::make_unique<BaselineWindow>();
        window->setUsingNativeTitleBar (true);
        window->setResizable (true, true);
        window->setContentOwned (new BaselineContent(), true);
        window->addToDesktop();
        window->centreWithSize (1280, 860);
        window->setVisible (true);
    }

    void shutdown() override
    {
        window = nullptr;
    }

    void systemRequestedQuit() override
    {
        quit();
    }

private:
    std::unique_ptr<BaselineWindow> window;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BaselineApplication)
};
} // namespace

START_JUCE_APPLICATION (BaselineApplication)
