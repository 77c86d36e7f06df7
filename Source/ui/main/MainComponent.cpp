#include "ui/main/MainComponent.h"

#include "engine/Timecode.h"
#include "theme/Theme.h"
#include "ui/app/WindowFitting.h"
#include "ui/app/Zoom.h"
#include "ui/main/MainBackdrop.h"
#include "ui/main/MainLayout.h"

#include <array>

namespace spanmark
{
namespace palette = theme::palette;

//==============================================================================
MainComponent::MainComponent (const juce::File& appDataFolder)
    : sessionController (appState, appDataFolder)
    , desktopZoom (zoomForDesktopDpi (readDesktopDpi()))
    , zoom (sessionController.getRememberedZoom() > 0 ? sessionController.getRememberedZoom() : desktopZoom)
{
    installTheme();

    logoComponent.setImage (logoImage,
                            juce::RectanglePlacement::xLeft
                                | juce::RectanglePlacement::yMid
                                | juce::RectanglePlacement::onlyReduceInSize);
    addAndMakeVisible (logoComponent);

    appTitleLabel.setText ("SPANMARK", juce::dontSendNotification);
    appTitleLabel.setColour (juce::Label::textColourId, palette::textPrimary);
    appTitleLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (appTitleLabel);

    appSubtitleLabel.setText ("FILM SCORING TIMECODE & TEMPO CALCULATOR", juce::dontSendNotification);
    appSubtitleLabel.setColour (juce::Label::textColourId, palette::textPrimary);
    appSubtitleLabel.setFont (theme::sansFont (14.0f, juce::Font::bold));
    appSubtitleLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (appSubtitleLabel);

    theme::styleSectionLabel (timeDifferenceCaption, "TIME DIFFERENCE");
    timeDifferenceCaption.setJustificationType (juce::Justification::centred);
    timeDifferenceLabel.setColour (juce::Label::textColourId, palette::textPrimary);
    timeDifferenceLabel.setFont (theme::monoFont (26.0f, juce::Font::bold));
    timeDifferenceLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (timeDifferenceCaption);
    addAndMakeVisible (timeDifferenceLabel);

    for (auto* label : { &inputModeLabel, &startLabel, &endLabel, &durationLabel, &fpsLabel, &timeSignatureLabel, &tempoLabel, &barsLabel })
        addAndMakeVisible (label);

    theme::styleSectionLabel (inputModeLabel, "INPUT MODE");
    theme::styleSectionLabel (startLabel, "START TIMECODE");
    theme::styleSectionLabel (endLabel, "END TIMECODE");
    theme::styleSectionLabel (durationLabel, "DURATION (SECONDS)");
    theme::styleSectionLabel (fpsLabel, "FPS");
    theme::styleSectionLabel (timeSignatureLabel, "TIME SIGNATURE");
    theme::styleSectionLabel (tempoLabel, "TEMPO (BPM)");
    theme::styleSectionLabel (barsLabel, "BARS");

    struct EditorSetup
    {
        juce::TextEditor& editor;
        const char* allowedCharacters;
        const char* placeholder;
        float fontHeight;
        int rightBorder;
    };

    // The tempo and bars editors keep their text clear of the arrows over their right end.
    const EditorSetup editorSetups[] = {
        { startEditor, "0123456789:;", "00:00:00:00", 22.0f, 10 },
        { endEditor, "0123456789:;", "00:00:10:00", 22.0f, 10 },
        { durationEditor, "0123456789.,", "0.000", 21.0f, 10 },
        { numeratorEditor, "0123456789", "4", 19.0f, 10 },
        { tempoEditor, "0123456789.,", "120.000", 21.0f, 32 },
        { barsEditor, "0123456789", "8", 19.0f, 32 },
    };

    for (const auto& setup : editorSetups)
    {
        styleInputEditor (setup.editor, setup.allowedCharacters);
        setup.editor.setTextToShowWhenEmpty (setup.placeholder, palette::textMuted);

        const auto font = theme::monoFont (setup.fontHeight, juce::Font::plain);
        setup.editor.setFont (font);
        setup.editor.applyFontToAllText (font);
        setup.editor.setBorder (juce::BorderSize<int> (1, 10, 1, setup.rightBorder));
    }

    for (const auto& setup : editorSetups)
        addAndMakeVisible (setup.editor);

    // Added after the editors, so each pair lies on top of its editor's right end.
    for (auto* button : { &tempoUpButton, &tempoDownButton, &barsUpButton, &barsDownButton })
    {
        styleStepButton (*button);
        addAndMakeVisible (button);
    }

    fpsCombo.setJustificationType (juce::Justification::centred);
    denominatorCombo.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (fpsCombo);
    addAndMakeVisible (denominatorCombo);

    addAndMakeVisible (inputModeButton);
    inputModeButton.setColour (juce::TextButton::buttonColourId, palette::panel);
    inputModeButton.setColour (juce::ComboBox::outlineColourId, palette::outline);

    for (const auto& rate : getFrameRates())
        fpsCombo.addItem (rate.label, fpsCombo.getNumItems() + 1);

    fpsCombo.setTooltip ("NDF: timecode as editors and DAWs count it; 23.976, 29.97, 59.94: wall-clock seconds + frames");

    int denominatorId = 0;

    for (auto* denominator : { "1", "2", "4", "8", "16", "32" })
        denominatorCombo.addItem (denominator, ++denominatorId);

    installCallbacks();

    addAndMakeVisible (segmentList);
    addAndMakeVisible (modeSelector);

    resultViewport.setViewedComponent (&resultBox, false);
    resultViewport.setScrollBarsShown (true, false, true, false);
    resultViewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);
    addAndMakeVisible (resultViewport);

