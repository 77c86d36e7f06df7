#pragma once

#include "ui/main/MainLayout.h"
#include "ui/main/MainPanel.h"

namespace spanmark
{
/** The header band of the main window: the logo, the title and subtitle, and the selected
    segment's time difference.
*/
class HeaderPanel final : public MainPanel
{
public:
    HeaderPanel();
    ~HeaderPanel() override;

    /** Shows the logo at the left. */
    void setLogo (const juce::Image& logo);

    /** Takes the header band and places the controls in it, from the main layout. */
    void setLayout (const MainLayout& layout);

    /** Shows the selected segment's time difference, in the warning colour for a span that ends
        before it starts.
    */
    void showTimeDifference (const juce::String& text, bool negative);

private:
    juce::ImageComponent logoComponent;
    juce::Label appTitleLabel;
    juce::Label appSubtitleLabel;
    juce::Label timeDifferenceCaption;
    juce::Label timeDifferenceLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderPanel)
};
} // namespace spanmark
