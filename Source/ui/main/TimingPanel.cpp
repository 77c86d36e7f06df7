/*
 * Builds the timing row's labels, its three stepper editors, the frame-rate combo and the
 * input-mode switch, and ties the editors to segment fields through SegmentEditing. Edits leave
 * through that binding or through AppState::updateSelectedSegment, and come back when the owner's
 * refresh calls showSegment, which writes values and dims or lights each control for the segment's
 * input mode and chaining. setLayout only positions the controls; the constructor has already
 * added them and made them visible. The frame-rate combo ignores its own changes while editing
 * reports a refresh, so shown values are not written back as edits.
 */
#include "ui/main/TimingPanel.h"

#include "engine/Timecode.h"
#include "engine/Timeline.h"
#include "session/model/InputParsing.h"
#include "theme/Theme.h"
#include "ui/main/ControlLooks.h"

#include <array>

namespace spanmark
{
namespace palette = theme::palette;
using namespace controlLooks;

namespace
{
    // showSegment gives the duration editor this tooltip while duration input is on, and
    // durationDimmedTooltip while it is off; chainedStartTooltip goes on a start taken from the
    // chain.
    constexpr auto durationTooltip = "Seconds, 0 to 7,730,941,132,800 (2,147,483,648 hours, the last timecode); "
                                     "a comma works as the decimal point";
    constexpr auto durationDimmedTooltip = "Set by the start and end timecodes; switch to duration input to type a duration.";
    constexpr auto chainedStartTooltip = "Starts where the previous hit point ends; unchain it to type its own start.";
} // namespace

//==============================================================================
TimingPanel::TimingPanel (SegmentEditing& segmentEditing)
    : editing (segmentEditing)
{
    for (auto* label : { &inputModeLabel, &startLabel, &endLabel, &durationLabel, &fpsLabel })
        addAndMakeVisible (label);

    theme::styleSectionLabel (inputModeLabel, "INPUT MODE");
    theme::styleSectionLabel (startLabel, "START TIMECODE");
    theme::styleSectionLabel (endLabel, "END TIMECODE");
    theme::styleSectionLabel (durationLabel, "DURATION (SECONDS)");
    theme::styleSectionLabel (fpsLabel, "FPS");

    styleInputEditor (startEditor, "0123456789:;", "00:00:00:00", 22.0f, 10);
    styleInputEditor (endEditor, "0123456789:;", "00:00:10:00", 22.0f, 10);
    styleInputEditor (durationEditor, "0123456789.,", "0.000", 21.0f, 10);

    for (auto* editor : { &startEditor, &endEditor, &durationEditor })
        addAndMakeVisible (editor);

    fpsCombo.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (fpsCombo);

    addAndMakeVisible (inputModeButton);
    inputModeButton.setColour (juce::TextButton::buttonColourId, palette::panel);
    inputModeButton.setColour (juce::ComboBox::outlineColourId, palette::outline);

    // ComboBox item IDs must not be 0, so the IDs run 1, 2, 3 and so on, in the order
    // getFrameRates lists the rates.
    for (const auto& rate : getFrameRates())
        fpsCombo.addItem (rate.label, fpsCombo.getNumItems() + 1);

    fpsCombo.setTooltip ("NDF: timecode as editors and DAWs count it; 23.976, 29.97, 59.94: wall-clock seconds + frames");

    inputModeButton.onClick = [this]
    { toggleDurationInput(); };

    // Each editor is tied to one SegmentData field and a FieldEditor tag; the duration editor also
    // gets maxTypedDurationSeconds as its upper bound.
    editing.bindTimecodeEditor (startEditor, FieldEditor::Start, &SegmentData::startTimecode);
    editing.bindTimecodeEditor (endEditor, FieldEditor::End, &SegmentData::endTimecode);
    editing.bindDecimalEditor (durationEditor, FieldEditor::Duration, &SegmentData::durationSeconds, maxTypedDurationSeconds);

    fpsCombo.onChange = [this]
    {
        // Guard against writing the label back into the session while a refresh is showing the
        // segment, which would be read as an edit.
        if (editing.isRefreshing())
            return;

        // The label is captured by value when the change happens; the update then runs on the
        // selected segment inside AppState.
        editing.getAppState().updateSelectedSegment ([label = fpsCombo.getText()] (SegmentData& segment)
                                                     { segment.frameRateLabel = label; });
    };

    setUpAccessibility();
}

TimingPanel::~TimingPanel() = default;

void TimingPanel::setUpAccessibility()
{
    // The window's order goes through the panel from the switch along the timing row.
    int order = 0;

    // Focus order runs 1 to 5: switch, start, end, duration, frame rate.
    for (auto* control : std::initializer_list<juce::Component*> { &inputModeButton, &startEditor, &endEditor, &durationEditor, &fpsCombo })
        control->setExplicitFocusOrder (++order);

    // The switch has no fixed title: its text, which says what is in use, is its name. A combo
    // box in JUCE 7 reads out its text as its title, so its description starts with its name.
    inputModeButton.setDescription ("Switches the selected hit point between start and end timecodes and a start timecode with a duration in seconds");
    startEditor.setTitle ("Start timecode");
    startEditor.setDescription ("Hours:minutes:seconds:frames at the chosen frame rate; Return or leaving the field applies it");
    endEditor.setTitle ("End timecode");
    endEditor.setDescription ("Hours:minutes:seconds:frames at the chosen frame rate; Return or leaving the field applies it");
    durationEditor.setTitle ("Duration in seconds");
    durationEditor.setDescription ("Seconds with decimals, used with duration input; Return or leaving the field applies it");
    fpsCombo.setTitle ("Frame rate");
    fpsCombo.setDescription ("Frame rate: frames per second of the picture; the cursor keys choose the next or previous rate, Return opens the list");
}

//==============================================================================
void TimingPanel::setLayout (const MainLayout& layout)
{
    setBounds (layout.timingPanel);
    place (inputModeLabel, layout.inputModeLabel);
    place (inputModeButton, layout.inputModeButton);

    // The two arrays run in parallel, so timingLabels[i] and timingControls[i] from the layout
    // must follow the same order: start, end, duration, frame rate.
    const std::array<juce::Label*, 4> labels { &startLabel, &endLabel, &durationLabel, &fpsLabel };
    const std::array<juce::Component*, 4> controls { &startEditor, &endEditor, &durationEditor, &fpsCombo };

    for (size_t i = 0; i < labels.size(); ++i)
    {
        place (*labels[i], layout.timingLabels[i]);
        place (*controls[i], layout.timingControls[i]);
    }
}

void TimingPanel::showSegment (const SegmentData& segment, bool startFollowsChain)
{
    // The timecode editors show the resolved times, not the typed ones, so a chained start
    // displays where the chain actually puts it.
    editing.showInEditor (startEditor, segment.resolvedStart);
    editing.showInEditor (endEditor, segment.resolvedEnd);
    // A dimmed duration shows the span's (the typed one stays stored).
    editing.showInEditor (durationEditor, decimalText (segment.durationInput ? segment.durationSeconds : segment.resolvedDuration));

    // dontSendNotification keeps the combo's onChange from firing for a value that came from the
    // session.
    fpsCombo.setText (segment.frameRateLabel, juce::dontSendNotification);

    inputModeButton.setButtonText (segment.durationInput ? "DURATION ACTIVE" : "SWITCH TO DURATION");
    colourSwitchButton (inputModeButton, segment.durationInput, palette::panel, palette::textMuted);

    // A chained segment after another starts where the chain ends: the editor shows that start
    // (the resolved one), and its typed start stays stored.
    const auto timecodeInUse = ! (segment.durationInput || segment.mode == CalcMode::Duration);
    // For example, with durationInput off, mode BarsBeats and startFollowsChain true:
    // timecodeInUse is true and startInUse false, so the start is dimmed with chainedStartTooltip
    // while the end stays in use.
    const auto startInUse = timecodeInUse && ! startFollowsChain;

    setEditorUseLook (startEditor, startInUse, {}, startFollowsChain ? chainedStartTooltip : "");
    setEditorEnabledLook (endEditor, timecodeInUse);
    setLabelEnabledLook (startLabel, startInUse);
    setLabelEnabledLook (endLabel, timecodeInUse);

    setEditorUseLook (durationEditor, segment.durationInput, durationTooltip, durationDimmedTooltip);
    setLabelEnabledLook (durationLabel, segment.durationInput);

    // The frame rate applies in every mode, so its editor and label are always shown in use.
    setEditorEnabledLook (fpsCombo, true);
    setLabelEnabledLook (fpsLabel, true);
}

//==============================================================================
void TimingPanel::toggleDurationInput()
{
    // Qualified with spanmark:: so it calls the free function on the segment rather than this
    // member again.
    editing.getAppState().updateSelectedSegment ([] (SegmentData& segment)
                                                 { spanmark::toggleDurationInput (segment); });
}
} // namespace spanmark
