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
    toFront (true);

    if (auto* first = findTempo->findChildWithID ("candidates"))
        first->grabKeyboardFocus();
}

void FindTempoWindow::closeButtonPressed()
{
    setVisible (false);
}
} // namespace spanmark
