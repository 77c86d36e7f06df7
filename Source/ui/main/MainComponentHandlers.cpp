#include "ui/main/MainComponent.h"

#include "engine/NumberText.h"
#include "engine/Timecode.h"
#include "session/model/InputParsing.h"
#include "session/io/TextDecoding.h"
#include "theme/Theme.h"
#include "ui/export/CsvExportFlow.h"
#include "ui/import/HitPointImportFlow.h"
#include "ui/export/TempoMapExportFlow.h"
#include "ui/document/UserManual.h"

#include <initializer_list>
#include <iterator>
#include <utility>

namespace spanmark
{
namespace palette = theme::palette;

namespace
{
    void setEditorEnabledLook (juce::Component& editor, bool enabled)
    {
        editor.setEnabled (enabled);
        editor.setAlpha (enabled ? 1.0f : 0.45f);
    }

    /** A dimmed editor shows the value in use, read-only, and its tooltip says why. */
    void setEditorUseLook (juce::TextEditor& editor, bool inUse, const juce::String& tooltipInUse, const juce::String& tooltipDimmed)
    {
        setEditorEnabledLook (editor, inUse);
        editor.setReadOnly (! inUse);
        editor.setTooltip (inUse ? tooltipInUse : tooltipDimmed);
    }

    void setStepButtonEnabledLook (juce::Component& button, bool enabled)
    {
        button.setEnabled (enabled);
        button.setAlpha (enabled ? 0.95f : 0.35f);
    }

    /** A label stays enabled; its colour and opacity tell whether its input is in use. */
    void setLabelEnabledLook (juce::Label& label, bool inUse)
    {
        label.setEnabled (true);
        label.setColour (juce::Label::textColourId, inUse ? palette::textPrimary : palette::accentDeep.darker (0.28f));
        label.setAlpha (inUse ? 1.0f : 0.92f);
    }

