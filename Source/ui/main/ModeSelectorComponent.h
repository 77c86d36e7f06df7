#pragma once

#include "engine/SegmentData.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

namespace spanmark
{
/** The strip that picks the calculation mode of the selected segment: a caption above four
    equal buttons, one per CalcMode, the current one drawn in the accent colours.

    It holds no segment data: a click reports the clicked mode through the callback (after the
    buttons have been recoloured), and setMode shows whatever mode it is told. The card behind
    it is painted by its parent. The buttons form a radio group whose toggle state follows the
    shown mode, so that accessibility clients can tell which one is chosen.
*/
class ModeSelectorComponent final : public juce::Component
{
public:
    /** Builds the caption and the buttons; onModeChanged is called on every button click, also
        for the mode already shown. Starts showing CalcMode::BarsBeats.
    */
    explicit ModeSelectorComponent (std::function<void (CalcMode)> onModeChanged);
    ~ModeSelectorComponent() override;

    /** Shows the mode as selected without calling the callback. A value outside the four modes
        leaves every button unselected.
    */
    void setMode (CalcMode mode);

    /** Caption 18 high, a gap of 8, then a 36-pixel row less one pixel above and below holding
        the buttons, each (width - 36) / 4 wide with 12-pixel gaps. Shrinks from the bottom.
    */
    void resized() override;

private:
    void updateButtonColours();

    juce::Label headingLabel;
    std::array<std::unique_ptr<juce::TextButton>, 4> modeButtons;
    std::function<void (CalcMode)> onModeChanged;
    int currentMode = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModeSelectorComponent)
};
} // namespace spanmark
