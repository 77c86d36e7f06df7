#include "ui/findtempo/FindTempoWindow.h"

#include "theme/Palette.h"
#include "ui/findtempo/FindTempoComponent.h"

namespace spanmark
{
FindTempoWindow::FindTempoWindow (AppState& state, juce::LookAndFeel& contentLookAndFeel)
    : juce::DocumentWindow ("Find Tempo", theme::palette::background, juce::DocumentWindow::closeButton, false)
{
    setUsingNativeTitleBar (true);

    auto content = std::make_unique<FindTempoComponent> (state);
    content->setLookAndFeel (&contentLookAndFeel);
    content->onClose = [this]
    { closeButtonPressed(); };
    findTempo = content.get();
    findTempo->setActive (false); // nothing is searched until the window is shown
    setContentOwned (content.release(), true);

    setResizable (true, false);
    setResizeLimits (900, 560, 4000, 3000);
}

FindTempoWindow::~FindTempoWindow()
{
    if (findTempo != nullptr)
        findTempo->setLookAndFeel (nullptr);
}

void FindTempoWindow::showAndFocus()
{
    if (! isOnDesktop())
    {
        addToDesktop();
        centreWithSize (getWidth(), getHeight());
    }

    setVisible (true);
    findTempo->setActive (true);
    toFront (true);
    focusContent();
}

void FindTempoWindow::focusContent()
{
    // The candidates table takes the keys, unless one of the window's controls already has them.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    if (focused != nullptr && findTempo->isParentOf (focused))
        return;

    if (auto* candidates = findTempo->findChildWithID ("candidates"))
        candidates->grabKeyboardFocus();
}

void FindTempoWindow::broughtToFront()
{
    // Also when the window system has mapped it: only then can it take the focus.
    juce::DocumentWindow::broughtToFront();

    if (isVisible())
        focusContent();
}

void FindTempoWindow::activeWindowStatusChanged()
{
    juce::DocumentWindow::activeWindowStatusChanged();

    if (isActiveWindow() && isVisible())
        focusContent();
}

void FindTempoWindow::closeButtonPressed()
{
    setVisible (false);
    findTempo->setActive (false);
}
} // namespace spanmark
