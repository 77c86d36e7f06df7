/*
 * Tracks the session document for the app: the file the session belongs to, a snapshot of what
 * that file holds, and whether the current segments differ from it. New, open, open recent and
 * restore first go through askToSaveChangesThen; they then replace the segments in appState and
 * record a DocumentSwitch in appState's undo manager, so undoing them also restores the previous
 * file and snapshot. Every appState change is passed to the LastSessionKeeper, which keeps copies
 * for the next run, and rechecks the unsaved flag; title changes are reported through
 * onTitleChanged. The recent list and zoom live in a settings file in the app data folder. Dialogs
 * are asynchronous and hold weak references, so their callbacks do nothing once the controller is
 * gone.
 */
#include "ui/document/SessionController.h"

#include "session/io/SessionFile.h"
#include "ui/app/Zoom.h"
#include "ui/document/SaveTargets.h"

#include <utility>

namespace spanmark
{
namespace
{
    // The recent list is cut to this many entries both when loaded and on each addition.
    constexpr int maximumRecentFiles = 10;
    // The recent list is stored under this key as paths joined by newlines.
    const char* const recentFilesKey = "recentSessions";
    const char* const zoomKey = "zoomPercent";
    const char* const lastSessionFileName = "last-session.spanmark";

    // Returns at once; the alert shows asynchronously.
    void showAlert (const juce::String& title, const juce::String& message)
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message);
    }

    juce::File documentsFolder()
    {
        return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    }
} // namespace

//==============================================================================
SessionController::SessionController (AppState& state, const juce::File& folder)
    : appState (state)
    , appDataFolder (folder)
    , keeper (state, folder == juce::File() ? juce::File() : folder.getChildFile (lastSessionFileName))
{
    // The folder is made only when something is written into it.
    if (appDataFolder != juce::File())
    {
        juce::PropertiesFile::Options options;
        // A negative delay disables automatic saving, so the settings file is written only by the
        // explicit saveIfNeeded calls in storeRecent and rememberZoom.
        options.millisecondsBeforeSaving = -1;
        settings = std::make_unique<juce::PropertiesFile> (appDataFolder.getChildFile ("Spanmark.settings"), options);
        // Lines from the file are cleaned: empty lines and exact (case-sensitive) duplicates go,
        // and only the first 10 stay.
        recentFiles.addLines (settings->getValue (recentFilesKey));
        recentFiles.removeEmptyStrings();
        recentFiles.removeDuplicates (false);
        recentFiles.removeRange (maximumRecentFiles, recentFiles.size());

        // A zoom edited by hand becomes the nearest step; anything that is not a number, none.
        const auto zoomText = settings->getValue (zoomKey).trim();

        // "150" becomes nearestZoomStep (150); "-5", "1.5", "0" and "12345" are rejected and leave
        // rememberedZoom as it is.
        if (zoomText.containsOnly ("0123456789") && zoomText.length() <= 4 && zoomText.getIntValue() > 0)
            rememberedZoom = nearestZoomStep (zoomText.getIntValue());

        // Kept copies are read only when there is an app data folder.
        readKeptSessions();
    }

    // The snapshot starts as the current segments, so nothing counts as changed when no session is
    // reopened.
    savedSegments = appState.getSegments();
    reopenLastSession();
    // Listening starts only after the reopen, whose change message has already been flushed, so
    // the restore is not passed to the keeper as a change.
    appState.addChangeListener (this);
}

void SessionController::readKeptSessions()
{
    // Copy 0 is the last run's; higher indices are older.
    for (auto i = 0; i < LastSessionKeeper::keptCopies; ++i)
    {
        const auto copy = keeper.getCopyFile (i);
        const auto record = LastSessionKeeper::getDocumentRecord (copy);

        if (! copy.existsAsFile())
            continue;

        auto read = readSessionFile (copy);

        // An unreadable copy is skipped and adds no restorable entry.
        if (! read.ok)
        {
            // The last run's copy is set aside rather than lost; older ones go as they age.
            if (i == 0)
            {
                // The unreadable copy keeps its name with ".damaged" inserted before the extension
                // (name.ext becomes name.damaged.ext), and its record goes.
                copy.moveFileTo (copy.getSiblingFile (copy.getFileNameWithoutExtension() + ".damaged" + copy.getFileExtension()));
                record.deleteFile();
            }

            continue;
        }

        const auto path = record.existsAsFile() ? record.loadFileAsString() : juce::String();
        // Only an absolute path is taken as the document file; anything else means an unnamed
        // session.
        const auto documentFile = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();

        restorable.push_back ({ std::move (read), copy.getLastModificationTime(), documentFile });
        // True only when copy 0 was readable, in which case it is restorable.front().
        newestIsLastRuns = newestIsLastRuns || i == 0;
    }
}

