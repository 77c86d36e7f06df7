#pragma once

#include "JuceCompat.h"
#include "Palette.h"

namespace spanmark::theme
{
/** Paints a raised, rounded card: drop shadow, vertical gradient body, faint inner highlight and
    outline. Leaves the graphics context's colour set to the outline colour.
*/
inline void drawCard (juce::Graphics& g,
                      juce::Rectangle<float> bounds,
                      juce::Colour top,
                      juce::Colour bottom,
                      juce::Colour outlineColour,
                      float cornerSize,
                      float outlineThickness)
{
    const auto x = bounds.getX();
    const auto y = bounds.getY();
    const auto w = bounds.getWidth();
    const auto h = bounds.getHeight();

    g.setColour (palette::shadow.withAlpha ((juce::uint8) 0x66));
    g.fillRoundedRectangle (x, y + 4.0f, w, h, cornerSize + 1.0f);

    g.setGradientFill (juce::ColourGradient (top, x + w / 2.0f, y, bottom, x + w / 2.0f, y + h, false));
    g.fillRoundedRectangle (x, y, w, h, cornerSize);

    g.setColour (palette::white.withAlpha ((juce::uint8) 6));
    g.drawRoundedRectangle (x + 0.75f, y + 0.75f, juce::jmax (w - 1.5f, 0.0f), juce::jmax (h - 1.5f, 0.0f), cornerSize, 1.0f);

    g.setColour (outlineColour);
    g.drawRoundedRectangle (x, y, w, h, cornerSize, outlineThickness);
}

/** Marks the control that has the keyboard focus: a 2-pixel ring in a light shade of the accent,
    just inside the bounds. It is drawn over the control's own outline, so it stands out on
    accent-coloured controls as well.
*/
inline void drawFocusRing (juce::Graphics& g, juce::Rectangle<float> bounds, float cornerSize)
{
    g.setColour (palette::accent.brighter (0.5f));
    g.drawRoundedRectangle (bounds.reduced (1.0f), cornerSize, 2.0f);
}

/** The monospaced font (JetBrains Mono, tabular figures), found by family name.
    styleFlags is juce::Font::plain or juce::Font::bold.
*/
inline juce::Font monoFont (float height, int styleFlags)
{
    return compat::withTabularFigures (compat::makeFont (compat::monoFamilyName, height, styleFlags));
}

/** The default sans-serif font (Inter once the theme is installed). */
inline juce::Font sansFont (float height, int styleFlags)
{
    return compat::makeDefaultFont (height, styleFlags);
}
} // namespace spanmark::theme
