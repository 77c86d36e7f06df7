/*
 * Registers every menu command with its menu, separator group, shortcuts and the rules for when it
 * is enabled or ticked, and wires the segment list's buttons and the key listeners so that clicks
 * and keys reach the same command table. Most actions call a session operation on appState or
 * sessionController, and the session's change message updates the window. Replacing the session
 * (import, paste, quit) first goes through askToSaveChangesThen. The rest of the file handles
 * zoom, the window title, the top-level shortcut listener, undo and redo that respect a field's
 * own typing, and the About box.
 */
#include "ui/main/MainComponent.h"

#include "theme/JuceCompat.h"
#include "ui/app/Zoom.h"
#include "ui/document/UserManual.h"

#include <utility>

namespace spanmark
{
namespace
{
    /** The groups of a menu: a separator goes between two of them. */
    enum MenuGroup
    {
        sessionGroup,
        importGroup,
        exportGroup,
        quitGroup,
        // Each menu numbers its groups from 0 again. File uses 0 to 3 (session, import, export,
        // quit), Edit uses 0 to 2 (undo, edit, mode), and View, Timeline and Help each have a
        // single group 0.
        undoGroup = 0,
        editGroup,
        modeGroup,
        viewGroup = 0,
        timelineGroup = 0,
        helpGroup = 0
    };

    /** The user manual beside the running executable, or an empty juce::File. */
    juce::File findUserManual()
    {
        // The manual is looked for only in the folder that holds the running executable, not in
        // the working directory.
        return findUserManualIn (juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory());
    }

    // showAsync returns at once with no callback, so a help failure never blocks the caller.
    void showHelpMessage (const juce::String& message)
    {
        // No associated component: the box follows JUCE's default look-and-feel, not the window's.
        juce::AlertWindow::showAsync (theme::compat::makeOptionsOk (juce::MessageBoxIconType::WarningIcon, "Help", message),
                                      nullptr);
    }

