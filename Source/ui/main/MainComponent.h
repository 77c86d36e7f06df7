#pragma once

#include "session/model/AppState.h"
#include "theme/AppLookAndFeel.h"
#include "theme/EmbeddedTheme.h"
#include "ui/barmap/BarMapWindow.h"
#include "ui/commands/CommandTable.h"
#include "ui/document/BrowserLaunch.h"
#include "ui/document/SessionController.h"
#include "ui/findtempo/FindTempoWindow.h"
#include "ui/import/HitPointImportComponent.h"
#include "ui/main/CommandPanel.h"
#include "ui/main/HeaderPanel.h"
#include "ui/main/MainBackdrop.h"
#include "ui/main/MusicalPanel.h"
#include "ui/main/ResultPanel.h"
#include "ui/main/SegmentEditing.h"
#include "ui/main/SegmentListComponent.h"
#include "ui/main/TimingPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace spanmark
{
/** The whole content of the main window: the session, the theme, the commands and the panels
    that hold the controls.

    A header band (HeaderPanel: logo, title, the selected segment's time difference) runs across
    the top, the segment list (SegmentListComponent) down the left, and to its right the input
    mode and timing rows (TimingPanel), the mode selector and the musical row (MusicalPanel), the
    scrolling result (ResultPanel) and the command buttons (CommandPanel). This component paints
    the backdrop behind them and lays them out (MainLayout); each panel owns its controls and
    what they do. Every control acts on the session's selected segment; edits go to the session,
    and the session's change message brings the panels up to date.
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
        strip, from an image drawn once for each size and display scale (MainBackdrop). The
        first paint then calls onFirstPaint.
    */
    void paint (juce::Graphics& g) override;

    /** Called once, by the first paint after it is set (after the backdrop, before the
        children), and then cleared. The app sets it before its window is shown, to start work
        that must not delay the window's first frame.
    */
    std::function<void()> onFirstPaint;

    /** The backdrop's image cache: which image it blits and how often it has drawn one. */
    const MainBackdrop& getBackdrop() const noexcept { return backdrop; }

    /** Places every panel, and the controls in it, for the current size; the result is fitted to
        its viewport.
    */
    void resized() override;

    /** Shows the session's title on the window the component is in. */
    void parentHierarchyChanged() override;

    /** Refreshes the controls when the session announces a change; other sources are ignored. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** The session this window edits. Everything that changes it should go through its
        operations, whose change message refreshes the window.
    */
    AppState& getAppState() noexcept { return appState; }

    /** The app's commands: the command manager with every shortcut, and the menu bar model. */
    CommandTable& getCommandTable() noexcept { return commandTable; }

    /** The session's file, its unsaved changes, the window title and the kept last session. */
    SessionController& getSessionController() noexcept { return sessionController; }

    /** The notice shown while the copy kept for recovery cannot be written: "Spanmark could not
        keep a copy of this session for recovery: <reason>."; hidden otherwise.
    */
    const juce::Label& getKeepingNotice() const noexcept { return keepingNotice; }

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

    //==============================================================================
    /** Import Hit Points: the native open dialog (any file), then importHitPointsFromFile. */
    void importHitPoints();

    /** Paste Hit Points: the clipboard's text read as a marker list, as a file is (refused above
        64 MiB or when it is binary).
    */
    void pasteHitPoints();

    /** Reads a marker file and opens the import window, or refuses the file with a warning
        (larger than 64 MiB, unreadable, binary, or without hit points), leaving the session as it was.
    */
    void importHitPointsFromFile (const juce::File& file);

    /** Opens the import window for a marker file's bytes; returns false, after the warning "No hit
        points were found in <source name>." (or the file's refusal), when they hold none. Above
        1 MiB the window opens at once and reads on a worker. An import window already open is
        closed first. "Import" replaces the session in one operation.
    */
    bool showHitPointImport (const juce::String& sourceName, juce::MemoryBlock bytes);

    /** The open import window's content, or nullptr. */
    HitPointImportComponent* getHitPointImportContent() const;

    /** Closes the import window, if one is open, without importing. */
    void closeHitPointImport();

    /** Opens the Find Tempo window (created on first use, then kept with its options) and
        brings it to the front. Ctrl+T does the same.
    */
    void showFindTempo();

    /** The Find Tempo window, or null until it is first opened. */
    FindTempoWindow* getFindTempoWindow() const noexcept { return findTempoWindow.get(); }

    /** Opens the Bar Map window (created on first use) with the map of the session as it is
        now and brings it to the front. Ctrl+B does the same.
    */
    void showBarMap();

    /** The Bar Map window, or null until it is first opened. */
    BarMapWindow* getBarMapWindow() const noexcept { return barMapWindow.get(); }

    /** Exports the timeline as a tempo map (a MIDI file): asks for the file with the native save
        dialog, starting at "spanmark_tempo_map.mid" in the documents folder, and returns at
        once. Says so instead when no segment counts in the timeline.
    */
    void exportTempoMap();

private:
    //==============================================================================
    void installTheme();

    // The keyboard order from panel to panel.
    void setUpKeyboardOrder();

    // The command table and what its commands do (MainComponentCommands.cpp).
    void installCommands();
    void updateWindowTitle();
    void showAbout();
    void selectNeighbour (int delta);
    void undoOrRedo (bool redo);
    void toggleMusicalMode();

    // Export CSV's save dialog (MainComponentImportExport.cpp, with the import and the tempo map).
    void exportCsv();

    // Copies the session's selected segment into the panels.
    void refreshFromState();

    //==============================================================================
    // The backdrop's image, drawn again only when the size or the display scale changes.
    MainBackdrop backdrop;

    AppState appState;
    theme::AppLookAndFeel appLookAndFeel;

    // Loads the embedded fonts and logo, and makes the fonts findable by family name for the
    // whole process (JUCE 7 resolves every font through the default look-and-feel).
    theme::EmbeddedTheme embeddedTheme;

    juce::TooltipWindow tooltipWindow { this };

    juce::Typeface::Ptr interTypeface;
    juce::Typeface::Ptr jetBrainsMonoTypeface;
    juce::Image logoImage;

    // What the panels share to show the selected segment and to edit it.
    SegmentEditing segmentEditing { appState };

    HeaderPanel headerPanel;
    SegmentListComponent segmentList { appState };
    TimingPanel timingPanel { segmentEditing };
    MusicalPanel musicalPanel { segmentEditing };
    ResultPanel resultPanel;
    CommandPanel commandPanel { [this] (juce::CommandID command)
                                { commandTable.invoke (command); } };

    // A line across the top of the header while the copy kept for recovery cannot be written:
    // typing goes on undisturbed.
    juce::Label keepingNotice;
    void showKeepingProblem (const juce::String& problem);

    // Opens the manual in the browser and tells when that failed.
    BrowserLaunch browserLaunch;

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
    std::unique_ptr<BarMapWindow> barMapWindow;
    std::unique_ptr<juce::FileChooser> tempoMapChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
} // namespace spanmark
