/*
 * Turns unmodified Up, Down, Page Up and Page Down presses into onStep calls before the text
 * editor sees them. Every other key, and any key pressed with a modifier, gets the editor's normal
 * handling.
 */
#include "StepperTextEditor.h"

namespace spanmark
{
bool StepperTextEditor::keyPressed (const juce::KeyPress& key)
{
    // A held mouse button is not counted as a modifier.
    if (onStep != nullptr && key.getModifiers().withoutMouseButtons() == juce::ModifierKeys())
    {
        const auto code = key.getKeyCode();
        auto steps = 0;

        if (code == juce::KeyPress::upKey)
            steps = 1;
        else if (code == juce::KeyPress::downKey)
            steps = -1;
        else if (code == juce::KeyPress::pageUpKey)
            steps = pageSteps;
        else if (code == juce::KeyPress::pageDownKey)
            steps = -pageSteps;

        if (steps != 0)
        {
            onStep (steps);
            return true;
        }
    }

    return juce::TextEditor::keyPressed (key);
}
} // namespace spanmark