    /** Opens the user manual in the default browser, or says why it could not and where it is. */
    void openUserManual (BrowserLaunch& launch)
    {
        const auto manual = findUserManual();

        // This also covers a manual that was found but has since been removed.
        if (manual == juce::File() || ! manual.existsAsFile())
        {
            showHelpMessage ("The user manual could not be found.");
            return;
        }

        // The path is copied into the failure lambda, so the message can still name it after
        // openUserManual has returned.
        launch.open (manual, [path = manual.getFullPathName()]
                     { showHelpMessage ("The manual could not be opened in a browser. It is at " + path + "."); });
    }
} // namespace

//==============================================================================
void MainComponent::installCommands()
{
    using juce::KeyPress;
    // sessionController is a member, so the lambdas can hold this reference for as long as the
    // component, and so the command table, exists.
    auto& session = sessionController;

    // With 3 segments and index 2 selected, +1 gives 3, which is not below 3, so Next is disabled.
    // -1 gives 1, so Previous is enabled.
    auto hasNeighbour = [this] (int delta)
    {
        const auto index = appState.getSelectedIndex() + delta;
        return index >= 0 && index < (int) appState.getSegments().size();
    };

    // The bytes are read as UTF-8, so they become one character instead of three. It is added to
    // the names of commands that open a dialog or window before acting.
    const auto ellipsis = juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));

    // The enabledWhen and tickedWhen lambdas read the current state each time they are called.
    // Open Recent and Restore Last Session have no action of their own; they only build their
    // submenus. Import and Paste run only after unsaved changes are dealt with, because both
    // replace the session.
    commandTable.setCommands ({
        AppCommand (commands::newSession, "New Session", "Starts a fresh session with one empty hit point", AppMenu::File, sessionGroup, [&session]
                    { session.newSession(); })
            .withKey (commandKey ('n')),
        AppCommand (commands::openSession, "Open Session" + ellipsis, "Opens a saved session file", AppMenu::File, sessionGroup, [&session]
                    { session.openSession(); })
            .withKey (commandKey ('o')),
        AppCommand (commands::openRecent, "Open Recent", "Opens one of the sessions saved or opened last", AppMenu::File, sessionGroup, nullptr)
            .asSubmenu ([&session]
                        { return session.createRecentMenu(); }),
        AppCommand (commands::restoreLastSession, "Restore Last Session", "Brings back a session as Spanmark kept it when it last ended, or in the runs before", AppMenu::File, sessionGroup, nullptr)
            .asSubmenu ([&session]
                        { return session.createRestoreMenu(); }),
        AppCommand (commands::saveSession, "Save Session", "Saves the session to its file", AppMenu::File, sessionGroup, [&session]
                    { session.save(); })
            .withKey (commandKey ('s')),
        AppCommand (commands::saveSessionAs, "Save Session As" + ellipsis, "Saves the session to a new file", AppMenu::File, sessionGroup, [&session]
                    { session.saveAs(); })
            .withKey (commandKey ('s', true)),
        AppCommand (commands::importHitPoints, "Import Hit Points" + ellipsis, "Reads hit points from a marker list, an EDL or a CSV export into a new timeline", AppMenu::File, importGroup, [this, &session]
                    { session.askToSaveChangesThen ([this]
                                                    { importHitPoints(); }); })
            .withKey (commandKey ('i')),
        AppCommand (commands::exportCsv, "Export CSV" + ellipsis, "Saves all hit points and the timeline total as a CSV file", AppMenu::File, exportGroup, [this]
                    { exportCsv(); })
            .withKey (commandKey ('e')),
        AppCommand (commands::exportTempoMap, "Export Tempo Map (MIDI)" + ellipsis, "Saves the timeline as a Standard MIDI File with a tempo, meter and marker at every hit point", AppMenu::File, exportGroup, [this]
                    { exportTempoMap(); })
            .withKey (commandKey ('e', true)),
        AppCommand (commands::quit, "Quit", "Quits Spanmark", AppMenu::File, quitGroup, []
                    {
                        // Does nothing when no JUCE application object exists.
                        if (auto* app = juce::JUCEApplicationBase::getInstance())
                            app->systemRequestedQuit(); })
            .withKey (commandKey ('q')),

        AppCommand (commands::undo, "Undo", "Takes back the last change to the session", AppMenu::Edit, undoGroup, [this]
                    { undoOrRedo (false); })
            .withKey (commandKey ('z'))
            .enabledWhen ([this]
                          { return appState.canUndo(); }),
        AppCommand (commands::redo, "Redo", "Makes the last change that was taken back again", AppMenu::Edit, undoGroup, [this]
                    { undoOrRedo (true); })
            .withKey (commandKey ('z', true))
            .withKey (commandKey ('y'))
            .enabledWhen ([this]
                          { return appState.canRedo(); }),
        AppCommand (commands::copyResult, "Copy Result", "Copies the results of all hit points to the clipboard as text", AppMenu::Edit, editGroup, [this]
                    { juce::SystemClipboard::copyTextToClipboard (appState.getAllResultsText()); })
            .withKey (commandKey ('c', true)),
        AppCommand (commands::pasteHitPoints, "Paste Hit Points", "Reads hit points from the text on the clipboard into a new timeline", AppMenu::Edit, editGroup, [this, &session]
                    { session.askToSaveChangesThen ([this]
                                                    { pasteHitPoints(); }); })
            .withKey (commandKey ('v', true)),
        AppCommand (commands::addHitPoint, "Add Hit Point", "Adds a hit point after the last one and selects it", AppMenu::Edit, editGroup, [this]
                    { appState.addSegment(); })
            .withKey (commandKey (KeyPress::returnKey)),
        AppCommand (commands::removeHitPoint, "Remove Hit Point", "Removes the selected hit point", AppMenu::Edit, editGroup, [this]
                    { appState.removeSelectedSegment(); })
            .enabledWhen ([this]
                          { return appState.getSegments().size() > 1; }),
        AppCommand (commands::clearAll, "Clear All", "Replaces every hit point with one empty hit point", AppMenu::Edit, editGroup, [this]
                    { appState.clearAll(); }),
        AppCommand (commands::musicalMode, "Musical Mode", "Shows fractional beats as whole beats plus a note value", AppMenu::Edit, modeGroup, [this]
                    { toggleMusicalMode(); })
            .tickedWhen ([this]
                         { return appState.getSelectedSegment().musicalMode; }),

        AppCommand (commands::zoomIn, "Zoom In", "Makes the window and everything in it larger, up to 200 %", AppMenu::View, viewGroup, [this]
                    { setZoom (zoomStepIn (zoom)); })
            .withKey (commandKey ('='))
            .withKey (commandKey ('+', true))
            .withKey (commandKey (KeyPress::numberPadAdd))
            .enabledWhen ([this]
                          { return zoom < largestZoom; }),
        AppCommand (commands::zoomOut, "Zoom Out", "Makes the window and everything in it smaller, down to 75 %", AppMenu::View, viewGroup, [this]
                    { setZoom (zoomStepOut (zoom)); })
            .withKey (commandKey ('-'))
            .withKey (commandKey (KeyPress::numberPadSubtract))
            .enabledWhen ([this]
                          { return zoom > smallestZoom; }),
        AppCommand (commands::actualSize, "Actual Size", "Returns to the size the desktop asks for (100 % on an ordinary screen)", AppMenu::View, viewGroup, [this]
                    { setZoom (desktopZoom); })
            .withKey (commandKey ('0'))
            .enabledWhen ([this]
                          { return zoom != desktopZoom; }),

        AppCommand (commands::findTempo, "Find Tempo" + ellipsis, "Finds the tempos that put the most hit points on the beat", AppMenu::Timeline, timelineGroup, [this]
                    { showFindTempo(); })
            .withKey (commandKey ('t')),
        AppCommand (commands::barMap, "Bar Map" + ellipsis, "Lays the timeline out bar by bar: meter, tempo, click, timecode and feet+frames of every bar", AppMenu::Timeline, timelineGroup, [this]
                    { showBarMap(); })
            .withKey (commandKey ('b')),
        AppCommand (commands::previousHitPoint, "Previous Hit Point", "Selects the hit point before the selected one", AppMenu::Timeline, timelineGroup, [this]
                    { selectNeighbour (-1); })
            .withKey (commandKey (KeyPress::upKey))
            .enabledWhen ([hasNeighbour]
                          { return hasNeighbour (-1); }),
        AppCommand (commands::nextHitPoint, "Next Hit Point", "Selects the hit point after the selected one", AppMenu::Timeline, timelineGroup, [this]
                    { selectNeighbour (1); })
            .withKey (commandKey (KeyPress::downKey))
            .enabledWhen ([hasNeighbour]
                          { return hasNeighbour (1); }),

        AppCommand (commands::showManual, "Spanmark Manual", "Opens the user manual in the web browser", AppMenu::Help, helpGroup, [this]
                    { openUserManual (browserLaunch); })
            .withKey (KeyPress (KeyPress::F1Key)),
        AppCommand (commands::showAbout, "About Spanmark", "Shows the version and the licences", AppMenu::Help, helpGroup, [this]
                    { showAbout(); }),
    });

    // The list's buttons run the same commands (the command panel's run theirs through
    // commandTable.invoke too).
    const std::pair<juce::Button*, juce::CommandID> buttonCommands[] = {
        { &segmentList.getAddButton(), commands::addHitPoint },
        { &segmentList.getRemoveButton(), commands::removeHitPoint },
    };

    // id is copied into a new capture because a structured binding cannot be captured by a C++17
    // lambda. Each button then runs the same action as its menu item and shortcut.
    for (const auto& [button, id] : buttonCommands)
        button->onClick = [this, id = id]
        { commandTable.invoke (id); };

    // Shortcuts reach the command manager from whatever inside the window has the focus, after
    // the focused control has had its own keys (a text editor keeps Ctrl+C, V, X, A and Z).
    addKeyListener (commandTable.getCommandManager().getKeyMappings());

    // Shortcuts that are characters must reach the commands before an editor types them.
    std::function<void (juce::Component&)> listenInEditors = [&] (juce::Component& parent)
    {
        // Only the text editors that are already in the tree when installCommands runs get the
        // character shortcuts. An editor added later would type those characters instead of
        // running the command.
        for (auto* child : parent.getChildren())
        {
            if (dynamic_cast<juce::TextEditor*> (child) != nullptr)
                child->addKeyListener (&commandTable.getCharacterShortcuts());

            listenInEditors (*child);
        }
    };

    listenInEditors (*this);

    // Every title change in the session controller (file name, unsaved state) is pushed to the
    // window.
    sessionController.onTitleChanged = [this]
    { updateWindowTitle(); };
}

