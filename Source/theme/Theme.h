#pragma once

#include "theme/JuceCompat.h"
#include "theme/Palette.h"

namespace spanmark::theme
{
/** The colour of every card's drop shadow: black at 40 %, drawn 4 pixels below the card. */
inline const juce::Colour cardShadow = palette::shadow.withAlpha ((juce::uint8) 0x66);

/** How far the card's shadow sits below the card. */
inline constexpr float cardShadowOffset = 4.0f;

/** The whole pixels of a card (as drawCard paints it at bounds) that its shadow and its body
    both cover completely and that neither of its outlines touches: the body's colour is all
    that shows there over the shadow. Empty when the card is too small to have such pixels.
*/
juce::RectangleList<int> cardInterior (juce::Rectangle<float> bounds, float cornerSize, float outlineThickness);

/** Whether drawCard and the backdrops can split their fills at whole pixels in this context:
    only when a unit of the component is one device pixel (not when the window is zoomed).
*/
bool paintsAtDevicePixels (juce::Graphics& g);

/** Fills the rows of an area, each in one colour (colourOfRow (y) gives it), as bands: one
    fillRect per run of rows that come out the same.
*/
template <typename ColourOfRow>
void fillRowBands (juce::Graphics& g, juce::Rectangle<int> area, ColourOfRow&& colourOfRow)
{
    for (auto bandTop = area.getY(); bandTop < area.getBottom();)
    {
        const auto colour = colourOfRow (bandTop);
        auto bandBottom = bandTop + 1;

        while (bandBottom < area.getBottom() && colourOfRow (bandBottom) == colour)
            ++bandBottom;

        g.setColour (colour);
        g.fillRect (area.getX(), bandTop, area.getWidth(), bandBottom - bandTop);
        bandTop = bandBottom;
    }
}

/** The premultiplied colour the renderer gives each row of a card's body (drawCard's vertical
    gradient from top at the card's top edge to bottom at its bottom edge): the same table and
    the same index as its gradient fill, for a context whose units are device pixels.
*/
class CardBodyRows final
{
public:
    CardBodyRows (juce::Rectangle<float> bounds, juce::Colour top, juce::Colour bottom);

    /** The body's colour in row y (in the card's coordinates). */
    juce::PixelARGB pixelOfRow (int y) const noexcept;

private:
    static constexpr int scaleBits = 12;
    juce::HeapBlock<juce::PixelARGB> table;
    int lastEntry = 0, scale = 0, start = 0;

    JUCE_DECLARE_NON_COPYABLE (CardBodyRows)
};

/** Paints a raised, rounded card: drop shadow, vertical gradient body, faint inner highlight and
    outline. Leaves the graphics context's colour set to the outline colour.

    When the body hides the shadow (an opaque body, or one of alpha 250 or more over Spanmark's
    dark backdrop) and the context's units are device pixels, the shadow is not filled under the
    card's interior (cardInterior): the pixels come out the same with one fill instead of two.
*/
void drawCard (juce::Graphics& g,
               juce::Rectangle<float> bounds,
               juce::Colour top,
               juce::Colour bottom,
               juce::Colour outlineColour,
               float cornerSize,
               float outlineThickness);

/** Paints the parts of a card outside cardInterior: the shadow and body along its edges, and its
    outlines, exactly as drawCard paints them there. The caller paints the interior itself.
*/
void drawCardRim (juce::Graphics& g,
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
