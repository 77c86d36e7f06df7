#include "ui/main/MainPanel.h"

namespace spanmark
{
MainPanel::MainPanel()
{
    // A click that hits no control is the main component's, as before the controls had panels:
    // a panel taking it would pull the keyboard focus to its own first control.
    setInterceptsMouseClicks (false, true);
}

MainPanel::~MainPanel() = default;

std::unique_ptr<juce::AccessibilityHandler> MainPanel::createAccessibilityHandler()
{
    return createIgnoredAccessibilityHandler (*this);
}

void MainPanel::place (juce::Component& control, juce::Rectangle<int> areaInMain)
{
    control.setBounds (areaInMain - getPosition());
}
} // namespace spanmark