    for (auto* button : { &clearAllButton, &copyResultButton, &exportCsvButton, &helpButton })
    {
        button->setColour (juce::TextButton::buttonColourId, palette::panel);
        button->setColour (juce::ComboBox::outlineColourId, palette::outline);
    }

    musicalModeButton.setColour (juce::TextButton::buttonColourId, palette::panelHighlight);
    musicalModeButton.setColour (juce::ComboBox::outlineColourId, palette::outline);

    for (auto* button : { &clearAllButton, &copyResultButton, &exportCsvButton, &helpButton, &musicalModeButton })
        addAndMakeVisible (button);

    appState.addChangeListener (this);

    setSize (defaultContentWidth, defaultContentHeight);
    refreshFromState();

    setUpKeyboardAndAccessibility();
    installCommands();
}

MainComponent::~MainComponent()
{
    // Hidden first: while the members go, the theme puts the previous default look-and-feel
    // back, and the window that holds this component repaints at once; it must not paint a
    // component whose controls are already gone.
    setVisible (false);

    // The import window uses this component's look-and-feel and session: it goes first.
    delete importWindow.getComponent();
    findTempoWindow.reset();

    if (shortcutTopLevel != nullptr)
        shortcutTopLevel->removeKeyListener (commandTable.getCommandManager().getKeyMappings());

    appState.removeChangeListener (this);
    removeKeyListener (commandTable.getCommandManager().getKeyMappings());
    setLookAndFeel (nullptr);
}

//==============================================================================
void MainComponent::showFindTempo()
{
    if (findTempoWindow == nullptr)
        findTempoWindow = std::make_unique<FindTempoWindow> (appState, appLookAndFeel);

    findTempoWindow->showAndFocus();
}

//==============================================================================
void MainComponent::installTheme()
{
    setLookAndFeel (&appLookAndFeel);
    setOpaque (true);

    interTypeface = embeddedTheme.getInterTypeface();
    jetBrainsMonoTypeface = embeddedTheme.getJetBrainsMonoTypeface();
    embeddedTheme.installInto (appLookAndFeel);

    logoImage = embeddedTheme.getLogoImage();
}

void MainComponent::styleInputEditor (juce::TextEditor& editor, const juce::String& allowedCharacters)
{
    theme::styleFieldEditor (editor, allowedCharacters, 0);
    // A click or Tab into a field selects its whole text, so typing replaces it.
    editor.setSelectAllWhenFocused (true);
}

