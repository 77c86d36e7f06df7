#include "theme/FontResolver.h"

#include "theme/JuceCompat.h"

namespace spanmark::theme
{
FontResolver::FontResolver (juce::Typeface::Ptr sansTypeface, juce::Typeface::Ptr monoTypeface)
    : sans (std::move (sansTypeface))
    , mono (std::move (monoTypeface))
{
}

FontResolver::~FontResolver() = default;

juce::Typeface::Ptr FontResolver::getTypefaceForFont (const juce::Font& font)
{
    const auto name = font.getTypefaceName();

    if (sans != nullptr && (name == juce::Font::getDefaultSansSerifFontName() || name == compat::sansFamilyName))
        return sans;

    if (mono != nullptr && (name == juce::Font::getDefaultMonospacedFontName() || name == compat::monoFamilyName))
        return mono;

    auto system = juce::LookAndFeel_V4::getTypefaceForFont (font);

    // An unknown family yields an empty typeface (no name, no glyphs): text would vanish.
    if (sans != nullptr && (system == nullptr || system->getName().isEmpty()))
        return sans;

    return system;
}

void FontResolver::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>&, juce::TextLayout& textLayout)
{
    // As LookAndFeel_V4 draws it, but for the icon's place and size. JUCE 7 draws the icon in
    // the middle of LookAndFeel_V4::drawAlertBox, between the box and the message, from the
    // alert's icon type and size alone: there is no hook to change the icon by itself, and
    // no way to have that routine draw the box and message without it. So the routine is
    // repeated here with only the icon's rectangle changed; compare it with JUCE's after an upgrade.
    constexpr auto cornerSize = 4.0f;
    constexpr int iconColumn = 80;
    constexpr int iconMargin = 12;

    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRoundedRectangle (alert.getLocalBounds().toFloat(), cornerSize, 2.0f);

    const auto bounds = alert.getLocalBounds().reduced (1);
    g.reduceClipRegion (bounds);

    g.setColour (alert.findColour (juce::AlertWindow::backgroundColourId));
    g.fillRoundedRectangle (bounds.toFloat(), cornerSize);

    auto iconSpaceUsed = 0;

    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        // A square filling the icon column less its margins, level with the title, and never
        // taller than the box leaves room for.
        const auto side = juce::jmax (0, juce::jmin (iconColumn - 2 * iconMargin, bounds.getHeight() - 2 * iconMargin));
        const juce::Rectangle<int> iconRect (bounds.getX() + iconMargin, bounds.getY() + juce::jmin (24, iconMargin + (bounds.getHeight() - 2 * iconMargin - side) / 2), side, side);

        juce::Path icon;
        char character = '!';
        juce::uint32 colour = 0x66ff2a00;

        if (alert.getAlertType() == juce::MessageBoxIconType::WarningIcon)
        {
            icon.addTriangle ((float) iconRect.getX() + (float) iconRect.getWidth() * 0.5f,
                              (float) iconRect.getY(),
                              (float) iconRect.getRight(),
                              (float) iconRect.getBottom(),
                              (float) iconRect.getX(),
                              (float) iconRect.getBottom());

            icon = icon.createPathWithRoundedCorners (5.0f);
        }
        else
        {
            colour = juce::Colour (0xff00b0b9).withAlpha (0.4f).getARGB();
            character = alert.getAlertType() == juce::MessageBoxIconType::InfoIcon ? 'i' : '?';
            icon.addEllipse (iconRect.toFloat());
        }

        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (juce::Font ((float) iconRect.getHeight() * 0.9f, juce::Font::bold),
                              juce::String::charToString ((juce::juce_wchar) (juce::uint8) character),
                              (float) iconRect.getX(),
                              (float) iconRect.getY(),
                              (float) iconRect.getWidth(),
                              (float) iconRect.getHeight(),
                              juce::Justification::centred,
                              false);
        glyphs.createPath (icon);

        icon.setUsingNonZeroWinding (false);
        g.setColour (juce::Colour (colour));
        g.fillPath (icon);

        iconSpaceUsed = iconColumn;
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));

    const juce::Rectangle<int> textBounds (bounds.getX() + iconSpaceUsed,
                                           30,
                                           bounds.getWidth(),
                                           bounds.getHeight() - getAlertWindowButtonHeight() - 20);

    textLayout.draw (g, textBounds.toFloat());
}
} // namespace spanmark::theme
