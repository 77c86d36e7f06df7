#pragma once

#include "theme/JuceCompat.h"
#include "theme/Palette.h"

namespace spanmark::theme
{
/** Paints a raised, rounded card: a drop shadow 4 pixels below it (black at 40 %), a vertical
    gradient body from top to bottom, a faint inner highlight and the outline, one over another.
    Leaves the graphics context's colour set to the outline colour.
*/
void drawCard (juce::Graphics& g,
               juce::Rectangle<float> bounds,
               juce::Colour top,
               juce::Colour bottom,
               juce::Colour outlineColour,
               float cornerSize,
               float outlineThickness);

/** Paints the same card as drawCard, always with the shapes themselves: for code that draws into
    its own cached image, off the message thread too. drawCard may blit a card drawn earlier, which
    can differ from this by one level per channel where edges are blended.
*/
void drawCardDirectly (juce::Graphics& g,
                       juce::Rectangle<float> bounds,
                       juce::Colour top,
                       juce::Colour bottom,
                       juce::Colour outlineColour,
                       float cornerSize,
                       float outlineThickness);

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
/** Styles a section label: its text, in the primary colour, bold 12.5. */
void styleSectionLabel (juce::Label& label, const juce::String& text);

/** Styles a field editor in the palette's field colours, with the accent outline while it has
    the focus, centred text and only the allowed characters (at most maxLength, 0: no limit).
*/
void styleFieldEditor (juce::TextEditor& editor, const juce::String& allowedCharacters, int maxLength);

} // namespace spanmark::theme