    /** Writes an editor's text from the session unless the user is typing into it (or, after an
        undo or redo, always).
    */
    void showInEditor (juce::TextEditor& editor, const juce::String& text, bool evenWhenFocused)
    {
        if (evenWhenFocused || ! editor.hasKeyboardFocus (true))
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

    /** The editors' tooltips, which give the limits of what can be typed. */
    constexpr auto tempoTooltip = "Beats per minute, 0 to 10,000; a comma works as the decimal point";
    constexpr auto durationTooltip = "Seconds, 0 to 7,730,941,132,800 (2,147,483,648 hours, the last timecode); "
                                     "a comma works as the decimal point";
    constexpr auto durationDimmedTooltip = "Set by the start and end timecodes; switch to duration input to type a duration.";
    constexpr auto chainedStartTooltip = "Starts where the previous hit point ends; unchain it to type its own start.";
    constexpr auto numeratorTooltip = "Beats in a bar, 1 to 100,000";
    constexpr auto barsTooltip = "Number of bars, 0 to 100,000";

    /** Decimal values are shown and written back with three decimals. */
    juce::String decimalText (double value)
    {
        return formatFixed (value, 3);
    }

    //==============================================================================
    /** The user manual beside the running executable, or an empty juce::File. */
    juce::File findUserManual()
    {
        return findUserManualIn (juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory());
    }

    void showHelpMessage (const juce::String& message)
    {
        // No associated component: the box follows JUCE's default look-and-feel, not the window's.
        juce::AlertWindow::showAsync (theme::compat::makeOptionsOk (juce::MessageBoxIconType::WarningIcon, "Help", message),
                                      nullptr);
    }

    /** Opens the user manual in the default browser, or says why it could not. */
    void openUserManual()
    {
        const auto manual = findUserManual();

        if (manual == juce::File() || ! manual.existsAsFile())
        {
            showHelpMessage ("The user manual could not be found.");
            return;
        }

        if (! juce::Process::openDocument (manual.getFullPathName(), {}))
            showHelpMessage ("The user manual could not be opened in the default browser.");
    }
} // namespace

//==============================================================================
void MainComponent::installCallbacks()
{
    inputModeButton.onClick = [this]
    { toggleDurationInput(); };

    bindTimecodeEditor (startEditor, &SegmentData::startTimecode);
    bindTimecodeEditor (endEditor, &SegmentData::endTimecode);
    bindDecimalEditor (durationEditor, &SegmentData::durationSeconds, maxTypedDurationSeconds);
    bindDecimalEditor (tempoEditor, &SegmentData::tempoBpm, maxTypedTempoBpm);
    bindIntegerEditor (numeratorEditor, &SegmentData::timeSigNumerator, 1, maxTypedWholeNumber);
    bindIntegerEditor (barsEditor, &SegmentData::bars, 0, maxTypedWholeNumber);

    // The limits of the typed numbers (the duration's and the start's follow their use).
    tempoEditor.setTooltip (tempoTooltip);
    numeratorEditor.setTooltip (numeratorTooltip);
    barsEditor.setTooltip (barsTooltip);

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
    tempoEditor.onStep = [this] (int steps)
    { stepTempo (steps, undoGroupOf (tempoEditor)); };
    barsEditor.onStep = [this] (int steps)
    { stepBars (steps, undoGroupOf (barsEditor)); };

    fpsCombo.onChange = [this]
    {
        if (updatingFromState)
            return;

        appState.updateSelectedSegment ([label = fpsCombo.getText()] (SegmentData& segment)
                                        { segment.frameRateLabel = label; });
    };

    denominatorCombo.onChange = [this]
    {
        if (updatingFromState)
            return;

        const auto denominator = juce::jmax (1, readWholeNumber (denominatorCombo.getText()));
        appState.updateSelectedSegment ([denominator] (SegmentData& segment)
                                        { segment.timeSigDenominator = denominator; });
    };
}

void MainComponent::openManual()
{
    openUserManual();
}

//==============================================================================
// While the user types, the text goes to the segment as it stands, so the result follows every
// keystroke; the editor itself is rewritten only when the edit is completed (Return or focus
// loss), and the refresh leaves a focused editor alone.
//
// JUCE delivers an editor's text change, Return and focus loss as posted messages. A click that
// takes the focus and selects another row can be handled before them (keys and clicks that
// arrive together are), so an editor's edit goes to the segment the editors show, the selected
// one as of the last refresh, and never to a row selected since then.
//
// Everything typed into one field until the edit is completed is one step of the undo history.
int MainComponent::undoGroupOf (const juce::TextEditor& editor) const
{
    const juce::TextEditor* const fields[] = { &startEditor, &endEditor, &durationEditor, &numeratorEditor, &tempoEditor, &barsEditor };

    for (int i = 0; i < (int) std::size (fields); ++i)
        if (fields[i] == &editor)
            return i + 1;

    return 0;
}

void MainComponent::bindTimecodeEditor (StepperTextEditor& editor, juce::String SegmentData::*field)
{
    editor.onTextChange = [this, &editor, field]
    {
        if (updatingFromState || ! editorsShowASegment())
            return;

        updateShownSegment ([field, text = sanitiseTimecodeText (editor.getText())] (SegmentData& segment)
                            { segment.*field = text; },
                            undoGroupOf (editor));
    };

    editor.onReturnKey = [this, &editor, field]
    {
        if (! updatingFromState && editorsShowASegment())
            commitTimecodeEditor (editor, field);
    };

    editor.onFocusLost = editor.onReturnKey;
}

void MainComponent::bindDecimalEditor (StepperTextEditor& editor, double SegmentData::*field, double maximum)
{
    editor.onTextChange = [this, &editor, field, maximum]
    {
        if (updatingFromState || ! editorsShowASegment())
            return;

        const auto text = editor.getText().trim();

        // A lone decimal point (or comma) is the start of a number, not a 0.
        if (text == "." || text == ",")
            return;

        updateShownSegment ([field, value = readTypedDecimal (text, maximum)] (SegmentData& segment)
                            { segment.*field = value; },
                            undoGroupOf (editor));
    };

    editor.onReturnKey = [this, &editor, field, maximum]
    {
        if (! updatingFromState && editorsShowASegment())
            commitDecimalEditor (editor, field, maximum);
    };

    editor.onFocusLost = editor.onReturnKey;
}

void MainComponent::bindIntegerEditor (StepperTextEditor& editor, int SegmentData::*field, int minimum, int maximum)
{
    editor.onTextChange = [this, &editor, field, minimum, maximum]
    {
        if (updatingFromState || ! editorsShowASegment())
            return;

        updateShownSegment ([field, value = readTypedWholeNumber (editor.getText(), minimum, maximum)] (SegmentData& segment)
                            { segment.*field = value; },
                            undoGroupOf (editor));
    };

    editor.onReturnKey = [this, &editor, field, minimum, maximum]
    {
        if (! updatingFromState && editorsShowASegment())
            commitIntegerEditor (editor, field, minimum, maximum);
    };

    editor.onFocusLost = editor.onReturnKey;
}

// Completing an edit ends its undo step, and the field's own undo history with it: from then on
// Ctrl+Z takes back session steps.
void MainComponent::commitTimecodeEditor (StepperTextEditor& editor, juce::String SegmentData::*field)
{
    const auto rate = findFrameRate (shownSegment().frameRateLabel);
    const auto text = normaliseTimecode (editor.getText(), rate);

    updateShownSegment ([field, text] (SegmentData& segment)
                        { segment.*field = text; },
                        undoGroupOf (editor));
    appState.closeUndoGroup();
    editor.setCommittedText (text);
}

void MainComponent::commitDecimalEditor (StepperTextEditor& editor, double SegmentData::*field, double maximum)
{
    const auto value = readTypedDecimal (editor.getText(), maximum);

    updateShownSegment ([field, value] (SegmentData& segment)
                        { segment.*field = value; },
                        undoGroupOf (editor));
    appState.closeUndoGroup();
    editor.setCommittedText (decimalText (value));
}

void MainComponent::commitIntegerEditor (StepperTextEditor& editor, int SegmentData::*field, int minimum, int maximum)
{
    const auto value = readTypedWholeNumber (editor.getText(), minimum, maximum);

    updateShownSegment ([field, value] (SegmentData& segment)
                        { segment.*field = value; },
                        undoGroupOf (editor));
    appState.closeUndoGroup();
    editor.setCommittedText (juce::String (value));
}

bool MainComponent::showsSelectedSegment() const
{
    return appState.getSelectedIndex() == shownSegmentIndex && appState.getSegments().size() == shownSegmentCount;
}

bool MainComponent::editorsShowASegment() const
{
    // Rows are only ever appended or removed: while none was removed, the segment the editors
    // were filled from is still at its index. After a removal it may be gone.
    return appState.getSegments().size() >= shownSegmentCount;
}

const SegmentData& MainComponent::shownSegment() const
{
    return appState.getSegments()[juce::jlimit<size_t> (0, appState.getSegments().size() - 1, (size_t) shownSegmentIndex)];
}

void MainComponent::updateShownSegment (const std::function<void (SegmentData&)>& edit, int undoGroup)
{
    if (editorsShowASegment())
        appState.updateSegment (shownSegmentIndex, edit, undoGroup);
}

void MainComponent::catchUpWithSelection()
{
    // A step reads its editor: when the selection moved since the last refresh (a row clicked
    // just before the arrow), refresh first so that the editor shows the selected segment.
    if (! showsSelectedSegment())
        appState.dispatchPendingMessages();
}

//==============================================================================
// A step starts from what the editor shows, so a number typed but not yet completed is the
// base. The arrows never take the focus, and the editor's text is kept in line here.
void MainComponent::stepTempo (double delta, int undoGroup)
{
    if (updatingFromState)
        return;

    catchUpWithSelection();

    const auto text = tempoEditor.getText().trim();
    const auto base = text.isEmpty() ? appState.getSelectedSegment().tempoBpm : readTypedDecimal (text, maxTypedTempoBpm);
    const auto tempo = juce::jlimit (1.0, maxTypedTempoBpm, base + delta);

    appState.updateSelectedSegment ([tempo] (SegmentData& segment)
                                    { segment.tempoBpm = tempo; },
                                    undoGroup);
    tempoEditor.setText (decimalText (tempo), false);
}

void MainComponent::stepBars (int delta, int undoGroup)
{
    if (updatingFromState)
        return;

    catchUpWithSelection();

    const auto text = barsEditor.getText().trim();
    const auto base = text.isEmpty() ? appState.getSelectedSegment().bars : readTypedWholeNumber (text, 0, maxTypedWholeNumber);

    // In 64 bits, so that a step from a stored number at the int limit cannot overflow.
    const auto stepped = juce::jlimit<juce::int64> (0, maxTypedWholeNumber, (juce::int64) base + delta);
    const auto bars = (int) stepped;

    appState.updateSelectedSegment ([bars] (SegmentData& segment)
                                    { segment.bars = bars; },
                                    undoGroup);
    barsEditor.setText (juce::String (bars), false);
}

void MainComponent::undoOrRedo (bool redo)
{
    // A field being typed into takes back its own typing first.
    if (auto* editor = dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()))
        if (isParentOf (editor) && (redo ? editor->redo() : editor->undo()))
            return;

