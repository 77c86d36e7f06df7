/*
 * Derives the main window's size and resize limits, either as fixed defaults or fitted to a
 * display's user area less 48 pixels per axis.
 */
#include "WindowFitting.h"

namespace spanmark
{
namespace
{
    constexpr int minimumWidth = 1100;
    constexpr int maximumWidth = 1800;
    constexpr int maximumHeight = 1600;
    constexpr int fittedHeight = 920;
    constexpr int screenMargin = 48;
} // namespace

WindowGeometry getDefaultWindowGeometry() noexcept
{
    return { defaultContentWidth, defaultContentHeight, minimumWidth, defaultContentHeight, maximumWidth, maximumHeight };
}

WindowGeometry fitWindowToUserArea (juce::Rectangle<int> userArea) noexcept
{
    const auto availableWidth = juce::jmax (0, userArea.getWidth() - screenMargin);
    const auto availableHeight = juce::jmax (0, userArea.getHeight() - screenMargin);

    auto geometry = getDefaultWindowGeometry();
    // For example, a 1920-wide area leaves 1872, capped at 1280, and a 1024-wide one leaves 976,
    // raised to 1100.
    geometry.width = juce::jmax (minimumWidth, juce::jmin (defaultContentWidth, availableWidth));
    geometry.minimumHeight = juce::jmin (defaultContentHeight, availableHeight);
    // For example, a 768-tall area leaves 720, so the minimum height and the height both drop to
    // 720.
    geometry.height = juce::jmax (geometry.minimumHeight, juce::jmin (fittedHeight, availableHeight));
    return geometry;
}
} // namespace spanmark
