#pragma once

#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

/** The few calls whose JUCE 8 form (juce::FontOptions, OpenType feature flags,
    GlyphArrangement::getStringWidthInt, MessageBoxOptions::makeOptionsOk) JUCE 7 lacks, mapped
    to their JUCE 7 equivalents. Moving to JUCE 8 means changing this file only.
*/
namespace spanmark::theme::compat
{
/** The family name Spanmark's monospaced font is requested by. */
inline constexpr const char* monoFamilyName = "JetBrains Mono";

/** The family name of the embedded sans-serif typeface, Spanmark's default sans-serif face. */
inline constexpr const char* sansFamilyName = "Inter";

/** A font of a named family. JUCE 8: juce::FontOptions (name, height, styleFlags). */
inline juce::Font makeFont (const juce::String& typefaceName, float height, int styleFlags)
{
    return juce::Font (typefaceName, height, styleFlags);
}

/** The default sans-serif font. JUCE 8: juce::FontOptions (height, styleFlags). */
inline juce::Font makeDefaultFont (float height, int styleFlags)
{
    return juce::Font (height, styleFlags);
}

/** A font of a given typeface object. JUCE 8: juce::FontOptions (typeface).withHeight (height). */
inline juce::Font makeFont (const juce::Typeface::Ptr& typeface, float height)
{
    return juce::Font (typeface).withHeight (height);
}

/** Asks for tabular figures. JUCE 8: FontOptions::withFeature ("tnum", 1). JUCE 7 has no
    OpenType feature settings; JetBrains Mono's digits are equal width anyway.
*/
inline juce::Font withTabularFigures (juce::Font font)
{
    return font;
}

/** The width of a text, rounded up. JUCE 8: juce::GlyphArrangement::getStringWidthInt. */
inline int getStringWidthInt (const juce::Font& font, const juce::String& text)
{
    return (int) std::ceil (font.getStringWidthFloat (text));
}

/** The options of a message box with one button, "OK" unless another text is given.
    JUCE 8: juce::MessageBoxOptions::makeOptionsOk (same arguments).
*/
inline juce::MessageBoxOptions makeOptionsOk (juce::MessageBoxIconType iconType,
                                              const juce::String& title,
                                              const juce::String& message,
                                              const juce::String& buttonText = {},
                                              juce::Component* associatedComponent = nullptr)
{
    return juce::MessageBoxOptions()
        .withIconType (iconType)
        .withTitle (title)
        .withMessage (message)
        .withButton (buttonText.isEmpty() ? TRANS ("OK") : buttonText)
        .withAssociatedComponent (associatedComponent);
}
} // namespace spanmark::theme::compat
