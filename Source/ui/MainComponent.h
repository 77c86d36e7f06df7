#pragma once

#include "session/AppState.h"
#include "theme/AppLookAndFeel.h"
#include "theme/EmbeddedTheme.h"
#include "ui/ModeSelectorComponent.h"
#include "ui/ResultBoxComponent.h"
#include "ui/SegmentListComponent.h"
#include "ui/StepperTextEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace spanmark
{
/** The whole content of the main window: the session, the theme and every control.

    A header band (logo, title, the selected segment's time difference) runs across the top, the
    segment list down the left, and to its right the input-mode row, the timing row, the mode
    selector, the musical row, the scrolling result and the command buttons. Every control acts
    on the session's selected segment; edits go to the session, and the session's change
    message brings the controls, the result and the list up to date.
*/
class MainComponent final : public juce::Component
    , public juce::ChangeListener
{
public:
    /** Builds the complete window content at 1280 x 860, filled from the first segment. */
    MainComponent();

    /** Detaches the look-and-feel before any member goes. */
    ~MainComponent() override;

    //==============================================================================
    /** Paints the backdrop: background gradients, glow, the section cards, divider and accent strip. */
    void paint (juce::Graphics& g) override;

    /** Places every child for the current size, then sizes the result inside its viewport. */
    void resized() override;

    /** Refreshes the controls when the session announces a change; other sources are ignored. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Gives the result box the viewport's width (less the scroll bar when the result needs one)
        and its preferred height, and shows the vertical scroll bar only when the result is more
        than 2 pixels taller than the viewport.
    */
    void updateResultViewport();

    /** The session this window edits. Everything that changes it should go through its
        operations, whose change message refreshes the window.
    */
    AppState& getAppState() noexcept { return appState; }

    /** Exports the timeline as a tempo map (a MIDI file): asks for the file with the native save
        dialog, starting at "spanmark_tempo_map.mid" in the documents folder, and returns at
        once. Says so instead when no segment counts in the timeline. Ctrl+Shift+E runs it.
    */
    void exportTempoMap();

private:
    //==============================================================================
    void installTheme();
    void styleSectionLabel (juce::Label& label, const juce::String& text);
    void styleInputEditor (juce::TextEditor& editor, const juce::String& allowedCharacters);
    void styleStepButton (juce::ArrowButton& button);

    // Keyboard order and the names screen readers give the controls (MainComponentAccessibility.cpp).
    void setUpKeyboardAndAccessibility();

    // Control behaviour (MainComponentHandlers.cpp).
    void installCallbacks();
    void bindTimecodeEditor (juce::TextEditor& editor, juce::String SegmentData::*field);
    void bindDecimalEditor (juce::TextEditor& editor, double SegmentData::*field, double maximum);
    void bindIntegerEditor (juce::TextEditor& editor, int SegmentData::*field, int minimum, int maximum);
    void commitTimecodeEditor (juce::TextEditor& editor, juce::String SegmentData::*field);
    void commitDecimalEditor (juce::TextEditor& editor, double SegmentData::*field, double maximum);
    void commitIntegerEditor (juce::TextEditor& editor, int SegmentData::*field, int minimum, int maximum);
    void stepTempo (double delta);
    void stepBars (int delta);
    void toggleDurationInput();
    void toggleMusicalMode();
    void storeMode (CalcMode mode);
    void exportCsv();
    void refreshFromState();
    void updateEnabledStates (const SegmentData& segment);
    bool showsSelectedSegment() const;
    bool editorsShowASegment() const;
    const SegmentData& shownSegment() const;
    void updateShownSegment (const std::function<void (SegmentData&)>& edit);
    void catchUpWithSelection();

    /** The window's keyboard shortcuts, heard wherever the keyboard focus is in the window. */
    struct ShortcutKeys final : public juce::KeyListener
    {
        explicit ShortcutKeys (MainComponent& c)
            : owner (c) {}

        bool keyPressed (const juce::KeyPress& key, juce::Component*) override;

        MainComponent& owner;
    };

    //==============================================================================
    bool updatingFromState = false;

    // Declared before every component that holds it, so it outlives them.
    ShortcutKeys shortcutKeys { *this };

    // The selection and list length the controls were last filled from.
    int shownSegmentIndex = 0;
    size_t shownSegmentCount = 0;

    AppState appState;
    theme::AppLookAndFeel appLookAndFeel;

    // Loads the embedded fonts and logo, and makes the fonts findable by family name for the
    // whole process (JUCE 7 resolves every font through the default look-and-feel).
    theme::EmbeddedTheme embeddedTheme;

    juce::TooltipWindow tooltipWindow { this };

    juce::Typeface::Ptr interTypeface;
    juce::Typeface::Ptr jetBrainsMonoTypeface;
    juce::Image logoImage;

    juce::ImageComponent logoComponent;
    juce::Label appTitleLabel;
    juce::Label appSubtitleLabel;
    juce::Label timeDifferenceCaption;
    juce::Label timeDifferenceLabel;

    SegmentListComponent segmentList { appState };
    ModeSelectorComponent modeSelector { [this] (CalcMode mode)
                                         { storeMode (mode); } };
    juce::Viewport resultViewport;
    ResultBoxComponent resultBox;

    juce::Label inputModeLabel;
    juce::TextButton inputModeButton { "Switch to Duration" };

    juce::Label startLabel;
    juce::Label endLabel;
    juce::Label durationLabel;
    juce::Label fpsLabel;
    juce::TextEditor startEditor;
    juce::TextEditor endEditor;
    juce::TextEditor durationEditor;
    juce::ComboBox fpsCombo;

    juce::Label timeSignatureLabel;
    juce::Label tempoLabel;
    juce::Label barsLabel;
    juce::TextEditor numeratorEditor;
    juce::ComboBox denominatorCombo;
    StepperTextEditor tempoEditor;
    StepperTextEditor barsEditor;

    // Direction 0.75 points up, 0.25 down.
    juce::ArrowButton tempoUpButton { "Tempo Up", 0.75f, theme::palette::textSecondary.brighter (0.18f) };
    juce::ArrowButton tempoDownButton { "Tempo Down", 0.25f, theme::palette::textSecondary.brighter (0.18f) };
    juce::ArrowButton barsUpButton { "Bars Up", 0.75f, theme::palette::textSecondary.brighter (0.18f) };
    juce::ArrowButton barsDownButton { "Bars Down", 0.25f, theme::palette::textSecondary.brighter (0.18f) };

    juce::TextButton clearAllButton { "Clear All" };
    juce::TextButton copyResultButton { "Copy Result" };
    juce::TextButton exportCsvButton { "Export CSV" };
    juce::TextButton helpButton { "Help" };
    juce::TextButton musicalModeButton { "Switch to Musical Mode" };

    std::unique_ptr<juce::FileChooser> csvChooser;
    std::unique_ptr<juce::FileChooser> tempoMapChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
} // namespace spanmark