    // The field that has the focus shows what the step brings back too.
    if (redo ? appState.redo() : appState.undo())
        refreshFocusedEditor = true;
}

void MainComponent::toggleDurationInput()
{
    // Either way the segment keeps the span it resolved to: its typed start and end become the
    // resolved ones and its duration their distance.
    appState.updateSelectedSegment ([] (SegmentData& segment)
                                    {
                                        const auto rate = findFrameRate (segment.frameRateLabel);
                                        const auto start = timecodeToSeconds (segment.resolvedStart, rate);
                                        const auto end = timecodeToSeconds (segment.resolvedEnd, rate);

                                        segment.durationInput = ! segment.durationInput;
                                        segment.startTimecode = secondsToTimecode (start, rate);
                                        segment.endTimecode = secondsToTimecode (end, rate);
                                        segment.durationSeconds = juce::jmax (0.0, end - start); });
}

void MainComponent::toggleMusicalMode()
{
    appState.updateSelectedSegment ([] (SegmentData& segment)
                                    { segment.musicalMode = ! segment.musicalMode; });
}

void MainComponent::storeMode (CalcMode mode)
{
    appState.updateSelectedSegment ([mode] (SegmentData& segment)
                                    { segment.mode = mode; });
}

void MainComponent::exportCsv()
{
    const auto startFile = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                               .getChildFile ("spanmark_export.csv");

    // Replacing a chooser whose dialog is still open closes that dialog; its callback never runs.
    csvChooser = std::make_unique<juce::FileChooser> ("Export CSV", startFile, "*.csv", true);

    const auto chooserFlags = juce::FileBrowserComponent::saveMode
                              | juce::FileBrowserComponent::canSelectFiles
                              | juce::FileBrowserComponent::warnAboutOverwriting;

    csvChooser->launchAsync (chooserFlags,
                             [safeThis = juce::Component::SafePointer<MainComponent> (this)] (const juce::FileChooser& chooser)
                             {
                                 if (safeThis == nullptr)
                                     return;

                                 // The result is taken before the chooser is released.
                                 const auto chosen = chooser.getResult();
                                 safeThis->csvChooser.reset();

                                 finishCsvExport (chosen, safeThis->appState, showCsvExportFailure);
                             });
}

//==============================================================================
void MainComponent::importHitPoints()
{
    // Replacing a chooser whose dialog is still open closes that dialog; its callback never runs.
    importChooser = std::make_unique<juce::FileChooser> ("Import Hit Points",
                                                         juce::File::getSpecialLocation (juce::File::userDocumentsDirectory),
                                                         "*",
                                                         true);

    const auto chooserFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

    importChooser->launchAsync (chooserFlags,
                                [safeThis = juce::Component::SafePointer<MainComponent> (this)] (const juce::FileChooser& chooser)
                                {
                                    if (safeThis == nullptr)
                                        return;

                                    const auto chosen = chooser.getResult();
                                    safeThis->importChooser.reset();

                                    if (chosen != juce::File())
                                        safeThis->importHitPointsFromFile (chosen);
                                });
}

void MainComponent::importHitPointsFromFile (const juce::File& file)
{
    const auto loaded = loadMarkerFile (file);

    if (loaded.problem.isNotEmpty())
    {
        showHitPointImportRefusal (loaded.problem);
        return;
    }

    showHitPointImport (file.getFileName(), loaded.text);
}

void MainComponent::pasteHitPoints()
{
    showHitPointImport ("the clipboard", makeWellFormed (juce::SystemClipboard::getTextFromClipboard()));
}

bool MainComponent::showHitPointImport (const juce::String& sourceName, const juce::String& text)
{
    closeHitPointImport();

    if (readHitPoints (text, appState.getSelectedSegment().frameRateLabel).hits.empty())
    {
        showHitPointImportRefusal (noHitPointsMessage (sourceName));
        return false;
    }

    const juce::Component::SafePointer<MainComponent> safeThis (this);

    auto content = std::make_unique<HitPointImportComponent> (
        sourceName,
        text,
        appState.getSelectedSegment(),
        [safeThis] (std::vector<SegmentData> segments)
        {
            if (safeThis == nullptr)
                return;

            safeThis->appState.setSegments (std::move (segments));
            safeThis->closeHitPointImport();
        },
        [safeThis]
        {
            if (safeThis != nullptr)
                safeThis->closeHitPointImport();
        });

    juce::DialogWindow::LaunchOptions options;
    options.content.setOwned (content.release());
    options.dialogTitle = "Import Hit Points";
    options.dialogBackgroundColour = palette::background;
    options.componentToCentreAround = this;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;

    importWindow = options.launchAsync();

    if (auto* window = importWindow.getComponent())
        window->setLookAndFeel (&appLookAndFeel);

    return true;
}

HitPointImportComponent* MainComponent::getHitPointImportContent() const
{
    if (auto* window = importWindow.getComponent())
        return dynamic_cast<HitPointImportComponent*> (window->getContentComponent());

    return nullptr;
}

void MainComponent::closeHitPointImport()
{
    // The window deletes itself once out of its modal state (later, on the message thread), so
    // this is safe from inside one of its own buttons.
    if (auto* window = importWindow.getComponent())
        window->exitModalState (0);

    importWindow = nullptr;
}

void MainComponent::exportTempoMap()
{
    if (! hasTempoMapToExport (appState))
    {
        showTempoMapExportResult ({ TempoMapExportOutcome::nothingToExport, {} });
        return;
    }

    const auto startFile = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                               .getChildFile ("spanmark_tempo_map.mid");

    // Replacing a chooser whose dialog is still open closes that dialog; its callback never runs.
    tempoMapChooser = std::make_unique<juce::FileChooser> ("Export Tempo Map", startFile, "*.mid;*.midi", true);

    const auto chooserFlags = juce::FileBrowserComponent::saveMode
                              | juce::FileBrowserComponent::canSelectFiles
                              | juce::FileBrowserComponent::warnAboutOverwriting;

    tempoMapChooser->launchAsync (chooserFlags,
                                  [safeThis = juce::Component::SafePointer<MainComponent> (this)] (const juce::FileChooser& chooser)
                                  {
                                      if (safeThis == nullptr)
                                          return;

                                      // The result is taken before the chooser is released.
                                      const auto chosen = chooser.getResult();
                                      safeThis->tempoMapChooser.reset();

                                      showTempoMapExportResult (finishTempoMapExport (chosen, safeThis->appState));
                                  });
}

void MainComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &appState)
        refreshFromState();
}

