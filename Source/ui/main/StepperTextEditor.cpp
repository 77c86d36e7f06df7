/*
 * Gives the stepper editor its two behaviours: committing a text so that its own undo history is
 * dropped, and claiming undo, redo and the step keys before any other key goes to the ordinary
 * text editor.
 */
#include "ui/main/StepperTextEditor.h"

namespace spanmark
{
void StepperTextEditor::setCommittedText (const juce::String& text)
{
    // setText forgets the undo history only when the text changes.
    if (text == getText())
        setText (text + " ", false);

    // When the text was already equal, the padded text set above makes this a change too, so the
    // history is dropped in both cases.
    setText (text, false);
}

bool StepperTextEditor::keyPressed (const juce::KeyPress& key)
{
    const auto command = juce::ModifierKeys::commandModifier;
    const auto commandShift = juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier;

    // undo() and redo() return false with nothing to undo or redo, so the key is then left
    // unhandled for the window's commands.
    if (key == juce::KeyPress ('z', command, 0))
        return undo();

    if (key == juce::KeyPress ('z', commandShift, 0) || key == juce::KeyPress ('y', command, 0))
        return redo();

    // Only keys with no modifier step, so Shift+Up and similar still reach the editor; with
    // pageSteps at 0, Page Up leaves steps at 0 and falls through.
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
