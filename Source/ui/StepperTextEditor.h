#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace spanmark
{
/** A number editor whose Up and Down keys step its value as the arrow buttons beside it do, and
    whose Page Up and Page Down keys take bigger steps. Without onStep the keys do what they do in
    any text editor.
*/
class StepperTextEditor final : public juce::TextEditor
{
public:
    StepperTextEditor() = default;

    /** Called with +1 or -1 for Up and Down, and with +pageSteps or -pageSteps for Page Up and
        Page Down (those keys are left alone while pageSteps is 0).
    */
    std::function<void (int steps)> onStep;

    /** How many steps Page Up and Page Down take. */
    int pageSteps = 0;

    bool keyPressed (const juce::KeyPress& key) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepperTextEditor)
};
} // namespace spanmark
