/*
 * Builds the musical row and the mode selector, binds the three editors to SegmentData fields
 * through SegmentEditing, and writes combo, arrow, key and mode changes to the selected segment
 * through the app state's updateSelectedSegment. showSegment pushes a segment back into the
 * controls during a refresh and sets the enabled look of tempo or bars by the segment's mode. The
 * handlers return early while editing.isRefreshing(), so those updates are not written back.
 * setLayout sets the panel's own bounds before placing controls, because place subtracts the
 * panel's position.
 */
#include "ui/main/MusicalPanel.h"

#include "session/model/InputParsing.h"
#include "theme/Theme.h"
#include "ui/main/ControlLooks.h"

#include <initializer_list>

namespace spanmark
{
using namespace controlLooks;

//==============================================================================
MusicalPanel::MusicalPanel (SegmentEditing& segmentEditing)
    : editing (segmentEditing)
{
    for (auto* label : { &timeSignatureLabel, &tempoLabel, &barsLabel })
        addAndMakeVisible (label);

    theme::styleSectionLabel (timeSignatureLabel, "TIME SIGNATURE");
    theme::styleSectionLabel (tempoLabel, "TEMPO (BPM)");
    theme::styleSectionLabel (barsLabel, "BARS");

    // The tempo and bars editors keep their text clear of the arrows over their right end.
    styleInputEditor (numeratorEditor, "0123456789", "4", 19.0f, 10);
    styleInputEditor (tempoEditor, "0123456789.,", "120.000", 21.0f, 32);
    styleInputEditor (barsEditor, "0123456789", "8", 19.0f, 32);

    for (auto* editor : { &numeratorEditor, &tempoEditor, &barsEditor })
        addAndMakeVisible (editor);

    // Added after the editors, so each pair lies on top of its editor's right end.
    for (auto* button : { &tempoUpButton, &tempoDownButton, &barsUpButton, &barsDownButton })
    {
        styleStepButton (*button);
        addAndMakeVisible (button);
    }

    denominatorCombo.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (denominatorCombo);

    // ComboBox item IDs start at 1, so "1" gets ID 1 and "32" gets ID 6.
    int denominatorId = 0;

    for (auto* denominator : { "1", "2", "4", "8", "16", "32" })
        denominatorCombo.addItem (denominator, ++denominatorId);

    // Tempo is a decimal capped at maxTypedTempoBpm. The numerator has a minimum of 1 and bars a
    // minimum of 0, both capped at maxTypedWholeNumber.
    editing.bindDecimalEditor (tempoEditor, FieldEditor::Tempo, &SegmentData::tempoBpm, maxTypedTempoBpm);
    editing.bindIntegerEditor (numeratorEditor, FieldEditor::Numerator, &SegmentData::timeSigNumerator, 1, maxTypedWholeNumber);
    editing.bindIntegerEditor (barsEditor, FieldEditor::Bars, &SegmentData::bars, 0, maxTypedWholeNumber);

    // The limits of the typed numbers.
    tempoEditor.setTooltip ("Beats per minute, 0 to 10,000; a comma works as the decimal point");
    numeratorEditor.setTooltip ("Beats in a bar, 1 to 100,000");
    barsEditor.setTooltip ("Number of bars, 0 to 100,000");

    // Arrow clicks step by one with the default undo group 0.
    tempoUpButton.onClick = [this]
    { stepTempo (1.0); };
    tempoDownButton.onClick = [this]
    { stepTempo (-1.0); };
    barsUpButton.onClick = [this]
    { stepBars (1); };
    barsDownButton.onClick = [this]
    { stepBars (-1); };

    // The cursor keys step as the arrows do; Page Up and Page Down take ten tempo steps.
    tempoEditor.pageSteps = 10;
    // Key steps pass the field's undoGroupOf value, unlike arrow clicks, which use 0.
    tempoEditor.onStep = [this] (int steps)
    { stepTempo (steps, undoGroupOf (FieldEditor::Tempo)); };
    barsEditor.onStep = [this] (int steps)
    { stepBars (steps, undoGroupOf (FieldEditor::Bars)); };

    denominatorCombo.onChange = [this]
    {
        // While a refresh sets the controls, no change is stored back into the segment.
        if (editing.isRefreshing())
            return;

        // The combo text is read as a whole number; jmax keeps the stored denominator at 1 or
        // more.
        const auto denominator = juce::jmax (1, readWholeNumber (denominatorCombo.getText()));
        editing.getAppState().updateSelectedSegment ([denominator] (SegmentData& segment)
                                                     { segment.timeSigDenominator = denominator; });
    };

    addAndMakeVisible (modeSelector);

    setUpAccessibility();
}

MusicalPanel::~MusicalPanel() = default;

void MusicalPanel::setUpAccessibility()
{
    // The window's order goes through the panel from the four modes (in the mode selector's
    // own left-to-right order) along the musical row; the arrows never take the focus.
    int order = 0;

    // Focus order 1 to 5: the mode selector first, then the musical row from left to right; the
    // arrows get no order.
    for (auto* control : std::initializer_list<juce::Component*> { &modeSelector, &numeratorEditor, &denominatorCombo, &tempoEditor, &barsEditor })
        control->setExplicitFocusOrder (++order);

    // A combo box in JUCE 7 reads out its text as its title, so its description starts with
    // its name.
    numeratorEditor.setTitle ("Time signature numerator");
    numeratorEditor.setDescription ("Beats in a bar; Return or leaving the field applies it");
    denominatorCombo.setTitle ("Time signature denominator");
    denominatorCombo.setDescription ("Time signature denominator: the note value of one beat; the cursor keys choose the next or previous value, Return opens the list");
    tempoEditor.setTitle ("Tempo");
    tempoEditor.setDescription ("Beats per minute, with decimals; Return or leaving the field applies it");
    barsEditor.setTitle ("Bars");
    barsEditor.setDescription ("Number of bars; Return or leaving the field applies it");
    tempoUpButton.setTitle ("Tempo up");
    tempoUpButton.setDescription ("Raises the tempo by 1 beat per minute");
    tempoDownButton.setTitle ("Tempo down");
    tempoDownButton.setDescription ("Lowers the tempo by 1 beat per minute");
    barsUpButton.setTitle ("Bars up");
    barsUpButton.setDescription ("Adds a bar");
    barsDownButton.setTitle ("Bars down");
    barsDownButton.setDescription ("Takes a bar away");
}

//==============================================================================
void MusicalPanel::setLayout (const MainLayout& layout)
{
    setBounds (layout.musicalPanel);
    place (modeSelector, layout.modeSelector);

    place (timeSignatureLabel, layout.timeSignatureLabel);
    place (numeratorEditor, layout.numeratorEditor);
    place (denominatorCombo, layout.denominatorCombo);
    place (tempoLabel, layout.tempoLabel);
    place (tempoEditor, layout.tempoEditor);
    place (tempoUpButton, layout.tempoUp);
    place (tempoDownButton, layout.tempoDown);
    place (barsLabel, layout.barsLabel);
    place (barsEditor, layout.barsEditor);
    place (barsUpButton, layout.barsUp);
    place (barsDownButton, layout.barsDown);
}

void MusicalPanel::showSegment (const SegmentData& segment)
{
    editing.showInEditor (numeratorEditor, juce::String (segment.timeSigNumerator));
    editing.showInEditor (tempoEditor, decimalText (segment.tempoBpm));
    editing.showInEditor (barsEditor, juce::String (segment.bars));

    // Set without notification, so onChange does not fire from a refresh.
    denominatorCombo.setText (juce::String (segment.timeSigDenominator), juce::dontSendNotification);
    modeSelector.setMode (segment.mode);

    // A Tempo-mode segment does not use the typed tempo, and BarsBeats or PerfectFit segments do
    // not use the typed bars; the matching editor, arrows and label take the disabled look.
    const auto tempoInUse = segment.mode != CalcMode::Tempo;
    const auto barsInUse = segment.mode != CalcMode::BarsBeats && segment.mode != CalcMode::PerfectFit;

    setEditorEnabledLook (tempoEditor, tempoInUse);
    setStepButtonEnabledLook (tempoUpButton, tempoInUse);
    setStepButtonEnabledLook (tempoDownButton, tempoInUse);
    setLabelEnabledLook (tempoLabel, tempoInUse);

    setEditorEnabledLook (barsEditor, barsInUse);
    setStepButtonEnabledLook (barsUpButton, barsInUse);
    setStepButtonEnabledLook (barsDownButton, barsInUse);
    setLabelEnabledLook (barsLabel, barsInUse);

    setLabelEnabledLook (timeSignatureLabel, true);
}

//==============================================================================
void MusicalPanel::storeMode (CalcMode mode)
{
    // Called by the mode selector after each click, including a click on the mode already shown.
    editing.getAppState().updateSelectedSegment ([mode] (SegmentData& segment)
                                                 { segment.mode = mode; });
}

// A step starts from what the editor shows, so a number typed but not yet completed is the
// base. The arrows never take the focus, and the editor's text is kept in line here.
void MusicalPanel::stepTempo (double delta, int undoGroup)
{
    if (editing.isRefreshing())
        return;

    // Called before any text or stored value is read for the step.
    editing.catchUpWithSelection();

    auto& appState = editing.getAppState();
    const auto text = tempoEditor.getText().trim();
    // An empty editor falls back to the stored tempo. The result is clamped to
    // 1..maxTypedTempoBpm: 120.5 + 1 gives 121.5, and 0.5 - 1 gives 1.0.
    const auto base = text.isEmpty() ? appState.getSelectedSegment().tempoBpm : readTypedDecimal (text, maxTypedTempoBpm);
    const auto tempo = juce::jlimit (1.0, maxTypedTempoBpm, base + delta);

    appState.updateSelectedSegment ([tempo] (SegmentData& segment)
                                    { segment.tempoBpm = tempo; },
                                    undoGroup);
    // false sends no text-change message, so the editor shows the stored tempo without setting off
    // its own change handling.
    tempoEditor.setText (decimalText (tempo), false);
}

void MusicalPanel::stepBars (int delta, int undoGroup)
{
    if (editing.isRefreshing())
        return;

    editing.catchUpWithSelection();

    auto& appState = editing.getAppState();
    const auto text = barsEditor.getText().trim();
    // An empty editor falls back to the stored bars; typed text is read within
    // 0..maxTypedWholeNumber.
    const auto base = text.isEmpty() ? appState.getSelectedSegment().bars : readTypedWholeNumber (text, 0, maxTypedWholeNumber);

    // In 64 bits, so that a step from a stored number at the int limit cannot overflow.
    const auto stepped = juce::jlimit<juce::int64> (0, maxTypedWholeNumber, (juce::int64) base + delta);
    const auto bars = (int) stepped;

    appState.updateSelectedSegment ([bars] (SegmentData& segment)
                                    { segment.bars = bars; },
                                    undoGroup);
    // Rewritten without a change message, as for tempo.
    barsEditor.setText (juce::String (bars), false);
}
} // namespace spanmark
