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

EmbeddedTheme::Loaded EmbeddedTheme::load()
{
    Loaded loaded;
    loaded.inter = createTypeface (resources::Inter_var_ttf, resources::Inter_var_ttfSize);
    loaded.jetBrainsMono = createTypeface (resources::JetBrainsMonoRegular_ttf, resources::JetBrainsMonoRegular_ttfSize);
    loaded.logo = juce::ImageFileFormat::loadFrom (resources::spanmark_logo_png, (size_t) resources::spanmark_logo_pngSize);
    return loaded;
}

std::future<EmbeddedTheme::Loaded>& EmbeddedTheme::pendingLoad()
{
    // Touched on the message thread only; the worker only fills in the value it returns.
    static std::future<Loaded> pending;
    return pending;
}

void EmbeddedTheme::startLoading()
{
    auto& pending = pendingLoad();

    if (! pending.valid())
        pending = std::async (std::launch::async, []
                              {
                                  auto loaded = load();

                                  // Done here, before the typefaces are handed over: a typeface
                                  // is not safe to use from two threads at once.
                                  loadCommonGlyphs (loaded.inter.get());
                                  loadCommonGlyphs (loaded.jetBrainsMono.get());
                                  return loaded; });
}

EmbeddedTheme::Loaded EmbeddedTheme::takeLoaded()
{
    auto& pending = pendingLoad();
    return pending.valid() ? pending.get() : load();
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
