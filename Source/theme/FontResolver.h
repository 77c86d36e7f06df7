#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace spanmark::theme
{
/** Makes the embedded typefaces reachable by family name for the whole process.

    JUCE 7 looks every font up through the process's default look-and-feel, and on Linux a
    typeface created from memory is not found by its family name. A FontResolver is meant to be
    that default look-and-feel: it answers "Inter" and the default sans-serif name with the
    embedded Inter, "JetBrains Mono" and the default monospaced name with the embedded
    JetBrains Mono, whatever the style asked for (a bold font is looked up by name again, so bold
    Inter must resolve here too). Any other family goes to the installed system fonts; if none
    matches, Inter is used rather than drawing nothing.

    Apart from font look-up and one mend it is a stock LookAndFeel_V4, so what uses the default
    look-and-feel (window frames, message boxes) keeps JUCE's own look. The mend: a message box
    draws its icon inside the box, in the 80-pixel column the stock look keeps for it, where the
    stock look draws a 130-pixel icon that spills over the box's top and left edges.

    EmbeddedTheme owns one and installs it; see there.
*/
class FontResolver final : public juce::LookAndFeel_V4
{
public:
    /** Resolves to these typefaces; either may be null, and then its families go to the system. */
    FontResolver (juce::Typeface::Ptr sansTypeface, juce::Typeface::Ptr monoTypeface);
    ~FontResolver() override;

    /** The embedded typeface for the theme's families, the system's for anything else. */
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    /** LookAndFeel_V4's message box, with its icon drawn inside the box's icon column. */
    void drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout) override;

private:
    juce::Typeface::Ptr sans;
    juce::Typeface::Ptr mono;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FontResolver)
};
} // namespace spanmark::theme
