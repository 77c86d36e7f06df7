/*
 * Tests for the main window's keyboard order, keyboard-only editing, focus rings and the titles
 * and descriptions screen readers get. Most tests build a real MainComponent, put it on the
 * desktop with OnDesktop, and skip when there is no display. The helpers drive it the way the
 * window system would. Keyboard sends keys to the window's peer and calls settle after each key,
 * so every assertion sees the refreshed window. tabOrder and describe turn the focus traverser's
 * order into "kind:title" strings to compare with expected lists. focusRingPixels counts
 * accent-coloured pixels on a snapshot's border to tell whether a ring is drawn.
 */
#include "AlertTestSupport.h"
#include "MainComponentControls.h"
#include "TestHelpers.h"
#include "UiTestSupport.h"
#include "session/io/SessionFile.h"
#include "theme/Palette.h"
#include "ui/main/MainComponent.h"
#include "ui/main/ModeSelectorComponent.h"
#include "ui/main/ResultBoxComponent.h"
#include "ui/main/SegmentListComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace spanmark
{
namespace
{
    using test::MainComponentControls;
    using test::OnDesktop;

    /** Delivers what the controls posted (text changes, Return, clicks) and then the session's
        change message, so that the window has refreshed.
    */
    void settle (MainComponent& main)
    {
        // The first pass delivers what the controls posted, which can change the session. The
        // state then sends its change message so the window refreshes. The last pass delivers
        // anything posted while that change was handled. Without it, assertions could see the
        // window one step behind.
        test::dispatchPendingMessages();
        main.getAppState().dispatchPendingMessages();
        test::dispatchPendingMessages();
    }

    /** A control by kind and name: its title, or for a control without one (a switch button
        named by its text) the title its accessibility handler gives.
    */
    juce::String describe (juce::Component& component)
    {
        // The casts are tried in this order and the first match names the kind; a component
        // matching none of them is "other".
        const auto* kind = dynamic_cast<juce::TextEditor*> (&component) != nullptr ? "editor"
                           : dynamic_cast<juce::ComboBox*> (&component) != nullptr ? "combo"
                           : dynamic_cast<juce::Button*> (&component) != nullptr   ? "button"
                           : dynamic_cast<juce::ListBox*> (&component) != nullptr  ? "list"
                           : dynamic_cast<juce::Viewport*> (&component) != nullptr ? "viewport"
                                                                                   : "other";

        auto name = component.getTitle();

        // Switch buttons have no title, so the handler's title (their button text) is used, giving
        // strings such as "button:SWITCH TO DURATION".
        if (name.isEmpty())
            if (auto* handler = component.getAccessibilityHandler())
                name = handler->getTitle();

        // Kind and name are joined with a colon, so two controls of different kinds may share a
        // title and still describe differently.
        return juce::String (kind) + ":" + name;
    }

    /** Every control Tab reaches, in the order it reaches them. */
    std::vector<juce::String> tabOrder (MainComponent& main)
    {
        std::vector<juce::String> order;

        // A fresh traverser is made for each call, so the order reflects the controls as they
        // stand after the last settle. Expected lists are compared in order, not as sets.
        for (auto* component : main.createKeyboardFocusTraverser()->getAllComponents (&main))
            order.push_back (describe (*component));

        return order;
    }

    /** Keys pressed on the main component's window, delivered as the window system delivers
        them: to the focused control, with Tab moving the focus when no control takes it.
    */
    struct Keyboard
    {
        // Holds a reference only, so the Keyboard must not outlive the MainComponent it presses
        // on.
        explicit Keyboard (MainComponent& m)
            : main (m)
        {
        }

        void press (const juce::KeyPress& key)
        {
            // The peer exists only while the component is on the desktop, which is why the tests
            // create OnDesktop first.
            auto* peer = main.getPeer();
            // An ASSERT inside this void helper returns from press only, not from the calling
            // test.
            ASSERT_NE (peer, nullptr);
            // Going through the peer routes the key to the focused control, and lets Tab move the
            // focus when that control does not use the key.
            peer->handleKeyPress (key);
            // Settling after every key lets each keystroke's effect (stored text, moved focus) be
            // checked before the next one arrives.
            settle (main);
        }

        void tab() { press (juce::KeyPress (juce::KeyPress::tabKey)); }
        void shiftTab() { press (juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0)); }
        void returnKey() { press (juce::KeyPress (juce::KeyPress::returnKey)); }

        /** Selects all of the focused editor's text and types over it, key by key. */
        void typeOver (const juce::String& text)
        {
            // The command modifier with the letter a selects all text in the focused editor, so
            // the characters that follow replace it instead of appending.
            press (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0));

            // Each character is sent as its own key press, with the character as both key code and
            // text, and settled in turn, as a typist would deliver it.
            for (auto character : text)
                press (juce::KeyPress ((int) character, juce::ModifierKeys(), character));
        }

        MainComponent& main;
    };

    //==============================================================================
    // The light accent of the focus ring, with room for anti-aliasing and the button under it.
    bool isFocusRingColour (juce::Colour c)
    {
        // The ring is drawn in the accent made brighter by half, so the comparison starts from the
        // same derived colour.
        const auto ring = theme::palette::accent.brighter (0.5f);

        // Each channel may differ by up to 14. If the ring's red is 200, a pixel with red 190
        // counts and one with red 185 does not.
        return std::abs ((int) c.getRed() - (int) ring.getRed()) <= 14
               && std::abs ((int) c.getGreen() - (int) ring.getGreen()) <= 14
               && std::abs ((int) c.getBlue() - (int) ring.getBlue()) <= 14;
    }

    /** Pixels of the focus ring's colour in the outer 4 pixels of a component, where the ring
        is drawn (inside, text on an accent fill blends into similar shades).
    */
    int focusRingPixels (juce::Component& component)
    {
        // The snapshot is taken in the component's own coordinates, so its bounds start at 0,0 and
        // the loops can test x and y directly.
        const auto image = test::snapshot (component);
        const auto bounds = image.getBounds();
        // Only the band outside this rectangle is scanned. For a 100×30 control, inner is 92×22,
        // leaving 3000 − 2024 = 976 border pixels.
        const auto inner = bounds.reduced (4);
        auto count = 0;

        for (auto y = 0; y < bounds.getHeight(); ++y)
            for (auto x = 0; x < bounds.getWidth(); ++x)
                if (! inner.contains (x, y) && isFocusRingColour (image.getPixelAt (x, y)))
                    ++count;

        return count;
    }

    //==============================================================================
    TEST (KeyboardOrder, TabFollowsTheWindowFromTheInputsToTheCommandsAndTheList)
    {
        // Every test that needs a window skips here rather than failing on a machine with no
        // display.
        if (! test::hasDisplay())
            GTEST_SKIP() << "no display to put a window on";

        MainComponent main;
        // The window must stay alive for the whole test; the peer, focus and snapshots all depend
        // on it.
        OnDesktop window (main);

        // Timecode input and Bars / Beats: the duration and the bars are not in use, and a single
        // segment cannot be removed, so Tab passes those by.
        const std::vector<juce::String> fresh {
            "button:SWITCH TO DURATION",
            "editor:Start timecode",
            "editor:End timecode",
            "combo:Frame rate",
            "button:Bars / Beats",
            "button:Tempo",
            "button:Duration",
            "button:Perfect Fit",
            "editor:Time signature numerator",
            "combo:Time signature denominator",
            "editor:Tempo",
            "button:Clear All",
            "button:Copy Result",
            "button:Export CSV",
            "button:Help",
            "button:Musical Mode",
            "list:Segments",
            "button:Add Hit Point",
        };

        // A fresh session starts with timecode input and Bars / Beats mode, as the expected list
        // shows.
        EXPECT_EQ (tabOrder (main), fresh);

        // Duration input swaps the start and end editors for the duration editor, and Tempo mode
        // swaps the tempo editor for the bars editor. The switch button's text becomes "DURATION
        // ACTIVE".
        main.getAppState().updateSelectedSegment ([] (SegmentData& segment)
                                                  {
                                                      segment.durationInput = true;
                                                      segment.mode = CalcMode::Tempo; });
        // A second segment makes "Remove hit point" usable, so it joins the end of the order.
        main.getAppState().addSegment();
        settle (main);

        const std::vector<juce::String> durationAndTempo {
            "button:DURATION ACTIVE",
            "editor:Duration in seconds",
            "combo:Frame rate",
            "button:Bars / Beats",
            "button:Tempo",
            "button:Duration",
            "button:Perfect Fit",
            "editor:Time signature numerator",
            "combo:Time signature denominator",
            "editor:Bars",
            "button:Clear All",
            "button:Copy Result",
            "button:Export CSV",
            "button:Help",
            "button:Musical Mode",
            "list:Segments",
            "button:Add Hit Point",
            "button:Remove hit point",
        };

        EXPECT_EQ (tabOrder (main), durationAndTempo);
    }

    TEST (KeyboardOrder, ALongResultIsReachedBetweenTheInputsAndTheCommands)
    {
        if (! test::hasDisplay())
            GTEST_SKIP() << "no display to put a window on";

        MainComponent main;
        MainComponentControls controls (main);
        OnDesktop window (main);

        // Perfect Fit in a short window: the strategy cards do not fit.
        main.getAppState().updateSelectedSegment ([] (SegmentData& segment)
                                                  { segment.mode = CalcMode::PerfectFit; });
        // At 1100×600 the Perfect Fit result overflows its viewport. The assertion below makes the
        // scrolling a precondition, not something the test relies on by chance.
        main.setSize (1100, 600);
        settle (main);
        ASSERT_TRUE (controls.resultViewport.getVerticalScrollBar().isVisible()) << "the result should scroll at this size";

        auto order = tabOrder (main);
        // The result viewport must sit between the last input and the first command, so Tab
        // reaches it before Clear All.
        const auto result = std::find (order.begin(), order.end(), "viewport:Result");
        ASSERT_NE (result, order.end());
        EXPECT_EQ (*std::prev (result), "editor:Tempo");
        EXPECT_EQ (*std::next (result), "button:Clear All");

        // A result that fits has nothing to scroll, so Tab passes it by.
        main.setSize (1280, 920);
        settle (main);
        ASSERT_FALSE (controls.resultViewport.getVerticalScrollBar().isVisible());
        order = tabOrder (main);
        EXPECT_EQ (std::find (order.begin(), order.end(), "viewport:Result"), order.end());
    }

    //==============================================================================
    TEST (KeyboardWalk, OneCalculationWithTabTypingReturnAndCursorKeysAlone)
    {
        if (! test::hasDisplay())
            GTEST_SKIP() << "no display to put a window on";

        MainComponent main;
        MainComponentControls controls (main);
        OnDesktop window (main);
        Keyboard keys (main);

        // As when the window gets the focus: the first control takes it.
        main.grabKeyboardFocus();
        ASSERT_TRUE (controls.inputModeButton.hasKeyboardFocus (false));

        keys.tab();
        ASSERT_TRUE (controls.startEditor.hasKeyboardFocus (true));

        // Typing stores the text as it stands; leaving the field completes the edit: the
        // timecode is stored and shown in full.
        keys.typeOver ("0:0:2:0");
        EXPECT_EQ (controls.selected().startTimecode, "0:0:2:0");
        EXPECT_EQ (controls.startEditor.getText(), "0:0:2:0");
        keys.tab();
        ASSERT_TRUE (controls.endEditor.hasKeyboardFocus (true));
        EXPECT_EQ (controls.startEditor.getText(), "00:00:02:00");
        EXPECT_EQ (controls.selected().startTimecode, "00:00:02:00");

        // Return completes it too, and leaves the focus where it is.
        keys.typeOver ("0:0:14:0");
        EXPECT_EQ (controls.endEditor.getText(), "0:0:14:0");
        // Return completes the edit like leaving the field, but the following assertion shows the
        // focus stays in the end editor.
        keys.returnKey();
        EXPECT_EQ (controls.endEditor.getText(), "00:00:14:00");
        EXPECT_TRUE (controls.endEditor.hasKeyboardFocus (true));

        keys.tab();
        ASSERT_TRUE (controls.fpsCombo.hasKeyboardFocus (true));
        // The down key on the focused combo box moves its choice, and the segment's frame rate
        // label is updated from it at once.
        keys.press (juce::KeyPress (juce::KeyPress::downKey));
        EXPECT_EQ (controls.selected().frameRateLabel, "25");

        keys.tab();
        // Mode buttons are found by name inside the selector, because MainComponentControls does
        // not expose them one by one.
        auto* barsBeats = test::findDescendantAs<juce::Button> (controls.modeSelector, "Bars / Beats");
        auto* tempoMode = test::findDescendantAs<juce::Button> (controls.modeSelector, "Tempo");
        ASSERT_NE (barsBeats, nullptr);
        ASSERT_NE (tempoMode, nullptr);
        EXPECT_TRUE (barsBeats->hasKeyboardFocus (false));

        keys.tab();
        ASSERT_TRUE (tempoMode->hasKeyboardFocus (false));
        // Return presses the focused mode button. In Tempo mode the tempo is the output, so its
        // editor is disabled.
        keys.returnKey();
        EXPECT_EQ (controls.selected().mode, CalcMode::Tempo);
        EXPECT_FALSE (controls.tempoEditor.isEnabled());

        // Duration, Perfect Fit, numerator, denominator, then bars: the tempo is computed now.
        for (int i = 0; i < 5; ++i)
            keys.tab();

        ASSERT_TRUE (controls.barsEditor.hasKeyboardFocus (true));
        keys.typeOver ("8");
        keys.tab();
        EXPECT_TRUE (controls.clearAllButton.hasKeyboardFocus (false));
        EXPECT_EQ (controls.barsEditor.getText(), "8");

        // 8 bars of 4/4 are 32 beats; over the 12 seconds from 2 s to 14 s that is 160 BPM.
        EXPECT_EQ (controls.shownResult().headline, "160.000 BPM");

        // Shift+Tab from Clear All comes back to bars, and the next Tab returns to Clear All, so
        // both directions agree.
        keys.shiftTab();
        EXPECT_TRUE (controls.barsEditor.hasKeyboardFocus (true));
        keys.tab();

        // Copy Result, Export CSV, Help, musical mode, then the list and its Add button.
        for (int i = 0; i < 6; ++i)
            keys.tab();

        ASSERT_EQ (describe (*juce::Component::getCurrentlyFocusedComponent()), "button:Add Hit Point");
        // Return on the focused Add button adds a segment and selects it, giving two segments with
        // index 1 selected.
        keys.returnKey();
        ASSERT_EQ (main.getAppState().getSegments().size(), 2u);
        EXPECT_EQ (main.getAppState().getSelectedIndex(), 1);

        // The cursor keys in the list choose the segment the inputs show.
        keys.shiftTab();
        ASSERT_EQ (describe (*juce::Component::getCurrentlyFocusedComponent()), "list:Segments");
        // The up key in the list selects segment 0, and the start editor shows that segment's
        // timecode again. This shows the inputs follow the list's selection.
        keys.press (juce::KeyPress (juce::KeyPress::upKey));
        EXPECT_EQ (main.getAppState().getSelectedIndex(), 0);
        EXPECT_EQ (controls.startEditor.getText(), "00:00:02:00");

        // Space unchains the selected hit point and chains it again; the row says which.
        auto& list = dynamic_cast<SegmentListComponent&> (controls.segmentList);
        // Space toggles chaining on the selected row without changing which row is selected. The
        // row's accessible name changes its ending to match.
        keys.press (juce::KeyPress (juce::KeyPress::spaceKey));
        EXPECT_FALSE (main.getAppState().getSegments()[0].chainedToTimeline);
        EXPECT_TRUE (list.getNameForRow (0).endsWith (", standalone"));
        keys.press (juce::KeyPress (juce::KeyPress::spaceKey));
        EXPECT_TRUE (main.getAppState().getSegments()[0].chainedToTimeline);
        EXPECT_TRUE (list.getNameForRow (0).endsWith (", chained to the timeline"));
        EXPECT_EQ (main.getAppState().getSelectedIndex(), 0);

        // F2 names it in place: the old name is selected, so typing replaces it; Return keeps
        // the name and gives the focus back to the list.
        keys.press (juce::KeyPress (juce::KeyPress::F2Key));
        // F2 moves the focus into an in-place name editor. The typed text replaces the old name
        // because the old name starts selected.
        ASSERT_EQ (describe (*juce::Component::getCurrentlyFocusedComponent()), "editor:Hit point name");

        for (auto character : juce::String ("1M3 door slam"))
            keys.press (juce::KeyPress ((int) character, juce::ModifierKeys(), character));

        keys.returnKey();
        EXPECT_EQ (main.getAppState().getSegments()[0].name, "1M3 door slam");
        ASSERT_EQ (describe (*juce::Component::getCurrentlyFocusedComponent()), "list:Segments");

        // Escape leaves the name as it was.
        keys.press (juce::KeyPress (juce::KeyPress::F2Key));
        keys.press (juce::KeyPress ('x', juce::ModifierKeys(), 'x'));
        // Escape cancels the rename: the stored name is kept, the editor closes and the focus goes
        // back to the list.
        keys.press (juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_EQ (main.getAppState().getSegments()[0].name, "1M3 door slam");
        EXPECT_FALSE (list.isRenaming());
        ASSERT_EQ (describe (*juce::Component::getCurrentlyFocusedComponent()), "list:Segments");

        // Past Remove, now that there are two segments, Tab comes round to the first control.
        keys.tab();
        keys.tab();
        EXPECT_EQ (describe (*juce::Component::getCurrentlyFocusedComponent()), "button:Remove hit point");
        keys.tab();
        EXPECT_TRUE (controls.inputModeButton.hasKeyboardFocus (false));
        keys.shiftTab();
        EXPECT_EQ (describe (*juce::Component::getCurrentlyFocusedComponent()), "button:Remove hit point");
    }

    TEST (KeyboardWalk, FieldsSelectTheirTextWhenEnteredAndTheCursorKeysStepNumbers)
    {
        if (! test::hasDisplay())
            GTEST_SKIP() << "no display to put a window on";

        MainComponent main;
        MainComponentControls controls (main);
        OnDesktop window (main);
        Keyboard keys (main);

        // Unlike typeOver, no select-all is sent here. The test relies on entering the field
        // selecting its text for it.
        auto typeKeys = [&keys] (const juce::String& text)
        {
            for (auto character : text)
                keys.press (juce::KeyPress ((int) character, juce::ModifierKeys(), character));
        };

        // Tab into a field selects its text: typing replaces it.
        main.grabKeyboardFocus();
        keys.tab();
        ASSERT_TRUE (controls.startEditor.hasKeyboardFocus (true));
        // Digits alone are accepted and, once the field is left, stored as "00:00:03:00".
        typeKeys ("00000300");
        keys.tab();
        EXPECT_EQ (controls.selected().startTimecode, "00:00:03:00");

        // Duration uses both the tempo and the bars.
        main.getAppState().updateSelectedSegment ([] (SegmentData& segment)
                                                  { segment.mode = CalcMode::Duration; });
        settle (main);

        // So does a click, as the window system delivers it.
        auto* peer = main.getPeer();
        ASSERT_NE (peer, nullptr);
        // Peer mouse events use main's coordinates, so the editor's centre is converted from the
        // editor's space into main's.
        const auto centre = main.getLocalPoint (&controls.tempoEditor, controls.tempoEditor.getLocalBounds().getCentre()).toFloat();
        const auto time = juce::Time::getMillisecondCounter();
        // A press with the left button held, then a release 20 ms later at the same point, makes
        // one click.
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centre, juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, time);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centre, juce::ModifierKeys(), 0.0f, 0.0f, time + 20);
        settle (main);
        ASSERT_TRUE (controls.tempoEditor.hasKeyboardFocus (true));
        EXPECT_EQ (controls.tempoEditor.getHighlightedText(), "120.000");

        struct Step
        {
            int keyCode;
            double tempo;
        };

        // Up and down step by 1 and Page Up and Page Down by 10: 120 → 121 → 131 → 130 → 120. Each
        // step is stored at once, and the focus stays in the field.
        for (const auto& step : { Step { juce::KeyPress::upKey, 121.0 },
                                  Step { juce::KeyPress::pageUpKey, 131.0 },
                                  Step { juce::KeyPress::downKey, 130.0 },
                                  Step { juce::KeyPress::pageDownKey, 120.0 } })
        {
            keys.press (juce::KeyPress (step.keyCode));
            EXPECT_EQ (controls.selected().tempoBpm, step.tempo);
            // The editor shows the stepped value with three decimals, as the session holds it.
            EXPECT_EQ (controls.tempoEditor.getText(), juce::String (step.tempo, 3));
            EXPECT_TRUE (controls.tempoEditor.hasKeyboardFocus (true));
        }

        controls.barsEditor.grabKeyboardFocus();
        // Bars start at 8, so up, up and down give 8 → 9 → 10 → 9.
        keys.press (juce::KeyPress (juce::KeyPress::upKey));
        keys.press (juce::KeyPress (juce::KeyPress::upKey));
        keys.press (juce::KeyPress (juce::KeyPress::downKey));
        EXPECT_EQ (controls.selected().bars, 9);
        EXPECT_EQ (controls.barsEditor.getText(), "9");
    }

    TEST (KeyboardWalk, AFocusedFieldNeverCarriesItsTextIntoAnotherSessionOrHitPoint)
    {
        if (! test::hasDisplay())
            GTEST_SKIP() << "no display to put a window on";

        // A session file holding one segment with an unusual tempo, so an opened session is easy
        // to tell apart from the other values.
        const juce::TemporaryFile saved (".spanmark");
        SegmentData opened;
        opened.tempoBpm = 117.834;
        ASSERT_TRUE (writeSessionFile (saved.getFile(), { opened }, 0));

        SegmentData first, second;
        first.tempoBpm = 100.0;
        second.tempoBpm = 90.0;

        // A command-modified key with no text character, as a menu shortcut arrives.
        const auto ctrl = [] (int key)
        { return juce::KeyPress (key, juce::ModifierKeys::commandModifier, 0); };

        // Each case types "44" into the focused tempo field and then replaces what the field
        // shows, by opening a file, starting a new session or moving to the next hit point.
        const struct
        {
            const char* name;
            bool returnFirst; // the typing completed with Return (the focus stays in the field)
            // When keys are queued they go straight to the peer without settling, so the
            // keystrokes and the switch are all still pending when settle runs.
            bool keysQueued; // the keys and the switch arrive together, before any message
            std::function<void (MainComponent&)> switchTo;
        } cases[] = {
            { "Open after Return", true, false, [&] (MainComponent& m)
              { m.getSessionController().openFile (saved.getFile()); } },
            { "Open while typing", false, false, [&] (MainComponent& m)
              { m.getSessionController().openFile (saved.getFile()); } },
            { "New Session with the keys queued", false, true, [&] (MainComponent& m)
              { m.getPeer()->handleKeyPress (ctrl ('n')); } },
            { "Next Hit Point after Return", true, false, [&] (MainComponent& m)
              { m.getCommandTable().invoke (commands::nextHitPoint); } },
        };

        for (const auto& c : cases)
        {
            // Each case gets a fresh window and session, so no case depends on what an earlier one
            // left behind.
            SCOPED_TRACE (c.name);
            MainComponent main;
            MainComponentControls controls (main);
            OnDesktop window (main);
            Keyboard keys (main);
            auto& state = main.getAppState();
            // Two segments with different tempos, segment 0 selected. Next Hit Point therefore
            // shows 90 and the field's pending 44 must not land on either one.
            state.replaceSession ({ first, second }, 0);
            settle (main);

            controls.tempoEditor.grabKeyboardFocus();
            keys.press (ctrl ('a'));

            for (auto key : { '4', '4' })
                if (c.keysQueued)
                    main.getPeer()->handleKeyPress (juce::KeyPress (key, {}, (juce::juce_wchar) key));
                else
                    keys.press (juce::KeyPress (key, {}, (juce::juce_wchar) key));

            if (c.returnFirst)
                keys.returnKey();

            c.switchTo (main);
            settle (main);
            const auto shown = state.getSelectedSegment().tempoBpm;
            // 44 must not reach the segment now shown. The field must still hold the focus and
            // show that segment's own tempo, formatted by decimalText.
            ASSERT_NE (shown, 44.0);
            ASSERT_TRUE (controls.tempoEditor.hasKeyboardFocus (true));
            EXPECT_EQ (controls.tempoEditor.getText(), decimalText (shown));

            // Leaving the field writes nothing into the session now shown.
            keys.tab();
            EXPECT_EQ (state.getSelectedSegment().tempoBpm, shown);
            EXPECT_FALSE (main.getSessionController().hasUnsavedChanges());
            // The window title must not gain this character, matching the unsaved-changes check
            // above it.
            EXPECT_FALSE (main.getSessionController().getWindowTitle().containsChar (0x2022));
        }
    }

    //==============================================================================
    TEST (FocusRing, MarksTheFocusedButtonOrComboBoxAndNothingElse)
    {
        if (! test::hasDisplay())
            GTEST_SKIP() << "no display to put a window on";

        MainComponent main;
        MainComponentControls controls (main);
        OnDesktop window (main);

        // Bars / Beats is the chosen mode in a fresh session, so this button is already drawn in
        // accent colours.
        auto* selectedMode = test::findDescendantAs<juce::Button> (controls.modeSelector, "Bars / Beats");
        ASSERT_NE (selectedMode, nullptr);

        // The chosen mode is drawn in the accent colours already; the ring must still show on it.
        for (auto* control : std::vector<juce::Component*> { &controls.helpButton, &controls.fpsCombo, selectedMode, &controls.inputModeButton })
        {
            SCOPED_TRACE (describe (*control).toStdString());
            // Giving the focus to the start editor first makes sure the control under test starts
            // without focus.
            controls.startEditor.grabKeyboardFocus();
            const auto unfocused = focusRingPixels (*control);
            EXPECT_EQ (unfocused, 0);

            control->grabKeyboardFocus();
            ASSERT_TRUE (control->hasKeyboardFocus (false));
            const auto perimeter = 2 * (control->getWidth() + control->getHeight());
            // The ring must cover more than half of the border's length. For a 100×30 control the
            // perimeter is 260, so more than 130 ring-coloured pixels are needed.
            EXPECT_GT (focusRingPixels (*control), perimeter / 2);

            controls.startEditor.grabKeyboardFocus();
            // Moving the focus away must remove the ring from the next snapshot.
            EXPECT_EQ (focusRingPixels (*control), 0) << "the ring stays after the focus has gone";
        }
    }

    TEST (FocusRing, SurroundsTheSegmentListAndAScrollingResultWhileTheyHaveTheFocus)
    {
        if (! test::hasDisplay())
            GTEST_SKIP() << "no display to put a window on";

        MainComponent main;
        MainComponentControls controls (main);
        OnDesktop window (main);

        main.getAppState().updateSelectedSegment ([] (SegmentData& segment)
                                                  { segment.mode = CalcMode::PerfectFit; });
        // This size makes the Perfect Fit result scroll, which is what makes the result viewport
        // want the keyboard focus.
        main.setSize (1100, 600);
        settle (main);

        // The segment list's inner list box is found by its component name "listBox".
        auto* listBox = test::findDescendantAs<juce::ListBox> (controls.segmentList, "listBox");
        ASSERT_NE (listBox, nullptr);
        ASSERT_TRUE (controls.resultViewport.getWantsKeyboardFocus());

        // The ring is drawn by a component JUCE places over the focused one, 3 pixels larger
        // all round, once the focus change has been announced.
        const auto findRing = [] (juce::Component& focused) -> juce::Component*
        {
            // The ring is looked for among the focused component's siblings: a visible one whose
            // bounds equal the focused bounds grown by 3 pixels on every side.
            for (auto* sibling : focused.getParentComponent()->getChildren())
                if (sibling != &focused && sibling->getBounds() == focused.getBounds().expanded (3) && sibling->isVisible())
                    return sibling;

            return nullptr;
        };

        for (auto* focused : std::vector<juce::Component*> { listBox, &controls.resultViewport })
        {
            SCOPED_TRACE (describe (*focused).toStdString());
            focused->grabKeyboardFocus();
            ASSERT_TRUE (focused->hasKeyboardFocus (true));
            // The ring is placed only after the focus change has been announced, so the messages
            // must be delivered before looking for it.
            settle (main);

            auto* ring = findRing (*focused);
            ASSERT_NE (ring, nullptr);
            // More ring pixels than the component's width shows the ring is drawn, not merely
            // placed.
            EXPECT_GT (focusRingPixels (*ring), focused->getWidth());

            controls.startEditor.grabKeyboardFocus();
            settle (main);
            // After the focus leaves, no visible sibling with those bounds may remain.
            EXPECT_EQ (findRing (*focused), nullptr);
        }
    }

    //==============================================================================
    TEST (Accessibility, EveryControlHasAUniqueTitleAndADescription)
    {
        if (! test::hasDisplay())
            GTEST_SKIP() << "no display to put a window on";

        MainComponent main;
        MainComponentControls controls (main);
        OnDesktop window (main);

        // Two segments with duration input: every control is enabled somewhere in the order.
        main.getAppState().updateSelectedSegment ([] (SegmentData& segment)
                                                  { segment.mode = CalcMode::Duration; });
        main.getAppState().addSegment();
        settle (main);

        std::vector<juce::Component*> controlsToName;

        // Adds a component only once, so the extra list below can overlap the traversal without
        // causing duplicate-name failures.
        const auto addControl = [&controlsToName] (juce::Component* component)
        {
            if (std::find (controlsToName.begin(), controlsToName.end(), component) == controlsToName.end())
                controlsToName.push_back (component);
        };

        for (auto* component : main.createKeyboardFocusTraverser()->getAllComponents (&main))
            addControl (component);

        // Not reached by Tab (arrows never take the focus; the others are not in use in this
        // state), but read and pressed by screen readers.
        for (auto* component : std::initializer_list<juce::Component*> { &controls.tempoUp,
                                                                         &controls.tempoDown,
                                                                         &controls.barsUp,
                                                                         &controls.barsDown,
                                                                         &controls.startEditor,
                                                                         &controls.endEditor,
                                                                         &controls.durationEditor })
            addControl (component);

        juce::StringArray names;

        for (auto* component : controlsToName)
        {
            auto* handler = component->getAccessibilityHandler();
            // An ASSERT here ends the whole test at the first control without a handler.
            ASSERT_NE (handler, nullptr);

            const auto name = describe (*component);
            SCOPED_TRACE (name.toStdString());
            EXPECT_FALSE (handler->getTitle().trim().isEmpty());
            EXPECT_FALSE (handler->getDescription().trim().isEmpty());
            // Uniqueness is checked on the kind-and-title string from describe, not on the
            // handler's title alone.
            EXPECT_FALSE (names.contains (name)) << "two controls are both called " << name;
            names.add (name);
        }

        // Editors say how an edit is applied.
        for (auto* editor : { &controls.startEditor, &controls.endEditor, &controls.durationEditor, &controls.numeratorEditor, &controls.tempoEditor, &controls.barsEditor })
            EXPECT_TRUE (editor->getAccessibilityHandler()->getDescription().contains ("Return")) << describe (*editor);

        // JUCE 7 reads a combo box's text as its title, so the description carries the name.
        for (auto* combo : { &controls.fpsCombo, &controls.denominatorCombo })
        {
            // The handler's title is the combo's current text, so the control's own name is kept
            // as the description's leading "Title:" part.
            EXPECT_EQ (combo->getAccessibilityHandler()->getTitle(), combo->getText());
            EXPECT_TRUE (combo->getAccessibilityHandler()->getDescription().startsWith (combo->getTitle() + ":")) << describe (*combo);
        }

        // The switch buttons are named by their text, which says what is in use.
        EXPECT_EQ (controls.inputModeButton.getAccessibilityHandler()->getTitle(), controls.inputModeButton.getButtonText());
        EXPECT_EQ (controls.musicalModeButton.getAccessibilityHandler()->getTitle(), controls.musicalModeButton.getButtonText());

        // The time difference reads as its value, described.
        EXPECT_EQ (controls.timeDifference.getAccessibilityHandler()->getTitle(), controls.timeDifference.getText());
        EXPECT_FALSE (controls.timeDifference.getAccessibilityHandler()->getDescription().isEmpty());
    }

    TEST (Accessibility, TheResultReadsAsTextAndFollowsTheSelectedSegment)
    {
        if (! test::hasDisplay())
            GTEST_SKIP() << "no display to put a window on";

        MainComponent main;
        MainComponentControls controls (main);
        OnDesktop window (main);

        // The viewport shows the result box, and the box's handler carries the result as read-only
        // static text.
        auto* box = dynamic_cast<ResultBoxComponent*> (controls.resultViewport.getViewedComponent());
        ASSERT_NE (box, nullptr);
        auto* handler = box->getAccessibilityHandler();
        ASSERT_NE (handler, nullptr);
        ASSERT_NE (handler->getValueInterface(), nullptr);

        EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::staticText);
        EXPECT_EQ (handler->getTitle(), "Result");
        EXPECT_TRUE (handler->getValueInterface()->isReadOnly());

        const auto before = handler->getValueInterface()->getCurrentValueAsString();
        // The spoken value starts with the shown headline and a newline, followed by the rest of
        // the result.
        EXPECT_TRUE (before.startsWith (controls.shownResult().headline + "\n")) << before;

        main.getAppState().updateSelectedSegment ([] (SegmentData& segment)
                                                  { segment.mode = CalcMode::Tempo; });
        settle (main);

        const auto after = handler->getValueInterface()->getCurrentValueAsString();
        EXPECT_NE (after, before);
        // 8 bars of 4/4 in the first segment's 10 seconds.
        EXPECT_TRUE (after.startsWith ("192.000 BPM\n")) << after;
    }

    // This test needs no window: describe is static and works on a CalcResult alone.
    TEST (Accessibility, AResultIsDescribedLineByLineLeavingOutEmptyParts)
    {
        CalcResult result;
        result.headline = "Perfect Fit";
        result.isPerfectFit = true;
        result.subtitle = "Target 10.000 s";
        result.strategies = { { "Keep Tempo", "5 full bars", { "Bar 6: 2 beats" } },
                              { "Tempo Options", "", { "132.000 BPM", "" } } };

        // Parts are joined with newlines in order: headline, subtitle, then each strategy's title,
        // summary and lines. The empty summary and the empty tempo option are left out, with no
        // blank lines in their place.
        EXPECT_EQ (ResultBoxComponent::describe (result),
                   "Perfect Fit\nTarget 10.000 s\nKeep Tempo\n5 full bars\nBar 6: 2 beats\nTempo Options\n132.000 BPM");

        // A result with nothing in it describes as an empty string.
        EXPECT_EQ (ResultBoxComponent::describe (CalcResult {}), "");
    }

    TEST (Accessibility, TheChosenModeIsTheCheckedButtonOfARadioGroup)
    {
        if (! test::hasDisplay())
            GTEST_SKIP() << "no display to put a window on";

        MainComponent main;
        MainComponentControls controls (main);
        OnDesktop window (main);

        const auto checkedModes = [&controls]
        {
            juce::StringArray checked;

            // Only direct button children of the selector are checked. Any other child is ignored.
            for (auto* child : controls.modeSelector.getChildren())
                if (auto* button = dynamic_cast<juce::Button*> (child))
                {
                    auto* handler = button->getAccessibilityHandler();

                    // A missing handler is recorded as a failure, and the loop goes on to report
                    // on the remaining buttons.
                    if (handler == nullptr)
                    {
                        ADD_FAILURE() << "a mode button is not accessible";
                        continue;
                    }

                    // Every mode button must be a radio button, so screen readers announce the
                    // four modes as one group.
                    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::radioButton);

                    if (handler->getCurrentState().isChecked())
                        checked.add (handler->getTitle());
                }

            return checked;
        };

        EXPECT_EQ (checkedModes(), juce::StringArray ("Bars / Beats"));

        // The selected segment's mode, when the session changes it.
        main.getAppState().updateSelectedSegment ([] (SegmentData& segment)
                                                  { segment.mode = CalcMode::Duration; });
        settle (main);
        EXPECT_EQ (checkedModes(), juce::StringArray ("Duration"));

        // A click checks the clicked mode and stores it.
        auto* perfectFit = test::findDescendantAs<juce::Button> (controls.modeSelector, "Perfect Fit");
        ASSERT_NE (perfectFit, nullptr);
        // triggerClick goes through the button's normal click path, so the mode is both stored in
        // the segment and shown as checked.
        perfectFit->triggerClick();
        settle (main);
        EXPECT_EQ (controls.selected().mode, CalcMode::PerfectFit);
        EXPECT_EQ (checkedModes(), juce::StringArray ("Perfect Fit"));

        // A mode outside the four checks none.
        dynamic_cast<ModeSelectorComponent&> (controls.modeSelector).setMode (static_cast<CalcMode> (7));
        EXPECT_TRUE (checkedModes().isEmpty());
    }

    TEST (Accessibility, SegmentRowsReadOutNameTimesAndChaining)
    {
        // The list is built straight on an AppState with no window, so this test runs without a
        // display.
        AppState state;
        SegmentListComponent list (state);

        // A row reads as name, start and end timecodes, length with three decimals, then its
        // chaining.
        EXPECT_EQ (list.getNameForRow (0), "Segment 1, 00:00:00:00 to 00:00:10:00, 10.000 s, chained to the timeline");

        state.updateSelectedSegment ([] (SegmentData& segment)
                                     {
                                         segment.durationInput = true;
                                         segment.durationSeconds = 2.5;
                                         segment.chainedToTimeline = false; });

        // With duration input the row gives only the duration, with no timecodes.
        EXPECT_EQ (list.getNameForRow (0), "Segment 1, 2.500 s, standalone");
        // Rows outside the session, past the end or negative, read as an empty string.
        EXPECT_EQ (list.getNameForRow (1), "");
        EXPECT_EQ (list.getNameForRow (-1), "");
    }
} // namespace
} // namespace spanmark
