#include "MainWindow.h"
#include "ui/MainComponent.h"
#include "ui/WindowContentViewport.h"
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

        // Below its minimum size the main component scrolls instead of shrinking.
        auto content = std::make_unique<WindowContentViewport> (std::make_unique<MainComponent>(), minimumContentWidth, minimumContentHeight);
        content->setSize (defaultContentWidth, defaultContentHeight);
        window->setContentOwned (content.release(), true);

        // The limits hold for the window as a whole: the main component and whatever the window
        // puts around it.
        const auto contentBorder = window->getContentComponentBorder();
        auto geometry = getDefaultWindowGeometry (contentBorder);
        window->setSizeLimits (geometry);
        window->addToDesktop();

        if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (window->getScreenBounds()))
        {
            geometry = fitWindowToUserArea (display->userArea, contentBorder);
            window->setSizeLimits (geometry);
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
    std::unique_ptr<MainWindow> mainWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpanmarkApplication)
};
} // namespace spanmark

START_JUCE_APPLICATION (spanmark::SpanmarkApplication)
