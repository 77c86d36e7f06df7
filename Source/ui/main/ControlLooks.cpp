/*
 * Applies the shared look of the main window's fields, step arrows, labels and switch buttons. It
 * also changes that look as a calculation starts or stops using an input. styleInputEditor and
 * styleStepButton set a control's fixed look. The set...Look functions and colourSwitchButton take
 * a state and can be called again whenever it changes. setEditorUseLook builds on
 * setEditorEnabledLook.
 */
#include "ui/main/ControlLooks.h"

#include "theme/Theme.h"

namespace spanmark::controlLooks
{
namespace palette = theme::palette;

void styleInputEditor (juce::TextEditor& editor,
                       const juce::String& allowedCharacters,
                       const juce::String& placeholder,
                       float fontHeight,
                       int rightBorder)
{
    theme::styleFieldEditor (editor, allowedCharacters, 0);
    editor.setSelectAllWhenFocused (true);
    editor.setTextToShowWhenEmpty (placeholder, palette::textMuted);

    const auto font = theme::monoFont (fontHeight, juce::Font::plain);
    // setFont affects only text typed afterwards, and applyFontToAllText restyles text already in
    // the editor, so both calls are needed.
    editor.setFont (font);
    editor.applyFontToAllText (font);
    // Top and bottom borders are 1 pixel; the right border is left to the caller, so a field with
    // a step arrow over its right end can keep room for it.
    editor.setBorder (juce::BorderSize<int> (1, 10, 1, rightBorder));
}

void styleStepButton (juce::ArrowButton& button)
{
    button.setTriggeredOnMouseDown (true);
    button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    button.setWantsKeyboardFocus (false);
}

void setEditorEnabledLook (juce::Component& editor, bool enabled)
{
    editor.setEnabled (enabled);
    // A disabled editor is drawn at 45% opacity; step arrows use their own opacities below.
    editor.setAlpha (enabled ? 1.0f : 0.45f);
}

void setEditorUseLook (juce::TextEditor& editor, bool inUse, const juce::String& tooltipInUse, const juce::String& tooltipDimmed)
{
    setEditorEnabledLook (editor, inUse);
    editor.setReadOnly (! inUse);
    editor.setTooltip (inUse ? tooltipInUse : tooltipDimmed);
}

void setStepButtonEnabledLook (juce::Component& button, bool enabled)
{
    button.setEnabled (enabled);
    // Arrows sit at 95% opacity even when enabled and drop to 35% when disabled.
    button.setAlpha (enabled ? 0.95f : 0.35f);
}

void setLabelEnabledLook (juce::Label& label, bool inUse)
{
    // Forced enabled, so the label's look comes only from the colour and alpha set here.
    label.setEnabled (true);
    // Not in use, the label takes the accent's deep shade darkened by 0.28 and is drawn at 92%
    // opacity.
    label.setColour (juce::Label::textColourId, inUse ? palette::textPrimary : palette::accentDeep.darker (0.28f));
    label.setAlpha (inUse ? 1.0f : 0.92f);
}

void colourSwitchButton (juce::TextButton& button, bool on, juce::Colour offColour, juce::Colour offTextColour)
{
    button.setColour (juce::TextButton::buttonColourId, on ? palette::accentMid : offColour);
    button.setColour (juce::ComboBox::outlineColourId, on ? palette::accent : palette::outline);
    button.setColour (juce::TextButton::textColourOffId, on ? palette::textPrimary : offTextColour);
    // The on-text colour is primary in both states; only the off-text colour follows the switch's
    // state.
    button.setColour (juce::TextButton::textColourOnId, palette::textPrimary);
}
} // namespace spanmark::controlLooks
