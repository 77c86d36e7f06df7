#pragma once

#include <juce_graphics/juce_graphics.h>

namespace spanmark
{
/** The size and resize limits of the main window's content area. */
struct WindowGeometry
{
    int width = 0;
    int height = 0;
    int minimumWidth = 0;
    int minimumHeight = 0;
    int maximumWidth = 0;
    int maximumHeight = 0;
};

/** The main component's own size, which the window takes when no display is known. */
inline constexpr int defaultContentWidth = 1280;
inline constexpr int defaultContentHeight = 860;

/** The window's size and resize limits before it is fitted to a display. */
WindowGeometry getDefaultWindowGeometry() noexcept;

/** Fits the main window to a display's user area (the part not covered by task bars and docks).

    The window keeps a 24-pixel margin on each side where it can, grows to at most 1280 x 920,
    and is never narrower than 1100, even on a narrower screen. A short screen lowers the
    minimum height instead, so the window still fits.
*/
WindowGeometry fitWindowToUserArea (juce::Rectangle<int> userArea) noexcept;
} // namespace spanmark