void SessionController::reopenLastSession()
{
    // Nothing is reopened when the last run's copy was missing or unreadable, even if older copies
    // exist.
    if (! newestIsLastRuns || restorable.empty())
        return;

    const auto& last = restorable.front();
    appState.replaceSession (last.session.segments, last.session.selectedIndex);
    sessionFile = last.documentFile;

    // The file may have been saved since, or be gone: the title says whether it lacks the changes.
    if (sessionFile != juce::File())
    {
        auto onDisk = readSessionFile (sessionFile);
        // When the file cannot be read the snapshot is empty, so any non-empty restored session
        // shows as unsaved.
        savedSegments = onDisk.ok ? std::move (onDisk.segments) : std::vector<SegmentData>();
    }
    else
    {
        savedSegments = appState.getSegments();
    }

    // An unnamed session never counts as unsaved.
    unsavedChanges = sessionFile != juce::File() && ! sameInput (appState.getSegments(), savedSegments);

    // Where the run starts, not a step to undo; and what the copy already holds.
    appState.getUndoManager().clearUndoHistory();
    appState.dispatchPendingMessages();
    keeper.setDocumentFile (sessionFile);
    keeper.forgetChanges();
}

SessionController::~SessionController()
{
    // A change whose message has not arrived yet must still reach the kept copy.
    onTitleChanged = nullptr;
    // onTitleChanged is cleared first so that flushing pending changes, which may call
    // titleMayHaveChanged, reaches no title callback during destruction; keepNow then writes the
    // copy.
    appState.dispatchPendingMessages();
    appState.removeChangeListener (this);
    keeper.keepNow();
}

juce::File SessionController::getDefaultAppDataFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Spanmark");
}

juce::String SessionController::getWindowTitle() const
{
    // "Spanmark" alone for an unnamed session; otherwise the file name follows, and a mark is
    // added while unsaved.
    if (sessionFile == juce::File())
        return "Spanmark";

    // "Spanmark — <name>", and " •" while the file lacks some changes.
    auto title = juce::String (juce::CharPointer_UTF8 ("Spanmark \xe2\x80\x94 ")) + sessionFile.getFileName();

    if (unsavedChanges)
        title << juce::String (juce::CharPointer_UTF8 (" \xe2\x80\xa2"));

    return title;
}

//==============================================================================
void SessionController::newSession()
{
    askToSaveChangesThen ([weakThis = juce::WeakReference<SessionController> (this)]
                          {
                              if (weakThis == nullptr)
                                  return;

                              // Clearing and switching to no file happen in one undo step, so
                              // undoing New brings back the segments and the file.
                              weakThis->appState.clearAll();
                              weakThis->switchDocument (juce::File()); });
}

void SessionController::openSession()
{
    askToSaveChangesThen ([weakThis = juce::WeakReference<SessionController> (this)]
                          {
                              if (weakThis == nullptr)
                                  return;

                              // The dialog starts in the current file's folder, or the documents
                              // folder for an unnamed session.
                              const auto start = weakThis->sessionFile != juce::File() ? weakThis->sessionFile.getParentDirectory()
                                                                                       : documentsFolder();

                              // Replacing a chooser whose dialog is still open closes that dialog.
                              weakThis->chooser = std::make_unique<juce::FileChooser> ("Open Session", start, "*.spanmark", true);
                              weakThis->chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                                              [weakThis] (const juce::FileChooser& fileChooser)
                                                              {
                                                                  if (weakThis == nullptr)
                                                                      return;

                                                                  const auto chosen = fileChooser.getResult();
                                                                  // The chooser is released inside its own callback,
                                                                  // after the result is taken.
                                                                  weakThis->chooser.reset();

                                                                  if (chosen != juce::File())
                                                                      weakThis->openFile (chosen);
                                                              }); });
}

