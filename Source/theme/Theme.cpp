#include "theme/Theme.h"

#include <cmath>

namespace spanmark::theme
{
namespace
{
    juce::ColourGradient cardBodyGradient (juce::Rectangle<float> bounds, juce::Colour top, juce::Colour bottom)
    {
        const auto centreX = bounds.getCentreX();
        return juce::ColourGradient (top, centreX, bounds.getY(), bottom, centreX, bounds.getBottom(), false);
    }

    /** The body's colour as the renderer leaves it over the shadow on Spanmark's dark
        backdrop, for a body of alpha 250 or more: its premultiplied colour, opaque. What lies
        beneath shows through by (level x (256 - alpha)) / 256, which rounds down to nothing
        for every level under 43 (after the shadow's darkening, under 71).
    */
    juce::Colour coveringColour (juce::Colour body)
    {
        const auto pixel = body.getPixelARGB();
        return juce::Colour (pixel.getRed(), pixel.getGreen(), pixel.getBlue());
    }

    /** Cards whose body hides the shadow under it: opaque ones, and those at alpha 250 or more
        (the result box), see coveringColour.
    */
    bool bodyCoversShadow (juce::Colour top, juce::Colour bottom)
    {
        return top.getAlpha() >= 250 && bottom.getAlpha() >= 250;
    }

    /** A rounded rectangle with the interior cut out (the interior's rectangles do not overlap,
        so the even-odd rule leaves them empty). The cut follows whole pixels: every pixel
        outside it is covered exactly as by the whole rounded rectangle.
    */
    juce::Path roundedRectangleAround (juce::Rectangle<float> bounds, float cornerSize, const juce::RectangleList<int>& interior)
    {
        juce::Path path;
        path.addRoundedRectangle (bounds, cornerSize);

        for (const auto& area : interior)
            path.addRectangle (area.toFloat());

        path.setUsingNonZeroWinding (false);
        return path;
    }

    void fillShadowAndBody (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour top, juce::Colour bottom, float cornerSize)
    {
        g.setColour (cardShadow);
        g.fillRoundedRectangle (bounds.translated (0.0f, cardShadowOffset), cornerSize + 1.0f);

        g.setGradientFill (cardBodyGradient (bounds, top, bottom));
        g.fillRoundedRectangle (bounds, cornerSize);
    }

    /** Every pixel the card touches: its bounds and the shadow below, with room for the outline. */
    juce::Rectangle<int> cardArea (juce::Rectangle<float> bounds)
    {
        return bounds.withBottom (bounds.getBottom() + cardShadowOffset).expanded (2.0f).getSmallestIntegerContainer();
    }

    void strokeOutlines (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour outlineColour, float cornerSize, float outlineThickness)
    {
        const auto x = bounds.getX();
        const auto y = bounds.getY();
        const auto w = bounds.getWidth();
        const auto h = bounds.getHeight();

        g.setColour (palette::white.withAlpha ((juce::uint8) 6));
        g.drawRoundedRectangle (x + 0.75f, y + 0.75f, juce::jmax (w - 1.5f, 0.0f), juce::jmax (h - 1.5f, 0.0f), cornerSize, 1.0f);

        g.setColour (outlineColour);
        g.drawRoundedRectangle (x, y, w, h, cornerSize, outlineThickness);
    }

