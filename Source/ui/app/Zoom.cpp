/*
 * Maps any percentage onto the zoomSteps table and steps along it; every loop relies on the table
 * being ascending.
 */
#include "ui/app/Zoom.h"

#include <cmath>
#include <cstdlib>

namespace spanmark
{
int nearestZoomStep (double percent) noexcept
{
    // NaN fails percent > 0.0, so it also gets 100.
    if (! (percent > 0.0) || ! std::isfinite (percent))
        return 100;

    auto nearest = zoomSteps.front();

    // The strict < keeps the earlier, smaller step on a tie: 95 gives 90.
    for (auto step : zoomSteps)
        if (std::abs ((double) step - percent) < std::abs ((double) nearest - percent))
            nearest = step;

    return nearest;
}

int zoomStepIn (int percent) noexcept
{
    for (auto step : zoomSteps)
        if (step > percent)
            return step;

    return largestZoom;
}

int zoomStepOut (int percent) noexcept
{
    for (auto it = zoomSteps.rbegin(); it != zoomSteps.rend(); ++it)
        if (*it < percent)
            return *it;

    return smallestZoom;
}

int zoomForDesktopDpi (std::optional<double> dotsPerInch) noexcept
{
    if (! dotsPerInch.has_value())
        return 100;

    // 144 dpi gives 150; 120 dpi gives 125.
    return nearestZoomStep (*dotsPerInch / 96.0 * 100.0);
}
} // namespace spanmark
