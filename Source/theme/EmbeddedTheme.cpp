#include "theme/EmbeddedTheme.h"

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

    /** Loads the outlines of the characters Spanmark's window shows (printable ASCII and the
        few symbols its texts use) into the typeface, which keeps them: the first paint then
        only scales them.
    */
    void loadCommonGlyphs (juce::Typeface* typeface)
    {
        if (typeface == nullptr)
            return;

        juce::String characters;

        for (juce::juce_wchar c = 32; c < 127; ++c)
            characters << juce::String::charToString (c);

        characters << juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x94\xe2\x80\xa2\xe2\x80\xa6")); // em dash, bullet, ellipsis

        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface->getGlyphPositions (characters, glyphs, offsets);
    }
} // namespace

juce::Image EmbeddedTheme::decodeLogo()
{
    return juce::ImageFileFormat::loadFrom (resources::spanmark_logo_png, (size_t) resources::spanmark_logo_pngSize);
}

EmbeddedTheme::Loaded EmbeddedTheme::load (juce::Image logo)
{
    Loaded loaded;
    loaded.inter = createTypeface (resources::Inter_var_ttf, resources::Inter_var_ttfSize);
    loaded.jetBrainsMono = createTypeface (resources::JetBrainsMonoRegular_ttf, resources::JetBrainsMonoRegular_ttfSize);
    loaded.logo = std::move (logo);

    loadCommonGlyphs (loaded.inter.get());
    loadCommonGlyphs (loaded.jetBrainsMono.get());
    return loaded;
}

std::future<juce::Image>& EmbeddedTheme::pendingLogo()
{
    // Touched on the message thread only; the worker only fills in the value it returns.
    static std::future<juce::Image> pending;
    return pending;
}

void EmbeddedTheme::startLoading()
{
    auto& pending = pendingLogo();

    // The worker only decodes the logo's bytes into an image of its own. The typefaces stay on
    // the message thread: creating one fills JUCE's FreeType font list, a singleton that is not
    // safe to use from two threads.
    if (! pending.valid())
        pending = std::async (std::launch::async, decodeLogo);
}

EmbeddedTheme::Loaded EmbeddedTheme::takeLoaded()
{
    auto& pending = pendingLogo();
    return load (pending.valid() ? pending.get() : decodeLogo());
}

EmbeddedTheme::EmbeddedTheme()
    : EmbeddedTheme (takeLoaded())
{
}

EmbeddedTheme::EmbeddedTheme (Loaded loaded)
    : interTypeface (std::move (loaded.inter))
    , jetBrainsMonoTypeface (std::move (loaded.jetBrainsMono))
    , logoImage (std::move (loaded.logo))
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
