#pragma once

#include "Theme.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace spanmark::theme
{
/** Spanmark's look-and-feel: restyles text buttons, text editors, combo boxes, labels and popup
    menus in the dark theme. It is installed on the main component only; the window frame and
    message boxes keep JUCE's stock look.
*/
class AppLookAndFeel : public juce::LookAndFeel_V4
{
public:
    AppLookAndFeel();
    ~AppLookAndFeel() override;

    /** The embedded JetBrains Mono; null until the owner sets it. */
    juce::Typeface::Ptr monoTypeface;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppLookAndFeel)
};
} // namespace spanmark::theme