void SessionController::openRecent (const juce::File& file)
{
    // A missing file is dropped from the recent list at once, without asking about unsaved
    // changes.
    if (! file.existsAsFile())
    {
        recentFiles.removeString (file.getFullPathName());
        storeRecent();
        showAlert ("Open Recent", file.getFileName() + " no longer exists, so it was taken off the recent sessions.");
        return;
    }

    askToSaveChangesThen ([weakThis = juce::WeakReference<SessionController> (this), file]
                          {
                              if (weakThis != nullptr)
                                  weakThis->openFile (file); });
}

void SessionController::openSessionFile (const juce::File& file)
{
    // Unlike openRecent there is no existence check; openFile reports a file that cannot be read.
    askToSaveChangesThen ([weakThis = juce::WeakReference<SessionController> (this), file]
                          {
                              if (weakThis != nullptr)
                                  weakThis->openFile (file); });
}

void SessionController::restoreLastSession (int index)
{
    // An index outside the restorable list is ignored.
    if (! juce::isPositiveAndBelow (index, (int) restorable.size()))
        return;

    askToSaveChangesThen ([weakThis = juce::WeakReference<SessionController> (this), index]
                          {
                              if (weakThis == nullptr)
                                  return;

                              // The restored session is a new, unnamed one: Save asks where it goes.
                              const auto& kept = weakThis->restorable[(size_t) index].session;
                              weakThis->appState.replaceSession (kept.segments, kept.selectedIndex);
                              weakThis->switchDocument (juce::File()); });
}

juce::PopupMenu SessionController::createRestoreMenu()
{
    juce::PopupMenu menu;

    // Each item shows the copy's modification time, then its file name or "Untitled"; choosing it
    // goes through restoreLastSession, which asks about unsaved changes.
    for (size_t i = 0; i < restorable.size(); ++i)
    {
        const auto& kept = restorable[i];
        const auto name = kept.documentFile != juce::File() ? kept.documentFile.getFileName() : juce::String ("Untitled");

        menu.addItem (kept.time.formatted ("%d %b %Y, %H:%M") + juce::String (juce::CharPointer_UTF8 (" \xe2\x80\x94 ")) + name,
                      [weakThis = juce::WeakReference<SessionController> (this), index = (int) i]
                      {
                          if (weakThis != nullptr)
                              weakThis->restoreLastSession (index); });
    }

    return menu;
}

void SessionController::replaceWithUntitledSession (std::vector<SegmentData> segments)
{
    // The new segments and the switch to no file form one undo step, and an unnamed session never
    // shows as unsaved.
    appState.setSegments (std::move (segments));
    switchDocument (juce::File());
}

void SessionController::save()
{
    // An unnamed session has no file to save to, so Save acts as Save As.
    if (sessionFile == juce::File())
        saveAs();
    else
        saveToFile (sessionFile);
}

void SessionController::saveAs()
{
    chooseFileToSave();
}

void SessionController::chooseFileToSave()
{
    // Preselects the current file, or Untitled.spanmark in the documents folder.
    const auto start = sessionFile != juce::File() ? sessionFile : documentsFolder().getChildFile ("Untitled.spanmark");

    chooser = std::make_unique<juce::FileChooser> ("Save Session", start, "*.spanmark", true);

    const auto flags = juce::FileBrowserComponent::saveMode
                       | juce::FileBrowserComponent::canSelectFiles
                       | juce::FileBrowserComponent::warnAboutOverwriting;

    // warnAboutOverwriting covers the chosen file; writeToSaveTarget asks again only when adding
    // the extension changed the name.
    chooser->launchAsync (flags,
                          [weakThis = juce::WeakReference<SessionController> (this)] (const juce::FileChooser& fileChooser)
                          {
                              if (weakThis == nullptr)
                                  return;

                              // The result is taken before the chooser is released.
                              const auto chosen = fileChooser.getResult();
                              weakThis->chooser.reset();

                              // A name the extension changed is asked about when it exists.
                              writeToSaveTarget (chosen, ".spanmark", [weakThis] (const juce::File& target)
                                                 {
                                                     if (weakThis != nullptr)
                                                         weakThis->saveToFile (target); });
                          });
}

