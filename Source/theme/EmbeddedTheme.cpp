#include "EmbeddedTheme.h"

#include "SpanmarkResources.h"

namespace spanmark::theme
{
namespace
{
    juce::Typeface::Ptr createTypeface (const char* data, int size)
    {
        auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);

        // The Linux loader returns an empty typeface, not null, when FreeType rejects the data.
        if (typeface != nullptr && typeface->getName().isEmpty())
            return nullptr;

        return typeface;
    }
} // namespace

EmbeddedTheme::EmbeddedTheme()
    : interTypeface (createTypeface (resources::Inter_var_ttf, resources::Inter_var_ttfSize))
    , jetBrainsMonoTypeface (createTypeface (resources::JetBrainsMonoRegular_ttf, resources::JetBrainsMonoRegular_ttfSize))
    , logoImage (juce::ImageFileFormat::loadFrom (resources::spanmark_logo_png, (size_t) resources::spanmark_logo_pngSize))
    , fontResolver (interTypeface, jetBrainsMonoTypeface)
{
    previousDefault = &juce::LookAndFeel::getDefaultLookAndFeel();
    juce::LookAndFeel::setDefaultLookAndFeel (&fontResolver);

    // Fonts already looked up by name must be looked up again through the resolver.
    juce::Typeface::clearTypefaceCache();
}

EmbeddedTheme::~EmbeddedTheme()
{
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &fontResolver)
    {
        juce::LookAndFeel::setDefaultLookAndFeel (previousDefault.get());
        juce::Typeface::clearTypefaceCache();
    }
}

void EmbeddedTheme::installInto (AppLookAndFeel& lookAndFeel) const
{
    if (interTypeface != nullptr)
        lookAndFeel.setDefaultSansSerifTypeface (interTypeface);

    if (jetBrainsMonoTypeface != nullptr)
        lookAndFeel.monoTypeface = jetBrainsMonoTypeface;
}
} // namespace spanmark::theme
