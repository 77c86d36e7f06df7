/*
 * Hosts a BarMapComponent as its owned content and keeps a plain pointer to it. The component
 * follows the session only between showAndFocus and closing, and closing only hides the window.
 */
#include "ui/barmap/BarMapWindow.h"

#include "theme/Palette.h"
#include "ui/barmap/BarMapComponent.h"

namespace spanmark
{
BarMapWindow::BarMapWindow (AppState& state, juce::LookAndFeel& contentLookAndFeel, std::function<juce::String()> sessionName)
    : juce::DocumentWindow ("Bar Map", theme::palette::background, juce::DocumentWindow::closeButton, false)
{
    setUsingNativeTitleBar (true);

    auto content = std::make_unique<BarMapComponent> (state, std::move (sessionName));
    content->setLookAndFeel (&contentLookAndFeel);
    // Close and Escape go through the same hiding path as the title bar button.
    content->onClose = [this]
    { closeButtonPressed(); };
    barMap = content.get();
    setContentOwned (content.release(), true);

    setResizable (true, false);
    setResizeLimits (760, 420, 4000, 3000);
}

BarMapWindow::~BarMapWindow()
{
    // Stops following and detaches the look-and-feel before the window destroys its content.
    if (barMap != nullptr)
    {
        barMap->setFollowing (false);
        barMap->setLookAndFeel (nullptr);
    }
}

void BarMapWindow::showAndFocus()
{
    barMap->setFollowing (true);

    // Only the first show centres the window; later shows keep where the user left it.
    if (! isOnDesktop())
    {
        addToDesktop();
        centreWithSize (getWidth(), getHeight());
    }

    setVisible (true);
    toFront (true);

    // The table is hidden when there is nothing to map, so in that case the focus goes to the
    // component itself.
    if (barMap->getTable().isVisible())
        barMap->getTable().grabKeyboardFocus();
    else
        barMap->grabKeyboardFocus();
}

void BarMapWindow::closeButtonPressed()
{
    setVisible (false);
    barMap->setFollowing (false);
}
} // namespace spanmark
