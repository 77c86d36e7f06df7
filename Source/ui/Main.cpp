#include "MainWindow.h"
#include "ui/MainComponent.h"
#include "ui/WindowFitting.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace spanmark
{
/** Spanmark's application object: one main window, no command line, nothing kept between runs. */
class SpanmarkApplication final : public juce::JUCEApplication
{
public:
    SpanmarkApplication() = default;

    ~SpanmarkApplication() override
    {
        mainWindow = nullptr;
    }

    const juce::String getApplicationName() override { return "Spanmark"; }
    const juce::String getApplicationVersion() override { return "1.0.0"; }

    /** Every launch opens its own independent window. */
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override
    {
        auto window = std::make_unique<MainWindow> (getApplicationName());
        window->setUsingNativeTitleBar (true);
        window->setResizable (true, true);

        auto geometry = getDefaultWindowGeometry();
        applyResizeLimits (*window, geometry);

        window->setContentOwned (new MainComponent(), true);
        window->addToDesktop();
        geometry.width = window->getWidth();
        geometry.height = window->getHeight();

        if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (window->getScreenBounds()))
        {
            geometry = fitWindowToUserArea (display->userArea);
            applyResizeLimits (*window, geometry);
        }

        window->centreWithSize (geometry.width, geometry.height);
        window->setVisible (true);

        mainWindow = std::move (window);
    }

    void shutdown() override
    {
        mainWindow = nullptr;
    }

    void anotherInstanceStarted (const juce::String&) override {}

    /** Nothing the user entered is saved, so a quit request is granted at once. */
    void systemRequestedQuit() override
    {
        quit();
    }

private:
    static void applyResizeLimits (juce::ResizableWindow& window, const WindowGeometry& geometry)
    {
        window.setResizeLimits (geometry.minimumWidth, geometry.minimumHeight, geometry.maximumWidth, geometry.maximumHeight);
    }

    std::unique_ptr<MainWindow> mainWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpanmarkApplication)
};
} // namespace spanmark

START_JUCE_APPLICATION (spanmark::SpanmarkApplication)
