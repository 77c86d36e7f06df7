/*
 * Shows one component at the viewport's size, but never below the stored minimum in either
 * direction. resized() decides which scroll bars will show, sizes the content to match, then lets
 * Viewport place the bars.
 */
#include "ui/app/WindowContentViewport.h"

namespace spanmark
{
// Negative minimums are clamped to 0.
WindowContentViewport::WindowContentViewport (std::unique_ptr<juce::Component> content, int minimumWidthToUse, int minimumHeightToUse)
    : minimumWidth (juce::jmax (0, minimumWidthToUse))
    , minimumHeight (juce::jmax (0, minimumHeightToUse))
{
    setWantsKeyboardFocus (false);
    setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);
    setViewedComponent (content.release(), true);
}

WindowContentViewport::~WindowContentViewport() = default;

void WindowContentViewport::resized()
{
    if (auto* content = getViewedComponent())
    {
        // A scroll bar along one side takes room from the other, which may then scroll too.
        const auto thickness = getScrollBarThickness();
        // With a 16-pixel bar and a 976 x 684 minimum, a 980 x 680 viewport scrolls down, which
        // leaves 964 across, so it scrolls across too. The content becomes 976 x 684.
        auto scrollsAcross = getWidth() < minimumWidth;
        const auto scrollsDown = getHeight() - (scrollsAcross ? thickness : 0) < minimumHeight;
        scrollsAcross = scrollsAcross || getWidth() - (scrollsDown ? thickness : 0) < minimumWidth;

        content->setSize (juce::jmax (minimumWidth, getWidth() - (scrollsDown ? thickness : 0)),
                          juce::jmax (minimumHeight, getHeight() - (scrollsAcross ? thickness : 0)));
    }

    juce::Viewport::resized();
}
} // namespace spanmark