void MainComponent::refreshFromState()
{
    const auto& segment = appState.getSelectedSegment();
    shownSegmentIndex = appState.getSelectedIndex();
    shownSegmentCount = appState.getSegments().size();

    // The writes below must not come back as edits.
    updatingFromState = true;

    const auto evenWhenFocused = std::exchange (refreshFocusedEditor, false);
    showInEditor (startEditor, segment.resolvedStart, evenWhenFocused);
    showInEditor (endEditor, segment.resolvedEnd, evenWhenFocused);
    // A dimmed duration shows the span's (the typed one stays stored).
    showInEditor (durationEditor, decimalText (segment.durationInput ? segment.durationSeconds : segment.resolvedDuration), evenWhenFocused);
    showInEditor (numeratorEditor, juce::String (segment.timeSigNumerator), evenWhenFocused);
    showInEditor (tempoEditor, decimalText (segment.tempoBpm), evenWhenFocused);
    showInEditor (barsEditor, juce::String (segment.bars), evenWhenFocused);

    fpsCombo.setText (segment.frameRateLabel, juce::dontSendNotification);
    denominatorCombo.setText (juce::String (segment.timeSigDenominator), juce::dontSendNotification);

    inputModeButton.setButtonText (segment.durationInput ? "DURATION ACTIVE" : "SWITCH TO DURATION");
    colourSwitchButton (inputModeButton, segment.durationInput, palette::panel, palette::textMuted);

    musicalModeButton.setButtonText (segment.musicalMode ? "Musical Mode: ON" : "Musical Mode");
    colourSwitchButton (musicalModeButton, segment.musicalMode, palette::panelHighlight, palette::textSecondary);

    timeDifferenceLabel.setText (appState.getSelectedDurationText(), juce::dontSendNotification);

    // The session's rule, as the segment list uses it: comparing the frame-rounded labels would
    // miss a span less than a frame negative.
    timeDifferenceLabel.setColour (juce::Label::textColourId, hasNegativeSpan (segment) ? palette::warning : palette::textPrimary);

    modeSelector.setMode (segment.mode);
    resultBox.setResult (appState.calculateSelected());

    if (getWidth() > 0 && getHeight() > 0)
        resized();

    updateResultViewport();
    segmentList.refresh();
    updateEnabledStates (segment);
    commandTable.commandStatesChanged();

    // Each control repaints itself when what it shows changes; the backdrop depends on the
    // size alone, so a change of session repaints only what it changes.
    updatingFromState = false;
}