// nearestZoomStep snaps the request to a step, so a value between steps never sticks. Example:
// with a desktop zoom of 125, setting 125 remembers 0, so the next run follows the desktop again,
// and the scale factor becomes 1.25. commandStatesChanged updates the enabled states of Zoom In,
// Zoom Out and Actual Size.
void MainComponent::setZoom (int percent)
{
    zoom = nearestZoomStep (percent);
    sessionController.rememberZoom (zoom != desktopZoom ? zoom : 0);
    juce::Desktop::getInstance().setGlobalScaleFactor ((float) zoom / 100.0f);
    commandTable.commandStatesChanged();

    if (onZoomChanged != nullptr)
        onZoomChanged();
}

// quitApp is handed on untouched; whether it runs is decided by the unsaved-changes dialog.
void MainComponent::requestQuit (std::function<void()> quitApp)
{
    sessionController.askToSaveChangesThen (std::move (quitApp));
}

// Runs on every reparenting, so it also catches the component being put into its window after
// construction.
void MainComponent::parentHierarchyChanged()
{
    updateWindowTitle();

    // Keys arrive at the top-level window when no control has the focus: the shortcuts are
    // listened for there too.
    auto* top = getTopLevelComponent();

    // Returning early when the top level is unchanged keeps the mappings from being added twice to
    // the same window.
    if (top == shortcutTopLevel.getComponent())
        return;

    auto* mappings = commandTable.getCommandManager().getKeyMappings();

    // The old top level is detached first, so a window the component has left no longer runs its
    // shortcuts.
    if (shortcutTopLevel != nullptr)
        shortcutTopLevel->removeKeyListener (mappings);

    // When the component is itself the top level, installCommands has already added the mappings
    // to it, so they are not added again.
    shortcutTopLevel = top != this ? top : nullptr;

    if (shortcutTopLevel != nullptr)
        shortcutTopLevel->addKeyListener (mappings);
}

