#pragma once

#include "session/model/AppState.h"
#include "theme/AppLookAndFeel.h"
#include "theme/EmbeddedTheme.h"
#include "ui/commands/CommandTable.h"
#include "ui/findtempo/FindTempoWindow.h"
#include "ui/import/HitPointImportComponent.h"
#include "ui/main/MainBackdrop.h"
#include "ui/main/ModeSelectorComponent.h"
#include "ui/main/ResultBoxComponent.h"
#include "ui/main/SegmentListComponent.h"
#include "ui/document/SessionController.h"
#include "ui/main/StepperTextEditor.h"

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
    /** Builds the complete window content at 1280 x 860, filled from the first segment.

        The last session and the recent list are kept in appDataFolder; with an empty
        juce::File (as in tests), nothing is kept on disk.
    */
    explicit MainComponent (const juce::File& appDataFolder = {});

    /** Detaches the look-and-feel before any member goes. */
    ~MainComponent() override;

    //==============================================================================
    /** Paints the backdrop: background gradients, glow, the section cards, divider and accent
        strip, from an image drawn once for each size and display scale (MainBackdrop).
    */
    void paint (juce::Graphics& g) override;

    /** The backdrop's image cache: which image it blits and how often it has drawn one. */
    const MainBackdrop& getBackdrop() const noexcept { return backdrop; }

    /** Places every child for the current size, then sizes the result inside its viewport. */
    void resized() override;

    /** Shows the session's title on the window the component is in. */
    void parentHierarchyChanged() override;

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

    /** The app's commands: the command manager with every shortcut, and the menu bar model. */
    CommandTable& getCommandTable() noexcept { return commandTable; }

    /** The session's file, its unsaved changes, the window title and the kept last session. */
    SessionController& getSessionController() noexcept { return sessionController; }

    /** Quits the app once the session's unsaved changes are dealt with (asking only for a
        session with a file); nothing happens when the user cancels.
    */
    void requestQuit (std::function<void()> quitApp);

    //==============================================================================
    /** The zoom in percent (one of zoomSteps): the one remembered from an earlier run, else
        the desktop's.
    */
    int getZoom() const noexcept { return zoom; }

    /** The zoom the desktop's settings ask for (100 without them); Actual Size returns to it. */
    int getDesktopZoom() const noexcept { return desktopZoom; }

    /** Sets the zoom to the nearest step and applies it to every window through
        juce::Desktop::setGlobalScaleFactor; remembers it for the next runs unless it is the
        desktop's own. Then calls onZoomChanged.
    */
    void setZoom (int percent);

    /** Called after every zoom change, for the window to fit itself to the screen again. */
    std::function<void()> onZoomChanged;
    //================================================================    /** Import Hit Points: the native open dialog (any file), then importHitPointsFromFile. */
    void importHitPoints();

    /** Paste Hit Points: the clipboard's text read as a marker list, as a file is. */
    void pasteHitPoints();

    /** Reads a marker file and opens the import window, or refuses the file with a warning
        (larger than 64 MiB, unreadable, binary, or without hit points), leaving the session as it was.
    */
    void importHitPointsFromFile (const juce::File& file);

    /** Opens the import window for a marker list's text; returns false, after the warning "No hit
        points were found in <source name>.", when the text holds none. An import window already
        open is closed first. "Import" replaces the session in one operation.
    */
    bool showHitPointImport (const juce::String& sourceName, const juce::String& text);

    /** The open import window's content, or nullptr. */
    HitPointImportComponent* getHitPointImportContent() const;

    /** Closes the import window, if one is open, without importing. */
    void closeHitPointImport();

    /** Opens the Find Tempo window (created on first use, then kept with its options) and
        brings it to the front. Ctrl+T does the same.
    */
    void showFindTempo();

    /** The Find Tempo window, or null until it is first opened. */
    FindTempoWindow* getFindTempoWindow() noexcept { return findTempoWindow.get(); }

    /** Exports the timeline as a tempo map (a MIDI file): asks for the file with the native save
        dialog, starting at "spanmark_tempo_map.mid" in the documents folder, and returns at
        once. Says so instead when no segment counts in the timeline. 
    */
    void exportTempoMap();

private:
    //==============================================================================
    void installTheme();

    void styleInputEditor (juce::TextEditor& editor, const juce::String& allowedCharacters);
    void styleStepButton (juce::ArrowButton& button);

    // Keyboard order and the names screen readers give the controls (MainComponentAccessibility.cpp).
    void setUpKeyboardAndAccessibility();

    // The command table, and the buttons that run its commands (MainComponentCommands.cpp).
    void installCommands();
    void updateWindowTitle();
    void showAbout();
    void openManual();
    void selectNeighbour (int delta);

    // Control behaviour (MainComponentHandlers.cpp).
    void installCallbacks();
    void bindTimecodeEditor (StepperTextEditor& editor, juce::String SegmentData::*field);
    void bindDecimalEditor (StepperTextEditor& editor, double SegmentData::*field, double maximum);
    void bindIntegerEditor (StepperTextEditor& editor, int SegmentData::*field, int minimum, int maximum);
    void commitTimecodeEditor (StepperTextEditor& editor, juce::String SegmentData::*field);
    void commitDecimalEditor (StepperTextEditor& editor, double SegmentData::*field, double maximum);
    void commitIntegerEditor (StepperTextEditor& editor, int SegmentData::*field, int minimum, int maximum);
    int undoGroupOf (const juce::TextEditor& editor) const;
    void stepTempo (double delta, int undoGroup = 0);
    void stepBars (int delta, int undoGroup = 0);
    void undoOrRedo (bool redo);
    void toggleDurationInput();
    void toggleMusicalMode();
    void storeMode (CalcMode mode);
    void exportCsv();
    void refreshFromState();
    void updateEnabledStates (const SegmentData& segment);
    bool showsSelectedSegment() const;
    bool editorsShowASegment() const;
    const SegmentData& shownSegment() const;
    void updateShownSegment (const std::function<void (SegmentData&)>& edit, int undoGroup = 0);
    void catchUpWithSelection();

    //==============================================================================
    bool updatingFromState = false;

    // The backdrop's image, drawn again only when the size or the display scale changes.
    MainBackdrop backdrop;

    // Set by undo and redo: the next refresh also rewrites the editor that has the focus.
    bool refreshFocusedEditor = false;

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
    StepperTextEditor startEditor;
    StepperTextEditor endEditor;
    StepperTextEditor durationEditor;
    juce::ComboBox fpsCombo;

    juce::Label timeSignatureLabel;
    juce::Label tempoLabel;
    juce::Label barsLabel;
    StepperTextEditor numeratorEditor;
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
    std::unique_ptr<juce::FileChooser> importChooser;
    juce::Component::SafePointer<juce::DialogWindow> importWindow;

    CommandTable commandTable;
    SessionController sessionController;
    int desktopZoom = 100;
    int zoom = 100;

    // The top-level window the shortcuts are also listened for on (keys arrive there when no
    // control has the focus).
    juce::Component::SafePointer<juce::Component> shortcutTopLevel;

    // Declared last: it listens to appState and uses appLookAndFeel, so it goes first.
    std::unique_ptr<FindTempoWindow> findTempoWindow;
    std::unique_ptr<juce::FileChooser> tempoMapChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
} // namespace spanmark
