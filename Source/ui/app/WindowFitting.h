#pragma once

#include <juce_graphics/juce_graphics.h>

namespace spanmark
{
/** The size and resize limits of the main window: the main component plus whatever the window
    puts around it (the contentBorder the functions below are given, such as a menu bar).
*/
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

/** The smallest main component at which every control stays usable. One pixel narrower and
    "Musical Mode: ON" no longer fits its button; one pixel shorter and the result no longer
    shows its title, headline and first line without scrolling. (MainComponentMinimumSizeTests
    measures both.)
*/
inline constexpr int minimumContentWidth = 976;
inline constexpr int minimumContentHeight = 684;

/** The window's size (the main component's own size, border included) and resize limits
    before it is fitted to a display.
*/
WindowGeometry getDefaultWindowGeometry (juce::BorderSize<int> contentBorder = {}) noexcept;

/** Fits the main window to a display's user area (the part not covered by task bars and docks).

    The window keeps a 24-pixel margin on each side where it can and grows to at most
    1280 x 920, whatever the content border takes of that (a menu bar takes its height from the
    main component). It is never smaller than the minimum size (the minimum
    content plus the border) where the user area holds that, giving up the margins first, and
    never larger than the user area. On a screen too small for the minimum, the minimum is
    lowered to the fitted size and the window's content scrolls.
*/
WindowGeometry fitWindowToUserArea (juce::Rectangle<int> userArea, juce::BorderSize<int> contentBorder = {}) noexcept;
} // namespace spanmark
