#pragma once

#include "theme/AppLookAndFeel.h"
#include "theme/FontResolver.h"

#include <future>

namespace spanmark::theme
{
/** The typefaces and the logo compiled into Spanmark, and the process-wide font look-up that
    makes the typefaces usable by family name (monoFont, default sans-serif fonts, bold labels).

    Construction creates Inter, then JetBrains Mono, from the embedded font files, decodes the
    logo (or takes the logo startLoading decoded), and installs a FontResolver holding both typefaces as JUCE's default look-and-feel. The
    styled AppLookAndFeel never becomes the default: it is installed on the main component only.
    Destruction puts back the default look-and-feel that was there before.

    The main component owns one, declared after its AppLookAndFeel and before every child
    component (its panels configure their controls as they are built, with the font look-up
    already installed), and in its constructor body, before any child is added:

    @code
    setLookAndFeel (&appLookAndFeel);
    interTypeface = embeddedTheme.getInterTypeface();
    jetBrainsMonoTypeface = embeddedTheme.getJetBrainsMonoTypeface();
    embeddedTheme.installInto (appLookAndFeel);
    logoImage = embeddedTheme.getLogoImage();
    @endcode

    and in its destructor `setLookAndFeel (nullptr)` before any member goes.

    Create and destroy it on the message thread. Several may exist (tests); the last one created
    is the one whose typefaces are resolved.
*/
class EmbeddedTheme final
{
public:
    /** Loads the embedded typefaces and logo (or takes those startLoading prepared) and installs
        the font look-up.
    */
    EmbeddedTheme();

    /** Starts decoding the logo on a worker thread; the next EmbeddedTheme constructed takes it,
        waiting for the worker if it has not finished. The worker touches nothing of JUCE's
        shared state (the typefaces are made on the message thread, as JUCE's font list needs).
        The app calls it first thing, so that the work overlaps the making of its window. Call it
        on the message thread, at most once before each EmbeddedTheme that is to take its result.
    */
    static void startLoading();

    /** Restores the previous default look-and-feel if this one's resolver is still the default. */
    ~EmbeddedTheme();

    /** Gives the look-and-feel the embedded typefaces: Inter as its default sans-serif typeface
        and JetBrains Mono as its monoTypeface. A typeface that failed to load is left out.
    */
    void installInto (AppLookAndFeel& lookAndFeel) const;

    /** The embedded Inter (variable); null if it could not be created. */
    juce::Typeface::Ptr getInterTypeface() const noexcept { return interTypeface; }

    /** The embedded JetBrains Mono Regular; null if it could not be created. */
    juce::Typeface::Ptr getJetBrainsMonoTypeface() const noexcept { return jetBrainsMonoTypeface; }

    /** The decoded logo (1600 x 118, light artwork on transparency); invalid if it failed to decode. */
    juce::Image getLogoImage() const { return logoImage; }

private:
    struct Loaded
    {
        juce::Typeface::Ptr inter, jetBrainsMono;
        juce::Image logo;
    };

    static juce::Image decodeLogo();
    static Loaded load (juce::Image logo);
    static std::future<juce::Image>& pendingLogo();
    static Loaded takeLoaded();
    explicit EmbeddedTheme (Loaded loaded);

    juce::Typeface::Ptr interTypeface;
    juce::Typeface::Ptr jetBrainsMonoTypeface;
    juce::Image logoImage;
    FontResolver fontResolver;
    juce::WeakReference<juce::LookAndFeel> previousDefault;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmbeddedTheme)
};
} // namespace spanmark::theme
