#include "ui/app/WindowFitting.h"

namespace spanmark
{
namespace
{
    constexpr int maximumWidth = 1800;
    constexpr int maximumHeight = 1600;
    constexpr int fittedHeight = 920;
    constexpr int screenMargin = 48;

    /** One side of the fitted window: the preferred length within the margins, else the
        minimum if the user area holds it, else the room within the margins (or the whole
        length when the margins leave nothing). Sets minimumLength to what the window may be
        shrunk to.
    */
    int fitLength (int preferred, int minimum, int userLength, int& minimumLength) noexcept
    {
        userLength = juce::jmax (0, userLength);
        const auto withinMargins = juce::jmax (0, userLength - screenMargin);
        auto length = juce::jmin (preferred, withinMargins);

        if (length < minimum)
            length = minimum <= userLength ? minimum : (withinMargins > 0 ? withinMargins : userLength);

        minimumLength = juce::jmin (minimum, length);
        return length;
    }
} // namespace

WindowGeometry getDefaultWindowGeometry (juce::BorderSize<int> contentBorder) noexcept
{
    const auto across = contentBorder.getLeftAndRight();
    const auto down = contentBorder.getTopAndBottom();

    // The window keeps its size when a menu bar is added, which takes its height from the
    // content; the limits keep the content's minimum usable.
    return { defaultContentWidth,
             defaultContentHeight,
             minimumContentWidth + across,
             minimumContentHeight + down,
             maximumWidth + across,
             maximumHeight + down };
}

WindowGeometry fitWindowToUserArea (juce::Rectangle<int> userArea, juce::BorderSize<int> contentBorder) noexcept
{
    auto geometry = getDefaultWindowGeometry (contentBorder);
    const auto preferredHeight = juce::jmax (fittedHeight, geometry.minimumHeight);

    geometry.width = fitLength (geometry.width, geometry.minimumWidth, userArea.getWidth(), geometry.minimumWidth);
    geometry.height = fitLength (preferredHeight, geometry.minimumHeight, userArea.getHeight(), geometry.minimumHeight);
    return geometry;
}
} // namespace spanmark
