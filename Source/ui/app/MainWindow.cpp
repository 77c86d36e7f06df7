#include "ui/app/MainWindow.h"

namespace spanmark
{
MainWindow::MainWindow (const juce::String& title)
    // Not on the desktop yet: on Linux, switching an on-desktop window to the native title bar
    // or making it resizable recreates its peer and maps it, so a small blank window would flash
    // up at the screen's corner before it is configured.
    : juce::DocumentWindow (title, juce::Colours::black, juce::DocumentWindow::allButtons, false)
{
    setConstrainer (&constrainer);
}

void MainWindow::setSizeLimits (const WindowGeometry& geometry)
{
    constrainer.setSizeLimits (geometry.minimumWidth, geometry.minimumHeight, geometry.maximumWidth, geometry.maximumHeight);
}

void MainWindow::fitToScreen()
{
    const auto contentBorder = getContentComponentBorder();
    auto geometry = getDefaultWindowGeometry (contentBorder);

    if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds()))
        geometry = fitWindowToUserArea (display->userArea, contentBorder);

    setSizeLimits (geometry);
    centreWithSize (geometry.width, geometry.height);
}

void MainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}

void MainWindow::resized()
{
    juce::DocumentWindow::resized();

    const auto tooSmall = getWidth() < constrainer.getMinimumWidth() || getHeight() < constrainer.getMinimumHeight();

    if (! tooSmall || ! isOnDesktop() || isMinimised() || isFullScreen() || isKioskMode())
        return;

    // Corrected once per size, so a window manager that insists is not fought.
    const auto size = getLocalBounds();

    if (size == lastCorrectedSize)
        return;

    lastCorrectedSize = size;
    juce::Component::SafePointer<MainWindow> safeThis (this);

    juce::MessageManager::callAsync ([safeThis]
                                     {
                                         if (safeThis != nullptr)
                                             safeThis->constrainer.checkComponentBounds (safeThis.getComponent()); });
}
} // namespace spanmark
