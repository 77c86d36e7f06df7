#include "theme/Theme.h"

namespace spanmark::theme
{
namespace
{
    /** The shadow's colour and how far it sits below the card. */
    const juce::Colour cardShadow = palette::shadow.withAlpha ((juce::uint8) 0x66);
    constexpr float cardShadowOffset = 4.0f;

    /** Every pixel the card touches: its bounds and the shadow below, with room for the outline. */
    juce::Rectangle<int> cardArea (juce::Rectangle<float> bounds)
    {
        return bounds.withBottom (bounds.getBottom() + cardShadowOffset).expanded (2.0f).getSmallestIntegerContainer();
    }
} // namespace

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
            const auto x = bounds.getX();
            const auto y = bounds.getY();
            const auto w = bounds.getWidth();
            const auto h = bounds.getHeight();

            g.setColour (cardShadow);
            g.fillRoundedRectangle (bounds.translated (0.0f, cardShadowOffset), cornerSize + 1.0f);

            g.setGradientFill (juce::ColourGradient (top, bounds.getCentreX(), y, bottom, bounds.getCentreX(), bounds.getBottom(), false));
            g.fillRoundedRectangle (bounds, cornerSize);

            g.setColour (palette::white.withAlpha ((juce::uint8) 6));
            g.drawRoundedRectangle (x + 0.75f, y + 0.75f, juce::jmax (w - 1.5f, 0.0f), juce::jmax (h - 1.5f, 0.0f), cornerSize, 1.0f);

            g.setColour (outlineColour);
            g.drawRoundedRectangle (x, y, w, h, cornerSize, outlineThickness);
        }
    }

    g.setColour (outlineColour);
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
