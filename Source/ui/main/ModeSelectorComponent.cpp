/*
 * Builds four buttons, one per CalcMode value 0–3, named by calcModeName and described from a
 * table in the same order. The integer currentMode is the one piece of state: a click and setMode
 * both set it, and updateButtonColours derives every button's colours and toggle state from it. A
 * click stores its own index and recolours before the callback runs. resized stacks the caption, a
 * gap and the button row, then hands out the width from left to right.
 */
#include "ui/main/ModeSelectorComponent.h"

#include "theme/Theme.h"

#include <iterator>

namespace spanmark
{
namespace
{
    constexpr int modeRadioGroup = 1;

    /** What each mode answers, in CalcMode order: the buttons' tooltips and descriptions. */
    constexpr const char* modeDescriptions[] = {
        "How many bars and beats fill the span at the tempo",
        "Which tempo fits the bars exactly into the span",
        "How long the bars last at the tempo",
        "How to fill the span with whole bars",
    };
} // namespace

ModeSelectorComponent::ModeSelectorComponent (std::function<void (CalcMode)> callback)
    : onModeChanged (std::move (callback))
{
    headingLabel.setText ("CALCULATION MODE", juce::dontSendNotification);
    headingLabel.setColour (juce::Label::textColourId, theme::palette::textPrimary);
    headingLabel.setFont (theme::sansFont (11.0f, juce::Font::bold));
    addAndMakeVisible (headingLabel);

    // Keeps the description table the same length as the button array, so modeDescriptions[index]
    // cannot read past its end.
    static_assert (std::size (modeDescriptions) == std::tuple_size_v<decltype (modeButtons)>);

    for (size_t index = 0; index < modeButtons.size(); ++index)
    {
        // Assumes that CalcMode's values 0 to 3 follow the same order as modeDescriptions.
        const auto mode = static_cast<CalcMode> (index);
        auto button = std::make_unique<juce::TextButton> (calcModeName (mode));

        // One radio group, so a screen reader says which mode is chosen; the buttons only show
        // the state they are given (a click does not toggle them).
        button->setRadioGroupId (modeRadioGroup);
        button->setDescription (modeDescriptions[index]);
        button->setTooltip (modeDescriptions[index]);

        // index and mode are captured by value. The buttons are owned by this component, so the
        // captured this outlives every click.
        button->onClick = [this, index, mode]
        {
            currentMode = (int) index;
            updateButtonColours();

            if (onModeChanged)
                onModeChanged (mode);
        };

        addAndMakeVisible (*button);
        modeButtons[index] = std::move (button);
    }

    updateButtonColours();
}

ModeSelectorComponent::~ModeSelectorComponent() = default;

void ModeSelectorComponent::setMode (CalcMode mode)
{
    // Any value other than 0–3 matches no index in updateButtonColours, so no button is drawn as
    // selected.
    currentMode = static_cast<int> (mode);
    updateButtonColours();
}

void ModeSelectorComponent::updateButtonColours()
{
    namespace palette = theme::palette;

    for (size_t index = 0; index < modeButtons.size(); ++index)
    {
        auto& button = *modeButtons[index];
        const auto selected = currentMode == (int) index;

        // The same fill is used for the on and off colours, so only selected, and not the toggle
        // state, decides the fill.
        const auto fill = selected ? palette::accentMid : palette::panelHighlight;
        button.setColour (juce::TextButton::buttonColourId, fill);
        button.setColour (juce::TextButton::buttonOnColourId, fill);
        button.setToggleState (selected, juce::dontSendNotification);
        button.setColour (juce::TextButton::textColourOffId, selected ? palette::textPrimary : palette::textSecondary);
        button.setColour (juce::TextButton::textColourOnId, palette::textPrimary);

        // The theme's button painter takes a button's outline from this id.
        button.setColour (juce::ComboBox::outlineColourId, selected ? palette::accent : palette::border);
    }
}

void ModeSelectorComponent::resized()
{
    auto area = getLocalBounds();

    // Each jmin caps a cut at the height left, so a short component gives up the button row first,
    // then the gap, then the caption.
    headingLabel.setBounds (area.removeFromTop (juce::jmin (18, area.getHeight())));
    area.removeFromTop (juce::jmin (8, area.getHeight()));

    const auto row = area.removeFromTop (juce::jmin (36, area.getHeight()));
    // One pixel is inset above and below the row; jmax keeps the height at zero for a row under 2
    // pixels.
    const auto rowY = row.getY() + 1;
    const auto rowHeight = juce::jmax (0, row.getHeight() - 2);

    // At width 436, each button is (436 - 36) / 4 = 100 wide, at x = 0, 112, 224 and 336. When the
    // component is narrower than 36, the division is negative and jmax makes each width 0.
    const auto buttonWidth = (getWidth() - 36) / 4;
    auto x = 0;
    auto widthLeft = getWidth();

    for (auto& button : modeButtons)
    {
        const auto width = juce::jmax (0, juce::jmin (buttonWidth, widthLeft));
        button->setBounds (x, rowY, width, rowHeight);
        x += width;
        widthLeft -= width;

        // A gap is also taken after the last button; nothing is placed after it.
        const auto gap = juce::jmin (12, widthLeft);
        x += gap;
        widthLeft -= gap;
    }
}
} // namespace spanmark
