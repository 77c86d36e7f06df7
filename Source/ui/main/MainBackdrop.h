#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace spanmark
{

/** Paints the main component's backdrop for its bounds: the background gradient, the accent glow
    in the top left corner, the sheen over the top, the section cards, the divider above the
    command buttons and the accent strip under the header.

    On a context whose units are device pixels, coveredByChildren is asked for the areas the
    children paint opaquely whatever lies beneath; the backdrop leaves them out.
*/
void paintMainBackdrop (juce::Graphics& g,
                        juce::Rectangle<int> bounds,
                        const std::function<juce::RectangleList<int>()>& coveredByChildren);

} // namespace spanmark