    /** The shadow and body outside the interior. */
    void fillRim (juce::Graphics& g, juce::Rectangle<float> bounds, const juce::RectangleList<int>& interior, juce::Colour top, juce::Colour bottom, float cornerSize)
    {
        g.setColour (cardShadow);
        g.fillPath (roundedRectangleAround (bounds.translated (0.0f, cardShadowOffset), cornerSize + 1.0f, interior));

        g.setGradientFill (cardBodyGradient (bounds, top, bottom));
        g.fillPath (roundedRectangleAround (bounds, cornerSize, interior));
    }
} // namespace

CardBodyRows::CardBodyRows (juce::Rectangle<float> bounds, juce::Colour top, juce::Colour bottom)
{
    const auto gradient = cardBodyGradient (bounds, top, bottom);

    // The renderer samples at pixel centres: it moves the gradient half a pixel up and left.
    const auto transform = juce::AffineTransform::translation (-0.5f, -0.5f);
    lastEntry = gradient.createLookupTable (transform, table) - 1;

    const auto y1 = gradient.point1.transformedBy (transform).y;
    const auto y2 = gradient.point2.transformedBy (transform).y;

    if (y2 > y1)
    {
        scale = juce::roundToInt ((double) ((juce::int64) lastEntry << scaleBits) / (double) (y2 - y1));
        start = juce::roundToInt (y1 * (float) scale);
    }
}

juce::PixelARGB CardBodyRows::pixelOfRow (int y) const noexcept
{
    return table[juce::jlimit (0, lastEntry, (y * scale - start) >> scaleBits)];
}

juce::RectangleList<int> cardInterior (juce::Rectangle<float> bounds, float cornerSize, float outlineThickness)
{
    juce::RectangleList<int> interior;

    if (! bounds.isFinite() || bounds.isEmpty() || std::abs (bounds.getRight()) > 1.0e6f || std::abs (bounds.getBottom()) > 1.0e6f)
        return interior;

    // The outline is centred on the edge; the inner highlight reaches 1.25 pixels in.
    const auto inset = juce::jmax (1.25f, outlineThickness / 2.0f);
    const auto corner = juce::jmax (0.0f, cornerSize) + 1.0f;

    const auto left = (int) std::ceil (bounds.getX() + inset);
    const auto right = (int) std::floor (bounds.getRight() - inset);
    const auto top = (int) std::ceil (bounds.getY() + cardShadowOffset);
    const auto bottom = (int) std::floor (bounds.getBottom() - inset);

    // Between the rounded corners, from the shadow's top to the body's bottom...
    const auto innerLeft = (int) std::ceil (bounds.getX() + corner);
    const auto innerRight = (int) std::floor (bounds.getRight() - corner);

    if (innerRight > innerLeft && bottom > top)
        interior.add ({ innerLeft, top, innerRight - innerLeft, bottom - top });

    // ...and across the whole width, below the shadow's corners and above the body's.
    const auto sideTop = (int) std::ceil (bounds.getY() + cardShadowOffset + corner);
    const auto sideBottom = (int) std::floor (bounds.getBottom() - corner);

    if (right > left && sideBottom > sideTop)
        interior.add ({ left, sideTop, right - left, sideBottom - sideTop });

    return interior;
}

bool paintsAtDevicePixels (juce::Graphics& g)
{
    return g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f;
}

void drawCard (juce::Graphics& g,
               juce::Rectangle<float> bounds,
               juce::Colour top,
               juce::Colour bottom,
               juce::Colour outlineColour,
               float cornerSize,
               float outlineThickness)
{
    {
        // The renderer builds each shape's coverage over the whole clip: keeping the clip to
        // the card keeps that work to the card's size.
        const juce::Graphics::ScopedSaveState saved (g);

        if (g.reduceClipRegion (cardArea (bounds)))
        {
            const auto interior = paintsAtDevicePixels (g) && bodyCoversShadow (top, bottom)
                                      ? cardInterior (bounds, cornerSize, outlineThickness)
                                      : juce::RectangleList<int>();

            if (interior.isEmpty())
            {
                fillShadowAndBody (g, bounds, top, bottom, cornerSize);
            }
            else
            {
                fillRim (g, bounds, interior, top, bottom, cornerSize);

                // Opaque rows of the body's own colours: filled without blending.
                const CardBodyRows rows (bounds, coveringColour (top), coveringColour (bottom));

                for (const auto& area : interior)
                    fillRowBands (g, area, [&rows] (int y)
                                  { return juce::Colour (rows.pixelOfRow (y)); });
            }

            strokeOutlines (g, bounds, outlineColour, cornerSize, outlineThickness);
        }
    }

    g.setColour (outlineColour);
}

void drawCardRim (juce::Graphics& g,
                  juce::Rectangle<float> bounds,
                  juce::Colour top,
                  juce::Colour bottom,
                  juce::Colour outlineColour,
                  float cornerSize,
                  float outlineThickness)
{
    const juce::Graphics::ScopedSaveState saved (g);

    if (! g.reduceClipRegion (cardArea (bounds)))
        return;

    fillRim (g, bounds, cardInterior (bounds, cornerSize, outlineThickness), top, bottom, cornerSize);
    strokeOutlines (g, bounds, outlineColour, cornerSize, outlineThickness);
}
//==============================================================================
void styleSectionLabel (juce::Label& label, const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, palette::textPrimary);
    label.setFont (sansFont (12.5f, juce::Font::bold));
}

void styleFieldEditor (juce::TextEditor& editor, const juce::String& allowedCharacters, int maxLength)
{
    editor.setColour (juce::TextEditor::backgroundColourId, palette::fieldBackground);
    editor.setColour (juce::TextEditor::outlineColourId, palette::outline);
    editor.setColour (juce::TextEditor::focusedOutlineColourId, palette::accent);
    editor.setColour (juce::TextEditor::textColourId, palette::textPrimary);
    editor.setColour (juce::TextEditor::highlightColourId, palette::accentDeep.withAlpha ((juce::uint8) 107));
    editor.setColour (juce::TextEditor::highlightedTextColourId, palette::textPrimary);
    editor.setJustification (juce::Justification::centred);
    editor.setInputRestrictions (maxLength, allowedCharacters);
}

} // namespace spanmark::theme