void SessionController::askToSaveChangesThen (std::function<void()> proceed)
{
    // With nothing unsaved, proceed runs synchronously.
    if (! unsavedChanges)
    {
        proceed();
        return;
    }

    // One question at a time: a second request while the alert is open is dropped.
    if (askingToSave)
        return;

    // unsavedChanges is only ever true with a named file, so sessionFile is set for the question
    // and for Save.
    askingToSave = true;

    const auto options = juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::QuestionIcon)
                             .withTitle ("Spanmark")
                             .withMessage ("Save changes to " + sessionFile.getFileName() + "?")
                             .withButton ("Save")
                             .withButton ("Don't Save")
                             .withButton ("Cancel");

    // The buttons return 1, 2 and 0 (Cancel, also Escape).
    juce::AlertWindow::showAsync (options,
                                  [weakThis = juce::WeakReference<SessionController> (this), proceed = std::move (proceed)] (int result)
                                  {
                                      if (weakThis == nullptr)
                                          return;

                                      // Cleared before acting, so the next request can ask again.
                                      weakThis->askingToSave = false;

                                      // Save that fails stops here: saveToFile has shown its alert
                                      // and proceed does not run. Cancel (0) does nothing.
                                      if (result == 1 && ! weakThis->saveToFile (weakThis->sessionFile))
                                          return;

                                      if (result == 1 || result == 2)
                                          proceed();
                                  });
}

//==============================================================================
bool SessionController::openFile (const juce::File& file)
{
    auto result = readSessionFile (file);

    // A file that cannot be read leaves the session untouched and shows the reader's message.
    if (! result.ok)
    {
        showAlert ("Open Session", result.message);
        return false;
    }

    appState.replaceSession (std::move (result.segments), result.selectedIndex);
    // The new segments, the switch to this file and the recent list all follow a successful read.
    switchDocument (file);
    addToRecent (file);
    return true;
}

bool SessionController::saveToFile (const juce::File& file)
{
    // A link stays a link: the file it points at is the one replaced. A loop of links is
    // refused rather than replaced.
    auto target = file;

    // At most 40 links are followed; a target still a link after that is refused.
    for (auto hops = 0; hops < 40 && target.isSymbolicLink(); ++hops)
        target = target.getLinkedTarget();

    if (target.isSymbolicLink() || ! writeSessionFile (target, appState.getSegments(), appState.getSelectedIndex()))
    {
        showAlert ("Save Session", file.getFileName() + " could not be saved.");
        return false;
    }

    // The name given, not the link target, becomes the session's file, so the title and recent
    // list show the link's name.
    markSaved (file);
    return true;
}

juce::File SessionController::sessionSaveTarget (const juce::File& chosen)
{
    // Gives the file a save to chosen would write, with the .spanmark extension.
    return withRequiredExtension (chosen, ".spanmark");
}

//==============================================================================
/** The session's file and what it holds, switched by opening or starting a session, so that
    undoing the open goes back to the previous file as well as to its segments.
*/
class SessionController::DocumentSwitch final : public juce::UndoableAction
{
public:
    // Holds the file and saved snapshot from before and after the switch.
    DocumentSwitch (SessionController& c, juce::File oldFile, std::vector<SegmentData> oldSaved, juce::File newFile, std::vector<SegmentData> newSaved)
        : controller (&c)
        , before { std::move (oldFile), std::move (oldSaved) }
        , after { std::move (newFile), std::move (newSaved) }
    {
    }

    bool perform() override { return apply (after); }
    bool undo() override { return apply (before); }

    int getSizeInUnits() override
    {
        // An estimate from both snapshots, used by the undo manager to weigh this step.
        return (int) (sizeof (*this) + (before.saved.size() + after.saved.size()) * sizeof (SegmentData));
    }

private:
    struct Document
    {
        juce::File file;
        std::vector<SegmentData> saved;
    };

