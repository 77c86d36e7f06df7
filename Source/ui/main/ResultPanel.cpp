#include "ui/main/ResultPanel.h"

#include <utility>

namespace spanmark
{
ResultPanel::ResultPanel()
{
    viewport.setViewedComponent (&resultBox, false);
    viewport.setScrollBarsShown (true, false, true, false);
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);
    addAndMakeVisible (viewport);

    // The viewport has no look of its own to show the focus with.
    viewport.setHasFocusOutline (true);
    viewport.setExplicitFocusOrder (1);
    viewport.setTitle ("Result");
    viewport.setDescription ("The calculation result of the selected hit point; the cursor keys scroll it when it does not fit");
}

ResultPanel::~ResultPanel() = default;

void ResultPanel::setLayout (const MainLayout& layout)
{
    setBounds (layout.resultPanel);
    place (viewport, layout.resultViewport);
    updateViewport();
}

void ResultPanel::showResult (CalcResult result)
{
    resultBox.setResult (std::move (result));
}

void ResultPanel::updateViewport()
{
    // A result up to 2 pixels taller than the viewport is shown whole, without a scroll bar.
    constexpr int scrollTolerance = 2;

    const auto width = juce::jmax (1, viewport.getWidth());
    const auto height = juce::jmax (1, viewport.getHeight());

    auto contentWidth = width;

    if (resultBox.getPreferredHeight (width) > height + scrollTolerance)
        contentWidth = juce::jmax (1, width - viewport.getScrollBarThickness());

    const auto needed = resultBox.getPreferredHeight (contentWidth);
    const auto scrolling = needed > height + scrollTolerance;

    viewport.setScrollBarsShown (scrolling, false, scrolling, false);
    resultBox.setSize (contentWidth, scrolling ? needed : viewport.getHeight());

    if (! scrolling)
        viewport.setViewPosition (0, 0);

    // Tab reaches the result only when there is something to scroll with the keys.
    viewport.setWantsKeyboardFocus (scrolling);
}
} // namespace spanmark
