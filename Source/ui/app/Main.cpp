#include "ui/app/InstanceChannel.h"
#include "ui/app/MainWindow.h"
#include "ui/app/QueuedXEvents.h"
#include "ui/app/WindowContentViewport.h"
#include "ui/app/WindowFitting.h"
#include "ui/main/MainComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#if JUCE_LINUX
    #include <clocale>
    #include <cstdlib>
    #include <langinfo.h>
#endif

namespace spanmark
{
/** Spanmark's application object: one main window with its menu bar, one instance per user.
    The command line may name a session file to open. The session is kept in the user's
    application data folder between runs.
*/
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

    /** JUCE's own check does nothing on Linux: the instance channel keeps to one instance. */
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override
    {
#if JUCE_LINUX
        // Xlib converts the window title through the C library's character set: in the default
        // "C" locale the title's em dash and unsaved-changes bullet would be dropped.
        if (std::setlocale (LC_CTYPE, "") == nullptr || juce::String (nl_langinfo (CODESET)) != "UTF-8")
            std::setlocale (LC_CTYPE, "C.UTF-8");

        // Spanmark draws only its embedded typefaces, so JUCE's font list need not read every
        // font file of the system when it is made: JUCE_FONT_PATH, the folders JUCE reads, names
        // none while the window is made. A path the user set is kept.
        const auto fontPathWasSet = std::getenv ("JUCE_FONT_PATH") != nullptr;

        if (! fontPathWasSet)
            ::setenv ("JUCE_FONT_PATH", "/dev/null", 1);
#endif

        // A second start hands its file to the running instance, which comes to the front, and
        // ends: two instances would write the same kept session and settings over each other.
        const auto givenFile = fileFromCommandLine();
        instanceChannel = std::make_unique<InstanceChannel> (SessionController::getDefaultAppDataFolder().getChildFile ("instance.socket"));

        if (instanceChannel->start (givenFile.getFullPathName()) == InstanceChannel::Role::handedOver)
        {
            instanceChannel = nullptr;
            quit();
            return;
        }

        instanceChannel->onMessage = [this] (const juce::String& path)
        { showAndOpen (path); };

        // The logo is decoded on a worker while the window is made (started after the locale is
        // set, which must not change under another thread); the main component's theme takes it.
        theme::EmbeddedTheme::startLoading();

        auto window = std::make_unique<MainWindow> (getApplicationName());
        window->setUsingNativeTitleBar (true);
        window->setResizable (true, true);

        auto main = std::make_unique<MainComponent> (SessionController::getDefaultAppDataFolder());
        mainComponent = main.get();

        // The remembered zoom, or the desktop's; set before the window is fitted to the screen.
        main->setZoom (main->getZoom());

        auto& commandTable = main->getCommandTable();

        // Below its minimum size the main component scrolls instead of shrinking.
        auto content = std::make_unique<WindowContentViewport> (std::move (main), minimumContentWidth, minimumContentHeight);
        content->setSize (defaultContentWidth, defaultContentHeight);
        window->setContentOwned (content.release(), true);

        // The menu bar takes its height from the content: the window keeps its fitted size.
        window->setMenuBar (&commandTable);

        // Shortcuts also work while the window itself has the keyboard focus.
        window->addKeyListener (commandTable.getCommandManager().getKeyMappings());

        // The limits hold for the window as a whole: the main component and whatever the window
        // puts around it (the menu bar).
        window->setSizeLimits (getDefaultWindowGeometry (window->getContentComponentBorder()));
        window->addToDesktop();
        window->fitToScreen();

        // The backdrop's image for the first frame is drawn while the window is shown, at the
        // size the fitted window gives the main component.
        if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (window->getScreenBounds()))
            MainBackdrop::drawInAdvance (mainComponent->getLocalBounds(), juce::Desktop::getInstance().getGlobalScaleFactor() * (float) display->scale);

        // The watch on Xlib's queue starts with the first frame. Until then the queue holds the
        // window's own creation events (some thirty), which JUCE reads anyway when the first
        // frame's completion arrives; handling them before the first paint only delays that
        // frame. A window the window manager keeps from painting (minimised at once) gets the
        // watch after a second.
        mainComponent->onFirstPaint = [this]
        { startWatchingQueuedXEvents(); };
        juce::Timer::callAfterDelay (1000, [this]
                                     { startWatchingQueuedXEvents(); });

        window->setVisible (true);

        mainWindow = std::move (window);

#if JUCE_LINUX
        // The font list is made; programs started from here (the browser, the file dialog) get
        // the environment as it was.
        if (! fontPathWasSet)
            ::unsetenv ("JUCE_FONT_PATH");
#endif

        // Each zoom step changes the screen's size in the window's units: fit it again.
        mainComponent->onZoomChanged = [this]
        {
            if (mainWindow != nullptr)
                mainWindow->fitToScreen();
        };

        if (givenFile != juce::File())
            mainComponent->getSessionController().openSessionFile (givenFile);
    }

    void shutdown() override
    {
        if (mainWindow != nullptr)
        {
            mainWindow->removeKeyListener (mainComponent->getCommandTable().getCommandManager().getKeyMappings());
            mainWindow->setMenuBar (nullptr);
        }

        if (mainComponent != nullptr)
        {
            mainComponent->onZoomChanged = nullptr;
            mainComponent->onFirstPaint = nullptr;
        }

        mainComponent = nullptr;
        mainWindow = nullptr;
        instanceChannel = nullptr;
        queuedXEvents = nullptr;
    }

    void anotherInstanceStarted (const juce::String&) override {}

    /** Quits at once, unless a session with a file has unsaved changes: then the user is asked
        whether to save them first, and may cancel. The kept copy is written as the window goes.
    */
    void systemRequestedQuit() override
    {
        if (mainComponent == nullptr)
        {
            quit();
            return;
        }

        mainComponent->requestQuit ([]
                                    { quit(); });
    }

private:
    /** Starts handling the X events that wait in Xlib's queue (QueuedXEvents), once. */
    void startWatchingQueuedXEvents()
    {
        if (queuedXEvents == nullptr && mainWindow != nullptr)
            queuedXEvents = std::make_unique<QueuedXEvents>();
    }

    /** The session file named on the command line (the first argument that is not an option). */
    static juce::File fileFromCommandLine()
    {
        for (const auto& argument : getCommandLineParameterArray())
            if (argument.isNotEmpty() && ! argument.startsWith ("-"))
                return juce::File::getCurrentWorkingDirectory().getChildFile (argument.unquoted());

        return {};
    }

    /** What a later start asked for: the window in front, and the file it named opened. */
    void showAndOpen (const juce::String& path)
    {
        if (mainWindow == nullptr || mainComponent == nullptr)
            return;

        mainWindow->setMinimised (false);
        mainWindow->toFront (true);

        if (path.isNotEmpty())
            mainComponent->getSessionController().openSessionFile (juce::File (path));
    }

    std::unique_ptr<InstanceChannel> instanceChannel;
    std::unique_ptr<QueuedXEvents> queuedXEvents;
    std::unique_ptr<MainWindow> mainWindow;
    MainComponent* mainComponent = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpanmarkApplication)
};
} // namespace spanmark

START_JUCE_APPLICATION (spanmark::SpanmarkApplication)