void MainComponent::styleStepButton (juce::ArrowButton& button)
{
    // Firing on mouse-down without taking the focus lets an editor keep its focus (and the
    // number typed into it) while its arrows are clicked.
    button.setTriggeredOnMouseDown (true);
    button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    button.setWantsKeyboardFocus (false);
}

//==============================================================================
void MainComponent::resized()
{
    const auto layout = computeMainLayout (getLocalBounds());

    logoComponent.setBounds (layout.logo);
    appTitleLabel.setBounds (layout.title);
    appSubtitleLabel.setBounds (layout.subtitle);
    timeDifferenceCaption.setBounds (layout.timeDifferenceCaption);
    timeDifferenceLabel.setBounds (layout.timeDifferenceValue);

    segmentList.setBounds (layout.segmentList);

    inputModeLabel.setBounds (layout.inputModeLabel);
    inputModeButton.setBounds (layout.inputModeButton);

    const std::array<juce::Label*, 4> timingLabels { &startLabel, &endLabel, &durationLabel, &fpsLabel };
    const std::array<juce::Component*, 4> timingControls { &startEditor, &endEditor, &durationEditor, &fpsCombo };

    for (size_t i = 0; i < timingLabels.size(); ++i)
    {
        timingLabels[i]->setBounds (layout.timingLabels[i]);
        timingControls[i]->setBounds (layout.timingControls[i]);
    }

    modeSelector.setBounds (layout.modeSelector);

    timeSignatureLabel.setBounds (layout.timeSignatureLabel);
    numeratorEditor.setBounds (layout.numeratorEditor);
    denominatorCombo.setBounds (layout.denominatorCombo);
    tempoLabel.setBounds (layout.tempoLabel);
    tempoEditor.setBounds (layout.tempoEditor);
    tempoUpButton.setBounds (layout.tempoUp);
    tempoDownButton.setBounds (layout.tempoDown);
    barsLabel.setBounds (layout.barsLabel);
    barsEditor.setBounds (layout.barsEditor);
    barsUpButton.setBounds (layout.barsUp);
    barsDownButton.setBounds (layout.barsDown);

    clearAllButton.setBounds (layout.clearAll);
    copyResultButton.setBounds (layout.copyResult);
    exportCsvButton.setBounds (layout.exportCsv);
    helpButton.setBounds (layout.help);
    musicalModeButton.setBounds (layout.musicalMode);

    resultViewport.setBounds (layout.resultViewport);

    // Label::setFont repaints only when the font really changes.
    appTitleLabel.setFont (theme::monoFont (25.0f, juce::Font::bold));
    appSubtitleLabel.setFont (theme::sansFont (14.0f, juce::Font::bold));

    updateResultViewport();
}

void MainComponent::updateResultViewport()
{
    // A result up to 2 pixels taller than the viewport is shown whole, without a scroll bar.
    constexpr int scrollTolerance = 2;

    const auto width = juce::jmax (1, resultViewport.getWidth());
    const auto height = juce::jmax (1, resultViewport.getHeight());

    auto contentWidth = width;

    if (resultBox.getPreferredHeight (width) > height + scrollTolerance)
        contentWidth = juce::jmax (1, width - resultViewport.getScrollBarThickness());

    const auto needed = resultBox.getPreferredHeight (contentWidth);
    const auto scrolling = needed > height + scrollTolerance;

    resultViewport.setScrollBarsShown (scrolling, false, scrolling, false);
    resultBox.setSize (contentWidth, scrolling ? needed : resultViewport.getHeight());

    if (! scrolling)
        resultViewport.setViewPosition (0, 0);

    // Tab reaches the result only when there is something to scroll with the keys.
    resultViewport.setWantsKeyboardFocus (scrolling);
}

//==============================================================================
void MainComponent::paint (juce::Graphics& g)
{
    backdrop.paint (g, getLocalBounds());
}
} // namespace spanmark
