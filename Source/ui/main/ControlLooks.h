#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace spanmark
{
/** How the main window's inputs are styled, and how each shows whether the selected segment's
    calculation uses it. Shared by the panels that hold them.
*/
namespace controlLooks
{
    /** Styles a field editor: the theme's field look, only the allowed characters, the
        placeholder while empty, the monospaced font at fontHeight, 10 pixels of border at the
        left and rightBorder at the right. A click or Tab into the field selects its whole text,
        so typing replaces it.
    */
    void styleInputEditor (juce::TextEditor& editor,
                           const juce::String& allowedCharacters,
                           const juce::String& placeholder,
                           float fontHeight,
                           int rightBorder);

    /** Styles a step arrow over a field's right end: it fires on mouse-down and never takes the
        keyboard focus, so the field keeps its focus (and the number typed into it).
    */
    void styleStepButton (juce::ArrowButton& button);

    /** Enables an editor (or combo box) or dims it. */
    void setEditorEnabledLook (juce::Component& editor, bool enabled);

    /** A dimmed editor shows the value in use, read-only, and its tooltip says why. */
    void setEditorUseLook (juce::TextEditor& editor, bool inUse, const juce::String& tooltipInUse, const juce::String& tooltipDimmed);

    /** Enables a step arrow or dims it. */
    void setStepButtonEnabledLook (juce::Component& button, bool enabled);

    /** A label stays enabled; its colour and opacity tell whether its input is in use. */
    void setLabelEnabledLook (juce::Label& label, bool inUse);

    /** The colours of a switch button (input mode, musical mode) for its state. */
    void colourSwitchButton (juce::TextButton& button, bool on, juce::Colour offColour, juce::Colour offTextColour);
} // namespace controlLooks
} // namespace spanmark