// Before the component is inside a DocumentWindow this does nothing; parentHierarchyChanged calls
// it again once it is.
void MainComponent::updateWindowTitle()
{
    if (auto* window = findParentComponentOfClass<juce::DocumentWindow>())
        window->setName (sessionController.getWindowTitle());
}

// The index is the same sum that hasNeighbour tests for the commands' enabled state.
void MainComponent::selectNeighbour (int delta)
{
    appState.setSelectedIndex (appState.getSelectedIndex() + delta);
}

// A field's undo or redo returns false when it has nothing to take back, and then the session step
// runs instead. A focused editor outside this component is ignored by the isParentOf test. The
// rewrite only follows a session step that actually changed something.
void MainComponent::undoOrRedo (bool redo)
{
    // A field being typed into takes back its own typing first.
    if (auto* editor = dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()))
        if (isParentOf (editor) && (redo ? editor->redo() : editor->undo()))
            return;

    // The field that has the focus shows what the step brings back too.
    if (redo ? appState.redo() : appState.undo())
        segmentEditing.rewriteFocusedEditorOnNextRefresh();
}

// Going through updateSelectedSegment makes the toggle an ordinary session change: it can be
// undone, and the menu tick reads the same flag.
void MainComponent::toggleMusicalMode()
{
    appState.updateSelectedSegment ([] (SegmentData& segment)
                                    { segment.musicalMode = ! segment.musicalMode; });
}

// SPANMARK_VERSION must expand to a string literal, because it is joined to the neighbouring
// literals at compile time.
void MainComponent::showAbout()
{
    const auto message = juce::String ("Spanmark " SPANMARK_VERSION "\n")
                         + "Timecode and tempo calculator for film scoring.\n\n"
                         + "Spanmark is free software under the GNU General Public License, version 3 or any later version.\n\n"
                         + "The Inter and JetBrains Mono fonts are used under the SIL Open Font License, version 1.1.";

    // The box is shown without an owning component and with no callback; it is closed only by its
    // OK button.
    juce::AlertWindow::showAsync (theme::compat::makeOptionsOk (juce::MessageBoxIconType::InfoIcon, "About Spanmark", message),
                                  nullptr);
}
} // namespace spanmark
