/*
 * Tests the application's commands through the main component. It covers the menus built from the
 * command table, the shortcuts and how they share keys with a focused text editor, enabled and
 * ticked states, and undo and redo across typing and session steps. It also covers the window
 * title and unsaved state as files are saved, opened and restored, the question asked before
 * changes are discarded, the copy of the session kept between runs, the recent list, and the
 * window with a menu bar. Tests let the session catch up through settle, and they answer message
 * boxes through onlyAlert and answerAlert.
 */
#include "AlertTestSupport.h"
#include "MainComponentControls.h"
#include "TestHelpers.h"
#include "UiTestSupport.h"
#include "session/io/SessionFile.h"
#include "ui/app/WindowFitting.h"
#include "ui/commands/AppCommands.h"
#include "ui/commands/CommandTable.h"
#include "ui/document/SessionController.h"
#include "ui/main/MainComponent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace spanmark
{
namespace
{
    using test::MainComponentControls;
    using test::OnDesktop;

    // Named strings that menu item texts and window titles are built from, kept for comparison.
    const juce::String emDash (juce::CharPointer_UTF8 ("\xe2\x80\x94"));
    const juce::String bullet (juce::CharPointer_UTF8 ("\xe2\x80\xa2"));
    const juce::String ellipsis (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));

    // Drains the message queue, then the state's own pending notifications, then the queue again
    // for anything those posted, so the views and the title have caught up before a check.
    void settle (MainComponent& main)
    {
        test::dispatchPendingMessages();
        main.getAppState().dispatchPendingMessages();
        test::dispatchPendingMessages();
    }

    /** A folder of its own in the temporary folder, removed with everything in it. */
    struct ScratchFolder
    {
        ScratchFolder()
        {
            folder.createDirectory();
        }

        ~ScratchFolder()
        {
            folder.deleteRecursively();
        }

        // Picks a name not yet taken on each construction, so leftovers from an earlier run are
        // never picked up.
        juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("spanmark_commands", {}, false);

        JUCE_DECLARE_NON_COPYABLE (ScratchFolder)
    };

    /** The items of a menu as text: "—" for a separator, a submenu's name followed by " >". */
    std::vector<juce::String> itemsOf (const juce::PopupMenu& menu)
    {
        // Walks the top level only; a submenu contributes its own name and marker, not its items.
        std::vector<juce::String> items;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();

            // Separators are written as the same string as emDash, so the expected lists can use
            // that constant.
            if (item.isSeparator)
                items.push_back (juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x94")));
            else
                items.push_back (item.text + (item.subMenu != nullptr ? " >" : ""));
        }

        return items;
    }

    juce::KeyPress ctrl (int key, bool shift = false)
    {
        // Shorthand for commandKey, used to build every shortcut below.
        return commandKey (key, shift);
    }

    /** The only open message box; fails the test when there is not exactly one. */
    juce::AlertWindow* onlyAlert()
    {
        // Expects exactly one open box and returns nullptr otherwise, so callers must check the
        // result before using it.
        const auto alerts = test::openAlertWindows();
        EXPECT_EQ (alerts.size(), 1u);
        return alerts.size() == 1 ? alerts.front() : nullptr;
    }

    /** Answers the only open message box with the button that returns result. */
    void answerAlert (int result)
    {
        // Ends the box with the result its button would return, then lets the action waiting on
        // the answer run.
        if (auto* alert = onlyAlert())
            alert->exitModalState (result);

        test::dispatchPendingMessages();
    }

    // The results the message box's buttons return, as the tests pass them to answerAlert.
    constexpr int saveButton = 1;
    constexpr int dontSaveButton = 2;
    constexpr int cancelButton = 0;

    void setTempo (MainComponent& main, double tempo)
    {
        // Changes the selected segment's tempo through the state, as an edit would, then settles
        // so the title and unsaved state follow.
        main.getAppState().updateSelectedSegment ([tempo] (SegmentData& segment)
                                                  { segment.tempoBpm = tempo; });
        settle (main);
    }

    //==============================================================================
    TEST (AppCommandMenus, TheMenuBarListsEveryBuiltCommandInItsPlaceAndLeavesTheOthersOut)
    {
        MainComponent main;
        auto& table = main.getCommandTable();

        // Checks the menu bar names in order; each menu's items are then compared one by one,
        // separators and submenu markers included.
        EXPECT_EQ (table.getMenuBarNames(), juce::StringArray ({ "File", "Edit", "View", "Timeline", "Help" }));

        const std::vector<juce::String> file { "New Session", "Open Session" + ellipsis, "Open Recent >", "Restore Last Session >", "Save Session", "Save Session As" + ellipsis, emDash, "Import Hit Points" + ellipsis, emDash, "Export CSV" + ellipsis, "Export Tempo Map (MIDI)" + ellipsis, emDash, "Quit" };
        const std::vector<juce::String> edit { "Undo", "Redo", emDash, "Copy Result", "Paste Hit Points", "Add Hit Point", "Remove Hit Point", "Clear All", emDash, "Musical Mode" };
        const std::vector<juce::String> view { "Zoom In", "Zoom Out", "Actual Size" };
        const std::vector<juce::String> timeline { "Find Tempo" + ellipsis, "Bar Map" + ellipsis, "Previous Hit Point", "Next Hit Point" };
        const std::vector<juce::String> help { "Spanmark Manual", "About Spanmark" };

        EXPECT_EQ (itemsOf (table.createMenu (AppMenu::File)), file);
        EXPECT_EQ (itemsOf (table.createMenu (AppMenu::Edit)), edit);
        EXPECT_EQ (itemsOf (table.createMenu (AppMenu::View)), view);
        EXPECT_EQ (itemsOf (table.createMenu (AppMenu::Timeline)), timeline);
        EXPECT_EQ (itemsOf (table.createMenu (AppMenu::Help)), help);
    }

    TEST (AppCommandMenus, EveryShortcutBelongsToItsCommandAndNoneTakesTheEditorsKeys)
    {
        MainComponent main;
        auto* mappings = main.getCommandTable().getCommandManager().getKeyMappings();

        const struct
        {
            commands::Id id;
            std::vector<juce::KeyPress> keys;
        } shortcuts[] = {
            { commands::newSession, { ctrl ('n') } },
            { commands::openSession, { ctrl ('o') } },
            { commands::saveSession, { ctrl ('s') } },
            { commands::saveSessionAs, { ctrl ('s', true) } },
            { commands::importHitPoints, { ctrl ('i') } },
            { commands::exportCsv, { ctrl ('e') } },
            { commands::exportTempoMap, { ctrl ('e', true) } },
            { commands::quit, { ctrl ('q') } },
            { commands::copyResult, { ctrl ('c', true) } },
            { commands::pasteHitPoints, { ctrl ('v', true) } },
            { commands::findTempo, { ctrl ('t') } },
            { commands::barMap, { ctrl ('b') } },
            { commands::addHitPoint, { ctrl (juce::KeyPress::returnKey) } },
            { commands::previousHitPoint, { ctrl (juce::KeyPress::upKey) } },
            { commands::nextHitPoint, { ctrl (juce::KeyPress::downKey) } },
            { commands::showManual, { juce::KeyPress (juce::KeyPress::F1Key) } },
            { commands::zoomIn, { ctrl ('='), ctrl ('+', true), ctrl (juce::KeyPress::numberPadAdd) } },
            { commands::zoomOut, { ctrl ('-'), ctrl (juce::KeyPress::numberPadSubtract) } },
            { commands::actualSize, { ctrl ('0') } },
            { commands::undo, { ctrl ('z') } },
            { commands::redo, { ctrl ('z', true), ctrl ('y') } },
        };

        // Each listed key must find its command, and the command must have exactly as many keys as
        // listed, so an extra shortcut fails the test.
        for (const auto& shortcut : shortcuts)
        {
            for (const auto& key : shortcut.keys)
                EXPECT_EQ (mappings->findCommandForKeyPress (key), shortcut.id) << key.getTextDescription();

            EXPECT_EQ (mappings->getKeyPressesAssignedToCommand (shortcut.id).size(), (int) shortcut.keys.size()) << shortcut.id;
        }

        // A focused editor takes these before the commands do (its own undo while it has some).
        for (auto key : { 'c', 'v', 'x', 'a' })
            EXPECT_EQ (mappings->findCommandForKeyPress (ctrl (key)), 0) << (char) key;
    }

    TEST (AppCommandMenus, EnabledAndTickedStatesFollowTheSession)
    {
        MainComponent main;
        auto& manager = main.getCommandTable().getCommandManager();
        auto& state = main.getAppState();

        // getTargetForCommand fills the info from the target that handles the command, which is
        // where the enabled and ticked flags come from.
        auto flags = [&manager] (juce::CommandID id)
        {
            juce::ApplicationCommandInfo info (id);
            manager.getTargetForCommand (id, info);
            return info.flags;
        };

        auto enabled = [&] (juce::CommandID id)
        { return (flags (id) & juce::ApplicationCommandInfo::isDisabled) == 0; };

        auto ticked = [&] (juce::CommandID id)
        { return (flags (id) & juce::ApplicationCommandInfo::isTicked) != 0; };

        // One segment: nothing to remove, no neighbour; no earlier session to restore; no change
        // to undo or redo.
        EXPECT_FALSE (enabled (commands::undo));
        EXPECT_FALSE (enabled (commands::redo));
        EXPECT_FALSE (enabled (commands::removeHitPoint));
        EXPECT_FALSE (enabled (commands::previousHitPoint));
        EXPECT_FALSE (enabled (commands::nextHitPoint));
        EXPECT_EQ (main.getSessionController().createRestoreMenu().getNumItems(), 0);
        EXPECT_TRUE (enabled (commands::saveSession));
        EXPECT_FALSE (ticked (commands::musicalMode));

        // Three segments, the last selected (Add selects the new one).
        main.getCommandTable().invoke (commands::addHitPoint);
        main.getCommandTable().invoke (commands::addHitPoint);
        settle (main);
        EXPECT_EQ (state.getSegments().size(), 3u);
        EXPECT_TRUE (enabled (commands::removeHitPoint));
        EXPECT_TRUE (enabled (commands::previousHitPoint));
        EXPECT_FALSE (enabled (commands::nextHitPoint));
        EXPECT_TRUE (enabled (commands::undo));
        EXPECT_FALSE (enabled (commands::redo));

        // Undo takes back the second Add, and its selection; Redo makes it again.
        EXPECT_TRUE (main.getCommandTable().invoke (commands::undo));
        // Undo brings back both the segment count and the selection index from before the second
        // Add.
        EXPECT_EQ (state.getSegments().size(), 2u);
        EXPECT_EQ (state.getSelectedIndex(), 1);
        EXPECT_TRUE (enabled (commands::redo));
        EXPECT_TRUE (main.getCommandTable().invoke (commands::redo));
        EXPECT_EQ (state.getSegments().size(), 3u);
        EXPECT_EQ (state.getSelectedIndex(), 2);
        EXPECT_FALSE (enabled (commands::redo));

        EXPECT_TRUE (main.getCommandTable().invoke (commands::previousHitPoint));
        EXPECT_EQ (state.getSelectedIndex(), 1);
        EXPECT_TRUE (enabled (commands::nextHitPoint));

        // A disabled command does nothing when invoked.
        main.getCommandTable().invoke (commands::previousHitPoint);
        // The first press moves the selection from 1 to 0; the second finds the command disabled,
        // so invoke reports false.
        EXPECT_FALSE (main.getCommandTable().invoke (commands::previousHitPoint));
        EXPECT_EQ (state.getSelectedIndex(), 0);

        main.getCommandTable().invoke (commands::musicalMode);
        settle (main);
        EXPECT_TRUE (state.getSelectedSegment().musicalMode);
        EXPECT_TRUE (ticked (commands::musicalMode));
    }

    TEST (AppCommandMenus, TheWindowsButtonsRunTheirCommands)
    {
        MainComponent main;
        MainComponentControls controls (main);
        auto& state = main.getAppState();

        // The buttons' click handlers run the same commands as the menu.
        controls.musicalModeButton.onClick();
        settle (main);
        EXPECT_TRUE (state.getSelectedSegment().musicalMode);

        controls.copyResultButton.onClick();
        EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), state.getAllResultsText());

        setTempo (main, 90.0);
        controls.clearAllButton.onClick();
        settle (main);
        // Clear All puts the tempo back to 120 and turns musical mode off.
        EXPECT_EQ (state.getSelectedSegment().tempoBpm, 120.0);
        EXPECT_FALSE (state.getSelectedSegment().musicalMode);
    }

    //==============================================================================

    /** The main component on the display, with keys pressed as the window system delivers them. */
    struct WindowWithKeys
    {
        MainComponent main;
        MainComponentControls controls { main };
        OnDesktop onDesktop { main };

        void press (const juce::KeyPress& key)
        {
            // Delivers the key through the peer as the window system would, so focus and the key
            // mappings take part; settle then lets the state catch up.
            main.getPeer()->handleKeyPress (key);
            settle (main);
        }
    };

    TEST (AppCommandShortcuts, AFocusedEditorKeepsItsOwnKeysAndPassesTheCommandsOn)
    {
        if (! test::hasDisplay())
            GTEST_SKIP() << "no display to put a window on";

        WindowWithKeys window;
        auto& main = window.main;
        auto& controls = window.controls;
        auto& state = main.getAppState();
        auto press = [&window] (const juce::KeyPress& key)
        { window.press (key); };

        controls.tempoEditor.grabKeyboardFocus();
        ASSERT_TRUE (controls.tempoEditor.hasKeyboardFocus (false));

        // Ctrl+A selects the editor's text and Ctrl+C copies it: no command takes them.
        press (ctrl ('a'));
        // Select all highlights every character of the editor's text.
        EXPECT_EQ (controls.tempoEditor.getHighlightedRegion().getLength(), controls.tempoEditor.getTotalNumChars());
        press (ctrl ('c'));
        // The editor shows the tempo with three decimals.
        EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), "120.000");

        // Ctrl+X cuts, Ctrl+Z brings the text back, Ctrl+V pastes.
        press (ctrl ('x'));
        EXPECT_EQ (controls.tempoEditor.getText(), "");
        press (ctrl ('z'));
        EXPECT_EQ (controls.tempoEditor.getText(), "120.000");
        juce::SystemClipboard::copyTextToClipboard ("96");
        press (ctrl ('a'));
        press (ctrl ('v'));
        EXPECT_EQ (controls.tempoEditor.getText(), "96");
        // Pasting into the editor sets the tempo without adding a segment.
        EXPECT_EQ (state.getSelectedSegment().tempoBpm, 96.0);
        EXPECT_EQ (state.getSegments().size(), 1u);

        // Keys the editor has no use for reach the commands, and the editor keeps the focus.
        press (ctrl ('c', true));
        // Shift plus C is the Copy Result shortcut, which the editor passes on to the commands.
        EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), state.getAllResultsText());

        // Command+Return adds a hit point. The new segment is selected, the first keeps the pasted
        // tempo, and the editor still has the focus.
        press (ctrl (juce::KeyPress::returnKey));
        EXPECT_EQ (state.getSegments().size(), 2u);
        EXPECT_EQ (state.getSelectedIndex(), 1);
        EXPECT_EQ (state.getSegments()[0].tempoBpm, 96.0);
        EXPECT_TRUE (controls.tempoEditor.hasKeyboardFocus (false));
    }

    TEST (AppCommandShortcuts, CtrlZUndoesTheTypingFirstThenTheSessionsSteps)
    {
        if (! test::hasDisplay())
            GTEST_SKIP() << "no display to put a window on";

        WindowWithKeys window;
        auto& main = window.main;
        auto& controls = window.controls;
        auto& state = main.getAppState();
        auto press = [&window] (const juce::KeyPress& key)
        { window.press (key); };

        // Types each character as a plain key press that carries that character.
        auto type = [&press] (const juce::String& text)
        {
            for (auto c : text)
                press (juce::KeyPress (c, juce::ModifierKeys(), c));
        };

        main.getCommandTable().invoke (commands::addHitPoint);
        settle (main);
        controls.tempoEditor.grabKeyboardFocus();
        ASSERT_TRUE (controls.tempoEditor.hasKeyboardFocus (false));

        // Typed but not completed: Ctrl+Z is the field's own undo; the session keeps its steps.
        // (One keystroke: an editor takes keystrokes apart in its history when they come slowly.)
        press (ctrl ('a'));
        // The typed digit reaches the state at once, as 7 BPM, before any Return.
        type ("7");
        EXPECT_EQ (state.getSelectedSegment().tempoBpm, 7.0);
        // The editor's undo puts back its text and, with it, the tempo of 120, while the Add
        // stays.
        press (ctrl ('z'));
        EXPECT_EQ (controls.tempoEditor.getText(), "120.000");
        EXPECT_EQ (state.getSelectedSegment().tempoBpm, 120.0);
        EXPECT_EQ (state.getSegments().size(), 2u);

        // Typed and completed with Return: one step, whatever the keystrokes, which Ctrl+Z takes
        // back as a whole while the field keeps the focus and shows the tempo brought back.
        press (ctrl ('a'));
        // The comma is taken as the decimal separator, so Return sets 97.5 and the editor shows
        // 97.500.
        type ("97,5");
        press (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_EQ (controls.tempoEditor.getText(), "97.500");
        EXPECT_EQ (state.getSelectedSegment().tempoBpm, 97.5);

        press (ctrl ('z'));
        EXPECT_EQ (state.getSelectedSegment().tempoBpm, 120.0);
        EXPECT_EQ (controls.tempoEditor.getText(), "120.000");
        EXPECT_EQ (state.getSegments().size(), 2u);
        EXPECT_TRUE (controls.tempoEditor.hasKeyboardFocus (false));

        press (ctrl ('y'));
        EXPECT_EQ (state.getSelectedSegment().tempoBpm, 97.5);
        EXPECT_EQ (controls.tempoEditor.getText(), "97.500");

        // The next Ctrl+Z takes back the tempo again, the one after it the Add.
        press (ctrl ('z'));
        // Two undos take back first the redone tempo and then the Add, which leaves one segment.
        // Shift+Command+Z then redoes the Add along with its selection.
        press (ctrl ('z'));
        EXPECT_EQ (state.getSegments().size(), 1u);
        press (ctrl ('z', true));
        EXPECT_EQ (state.getSegments().size(), 2u);
        EXPECT_EQ (state.getSelectedIndex(), 1);
    }

    TEST (AppCommandShortcuts, TheSegmentListPassesCtrlUpAndDownToTheTimeline)
    {
        if (! test::hasDisplay())
            GTEST_SKIP() << "no display to put a window on";

        MainComponent main;
        MainComponentControls controls (main);
        OnDesktop onDesktop (main);
        auto& state = main.getAppState();

        main.getCommandTable().invoke (commands::addHitPoint);
        main.getCommandTable().invoke (commands::addHitPoint);
        settle (main);

        // Focuses the frame rate combo box. With three segments the last is selected, so
        // Command+Up selects index 1.
        controls.fpsCombo.grabKeyboardFocus();
        main.getPeer()->handleKeyPress (ctrl (juce::KeyPress::upKey));
        settle (main);
        EXPECT_EQ (state.getSelectedIndex(), 1);
        // The now-selected row shows a frame rate of 24.
        EXPECT_EQ (controls.selected().frameRateLabel, "24");
    }

    //==============================================================================
    TEST (SessionTitle, FollowsTheFileAndItsUnsavedChangesThroughEachCommand)
    {
        if (! test::hasDisplay())
            GTEST_SKIP() << "message boxes need a display";

        ScratchFolder scratch;
        MainComponent main;
        auto& session = main.getSessionController();
        auto& table = main.getCommandTable();
        auto& state = main.getAppState();

        // Builds the expected title from the app name, the emDash constant and the file name,
        // adding the bullet constant when there are unsaved changes.
        auto named = [&] (const juce::String& fileName, bool unsaved)
        {
            return "Spanmark " + emDash + " " + fileName + (unsaved ? " " + bullet : juce::String());
        };

        // Settles first so the title has followed the last step; the step name labels any failure.
        auto expectTitle = [&] (const juce::String& title, bool unsaved, const char* step)
        {
            settle (main);
            EXPECT_EQ (session.getWindowTitle(), title) << step;
            EXPECT_EQ (session.hasUnsavedChanges(), unsaved) << step;
        };

        // A session without a file is never "unsaved": the kept copy holds it.
        expectTitle ("Spanmark", false, "fresh");
        setTempo (main, 100.0);
        expectTitle ("Spanmark", false, "unnamed, edited");

        const auto cue = scratch.folder.getChildFile ("Cue 1.spanmark");
        ASSERT_TRUE (session.saveToFile (cue));
        expectTitle (named ("Cue 1.spanmark", false), false, "saved");
        // A save puts the file on the recent list.
        EXPECT_EQ (session.getRecentFiles(), juce::StringArray (cue.getFullPathName()));

        setTempo (main, 101.0);
        expectTitle (named ("Cue 1.spanmark", true), true, "edited");
        // Unsaved state compares the content with what was saved, so setting the tempo back to 100
        // clears it.
        setTempo (main, 100.0);
        expectTitle (named ("Cue 1.spanmark", false), false, "edited back to what was saved");

        // Moving the selection is not a change to the session's content.
        table.invoke (commands::addHitPoint);
        expectTitle (named ("Cue 1.spanmark", true), true, "Add Hit Point");
        table.invoke (commands::saveSession);
        expectTitle (named ("Cue 1.spanmark", false), false, "Save to the named file, without a dialog");
        // Saving to a file that already has a name writes without a dialog, so no box opens.
        EXPECT_TRUE (test::openAlertWindows().empty());
        table.invoke (commands::previousHitPoint);
        expectTitle (named ("Cue 1.spanmark", false), false, "Previous Hit Point");

        for (auto id : { commands::musicalMode, commands::removeHitPoint, commands::clearAll })
        {
            table.invoke (id);
            expectTitle (named ("Cue 1.spanmark", true), true, "an editing command");
            table.invoke (commands::saveSession);
            expectTitle (named ("Cue 1.spanmark", false), false, "saved again");
        }

        // New Session with unsaved changes asks first; Cancel keeps everything.
        setTempo (main, 77.0);
        table.invoke (commands::newSession);
        // New Session with unsaved changes asks first, naming the file in the question.
        ASSERT_NE (onlyAlert(), nullptr);
        EXPECT_EQ (test::alertMessage (*onlyAlert()), "Save changes to Cue 1.spanmark?");
        answerAlert (cancelButton);
        expectTitle (named ("Cue 1.spanmark", true), true, "New Session, cancelled");
        EXPECT_EQ (state.getSelectedSegment().tempoBpm, 77.0);

        table.invoke (commands::newSession);
        answerAlert (dontSaveButton);
        expectTitle ("Spanmark", false, "New Session, Don't Save");
        EXPECT_EQ (state.getSegments().size(), 1u);
        EXPECT_EQ (state.getSelectedSegment().tempoBpm, 120.0);
        // Don't Save discards the 77 and leaves the file as it was last saved.
        EXPECT_NE (readSessionFile (cue).segments.at (0).tempoBpm, 77.0);

        // Open a recent session, edit it, open another: Save writes the first before the second opens.
        ASSERT_TRUE (session.openFile (cue));
        expectTitle (named ("Cue 1.spanmark", false), false, "opened");
        setTempo (main, 66.0);
        const auto other = scratch.folder.getChildFile ("Cue 2.spanmark");
        ASSERT_TRUE (writeSessionFile (other, { SegmentData() }, 0));
        // openRecent asks about the unsaved 66 first; the title keeps the first file until the
        // question is answered.
        session.openRecent (other);
        expectTitle (named ("Cue 1.spanmark", true), true, "asked before opening");
        answerAlert (saveButton);
        expectTitle (named ("Cue 2.spanmark", false), false, "the other session");
        // Save writes 66 to the first file before the other opens, and both files head the recent
        // list, newest first.
        EXPECT_EQ (readSessionFile (cue).segments.at (0).tempoBpm, 66.0);
        EXPECT_EQ (session.getRecentFiles(), juce::StringArray (other.getFullPathName(), cue.getFullPathName()));

        // Undoing the open goes back to the first session and its file, as saved; Redo opens the
        // other one again. Neither is taken for an unsaved change.
        table.invoke (commands::undo);
        // The first undo returns to the first session as it was when the other was opened over it.
        // The second undo takes back the tempo edit, which makes the session unsaved against the
        // file holding 66.
        expectTitle (named ("Cue 1.spanmark", false), false, "open undone");
        EXPECT_EQ (state.getSelectedSegment().tempoBpm, 66.0);
        table.invoke (commands::undo);
        expectTitle (named ("Cue 1.spanmark", true), true, "the edit before it undone");
        table.invoke (commands::redo);
        // Two redos: first the tempo edit, then the open.
        table.invoke (commands::redo);
        expectTitle (named ("Cue 2.spanmark", false), false, "open redone");
        EXPECT_EQ (state.getSelectedSegment().tempoBpm, 120.0);
    }

    TEST (SessionTitle, QuittingAsksOnlyForANamedSessionWithUnsavedChanges)
    {
        if (! test::hasDisplay())
            GTEST_SKIP() << "message boxes need a display";

        ScratchFolder scratch;
        MainComponent main;
        auto quits = 0;
        auto quit = [&quits]
        { ++quits; };

        setTempo (main, 90.0);
        // requestQuit calls the given function when quitting goes ahead; without a file it does so
        // at once.
        main.requestQuit (quit);
        EXPECT_EQ (quits, 1) << "an unnamed session quits at once";
        EXPECT_TRUE (test::openAlertWindows().empty());

        ASSERT_TRUE (main.getSessionController().saveToFile (scratch.folder.getChildFile ("Cue.spanmark")));
        main.requestQuit (quit);
        EXPECT_EQ (quits, 2) << "a saved session quits at once";

        setTempo (main, 91.0);
        main.requestQuit (quit);
        main.requestQuit (quit); // a second request while the question is open is dropped
        // Cancel keeps the app running: the count stays at 2, and the dropped second request adds
        // nothing.
        answerAlert (cancelButton);
        EXPECT_EQ (quits, 2);

        main.requestQuit (quit);
        answerAlert (dontSaveButton);
        EXPECT_EQ (quits, 3);
        // Don't Save quits and leaves the file at 90, the tempo from its last save.
        EXPECT_EQ (readSessionFile (scratch.folder.getChildFile ("Cue.spanmark")).segments.at (0).tempoBpm, 90.0);

        main.requestQuit (quit);
        answerAlert (saveButton);
        EXPECT_EQ (quits, 4);
        EXPECT_EQ (readSessionFile (scratch.folder.getChildFile ("Cue.spanmark")).segments.at (0).tempoBpm, 91.0);
        EXPECT_FALSE (main.getSessionController().hasUnsavedChanges());
    }

    TEST (SessionFiles, RefusedAndMissingFilesLeaveTheSessionAsItWasAndSaySo)
    {
        if (! test::hasDisplay())
            GTEST_SKIP() << "message boxes need a display";

        ScratchFolder scratch;
        MainComponent main;
        auto& session = main.getSessionController();
        setTempo (main, 93.0);

        const auto notASession = scratch.folder.getChildFile ("notes.spanmark");
        notASession.replaceWithText ("hello");
        // For a refused file, openFile returns false and says why in a box, while the state keeps
        // 93 and the title names no file.
        EXPECT_FALSE (session.openFile (notASession));
        ASSERT_NE (onlyAlert(), nullptr);
        EXPECT_EQ (test::alertMessage (*onlyAlert()), "notes.spanmark is not a Spanmark session.");
        test::dismissAlertWindows();
        EXPECT_EQ (main.getAppState().getSelectedSegment().tempoBpm, 93.0);
        EXPECT_EQ (session.getWindowTitle(), "Spanmark");

        // A recent session whose file is gone is taken off the list.
        const auto gone = scratch.folder.getChildFile ("gone.spanmark");
        // Saved and then deleted, so the recent list holds a path whose file is gone.
        ASSERT_TRUE (session.saveToFile (gone));
        ASSERT_TRUE (gone.deleteFile());
        session.openRecent (gone);
        ASSERT_NE (onlyAlert(), nullptr);
        EXPECT_EQ (test::alertMessage (*onlyAlert()), "gone.spanmark no longer exists, so it was taken off the recent sessions.");
        test::dismissAlertWindows();
        EXPECT_TRUE (session.getRecentFiles().isEmpty());

        // A failed save keeps the file name it had.
        EXPECT_FALSE (session.saveToFile (scratch.folder.getChildFile ("no such folder").getChildFile ("x.spanmark")));
        ASSERT_NE (onlyAlert(), nullptr);
        EXPECT_EQ (test::alertMessage (*onlyAlert()), "x.spanmark could not be saved.");
        test::dismissAlertWindows();
        // The save fails because the folder does not exist, so the session file stays
        // gone.spanmark, the last name that was set.
        EXPECT_EQ (session.getSessionFile(), gone);
    }

    TEST (SessionFiles, SavingOverAFileKeepsItsPermissionsAndALinkKeepsItsTarget)
    {
        ScratchFolder scratch;
        MainComponent main;
        auto& session = main.getSessionController();
        const auto cue = scratch.folder.getChildFile ("Cue 1.spanmark");
        const auto link = scratch.folder.getChildFile ("current cue.spanmark");

        ASSERT_TRUE (session.saveToFile (cue));
        ASSERT_TRUE (std::filesystem::exists (cue.getFullPathName().toStdString()));
        const auto cuePath = std::filesystem::path (cue.getFullPathName().toStdString());
        // Sets uncommon permissions on the target so the test can see that they survive the save.
        std::filesystem::permissions (cuePath, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read);
        ASSERT_TRUE (cue.createSymbolicLink (link, true));

        setTempo (main, 97.0);
        // Saving through the link writes the target: the link still points at cue, cue holds 97
        // with its permissions, and the session keeps the link as its file.
        ASSERT_TRUE (session.saveToFile (link));
        EXPECT_TRUE (link.isSymbolicLink());
        EXPECT_EQ (link.getLinkedTarget(), cue);
        EXPECT_EQ (readSessionFile (cue).segments.at (0).tempoBpm, 97.0);
        EXPECT_EQ (std::filesystem::status (cuePath).permissions(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read);
        EXPECT_EQ (session.getSessionFile(), link);
    }

    TEST (SessionFiles, SaveAddsTheExtensionAsExportDoes)
    {
        const juce::File folder ("/tmp/cues");

        // No extension, or .txt, ends in .spanmark. An existing .spanmark is kept in any case.
        // Other dotted endings such as .3 and .draft are kept, with .spanmark added after them.
        const struct
        {
            const char* chosen;
            const char* written;
        } cases[] = {
            { "Cue 12", "Cue 12.spanmark" },
            { "Cue 12.txt", "Cue 12.spanmark" },
            { "Cue 12.SPANMARK", "Cue 12.SPANMARK" },
            { "Cue.12.spanmark", "Cue.12.spanmark" },
            { "Cue 1M1 v2.3", "Cue 1M1 v2.3.spanmark" },
            { "Cue 1M1 v2.draft", "Cue 1M1 v2.draft.spanmark" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (SessionController::sessionSaveTarget (folder.getChildFile (c.chosen)), folder.getChildFile (c.written)) << c.chosen;
    }

    //==============================================================================
    TEST (KeptSession, TheNextRunReopensTheSessionAsItWasAndTheMenuOffersTheRunsBefore)
    {
        if (! test::hasDisplay())
            GTEST_SKIP() << "message boxes need a display";

        ScratchFolder scratch;
        const auto kept = scratch.folder.getChildFile ("last-session.spanmark");
        const auto cue = scratch.folder.getChildFile ("Cue 1.spanmark");

        {
            MainComponent main (scratch.folder);
            EXPECT_FALSE (main.getSessionController().canRestoreLastSession());
            main.getCommandTable().invoke (commands::addHitPoint);
            setTempo (main, 87.5);
            // keepLastSessionNow writes the kept copy immediately, and it holds two segments after
            // the Add.
            ASSERT_TRUE (main.getSessionController().keepLastSessionNow());
            EXPECT_EQ (readSessionFile (kept).segments.size(), 2u);

            setTempo (main, 88.0); // written as the window goes
        }

        {
            // Untitled work comes back by itself, selection included, with nothing to undo; a
            // run without changes leaves the copies alone.
            MainComponent main (scratch.folder);
            auto& state = main.getAppState();
            ASSERT_EQ (state.getSegments().size(), 2u);
            EXPECT_EQ (state.getSelectedIndex(), 1);
            EXPECT_EQ (state.getSegments()[1].tempoBpm, 88.0);
            EXPECT_EQ (main.getSessionController().getWindowTitle(), "Spanmark");
            EXPECT_FALSE (state.canUndo());
        }

        // The second run changed nothing, so the kept copy was not moved aside to a numbered copy.
        EXPECT_FALSE (scratch.folder.getChildFile ("last-session.1.spanmark").exists());

        {
            // Saved to a file, then changed: the next run shows the file with the changes.
            MainComponent main (scratch.folder);
            // Saved to a file and then changed to 60; the kept copy from this run holds the
            // change.
            ASSERT_TRUE (main.getSessionController().saveToFile (cue));
            setTempo (main, 60.0);
        }

        {
            MainComponent main (scratch.folder);
            auto& session = main.getSessionController();
            // The file and its unsaved change both come back, so the title ends with the bullet.
            settle (main);
            EXPECT_EQ (session.getWindowTitle(), "Spanmark " + emDash + " Cue 1.spanmark " + bullet);
            EXPECT_TRUE (session.hasUnsavedChanges());
            EXPECT_EQ (main.getAppState().getSegments()[1].tempoBpm, 60.0);

            // The runs before, newest first, by time and file.
            const auto items = itemsOf (session.createRestoreMenu());
            ASSERT_EQ (items.size(), 2u);
            EXPECT_TRUE (items[0].endsWith (" " + emDash + " Cue 1.spanmark")) << items[0];
            EXPECT_TRUE (items[1].endsWith (" " + emDash + " Untitled")) << items[1];
            // The older entry's label starts with its copy's modification time as day, month,
            // year, hour and minute.
            EXPECT_TRUE (items[1].startsWith (juce::File (scratch.folder.getChildFile ("last-session.1.spanmark")).getLastModificationTime().formatted ("%d %b %Y, %H:%M")));

            // Restoring asks about the unsaved changes first and brings the copy back without a file.
            session.restoreLastSession (1);
            // Index 1 is the untitled run's copy; Don't Save answers the question about the
            // unsaved 60.
            answerAlert (dontSaveButton);
            settle (main);
            EXPECT_EQ (session.getWindowTitle(), "Spanmark");
            EXPECT_EQ (main.getAppState().getSegments()[1].tempoBpm, 88.0);
            // Don't Save leaves Cue 1 as it was saved, with 88 from before the change to 60.
            EXPECT_EQ (readSessionFile (cue).segments.at (1).tempoBpm, 88.0);
        }
    }

    TEST (KeptSession, ADamagedCopyIsSetAsideAndTheRunStartsFreshWithoutAWord)
    {
        ScratchFolder scratch;
        const auto kept = scratch.folder.getChildFile ("last-session.spanmark");
        // A truncated copy that cannot be read as a session.
        ASSERT_TRUE (kept.replaceWithText ("{\"format\": \"spanmark-session\", \"vers"));

        MainComponent main (scratch.folder);
        settle (main);
        EXPECT_EQ (main.getAppState().getSegments().size(), 1u);
        EXPECT_EQ (main.getAppState().getSelectedSegment().tempoBpm, SegmentData().tempoBpm);
        EXPECT_TRUE (test::openAlertWindows().empty());
        // The damaged copy is moved aside under the damaged name with its content unchanged, and
        // the run starts with a single default segment and no box.
        EXPECT_FALSE (kept.exists());
        EXPECT_EQ (scratch.folder.getChildFile ("last-session.damaged.spanmark").loadFileAsString(), "{\"format\": \"spanmark-session\", \"vers");
    }

    TEST (KeptSession, AFailedCopyIsToldOnceInTheHeaderWithoutInterruptingTheTyping)
    {
        ScratchFolder scratch;

        // The app's folder cannot be made while a file has its name.
        const auto blocker = scratch.folder.getChildFile ("Spanmark");
        ASSERT_TRUE (blocker.replaceWithText ("in the way"));

        // Given the blocking file's path as its folder, the main component cannot make the folder
        // for the kept copy.
        MainComponent main (blocker);
        const auto& notice = main.getKeepingNotice();
        EXPECT_FALSE (notice.isVisible());

        setTempo (main, 95.0);
        // keepLastSessionNow reports the failure; the notice appears after settling, with no
        // message box to break the typing.
        EXPECT_FALSE (main.getSessionController().keepLastSessionNow());
        settle (main);
        EXPECT_TRUE (notice.isVisible());
        EXPECT_EQ (notice.getText(), "Spanmark could not keep a copy of this session for recovery: the folder " + blocker.getFullPathName() + " could not be made.");
        EXPECT_TRUE (test::openAlertWindows().empty());

        // Once the file is gone the folder can be made, so the next keep succeeds and the notice
        // hides.
        ASSERT_TRUE (blocker.deleteFile());
        setTempo (main, 96.0);
        EXPECT_TRUE (main.getSessionController().keepLastSessionNow());
        settle (main);
        EXPECT_FALSE (notice.isVisible());
    }

    TEST (KeptSession, TheRecentListLastsFromOneRunToTheNext)
    {
        ScratchFolder scratch;
        const auto a = scratch.folder.getChildFile ("a.spanmark");
        const auto b = scratch.folder.getChildFile ("b.spanmark");

        {
            MainComponent main (scratch.folder);
            ASSERT_TRUE (main.getSessionController().saveToFile (a));
            // Two saves put both files on the list, with b first as the newest.
            ASSERT_TRUE (main.getSessionController().saveToFile (b));
        }

        MainComponent main (scratch.folder);
        auto& session = main.getSessionController();
        EXPECT_EQ (session.getRecentFiles(), juce::StringArray (b.getFullPathName(), a.getFullPathName()));
        // The recent menu lists the file names, then a separator and Clear Recent.
        EXPECT_EQ (itemsOf (session.createRecentMenu()), (std::vector<juce::String> { "b.spanmark", "a.spanmark", emDash, "Clear Recent" }));

        session.clearRecent();
        // The cleared list is kept too: a new main component on the same folder starts with it
        // empty.
        MainComponent next (scratch.folder);
        EXPECT_TRUE (next.getSessionController().getRecentFiles().isEmpty());
    }

    //==============================================================================
    TEST (MenuBarWindow, TheBarTakesItsHeightFromTheContentAtBothFittedSizes)
    {
        // Two screens whose fitted heights differ, 920 and 720, so the layout under the bar is
        // checked at both.
        const struct
        {
            juce::Rectangle<int> userArea;
            int width, height;
        } screens[] = {
            { { 0, 0, 1920, 1080 }, 1280, 920 },
            { { 0, 0, 1366, 768 }, 1280, 720 },
        };

        for (const auto& screen : screens)
        {
            const auto geometry = fitWindowToUserArea (screen.userArea);
            ASSERT_EQ (geometry.width, screen.width);
            ASSERT_EQ (geometry.height, screen.height);

            auto main = std::make_unique<MainComponent>();
            juce::DocumentWindow window ("Spanmark", juce::Colours::black, juce::DocumentWindow::allButtons, false);
            window.setUsingNativeTitleBar (true);
            // Non-owned content that resizes with the window; main stays owned by the unique_ptr.
            window.setContentNonOwned (main.get(), true);
            window.setMenuBar (&main->getCommandTable());
            window.setSize (geometry.width, geometry.height);

            auto* bar = window.getMenuBarComponent();
            ASSERT_NE (bar, nullptr);
            const auto barHeight = bar->getHeight();
            EXPECT_GT (barHeight, 0);
            EXPECT_EQ (window.getBounds().getHeight(), geometry.height);
            // The window keeps the fitted height, and the content starts below the bar, losing
            // exactly the bar's height.
            EXPECT_EQ (main->getBounds(), juce::Rectangle<int> (0, barHeight, geometry.width, geometry.height - barHeight));

            // The result viewport gives up the bar's height; everything else keeps its size and
            // stays inside the content.
            MainComponentControls controls (*main);
            EXPECT_GT (controls.resultViewport.getHeight(), 100);
            // The Clear All button's bottom is measured from the content's bottom, so it follows
            // the shortened content.
            EXPECT_EQ (controls.boundsInMain (controls.clearAllButton).getBottom(), main->getHeight() - 4 - 16 - 10);
            EXPECT_EQ (controls.tempoEditor.getHeight(), 44);

            const auto image = window.createComponentSnapshot (window.getLocalBounds());
            test::writePng (image, "main_window_with_menu_bar_" + juce::String (geometry.width) + "x" + juce::String (geometry.height));

            // The accent strip under the header moved down by the bar's height.
            const auto strip = image.getPixelAt (100, barHeight + 90);
            // Sampled at the strip's position moved down by the bar's height, the pixel must be
            // clearly green.
            EXPECT_GT ((int) strip.getGreen() - (int) strip.getRed(), 25);

            // Detaches the menu bar and the content before main and the window are destroyed.
            window.setMenuBar (nullptr);
            window.clearContentComponent();
        }
    }
} // namespace
} // namespace spanmark
