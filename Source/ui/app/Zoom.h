#pragma once

#include <array>
#include <optional>

namespace spanmark
{
/** The sizes View > Zoom In and Zoom Out step through, in percent of the window's own size.
    100 is Spanmark's size on a screen of ordinary density (96 dots per inch).
*/
inline constexpr std::array<int, 8> zoomSteps { 75, 90, 100, 110, 125, 150, 175, 200 };

inline constexpr int smallestZoom = zoomSteps.front();
inline constexpr int largestZoom = zoomSteps.back();

/** The step nearest to percent (the smaller of two equally near), so that any number read from
    the settings or derived from the desktop becomes one of the steps; 100 for a value that is
    not a positive number.
*/
int nearestZoomStep (double percent) noexcept;

/** The next larger step; the largest stays where it is. */
int zoomStepIn (int percent) noexcept;

/** The next smaller step; the smallest stays where it is. */
int zoomStepOut (int percent) noexcept;

/** The zoom the desktop asks for with its font resolution (X settings' Xft/DPI, in dots per
    inch): its ratio to 96, as the nearest step. 100 when there is no setting.
*/
int zoomForDesktopDpi (std::optional<double> dotsPerInch) noexcept;

/** The desktop's font resolution as its settings daemon announces it (Xft/DPI, divided by 1024),
    or, without it, the desktop's window scaling factor (Gdk/WindowScalingFactor) times 96.
    Nothing where no settings daemon runs, or off Linux.
*/
std::optional<double> readDesktopDpi();
} // namespace spanmark
