/*
 * Keeps the main window's controls in step with the session's selected segment. storeMode sends an
 * edit into the session, and the session's change message reaches changeListenerCallback. That
 * runs refreshFromState, which rewrites the editors, combos, switch buttons, time-difference label
 * and result from the segment. updateEnabledStates then dims the inputs that the current input
 * mode and calculation mode leave unused, using the anonymous helpers' looks.
 */
#include "MainComponent.h"

#include "engine/Timecode.h"
#include "theme/Theme.h"

namespace spanmark
{
namespace palette = theme::palette;

namespace
{
    void setEditorEnabledLook (juce::Component& editor, bool enabled)
    {
        editor.setEnabled (enabled);
        // Besides being disabled, an unused editor fades to 45 % opacity so it reads as inactive
        // at a glance.
        editor.setAlpha (enabled ? 1.0f : 0.45f);
    }

    void setStepButtonEnabledLook (juce::Component& button, bool enabled)
    {
        button.setEnabled (enabled);
        // Step buttons sit slightly translucent even when enabled, at 0.95, and fade further to
        // 0.35 when their value is not in use.
        button.setAlpha (enabled ? 0.95f : 0.35f);
    }

    /** A label stays enabled; the colour tells whether its input is in use. */
    void setLabelEnabledLook (juce::Label& label, bool inUse)
    {
        label.setColour (juce::Label::textColourId,
                         inUse ? palette::textPrimary
                               : palette::accentDeep.darker (0.28f).withAlpha (0.92f));
    }

    /** Writes an editor's text from the session unless the user is typing into it. */
    void showInEditor (juce::TextEditor& editor, const juce::String& text)
    {
        // hasKeyboardFocus (true) also counts a focused child, so text the user is typing, and its
        // caret, are left alone rather than overwritten by the session's value.
        if (! editor.hasKeyboardFocus (true))
            editor.setText (text, false);
    }

    /** The colours of a switch button (input mode, musical mode) for its state. */
    void colourSwitchButton (juce::TextButton& button, bool on, juce::Colour offColour, juce::Colour offTextColour)
    {
        button.setColour (juce::TextButton::buttonColourId, on ? palette::accentMid : offColour);
        button.setColour (juce::ComboBox::outlineColourId, on ? palette::accent : palette::outline);
        button.setColour (juce::TextButton::textColourOffId, on ? palette::textPrimary : offTextColour);
        button.setColour (juce::TextButton::textColourOnId, palette::textPrimary);
    }
} // namespace

//==============================================================================
void MainComponent::installCallbacks()
{
}

void MainComponent::storeMode (CalcMode mode)
{
    // Goes through the session so its change message refreshes the window, including which inputs
    // the new mode enables.
    appState.updateSelectedSegment ([mode] (SegmentData& segment)
                                    { segment.mode = mode; });
}

void MainComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &appState)
        refreshFromState();
}

void MainComponent::refreshFromState()
{
    const auto& segment = appState.getSelectedSegment();

    // The writes below must not come back as edits.
    updatingFromState = true;

    showInEditor (startEditor, segment.resolvedStart);
    showInEditor (endEditor, segment.resolvedEnd);
    // Decimal fields are shown with three decimal places.
    showInEditor (durationEditor, juce::String (segment.durationSeconds, 3));
    showInEditor (numeratorEditor, juce::String (segment.timeSigNumerator));
    showInEditor (tempoEditor, juce::String (segment.tempoBpm, 3));
    showInEditor (barsEditor, juce::String (segment.bars));

    // dontSendNotification keeps the combos from reporting these writes as if the user had picked
    // a value.
    fpsCombo.setText (segment.frameRateLabel, juce::dontSendNotification);
    denominatorCombo.setText (juce::String (segment.timeSigDenominator), juce::dontSendNotification);

    inputModeButton.setButtonText (segment.durationInput ? "DURATION ACTIVE" : "SWITCH TO DURATION");
    colourSwitchButton (inputModeButton, segment.durationInput, palette::panel, palette::textMuted);

    musicalModeButton.setButtonText (segment.musicalMode ? "Musical Mode: ON" : "Musical Mode");
    colourSwitchButton (musicalModeButton, segment.musicalMode, palette::panelHighlight, palette::textSecondary);

    timeDifferenceLabel.setText (appState.getSelectedDurationText(), juce::dontSendNotification);

    const auto rate = findFrameRate (segment.frameRateLabel);
    // Only with timecode input: a start at 10 s and an end at 5 s turn the difference the warning
    // colour. With duration input, start and end are not compared.
    const auto endsBeforeStart = ! segment.durationInput
                                 && timecodeToSeconds (segment.resolvedStart, rate) > timecodeToSeconds (segment.resolvedEnd, rate);
    timeDifferenceLabel.setColour (juce::Label::textColourId, endsBeforeStart ? palette::warning : palette::textPrimary);

    modeSelector.setMode (segment.mode);
    resultBox.setResult (appState.calculateSelected());

    // Lays the children out again for the new content, but only once the component has a size.
    if (getWidth() > 0 && getHeight() > 0)
        resized();

    // Runs after layout so the result box is sized against the viewport's current width.
    updateResultViewport();
    segmentList.refresh();
    updateEnabledStates (segment);

    // Cleared only after every write, including the list refresh and the enabling, so none of them
    // is taken for a user edit.
    updatingFromState = false;
    repaint();
}

void MainComponent::updateEnabledStates (const SegmentData& segment)
{
    // Each flag is off where the current mode derives that value or the input mode bypasses it.
    // For example, in Tempo mode with timecode input, start, end and bars stay live while tempo
    // and its arrows dim.
    const auto timecodeInUse = ! (segment.durationInput || segment.mode == CalcMode::Duration);
    const auto durationInUse = segment.durationInput;
    const auto tempoInUse = segment.mode != CalcMode::Tempo;
    const auto barsInUse = segment.mode != CalcMode::BarsBeats && segment.mode != CalcMode::PerfectFit;

    setEditorEnabledLook (startEditor, timecodeInUse);
    setEditorEnabledLook (endEditor, timecodeInUse);
    setLabelEnabledLook (startLabel, timecodeInUse);
    setLabelEnabledLook (endLabel, timecodeInUse);

    setEditorEnabledLook (durationEditor, durationInUse);
    setLabelEnabledLook (durationLabel, durationInUse);

    setEditorEnabledLook (tempoEditor, tempoInUse);
    setStepButtonEnabledLook (tempoUpButton, tempoInUse);
    setStepButtonEnabledLook (tempoDownButton, tempoInUse);
    setLabelEnabledLook (tempoLabel, tempoInUse);

    setEditorEnabledLook (barsEditor, barsInUse);
    setStepButtonEnabledLook (barsUpButton, barsInUse);
    setStepButtonEnabledLook (barsDownButton, barsInUse);
    setLabelEnabledLook (barsLabel, barsInUse);

    // Frame rate and time signature count in every mode, so they always look enabled.
    setEditorEnabledLook (fpsCombo, true);
    setLabelEnabledLook (fpsLabel, true);
    setLabelEnabledLook (timeSignatureLabel, true);
}
} // namespace spanmark
