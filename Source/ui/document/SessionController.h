#pragma once

#include "session/io/SessionFile.h"
#include "session/model/AppState.h"
#include "session/model/LastSessionKeeper.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace spanmark
{
/** The session as a document: the file it came from or was saved to, whether it has changes
    that file lacks, the window title that says both, the recent sessions, and the copy of the
    session kept in the app's data folder.

    Saving and opening use the asynchronous native file dialogs; questions and failures are
    asynchronous JUCE alerts. The synchronous openFile() and saveToFile() do the work once a
    file is known.
*/
class SessionController final : private juce::ChangeListener
{
public:
    /** Looks after a session that must outlive this object. The kept copies, "last-session.spanmark"
        and those of the runs before, and the recent list live in appDataFolder; with an empty
        juce::File nothing is kept on disk and the recent list lasts as long as this object.

        The session the last run left is opened as it was: without a file, or with its file and
        the changes that file lacks. Without a kept copy the session stays fresh; a damaged one
        is set aside as "last-session.damaged.spanmark" and the session stays fresh, silently.
    */
    SessionController (AppState& state, const juce::File& appDataFolder);

    /** Writes the kept copy one last time, if the session changed since it was last kept. */
    ~SessionController() override;

    /** The folder the app keeps its files in: a "Spanmark" folder in the user's application data. */
    static juce::File getDefaultAppDataFolder();

    //==============================================================================
    /** The file the session came from or was last saved to; an empty juce::File when none. */
    const juce::File& getSessionFile() const noexcept { return sessionFile; }

    /** True when the session has a file and differs from what was last read from or written to it. */
    bool hasUnsavedChanges() const noexcept { return unsavedChanges; }

    /** "Spanmark" for a session without a file; otherwise "Spanmark — <file name>", with " •"
        appended while there are unsaved changes.
    */
    juce::String getWindowTitle() const;

    /** Called whenever the window title may have changed. */
    std::function<void()> onTitleChanged;

    //==============================================================================
    /** Asks about unsaved changes, then starts a fresh session with no file. */
    void newSession();

    /** Asks about unsaved changes, then lets the user choose a session file to open. */
    void openSession();

    /** Asks about unsaved changes, then opens a recent session; one whose file is gone is
        taken off the list, with an alert that says so.
    */
    void openRecent (const juce::File& file);

    /** Asks about unsaved changes, then opens a session file (one named on the command line). */
    void openSessionFile (const juce::File& file);

    /** Asks about unsaved changes, then brings back a session kept by an earlier run (0 is the
        newest; see getRestorableSessions()) as a new session without a file.
    */
    void restoreLastSession (int index = 0);

    /** True when there is a kept session from an earlier run to restore. */
    bool canRestoreLastSession() const noexcept { return ! restorable.empty(); }

    /** What an earlier run kept, as the Restore Last Session menu offers it. */
    struct KeptSession
    {
        SessionReadResult session;
        juce::Time time; /**< When the copy was written. */
        juce::File documentFile; /**< The file the session belonged to; empty when none. */
    };

    /** The sessions the earlier runs kept, newest first (at most LastSessionKeeper::keptCopies). */
    const std::vector<KeptSession>& getRestorableSessions() const noexcept { return restorable; }

    /** The Restore Last Session submenu: each kept session, newest first, by its time and its
        file's name (or "Untitled").
    */
    juce::PopupMenu createRestoreMenu();

    /** Makes the segments a new session without a file, as an import does, in one step of the
        undo history: the previous file is left alone until the user saves to it on purpose.
        Unsaved changes are not asked about here: the caller asks first (askToSaveChangesThen).
    */
    void replaceWithUntitledSession (std::vector<SegmentData> segments);

    /** Saves to the session's file, or asks for one (Save As) when it has none. */
    void save();

    /** Asks for a file, then saves the session to it. */
    void saveAs();

    /** Runs proceed once unsaved changes are dealt with: at once when there are none; otherwise
        after asking "Save changes to <file name>?" and saving (Save) or not (Don't Save).
        Cancel, or a failed save, leaves everything as it was and never runs proceed.
    */
    void askToSaveChangesThen (std::function<void()> proceed);

    //==============================================================================
    /** Reads a session file and, when it is a valid session, makes it the session with this
        file. Otherwise shows an alert naming the file and the reason, leaves the session as
        it was and returns false.
    */
    bool openFile (const juce::File& file);

    /** Writes the session to a file and makes it the session's file. A failed write shows an
        alert, leaves the old file whole and returns false. An existing file keeps its
        permissions; a symbolic link keeps pointing at its file, which is the one replaced.
    */
    bool saveToFile (const juce::File& file);

    /** The file a save writes for the file chosen in the save dialog: ".spanmark" is added or
        replaces another extension by the rule of withRequiredExtension, as ".csv" is for an export.
    */
    static juce::File sessionSaveTarget (const juce::File& chosen);

    //==============================================================================
    /** The recent sessions, most recent first (at most 10). */
    juce::StringArray getRecentFiles() const;

    /** Empties the recent list. */
    void clearRecent();

    /** The Open Recent submenu: the recent sessions, then "Clear Recent". */
    juce::PopupMenu createRecentMenu();

    /** The zoom (in percent) the user chose in an earlier run, kept with the recent list; 0
        when none was chosen (or it was set back to the desktop's own).
    */
    int getRememberedZoom() const noexcept { return rememberedZoom; }

    /** Keeps the zoom for the next runs; 0 forgets it. */
    void rememberZoom (int percent);

    /** Writes the kept copy now, if the session changed since it was last kept, and waits. */
    bool keepLastSessionNow();

    /** The keeper of the copy in the app's data folder. */
    LastSessionKeeper& getLastSessionKeeper() noexcept { return keeper; }

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void updateUnsavedChanges();
    void markSaved (const juce::File& file);
    void switchDocument (const juce::File& file);

    class DocumentSwitch;
    void addToRecent (const juce::File& file);
    void storeRecent();
    void chooseFileToSave();
    void titleMayHaveChanged();

    AppState& appState;
    const juce::File appDataFolder;

    juce::File sessionFile;
    std::vector<SegmentData> savedSegments;
    bool unsavedChanges = false;
    bool askingToSave = false;

    // The kept copies as the previous runs of the app left them, read at start-up before this
    // run writes its own.
    std::vector<KeptSession> restorable;
    bool newestIsLastRuns = false; // restorable starts with the last run's copy
    void readKeptSessions();
    void reopenLastSession();

    // Full paths, most recent first.
    juce::StringArray recentFiles;
    int rememberedZoom = 0;
    std::unique_ptr<juce::PropertiesFile> settings;
    std::unique_ptr<juce::FileChooser> chooser;
    LastSessionKeeper keeper;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SessionController)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SessionController)
};
} // namespace spanmark
