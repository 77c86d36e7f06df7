#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace spanmark
{
/** A field editor of the main window. Its Up and Down keys can step its value as the arrow
    buttons beside it do, and its Page Up and Page Down keys take bigger steps; without onStep the
    keys do what they do in any text editor.

    Ctrl+Z and Ctrl+Shift+Z (or Ctrl+Y) take back and redo the typing of the edit in progress.
    With nothing of its own to undo or redo, the editor leaves the key to the window's commands.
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

    /** Shows the text of a completed edit and forgets the editor's own undo history, so that the
        next Ctrl+Z undoes a step of the session rather than this edit's keystrokes.
    */
    void setCommittedText (const juce::String& text);

    bool keyPressed (const juce::KeyPress& key) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepperTextEditor)
};
} // namespace spanmark