    // The undo manager may keep the action after the controller is gone; then the weak reference
    // is null, nothing changes and the step still succeeds.
    bool apply (const Document& document)
    {
        if (controller != nullptr)
        {
            controller->sessionFile = document.file;
            controller->savedSegments = document.saved;
            // The flag is reset and then recomputed against the current segments, which after an
            // undo or redo may differ from the restored snapshot.
            controller->unsavedChanges = false;
            controller->updateUnsavedChanges();
            controller->titleMayHaveChanged();
        }

        return true;
    }

    juce::WeakReference<SessionController> controller;
    Document before, after;
};

void SessionController::switchDocument (const juce::File& file)
{
    // Recorded in the step of the change that brought the new segments.
    appState.getUndoManager().perform (new DocumentSwitch (*this, sessionFile, savedSegments, file, appState.getSegments()));
}

// Unlike a document switch, a save is not undoable.
void SessionController::markSaved (const juce::File& file)
{
    sessionFile = file;
    savedSegments = appState.getSegments();
    unsavedChanges = false;
    addToRecent (file);
    titleMayHaveChanged();
}

//==============================================================================
juce::StringArray SessionController::getRecentFiles() const
{
    return recentFiles;
}

void SessionController::clearRecent()
{
    recentFiles.clear();
    storeRecent();
}

juce::PopupMenu SessionController::createRecentMenu()
{
    juce::PopupMenu menu;
    // The list is copied once, so the items match it even if it changes later.
    const auto files = getRecentFiles();

    for (const auto& path : files)
    {
        const juce::File file (path);
        auto shownName = file.getFileName();

        // Two sessions of the same name are told apart by their whole path.
        for (const auto& other : files)
            if (other != path && juce::File (other).getFileName() == shownName)
                shownName = path;

        menu.addItem (shownName, [weakThis = juce::WeakReference<SessionController> (this), file]
                      {
                          if (weakThis != nullptr)
                              weakThis->openRecent (file); });
    }

    // The separator appears only above real items; Clear Recent is always present but disabled
    // while the list is empty.
    if (menu.getNumItems() > 0)
        menu.addSeparator();

    menu.addItem ("Clear Recent", ! files.isEmpty(), false, [weakThis = juce::WeakReference<SessionController> (this)]
                  {
                      if (weakThis != nullptr)
                          weakThis->clearRecent(); });
    return menu;
}

void SessionController::addToRecent (const juce::File& file)
{
    // An existing path moves to the front, from any position; the list is then cut back to 10.
    recentFiles.removeString (file.getFullPathName());
    recentFiles.insert (0, file.getFullPathName());
    recentFiles.removeRange (maximumRecentFiles, recentFiles.size());
    storeRecent();
}

void SessionController::storeRecent()
{
    // Without a folder there is no settings file, and the list lives only in memory.
    if (settings == nullptr)
        return;

    // The folder is created only now, when something is written into it.
    appDataFolder.createDirectory();
    settings->setValue (recentFilesKey, recentFiles.joinIntoString ("\n"));
    settings->saveIfNeeded();
}

void SessionController::rememberZoom (int percent)
{
    // Zero or a negative percent forgets the zoom and removes its key.
    rememberedZoom = percent > 0 ? nearestZoomStep (percent) : 0;

    if (settings == nullptr)
        return;

    appDataFolder.createDirectory();

    if (rememberedZoom > 0)
        settings->setValue (zoomKey, rememberedZoom);
    else
        settings->removeValue (zoomKey);

    settings->saveIfNeeded();
}

bool SessionController::keepLastSessionNow()
{
    return keeper.keepNow();
}

//==============================================================================
void SessionController::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Only changes from appState are handled.
    if (source != &appState)
        return;

    // The keeper hears of every change, then the unsaved flag is rechecked.
    keeper.sessionChanged();
    updateUnsavedChanges();
}

void SessionController::updateUnsavedChanges()
{
    const auto unsaved = sessionFile != juce::File() && ! sameInput (appState.getSegments(), savedSegments);

    // The title is reported only when the flag flips.
    if (unsaved != unsavedChanges)
    {
        unsavedChanges = unsaved;
        titleMayHaveChanged();
    }
}

void SessionController::titleMayHaveChanged()
{
    // The kept copy notes the file too, so that the next run reopens the session with it.
    keeper.setDocumentFile (sessionFile);

    if (onTitleChanged != nullptr)
        onTitleChanged();
}
} // namespace spanmark
