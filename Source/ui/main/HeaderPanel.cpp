/*
 * Builds the header's logo, title, subtitle and time difference labels once. setLogo, setLayout
 * and showTimeDifference are then called from outside: the first supplies the image, the second
 * positions everything from the main layout, and the third updates the one value that changes.
 * After construction, only the time difference's text and colour change; the other labels keep
 * their set text.
 */
#include "ui/main/HeaderPanel.h"

#include "theme/Theme.h"

namespace spanmark
{
namespace palette = theme::palette;

HeaderPanel::HeaderPanel()
{
    addAndMakeVisible (logoComponent);

    // The title's font is not set here; setLayout sets it on every layout pass.
    appTitleLabel.setText ("SPANMARK", juce::dontSendNotification);
    appTitleLabel.setColour (juce::Label::textColourId, palette::textPrimary);
    appTitleLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (appTitleLabel);

    appSubtitleLabel.setText ("FILM SCORING TIMECODE & TEMPO CALCULATOR", juce::dontSendNotification);
    appSubtitleLabel.setColour (juce::Label::textColourId, palette::textPrimary);
    appSubtitleLabel.setFont (theme::sansFont (14.0f, juce::Font::bold));
    appSubtitleLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (appSubtitleLabel);

    theme::styleSectionLabel (timeDifferenceCaption, "TIME DIFFERENCE");
    timeDifferenceCaption.setJustificationType (juce::Justification::centred);
    timeDifferenceLabel.setColour (juce::Label::textColourId, palette::textPrimary);
    // A monospaced face keeps each digit the same width, so the centred value does not shift
    // sideways as it changes.
    timeDifferenceLabel.setFont (theme::monoFont (26.0f, juce::Font::bold));
    timeDifferenceLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (timeDifferenceCaption);
    addAndMakeVisible (timeDifferenceLabel);

    // The title says the same as the logo; the time difference reads as its value.
    logoComponent.setAccessible (false);
    timeDifferenceLabel.setDescription ("Time difference of the selected hit point");
}

HeaderPanel::~HeaderPanel() = default;

void HeaderPanel::setLogo (const juce::Image& logo)
{
    // The logo sits at the left edge, centred vertically, and is only ever scaled down, so a logo
    // smaller than its box keeps its own size.
    logoComponent.setImage (logo,
                            juce::RectanglePlacement::xLeft
                                | juce::RectanglePlacement::yMid
                                | juce::RectanglePlacement::onlyReduceInSize);
}

void HeaderPanel::setLayout (const MainLayout& layout)
{
    setBounds (layout.headerPanel);
    place (logoComponent, layout.logo);
    place (appTitleLabel, layout.title);
    place (appSubtitleLabel, layout.subtitle);
    place (timeDifferenceCaption, layout.timeDifferenceCaption);
    place (timeDifferenceLabel, layout.timeDifferenceValue);

    // Label::setFont repaints only when the font really changes.
    appTitleLabel.setFont (theme::monoFont (25.0f, juce::Font::bold));
    appSubtitleLabel.setFont (theme::sansFont (14.0f, juce::Font::bold));
}

void HeaderPanel::showTimeDifference (const juce::String& text, bool negative)
{
    // Set without notification, so the label's listeners are not told of a display refresh.
    timeDifferenceLabel.setText (text, juce::dontSendNotification);
    // The colour is set on every call, so a value that stops being negative goes back to the
    // primary text colour.
    timeDifferenceLabel.setColour (juce::Label::textColourId, negative ? palette::warning : palette::textPrimary);
}
} // namespace spanmark
