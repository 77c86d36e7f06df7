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
        pending = std::async (std::launch::async, &EmbeddedTheme::load);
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
