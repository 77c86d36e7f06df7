#include "FontResolver.h"

#include "JuceCompat.h"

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
} // namespace spanmark::theme