void MainComponent::updateEnabledStates (const SegmentData& segment)
{
    const auto timecodeInUse = ! (segment.durationInput || segment.mode == CalcMode::Duration);
    const auto durationInUse = segment.durationInput;
    const auto tempoInUse = segment.mode != CalcMode::Tempo;
    const auto barsInUse = segment.mode != CalcMode::BarsBeats && segment.mode != CalcMode::PerfectFit;

    // A chained segment after another starts where the chain ends: the editor shows that
    // start (refreshFromState writes the resolved one), and its typed start stays stored.
    const auto startFollowsChain = appState.startsAtChainEnd (appState.getSelectedIndex());
    const auto startInUse = timecodeInUse && ! startFollowsChain;

    setEditorUseLook (startEditor, startInUse, {}, startFollowsChain ? chainedStartTooltip : "");
    setEditorEnabledLook (endEditor, timecodeInUse);
    setLabelEnabledLook (startLabel, startInUse);
    setLabelEnabledLook (endLabel, timecodeInUse);

    setEditorUseLook (durationEditor, durationInUse, durationTooltip, durationDimmedTooltip);
    setLabelEnabledLook (durationLabel, durationInUse);

    setEditorEnabledLook (tempoEditor, tempoInUse);
    setStepButtonEnabledLook (tempoUpButton, tempoInUse);
    setStepButtonEnabledLook (tempoDownButton, tempoInUse);
    setLabelEnabledLook (tempoLabel, tempoInUse);

    setEditorEnabledLook (barsEditor, barsInUse);
    setStepButtonEnabledLook (barsUpButton, barsInUse);
    setStepButtonEnabledLook (barsDownButton, barsInUse);
    setLabelEnabledLook (barsLabel, barsInUse);

    setEditorEnabledLook (fpsCombo, true);
    setLabelEnabledLook (fpsLabel, true);
    setLabelEnabledLook (timeSignatureLabel, true);
}
} // namespace spanmark
