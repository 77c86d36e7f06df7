/*
 * Drives the main window through its controls and its session (AppState) and checks what the
 * session stores and what the controls show. The behaviours covered are typing and completing
 * edits, pasted extremes held at their limits, the tempo and bars steppers, the input-mode and
 * musical-mode switches, which inputs each mode dims, the colour of a negative time difference,
 * the frame-rate and denominator combos, Clear All and Copy Result. Each action is followed by
 * settle, which first delivers the messages the controls posted and then the session's change
 * message, so every check sees the refreshed window. OnDesktop puts the window on a display when
 * one exists so editors can hold the focus. Tests that need the focus either skip without it or
 * branch on whether it was taken.
 */
#include "AlertTestSupport.h"
#include "MainComponentControls.h"
#include "TestHelpers.h"
#include "UiTestSupport.h"

#include "engine/NumberText.h"
#include "engine/Timecode.h"
#include "theme/Palette.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace spanmark
{
namespace
{
    namespace palette = theme::palette;
    using test::MainComponentControls;

    // A bars value far past the stepper's limit, used to show that stepping up holds it at the
    // limit and does not wrap.
    constexpr auto intMax = std::numeric_limits<int>::max();

    /** Delivers what the controls posted (text changes, Return, clicks) and then the session's
        change message, so that the window has refreshed.
    */
    void settle (MainComponent& main)
    {
        // The order matters: the controls' messages are what change the session, and only the
        // session message that follows refreshes the controls. Reversing them would leave the
        // checks looking at a window that has not yet been refreshed.
        test::dispatchPendingMessages();
        main.getAppState().dispatchPendingMessages();
    }

    /** Replaces an editor's text the way typing over a selection does: through the caret, so
        the editor's input rules apply and its change callback is posted.
    */
    void typeOver (juce::TextEditor& editor, const juce::String& text)
    {
        // With the whole text selected, the insertion below replaces it, and the editor's input
        // filtering applies to every character typed.
        editor.selectAll();

        // An empty text is typed as a Delete key press on the selection, so clearing an editor
        // also goes through the editor's key handling and posts a change.
        if (text.isEmpty())
            editor.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
        else
            editor.insertTextAtCaret (text);
    }

    void pressReturn (juce::TextEditor& editor)
    {
        // The editor takes Return as the end of the edit; the tests expect the text to be
        // rewritten to its canonical form after it.
        editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    }

    void click (MainComponent& main, juce::Button& button)
    {
        // triggerClick only posts the click, so settle is what delivers it and then delivers the
        // refresh that follows.
        button.triggerClick();
        settle (main);
    }

    void clickMode (MainComponent& main, MainComponentControls& controls, CalcMode mode)
    {
        // The mode selector's buttons are found by the name calcModeName gives each mode; a
        // missing button fails the test and ends this helper without clicking.
        auto* button = test::findDescendantAs<juce::Button> (controls.modeSelector, calcModeName (mode));
        ASSERT_NE (button, nullptr);
        click (main, *button);
    }

    void edit (MainComponent& main, const std::function<void (SegmentData&)>& change)
    {
        // Changes the selected segment straight through the session, bypassing the controls, and
        // then lets the window refresh from it.
        main.getAppState().updateSelectedSegment (change);
        settle (main);
    }

    /** Puts the main component in a window on the (virtual) display, so that its editors can
        hold the keyboard focus. Does nothing without a display.
    */
    struct OnDesktop
    {
        explicit OnDesktop (MainComponent& c)
            : main (c)
        {
            // Without a display the component stays off the desktop, onDesktop stays false and
            // every focus request reports false.
            if (! test::hasDisplay())
                return;

            main.setVisible (true);
            main.addToDesktop (0);
            onDesktop = true;
        }

        ~OnDesktop()
        {
            // Removes the window only if the constructor put it on the desktop.
            if (onDesktop)
                main.removeFromDesktop();
        }

        /** Gives an editor the focus; false when there is no display to do it on. */
        bool focus (juce::Component& component)
        {
            if (! onDesktop)
                return false;

            // Reports success only if the focus actually landed on the component or one of its
            // children.
            component.grabKeyboardFocus();
            return component.hasKeyboardFocus (true);
        }

        MainComponent& main;
        bool onDesktop = false;

        JUCE_DECLARE_NON_COPYABLE (OnDesktop)
    };

    //==============================================================================
    enum class Field
    {
        start,
        end,
        duration,
        numerator,
        tempo,
        bars
    };

    // Maps a field to the editor that types it; bars, and any value the switch does not list, fall
    // through to the bars editor.
    juce::TextEditor& editorFor (MainComponentControls& c, Field field)
    {
        switch (field)
        {
            case Field::start:
                return c.startEditor;
            case Field::end:
                return c.endEditor;
            case Field::duration:
                return c.durationEditor;
            case Field::numerator:
                return c.numeratorEditor;
            case Field::tempo:
                return c.tempoEditor;
            case Field::bars:
                break;
        }

        return c.barsEditor;
    }

    /** The stored field as text: timecodes as they are, numbers in full. */
    juce::String storedText (const SegmentData& s, Field field)
    {
        switch (field)
        {
            case Field::start:
                return s.startTimecode;
            case Field::end:
                return s.endTimecode;
            case Field::duration:
                return formatFixed (s.durationSeconds, 6);
            case Field::numerator:
                return juce::String (s.timeSigNumerator);
            case Field::tempo:
                return formatFixed (s.tempoBpm, 6);
            case Field::bars:
                break;
        }

        return juce::String (s.bars);
    }

    enum class Completion
    {
        returnKey,
        focusLoss
    };

    struct EditCase
    {
        // The editor typed into; the case's mode and duration-input flag are chosen from it so
        // that this editor is enabled.
        Field field;
        const char* rate;
        const char* typed;
        // The segment's value after the keystroke and before completion. "1:2:3:4" is stored as
        // typed. A lone "." or "," leaves the earlier 120 stored. An empty tempo stores 0. A
        // decimal comma reads as a point, so "97,5" stores 97.5.
        const char* storedWhileTyping;
        // The editor's text after Return or focus loss. At 24 fps, 30 frames are 1 s and 6 frames,
        // so "00:00:00:30" becomes 00:00:01:06. At 29.97 DF it becomes 00:00:01;00, and "::"
        // becomes 00:00:00:00.
        const char* completedText;
        // The segment's value after completion. The limits show here: a numerator of 0 is stored
        // as 1, bars and numerator above 100000 are held at 100000, tempo is held at 10000, and
        // duration is held at 7730941132800.
        const char* storedWhenCompleted;
        // How the edit ends. Focus loss is done by moving the focus to another editor when there
        // is a display, and otherwise by calling focusLost directly.
        Completion completion;
    };

    // The segment is the first one (its start is its own), with the duration input on for the
    // duration editor, and in a mode that leaves the edited input in use.
    const EditCase editCases[] = {
        { Field::start, "24", "1:2:3:4", "1:2:3:4", "01:02:03:04", "01:02:03:04", Completion::returnKey },
        { Field::start, "24", "01020304", "01:02:03:04", "01:02:03:04", "01:02:03:04", Completion::focusLoss },
        { Field::end, "24", "00:00:00:30", "00:00:00:30", "00:00:01:06", "00:00:01:06", Completion::returnKey },
        { Field::end, "29.97 DF", "00:00:00:30", "00:00:00:30", "00:00:01;00", "00:00:01;00", Completion::focusLoss },
        { Field::end, "25", "::", "::", "00:00:00:00", "00:00:00:00", Completion::returnKey },
        { Field::tempo, "24", "128", "128.000000", "128.000", "128.000000", Completion::returnKey },
        { Field::tempo, "24", ".", "120.000000", "0.000", "0.000000", Completion::returnKey },
        { Field::tempo, "24", "", "0.000000", "0.000", "0.000000", Completion::focusLoss },
        { Field::tempo, "24", "97.12345", "97.123450", "97.123", "97.123450", Completion::focusLoss },
        { Field::tempo, "24", "97,5", "97.500000", "97.500", "97.500000", Completion::returnKey }, // a decimal comma
        { Field::tempo, "24", "120,5", "120.500000", "120.500", "120.500000", Completion::focusLoss },
        { Field::tempo, "24", ",", "120.000000", "0.000", "0.000000", Completion::returnKey },
        { Field::duration, "24", "12.5", "12.500000", "12.500", "12.500000", Completion::returnKey },
        { Field::duration, "24", "2,25", "2.250000", "2.250", "2.250000", Completion::focusLoss },
        { Field::numerator, "24", "0", "1", "1", "1", Completion::returnKey },
        { Field::numerator, "24", "7", "7", "7", "7", Completion::focusLoss },
        { Field::bars, "24", "", "0", "0", "0", Completion::returnKey },
        { Field::bars, "24", "016", "16", "16", "16", Completion::focusLoss },
        { Field::bars, "24", "99999999999", "100000", "100000", "100000", Completion::returnKey },
        { Field::numerator, "24", "100001", "100000", "100000", "100000", Completion::focusLoss },
        { Field::tempo, "24", "10000.0001", "10000.000000", "10000.000", "10000.000000", Completion::returnKey },
        { Field::duration, "24", "7730941132800,5", "7730941132800.000000", "7730941132800.000", "7730941132800.000000", Completion::returnKey },
    };

    TEST (MainComponentEditing, EditorsStoreWhileTypingAndRewriteTheTextWhenTheEditIsCompleted)
    {
        for (const auto& c : editCases)
        {
            // Each case uses a new window, so no case sees state left by another.
            SCOPED_TRACE (juce::String (c.typed).quoted() + " at " + c.rate);

            MainComponent main;
            MainComponentControls controls (main);
            OnDesktop desktop (main);

            edit (main, [&c] (SegmentData& s)
                  {
                      s.frameRateLabel = c.rate;
                      // Bars are only an input in Tempo mode; every other field is in use in
                      // BarsBeats mode. Duration input is switched on only for the duration
                      // editor.
                      s.mode = c.field == Field::bars ? CalcMode::Tempo : CalcMode::BarsBeats;
                      s.durationInput = (c.field == Field::duration); });

            auto& editor = editorFor (controls, c.field);
            // Fails the test if the case's mode left the editor dimmed, because typing into a
            // disabled editor would prove nothing.
            ASSERT_TRUE (editor.isEnabled());
            const auto focused = desktop.focus (editor);

            typeOver (editor, c.typed);
            settle (main);
            // The value is stored at each keystroke, before Return or focus loss.
            EXPECT_EQ (storedText (controls.selected(), c.field), c.storedWhileTyping);

            // The refresh leaves the editor the user types into alone.
            if (focused)
            {
                // While the editor has the focus, the refresh leaves its text as typed; "128" is
                // not yet "128.000".
                EXPECT_EQ (editor.getText(), c.typed);
            }
            else
            {
                // Without the focus the refresh has rewritten the editor; type again, so that
                // the completed edit reads what was typed.
                typeOver (editor, c.typed);
            }

            // Focus goes to the tempo editor when the numerator was edited and to the numerator
            // editor otherwise, so it always leaves the edited editor for one that is enabled in
            // these modes.
            if (c.completion == Completion::returnKey)
                pressReturn (editor);
            else if (focused)
                (c.field == Field::numerator ? controls.tempoEditor : controls.numeratorEditor).grabKeyboardFocus();
            else
                editor.focusLost (juce::Component::focusChangedDirectly);

            settle (main);
            // Completion rewrites the text to its canonical form, which may differ from what was
            // stored while typing, as with "." which stored 120 and completes as 0.
            EXPECT_EQ (editor.getText(), c.completedText);
            EXPECT_EQ (storedText (controls.selected(), c.field), c.storedWhenCompleted);
        }
    }

    /** The longest run of digits in a text. */
    int longestDigitRun (const juce::String& text)
    {
        // Counts consecutive digits, resetting at any other character: "12a345" gives 3, and
        // "1288490188800000.00" gives 16.
        int longest = 0, run = 0;

        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        {
            run = p.isDigit() ? run + 1 : 0;
            longest = juce::jmax (longest, run);
        }

        return longest;
    }

    /** Every text the window shows or writes for the session: the result, the list rows, the
        CSV document and what Copy Result puts on the clipboard.
    */
    juce::String everyText (MainComponent& main, MainComponentControls& controls)
    {
        // Collects the headline, result lines, subtitle and each strategy's summary and lines from
        // the result the window shows.
        const auto& result = controls.shownResult();
        auto text = result.headline + "\n" + result.lines.joinIntoString ("\n") + "\n" + result.subtitle;

        for (const auto& strategy : result.strategies)
            text << "\n"
                 << strategy.summary << "\n"
                 << strategy.lines.joinIntoString ("\n");

        // The first list row is added only when the list control is a SegmentListComponent;
        // otherwise it is left out of the text.
        auto* list = dynamic_cast<SegmentListComponent*> (&controls.segmentList);

        if (list != nullptr)
            text << "\n"
                 << list->getNameForRow (0);

        // The CSV document and the all-results text come from the session, so they are checked for
        // every segment, not only the selected one.
        return text + "\n" + main.getAppState().buildCsv() + "\n" + main.getAppState().getAllResultsText();
    }

    TEST (MainComponentEditing, PastedExtremesAreHeldAtTheLimitsAndEveryTextStaysReadable)
    {
        struct Case
        {
            Field field;
            juce::String pasted;
            const char* completedText;
        };

        // Four hundred digits, far past every input's limit and, for tempo, past what any of the
        // limits allow.
        const auto nines = juce::String::repeatedString ("9", 400);

        // Pasted one after another, so that the last rows see every input at its limit.
        const Case cases[] = {
            { Field::tempo, nines, "10000.000" },
            { Field::tempo, "1" + juce::String::repeatedString ("0", 308) + ",5", "10000.000" },
            { Field::duration, nines, "7730941132800.000" },
            { Field::duration, nines + "," + nines, "7730941132800.000" },
            { Field::numerator, nines, "100000" },
            { Field::bars, nines, "100000" },
        };

        // One window for all cases, so each paste is made on top of the values left by the cases
        // before it.
        MainComponent main;
        MainComponentControls controls (main);
        edit (main, [] (SegmentData& s)
              { s.durationInput = true; });

        for (const auto& c : cases)
        {
            // The trace shows only the first 20 characters of the paste and the field as its enum
            // number.
            SCOPED_TRACE (c.pasted.substring (0, 20) + "... into editor " + juce::String ((int) c.field));

            // The same choice of mode as in the edit cases, so the pasted editor is enabled.
            edit (main, [&c] (SegmentData& s)
                  { s.mode = c.field == Field::bars ? CalcMode::Tempo : CalcMode::BarsBeats; });

            auto& editor = editorFor (controls, c.field);
            typeOver (editor, c.pasted);
            pressReturn (editor);
            settle (main);
            // Each paste, however long, completes at the field's limit, with three decimals for
            // tempo and duration.
            EXPECT_EQ (editor.getText(), c.completedText);

            // Every mode with and without musical mode, so each way of computing the result is
            // seen with the inputs held at their limits.
            for (const auto mode : { CalcMode::BarsBeats, CalcMode::Tempo, CalcMode::Duration, CalcMode::PerfectFit })
            {
                for (const auto musical : { false, true })
                {
                    edit (main, [mode, musical] (SegmentData& s)
                          {
                              s.mode = mode;
                              s.musicalMode = musical; });

                    const auto text = everyText (main, controls);
                    // No text may show more than 16 digits in a row; on failure the first 2000
                    // characters are printed.
                    EXPECT_LE (longestDigitRun (text), 16) << text.substring (0, 2000);
                }
            }
        }

        // Everything at its limit at once (10,000 BPM over the longest span, 100,000 beats in a bar).
        edit (main, [] (SegmentData& s)
              {
                  s.mode = CalcMode::BarsBeats;
                  s.musicalMode = false; });
        // All four inputs are at their limits here. 10000 BPM over 7730941132800 s gives
        // 7730941132800 × 10000 / 60 = 1288490188800000 beats, which is exactly the 16 digits the
        // run check allows.
        EXPECT_TRUE (everyText (main, controls).contains ("Total Beats: 1288490188800000.00"));
    }

    TEST (MainComponentEditing, TypingRecomputesTheResultAtEveryKeystrokeAndLeavesTheFocusedTextAlone)
    {
        MainComponent main;
        MainComponentControls controls (main);
        OnDesktop desktop (main);

        // The focus is what keeps the typed text from being rewritten, so the test cannot run
        // without a display.
        if (! desktop.focus (controls.tempoEditor))
            GTEST_SKIP() << "no display to put a window on";

        // The fresh segment spans 10 s of 4/4: 2 beats at 12 BPM, 21 1/3 beats at 128 BPM.
        EXPECT_EQ (controls.shownResult().headline, "5 Bars + 0.00 Beats");

        // A new window holds 10 s at 120 BPM in 4/4: 10 × 120 / 60 = 20 beats, the 5 bars checked
        // above.
        typeOver (controls.tempoEditor, "12");
        settle (main);
        EXPECT_EQ (controls.tempoEditor.getText(), "12");
        EXPECT_EQ (controls.selected().tempoBpm, 12.0);
        // At 12 BPM, 10 × 12 / 60 = 2 beats, which is less than a bar of four.
        EXPECT_EQ (controls.shownResult().headline, "0 Bars + 2.00 Beats");

        // The caret sits after "12", so this appends one keystroke and the text becomes "128".
        controls.tempoEditor.insertTextAtCaret ("8");
        settle (main);
        EXPECT_EQ (controls.tempoEditor.getText(), "128");
        EXPECT_EQ (controls.selected().tempoBpm, 128.0);
        // At 128 BPM, 10 × 128 / 60 = 21.33 beats, which is 5 bars and 1.33 beats.
        EXPECT_EQ (controls.shownResult().headline, "5 Bars + 1.33 Beats");

        // Another change refreshes every other control while the typed text stays.
        click (main, controls.musicalModeButton);
        EXPECT_TRUE (controls.tempoEditor.hasKeyboardFocus (true));
        EXPECT_EQ (controls.tempoEditor.getText(), "128");
        // The musical-mode click refreshes the bars editor to 8 while the focused tempo editor
        // keeps its typed text.
        EXPECT_EQ (controls.barsEditor.getText(), "8");

        pressReturn (controls.tempoEditor);
        settle (main);
        // Return rewrites the text to three decimals without taking the focus away.
        EXPECT_EQ (controls.tempoEditor.getText(), "128.000");
        EXPECT_TRUE (controls.tempoEditor.hasKeyboardFocus (true));
    }

    TEST (MainComponentEditing, AnUnfocusedEditorShowsTheResolvedValue)
    {
        MainComponent main;
        MainComponentControls controls (main);

        // The second segment is chained: whatever start it is given, it starts where the first
        // one ends, and its editor shows that.
        main.getAppState().addSegment();
        settle (main);

        // No display is needed: the editors are not focused here, so the refresh rewrites them to
        // the resolved values.
        typeOver (controls.startEditor, "00:00:03:00");
        pressReturn (controls.startEditor);
        typeOver (controls.endEditor, "00:00:25:00");
        pressReturn (controls.endEditor);
        settle (main);
        // The typed start is stored, but the editor shows the chained start where the first
        // segment ends, and the span is 25 − 10 = 15 s.
        EXPECT_EQ (controls.selected().startTimecode, "00:00:03:00");
        EXPECT_EQ (controls.startEditor.getText(), "00:00:10:00");
        EXPECT_EQ (controls.endEditor.getText(), "00:00:25:00");
        EXPECT_EQ (controls.timeDifference.getText(), "15.000 s");
    }

    /** Two segments, the second at 90 BPM, the first selected and shown. */
    void makeTwoSegments (MainComponent& main)
    {
        // The added segment becomes the selected one, so the edit below sets 90 BPM on the second
        // segment before the first is selected again.
        main.getAppState().addSegment();
        edit (main, [] (SegmentData& s)
              { s.tempoBpm = 90.0; });
        main.getAppState().setSelectedIndex (0);
        settle (main);
    }

    double tempoOf (MainComponent& main, int index)
    {
        // Indexes the session's segments without a bounds check; callers pass only 0 or 1 after
        // makeTwoSegments.
        return main.getAppState().getSegments()[(size_t) index].tempoBpm;
    }

    // A click on another row takes the focus from the editor on mouse-down and selects the row on
    // mouse-up; when keys and the click are handled in one go, the editor's posted messages (the
    // last keystroke, the focus loss) come after the selection.
    TEST (MainComponentEditing, EditorMessagesArrivingAfterAnotherRowWasSelectedGoToTheSegmentTypedFor)
    {
        MainComponent main;
        MainComponentControls controls (main);
        OnDesktop desktop (main);
        makeTwoSegments (main);

        const auto focused = desktop.focus (controls.tempoEditor);
        typeOver (controls.tempoEditor, "150");
        settle (main);
        // The settled keystrokes have reached the first segment before the row changes.
        ASSERT_EQ (tempoOf (main, 0), 150.0);

        // One more keystroke, whose text change is still to be delivered.
        typeOver (controls.tempoEditor, "1505");

        // Takes the focus away from the editor either by moving it to the list or, without a
        // display, by calling focusLost as a mouse click would.
        if (focused)
            controls.segmentList.grabKeyboardFocus();
        else
            controls.tempoEditor.focusLost (juce::Component::focusChangedByMouseClick);

        // The row changes before settle, so the editor's pending text change and focus loss are
        // delivered after the selection, as with a real click.
        main.getAppState().setSelectedIndex (1);
        settle (main);

        // The late "1505" goes to the first segment, the one it was typed for, and the newly
        // selected second segment keeps 90.
        EXPECT_EQ (tempoOf (main, 0), 1505.0);
        EXPECT_EQ (tempoOf (main, 1), 90.0);
        EXPECT_EQ (controls.tempoEditor.getText(), "90.000");
        // The window now shows the second segment, and the first segment's late edit has not
        // changed it.
        EXPECT_EQ (controls.shownResult().headline, "0 Bars + 0.00 Beats");
    }

    TEST (MainComponentEditing, EditorMessagesArrivingAfterTheirSegmentWasRemovedAreDropped)
    {
        MainComponent main;
        MainComponentControls controls (main);
        makeTwoSegments (main);

        // Typed into the first segment's end, then Remove clicked before the text change arrives:
        // the second segment (now the first) keeps its end.
        typeOver (controls.endEditor, "00:00:04:00");
        pressReturn (controls.endEditor);
        // Removal happens before the typed end is delivered, so the pending edit's segment is gone
        // when its message arrives.
        main.getAppState().removeSelectedSegment();
        settle (main);

        ASSERT_EQ (main.getAppState().getSegments().size(), (size_t) 1);
        // The remaining segment keeps its 00:00:10:00 end, so the late message was not applied to
        // the segment that took the removed one's place.
        EXPECT_EQ (controls.selected().endTimecode, "00:00:10:00");
        EXPECT_EQ (controls.endEditor.getText(), "00:00:10:00");
    }

    TEST (MainComponentSteppers, AnArrowClickedRightAfterAnotherRowWasSelectedStepsThatRowsValue)
    {
        MainComponent main;
        MainComponentControls controls (main);
        makeTwoSegments (main);
        ASSERT_EQ (controls.tempoEditor.getText(), "120.000");

        // The row's selection is not shown yet when the arrow fires on its mouse-down.
        main.getAppState().setSelectedIndex (1);
        // Presses the up arrow at its centre, the way a mouse click would.
        test::clickCentre (controls.tempoUp);
        settle (main);

        EXPECT_EQ (tempoOf (main, 0), 120.0);
        // 90 + 1 = 91: the step starts from the newly selected row's own value, not from the 120
        // still shown, and the first row is untouched.
        EXPECT_EQ (tempoOf (main, 1), 91.0);
        EXPECT_EQ (controls.tempoEditor.getText(), "91.000");
    }

    //==============================================================================
    struct StepCase
    {
        const char* what;
        CalcMode mode;
        double tempo;
        int bars;
        const char* typed; // typed into the stepped editor first; nullptr: nothing typed
        // True steps the tempo editor with its arrows; false steps the bars editor.
        bool tempoStep;
        // Steps are one unit. Typed 120.5 and two ups give 122.5. Typed 0.4 and one up give 1.4. A
        // lone "." reads as 0, so one up gives 1.
        int clicksUp;
        // Tempo 1.5 or 1.0 stepped down ends at 1.000. Bars 0 stepped down stays 0. A typed 20000
        // is held at 10000 before stepping, so one down gives 9999.
        int clicksDown;
        double expectedTempo;
        // At or past the limit of 100000 bars, even intMax, one up ends at 100000. Arrows that are
        // dimmed in the case's mode leave the value as it was.
        int expectedBars;
        const char* expectedText;
    };

    const StepCase stepCases[] = {
        { "typed tempo, two up", CalcMode::BarsBeats, 120.0, 8, "120.5", true, 2, 0, 122.5, 8, "122.500" },
        { "tempo 1.5 down", CalcMode::BarsBeats, 1.5, 8, nullptr, true, 0, 1, 1.0, 8, "1.000" },
        { "tempo 1.0 down", CalcMode::BarsBeats, 1.0, 8, nullptr, true, 0, 1, 1.0, 8, "1.000" },
        { "typed tempo 0.4, up", CalcMode::Duration, 120.0, 8, "0.4", true, 1, 0, 1.4, 8, "1.400" },
        { "a lone point typed, up", CalcMode::BarsBeats, 120.0, 8, ".", true, 1, 0, 1.0, 8, "1.000" },
        { "typed bars, up", CalcMode::Tempo, 120.0, 8, "41", false, 1, 0, 120.0, 42, "42" },
        { "bars 0 down", CalcMode::Tempo, 120.0, 0, nullptr, false, 0, 1, 120.0, 0, "0" },
        { "largest bars up", CalcMode::Duration, 120.0, 100000, nullptr, false, 1, 0, 120.0, 100000, "100000" },
        { "bars past the limit, up", CalcMode::Duration, 120.0, intMax, nullptr, false, 1, 0, 120.0, 100000, "100000" },
        { "largest tempo up", CalcMode::Duration, 10000.0, 8, nullptr, true, 1, 0, 10000.0, 8, "10000.000" },
        { "a tempo typed past the limit, down", CalcMode::Duration, 120.0, 8, "20000", true, 0, 1, 9999.0, 8, "9999.000" },
        { "dimmed bars arrows", CalcMode::BarsBeats, 120.0, 8, nullptr, false, 1, 0, 120.0, 8, "8" },
        { "dimmed tempo arrows", CalcMode::Tempo, 90.0, 8, nullptr, true, 0, 1, 90.0, 8, "90.000" },
    };

    TEST (MainComponentSteppers, StepFromTheShownNumberWithinTheirLimitsAndKeepTheFocus)
    {
        for (const auto& c : stepCases)
        {
            SCOPED_TRACE (c.what);

            MainComponent main;
            MainComponentControls controls (main);
            OnDesktop desktop (main);

            edit (main, [&c] (SegmentData& s)
                  {
                      s.mode = c.mode;
                      s.tempoBpm = c.tempo;
                      s.bars = c.bars; });

            // The editor that belongs to the arrows being clicked, and whose text is checked.
            auto& editor = c.tempoStep ? controls.tempoEditor : controls.barsEditor;
            const auto focused = desktop.focus (editor);

            // The typed text is stored while typing, so the steps start from the typed number.
            if (c.typed != nullptr)
            {
                typeOver (editor, c.typed);
                settle (main);
            }

            // Each click is settled on its own, so every step starts from the value the step
            // before stored.
            for (int i = 0; i < c.clicksUp; ++i)
                click (main, c.tempoStep ? controls.tempoUp : controls.barsUp);

            for (int i = 0; i < c.clicksDown; ++i)
                click (main, c.tempoStep ? controls.tempoDown : controls.barsDown);

            EXPECT_EQ (controls.selected().tempoBpm, c.expectedTempo);
            EXPECT_EQ (controls.selected().bars, c.expectedBars);
            EXPECT_EQ (editor.getText(), c.expectedText);

            if (focused)
            {
                // Clicking an arrow does not take the keyboard focus from the editor.
                EXPECT_TRUE (editor.hasKeyboardFocus (true));
            }
        }
    }

    //==============================================================================
    struct SwitchCase
    {
        const char* what;
        std::function<void (AppState&)> setUp;
        // The duration-input flag after one click on the input-mode switch.
        bool durationInputAfter;
        const char* startTimecode;
        const char* endTimecode;
        double durationSeconds;
        // The span the window works with after the switch: the chained start, or the end that
        // duration input derives.
        const char* resolvedStart;
        const char* resolvedEnd;
    };

    TEST (MainComponentInputMode, TheSwitchKeepsTheResolvedSpanAndNeverANegativeDuration)
    {
        const SwitchCase cases[] = {
            { "an end before the start",
              [] (AppState& state)
              {
                  // Switching to duration input gives a duration of 0 rather than −3 s, and a
                  // resolved end equal to the start; the stored timecodes are kept as typed.
                  state.updateSelectedSegment ([] (SegmentData& s)
                                               {
                                                   s.startTimecode = "00:00:05:00";
                                                   s.endTimecode = "00:00:02:00"; });
              },
              true,
              "00:00:05:00",
              "00:00:02:00",
              0.0,
              "00:00:05:00",
              "00:00:05:00" },
            { "a chained segment after the first",
              [] (AppState& state)
              {
                  // The second segment is chained after the first one, which ends at 10 s, so its
                  // duration is 25 − 10 = 15 s despite its stored start of 0.
                  state.addSegment();
                  state.updateSelectedSegment ([] (SegmentData& s)
                                               {
                                                   s.startTimecode = "00:00:00:00";
                                                   s.endTimecode = "00:00:25:00"; });
              },
              true,
              "00:00:10:00",
              "00:00:25:00",
              15.0,
              "00:00:10:00",
              "00:00:25:00" },
            { "back to timecode input",
              [] (AppState& state)
              {
                  // At 25 fps, 1 s + 2.52 s = 3.52 s, and 0.52 × 25 = 13 frames, so switching back
                  // to timecode input writes the end 00:00:03:13.
                  state.updateSelectedSegment ([] (SegmentData& s)
                                               {
                                                   s.frameRateLabel = "25";
                                                   s.startTimecode = "00:00:01:00";
                                                   s.durationInput = true;
                                                   s.durationSeconds = 2.52; });
              },
              false,
              "00:00:01:00",
              "00:00:03:13",
              2.52,
              "00:00:01:00",
              "00:00:03:13" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);

            MainComponent main;
            MainComponentControls controls (main);
            c.setUp (main.getAppState());
            settle (main);

            // Read before the click, so the check below shows that the switch does not change the
            // chain.
            const auto chained = controls.selected().chainedToTimeline;
            click (main, controls.inputModeButton);

            const auto& s = controls.selected();
            EXPECT_EQ (s.durationInput, c.durationInputAfter);
            EXPECT_EQ (s.startTimecode, c.startTimecode);
            EXPECT_EQ (s.endTimecode, c.endTimecode);
            EXPECT_NEAR (s.durationSeconds, c.durationSeconds, 1e-9);
            EXPECT_EQ (s.resolvedStart, c.resolvedStart);
            EXPECT_EQ (s.resolvedEnd, c.resolvedEnd);
            EXPECT_EQ (s.chainedToTimeline, chained);
            // The duration editor shows the duration with three decimals after the switch.
            EXPECT_EQ (controls.durationEditor.getText(), formatFixed (c.durationSeconds, 3));
        }
    }

    struct SwitchLook
    {
        juce::String text;
        juce::Colour button, outline, textOff, textOn;
    };

    // Reads the text and the four colours that make up each switch's look; the outline uses the
    // combo box's outline colour id.
    SwitchLook lookOf (juce::Button& button)
    {
        return { button.getButtonText(),
                 button.findColour (juce::TextButton::buttonColourId),
                 button.findColour (juce::ComboBox::outlineColourId),
                 button.findColour (juce::TextButton::textColourOffId),
                 button.findColour (juce::TextButton::textColourOnId) };
    }

    void expectLook (juce::Button& button, const SwitchLook& expected)
    {
        const auto look = lookOf (button);
        EXPECT_EQ (look.text, expected.text);
        EXPECT_EQ (look.button, expected.button);
        EXPECT_EQ (look.outline, expected.outline);
        EXPECT_EQ (look.textOff, expected.textOff);
        EXPECT_EQ (look.textOn, expected.textOn);
    }

    TEST (MainComponentInputMode, SwitchButtonsShowTheirStateInTextAndColour)
    {
        MainComponent main;
        MainComponentControls controls (main);

        // Each switch has its own off look and a shared on look of accentMid with an accent
        // outline.
        const SwitchLook durationOff { "SWITCH TO DURATION", palette::panel, palette::outline, palette::textMuted, palette::textPrimary };
        const SwitchLook durationOn { "DURATION ACTIVE", palette::accentMid, palette::accent, palette::textPrimary, palette::textPrimary };
        const SwitchLook musicalOff { "Musical Mode", palette::panelHighlight, palette::outline, palette::textSecondary, palette::textPrimary };
        const SwitchLook musicalOn { "Musical Mode: ON", palette::accentMid, palette::accent, palette::textPrimary, palette::textPrimary };

        expectLook (controls.inputModeButton, durationOff);
        expectLook (controls.musicalModeButton, musicalOff);

        click (main, controls.inputModeButton);
        EXPECT_TRUE (controls.selected().durationInput);
        expectLook (controls.inputModeButton, durationOn);
        expectLook (controls.musicalModeButton, musicalOff);

        click (main, controls.musicalModeButton);
        EXPECT_TRUE (controls.selected().musicalMode);
        expectLook (controls.musicalModeButton, musicalOn);

        // A second click on each switch turns it off again and brings back both off looks.
        click (main, controls.musicalModeButton);
        click (main, controls.inputModeButton);
        EXPECT_FALSE (controls.selected().musicalMode);
        EXPECT_FALSE (controls.selected().durationInput);
        expectLook (controls.inputModeButton, durationOff);
        expectLook (controls.musicalModeButton, musicalOff);
    }

    //==============================================================================
    struct EnabledCase
    {
        CalcMode mode;
        bool durationInput;
        bool timecodeInUse, durationInUse, tempoInUse, barsInUse;
    };

    // A component keeps its alpha in 8 bits.
    constexpr float alphaStep = 1.0f / 255.0f;

    void expectEditorLook (juce::Component& editor, bool inUse)
    {
        EXPECT_EQ (editor.isEnabled(), inUse);
        // A dimmed editor is disabled and drawn at 0.45 alpha; the tolerance is one 8-bit alpha
        // step.
        EXPECT_NEAR (editor.getAlpha(), inUse ? 1.0f : 0.45f, alphaStep);
    }

    void expectStepButtonLook (juce::Component& button, bool inUse)
    {
        EXPECT_EQ (button.isEnabled(), inUse);
        // Step arrows use their own alphas: 0.95 in use and 0.35 dimmed.
        EXPECT_NEAR (button.getAlpha(), inUse ? 0.95f : 0.35f, alphaStep);
    }

    void expectLabelLook (juce::Label& label, bool inUse)
    {
        // Labels are never disabled; they are dimmed through a darkened accent colour and 0.92
        // alpha.
        EXPECT_TRUE (label.isEnabled());
        EXPECT_EQ (label.findColour (juce::Label::textColourId), inUse ? palette::textPrimary : palette::accentDeep.darker (0.28f));
        EXPECT_NEAR (label.getAlpha(), inUse ? 1.0f : 0.92f, alphaStep);
    }

    TEST (MainComponentEnabledStates, EachModeDimsTheInputsItComputes)
    {
        // Each row gives the input flags as timecode, duration, tempo, bars. The input a mode
        // computes is dimmed: bars in BarsBeats and PerfectFit, tempo in Tempo. Timecode and
        // duration input exclude each other, except in Duration mode with timecode input, where
        // both are dimmed.
        const EnabledCase cases[] = {
            { CalcMode::BarsBeats, false, true, false, true, false },
            { CalcMode::Tempo, false, true, false, false, true },
            { CalcMode::Duration, false, false, false, true, true },
            { CalcMode::PerfectFit, false, true, false, true, false },
            { CalcMode::BarsBeats, true, false, true, true, false },
            { CalcMode::Tempo, true, false, true, false, true },
            { CalcMode::Duration, true, false, true, true, true },
            { CalcMode::PerfectFit, true, false, true, true, false },
        };

        MainComponent main;
        MainComponentControls controls (main);

        // All cases run on one window, so each one starts from the state the case before left.
        for (const auto& c : cases)
        {
            SCOPED_TRACE (calcModeName (c.mode) + (c.durationInput ? ", duration input" : ", timecode input"));

            // Through the controls: the mode selector and the input-mode switch.
            clickMode (main, controls, c.mode);

            // The input-mode flag carries over from the case before, so the switch is clicked only
            // when the flag differs.
            if (controls.selected().durationInput != c.durationInput)
                click (main, controls.inputModeButton);

            ASSERT_EQ (controls.selected().mode, c.mode);
            ASSERT_EQ (controls.selected().durationInput, c.durationInput);

            expectEditorLook (controls.startEditor, c.timecodeInUse);
            expectEditorLook (controls.endEditor, c.timecodeInUse);
            expectLabelLook (controls.startLabel, c.timecodeInUse);
            expectLabelLook (controls.endLabel, c.timecodeInUse);

            expectEditorLook (controls.durationEditor, c.durationInUse);
            expectLabelLook (controls.durationLabel, c.durationInUse);

            expectEditorLook (controls.tempoEditor, c.tempoInUse);
            expectStepButtonLook (controls.tempoUp, c.tempoInUse);
            expectStepButtonLook (controls.tempoDown, c.tempoInUse);
            expectLabelLook (controls.tempoLabel, c.tempoInUse);

            expectEditorLook (controls.barsEditor, c.barsInUse);
            expectStepButtonLook (controls.barsUp, c.barsInUse);
            expectStepButtonLook (controls.barsDown, c.barsInUse);
            expectLabelLook (controls.barsLabel, c.barsInUse);

            // The frame-rate combo and its label stay in use in every mode.
            expectEditorLook (controls.fpsCombo, true);
            expectLabelLook (controls.fpsLabel, true);
            expectLabelLook (controls.timeSignatureLabel, true);

            // These controls are enabled in every mode and input.
            for (auto* always : std::initializer_list<juce::Component*> { &controls.numeratorEditor, &controls.denominatorCombo, &controls.inputModeButton, &controls.musicalModeButton, &controls.copyResultButton })
                EXPECT_TRUE (always->isEnabled());
        }
    }

    TEST (MainComponentEnabledStates, ADimmedDurationShowsTheSpansAndKeepsTheTypedOne)
    {
        MainComponent main;
        MainComponentControls controls (main);

        // Timecode input: a 12.5 s span beside a typed duration of 10 s.
        edit (main, [] (SegmentData& s)
              {
                  s.startTimecode = "00:00:40:00";
                  s.endTimecode = "00:00:52:12";
                  s.durationSeconds = 10.0; });

        expectEditorLook (controls.durationEditor, false);
        EXPECT_TRUE (controls.durationEditor.isReadOnly());
        // The span is 52:12 − 40:00 = 12 s and 12 frames, shown as 12.500 when 12 frames read as
        // 0.5 s; the dimmed editor shows this span, not the typed 10 s.
        EXPECT_EQ (controls.durationEditor.getText(), "12.500");
        EXPECT_EQ (controls.durationEditor.getTooltip(), "Set by the start and end timecodes; switch to duration input to type a duration.");
        // The typed duration is kept in the segment while it is not in use.
        EXPECT_EQ (controls.selected().durationSeconds, 10.0);

        // Duration input: the typed duration is the one in use.
        edit (main, [] (SegmentData& s)
              { s.durationInput = true; });

        expectEditorLook (controls.durationEditor, true);
        EXPECT_FALSE (controls.durationEditor.isReadOnly());
        EXPECT_EQ (controls.durationEditor.getText(), "10.000");
        // Only the start of the tooltip is checked; it goes on to give the upper limit.
        EXPECT_TRUE (controls.durationEditor.getTooltip().startsWith ("Seconds, 0 to "));
    }

    TEST (MainComponentEnabledStates, AChainedStartAfterAnotherShowsTheChainEndAndKeepsTheTypedStart)
    {
        MainComponent main;
        MainComponentControls controls (main);

        EXPECT_TRUE (controls.startEditor.isEnabled()) << "the first hit point types its own start";
        EXPECT_EQ (controls.startEditor.getTooltip(), "");

        // The second hit point follows the first, which ends at 00:00:10:00; its own start is 30 s.
        main.getAppState().addSegment();
        edit (main, [] (SegmentData& s)
              {
                  s.startTimecode = "00:00:30:00";
                  s.endTimecode = "00:00:45:00"; });

        expectEditorLook (controls.startEditor, false);
        expectLabelLook (controls.startLabel, false);
        expectEditorLook (controls.endEditor, true);
        EXPECT_TRUE (controls.startEditor.isReadOnly());
        // The read-only editor shows where the first hit point ends, 00:00:10:00.
        EXPECT_EQ (controls.startEditor.getText(), "00:00:10:00");
        EXPECT_EQ (controls.startEditor.getTooltip(), "Starts where the previous hit point ends; unchain it to type its own start.");
        // The typed 30 s start is kept while the chain overrides it.
        EXPECT_EQ (controls.selected().startTimecode, "00:00:30:00");

        // Unchained, its typed start is in use again.
        edit (main, [] (SegmentData& s)
              { s.chainedToTimeline = false; });

        expectEditorLook (controls.startEditor, true);
        EXPECT_FALSE (controls.startEditor.isReadOnly());
        EXPECT_EQ (controls.startEditor.getText(), "00:00:30:00");
        EXPECT_EQ (controls.startEditor.getTooltip(), "");

        // Chained after a hit point that does not count (a standalone one), it types its own start.
        main.getAppState().setSelectedIndex (0);
        edit (main, [] (SegmentData& s)
              { s.chainedToTimeline = false; });
        main.getAppState().setSelectedIndex (1);
        edit (main, [] (SegmentData& s)
              { s.chainedToTimeline = true; });

        expectEditorLook (controls.startEditor, true);
        EXPECT_EQ (controls.startEditor.getText(), "00:00:30:00");
    }

    //==============================================================================
    /** A duration-input hit point of the given length from 0, followed by a chained timecode
        one that ends at 00:00:10:00; the second is selected.
    */
    void chainAfterDuration (AppState& state, double firstSeconds)
    {
        // The first hit point runs from 0 for firstSeconds, so the chained second starts at that
        // many seconds.
        state.updateSelectedSegment ([firstSeconds] (SegmentData& s)
                                     {
                                         s.durationInput = true;
                                         s.durationSeconds = firstSeconds; });
        state.addSegment();
        state.updateSelectedSegment ([] (SegmentData& s)
                                     {
                                         s.durationInput = false;
                                         s.chainedToTimeline = true;
                                         s.endTimecode = "00:00:10:00"; });
    }

    TEST (MainComponentTimeDifference, ASpanEndingBeforeItsStartIsShownInTheWarningColour)
    {
        struct Case
        {
            const char* what;
            std::function<void (AppState&)> setUp;
            const char* text;
            juce::Colour colour;
        };

        const Case cases[] = {
            { "fresh", [] (AppState&) {}, "10.000 s", palette::textPrimary },
            { "chained, ends before its chained start",
              [] (AppState& state)
              {
                  // The chained start is the first segment's 10 s end, so an end at 5 s gives 5 −
                  // 10 = −5.
                  state.addSegment();
                  state.updateSelectedSegment ([] (SegmentData& s)
                                               {
                                                   s.startTimecode = "00:00:00:00";
                                                   s.endTimecode = "00:00:05:00"; });
              },
              "-5.000 s",
              palette::warning },
            { "standalone, ends before its start",
              [] (AppState& state)
              {
                  // 12 frames read as 0.5 s, so the span is 2.5 − 12 = −9.5 s.
                  state.updateSelectedSegment ([] (SegmentData& s)
                                               {
                                                   s.chainedToTimeline = false;
                                                   s.startTimecode = "00:00:12:00";
                                                   s.endTimecode = "00:00:02:12"; });
              },
              "-9.500 s",
              palette::warning },
            { "ends where it starts",
              [] (AppState& state)
              { state.addSegment(); },
              "0.000 s",
              palette::textPrimary },
            // The chained start is 10.01 s and the end 00:00:10:00: both labels read 00:00:10:00,
            // but the span is 0.01 s negative and does not count, so it is flagged as in the list.
            { "chained, less than a frame negative",
              [] (AppState& state)
              { chainAfterDuration (state, 10.01); },
              "-0.010 s",
              palette::warning },
            { "chained, a few microseconds negative",
              [] (AppState& state)
              { chainAfterDuration (state, 10.000004); },
              "0.000 s",
              palette::warning },
            { "duration input",
              [] (AppState& state)
              {
                  // With duration input, the typed 4.25 s is the span, whatever the timecodes say.
                  state.updateSelectedSegment ([] (SegmentData& s)
                                               {
                                                   s.durationInput = true;
                                                   s.durationSeconds = 4.25; });
              },
              "4.250 s",
              palette::textPrimary },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);

            MainComponent main;
            MainComponentControls controls (main);
            c.setUp (main.getAppState());
            settle (main);

            EXPECT_EQ (controls.timeDifference.getText(), c.text);
            EXPECT_EQ (controls.timeDifference.findColour (juce::Label::textColourId), c.colour);
            // The warning colour goes with hasNegativeSpan in every case. This includes the chain
            // that is 0.000004 s negative, whose text rounds to 0.000 s yet still shows the
            // warning colour.
            EXPECT_EQ (c.colour == palette::warning, hasNegativeSpan (controls.selected()))
                << "the segment list flags the row by the same rule";
        }
    }

    //==============================================================================
    int indexOfRate (const juce::String& label)
    {
        // Finds the frame rate's position in the list by its label, with −1 when no rate has that
        // label.
        const auto& rates = getFrameRates();

        for (size_t i = 0; i < rates.size(); ++i)
            if (rates[i].label == label)
                return (int) i;

        return -1;
    }

    TEST (MainComponentCombos, AFrameRateReTimesTheSegmentAndADenominatorIsStored)
    {
        MainComponent main;
        MainComponentControls controls (main);

        edit (main, [] (SegmentData& s)
              {
                  s.frameRateLabel = "60";
                  s.endTimecode = "00:00:10:30"; });
        // At 60 fps, 30 frames are 0.5 s, so the span from 0 is 10.5 s.
        EXPECT_EQ (controls.endEditor.getText(), "00:00:10:30");

        // The same text read at 24 fps: 30 frames are 1.25 s.
        controls.fpsCombo.setSelectedItemIndex (indexOfRate ("24"), juce::sendNotificationSync);
        settle (main);
        EXPECT_EQ (controls.selected().frameRateLabel, "24");
        // The end's text is kept and read at the new rate: 30 frames at 24 fps are 1.25 s, written
        // back as 00:00:11:06 and a span of 11.25 s.
        EXPECT_EQ (controls.endEditor.getText(), "00:00:11:06");
        EXPECT_EQ (controls.timeDifference.getText(), "11.250 s");

        // Item id 4 of the denominator combo is stored as a denominator of 8.
        controls.denominatorCombo.setSelectedId (4, juce::sendNotificationSync);
        settle (main);
        EXPECT_EQ (controls.selected().timeSigDenominator, 8);
        EXPECT_EQ (controls.denominatorCombo.getText(), "8");
    }

    TEST (MainComponentCombos, AVideoFrameRateReadsTheSpanAsEditorsCountIt)
    {
        MainComponent main;
        MainComponentControls controls (main);

        edit (main, [] (SegmentData& s)
              {
                  s.frameRateLabel = "23.976";
                  s.startTimecode = "01:00:00:00";
                  s.endTimecode = "01:01:00:00"; });
        // At 23.976 the labels read as exactly one minute.
        EXPECT_EQ (controls.timeDifference.getText(), "60.000 s");

        // A minute of labels at 1440 frames of 1001/24000 s.
        controls.fpsCombo.setSelectedItemIndex (indexOfRate ("23.976 NDF"), juce::sendNotificationSync);
        settle (main);
        EXPECT_EQ (controls.fpsCombo.getSelectedId(), 12);
        EXPECT_EQ (controls.selected().frameRateLabel, "23.976 NDF");
        EXPECT_EQ (controls.endEditor.getText(), "01:01:00:00");
        // As NDF, the same minute of labels counts 1440 frames: 1440 × 1001 / 24000 = 60.06 s.
        EXPECT_EQ (controls.timeDifference.getText(), "60.060 s");
    }

    TEST (MainComponentCommands, ClearAllAndTheModeSelectorGoThroughTheSession)
    {
        MainComponent main;
        MainComponentControls controls (main);

        main.getAppState().addSegment();
        settle (main);
        // The mode selector changes only the selected segment; the first keeps BarsBeats.
        clickMode (main, controls, CalcMode::PerfectFit);
        EXPECT_EQ (controls.selected().mode, CalcMode::PerfectFit);
        EXPECT_EQ (main.getAppState().getSegments().front().mode, CalcMode::BarsBeats);

        // Clear All leaves one segment whose end, bars and span read 00:00:00:00, 4 and 0.000 s,
        // unlike the 10 s span a new window shows.
        click (main, controls.clearAllButton);
        ASSERT_EQ (main.getAppState().getSegments().size(), (size_t) 1);
        EXPECT_EQ (controls.endEditor.getText(), "00:00:00:00");
        EXPECT_EQ (controls.barsEditor.getText(), "4");
        EXPECT_EQ (controls.timeDifference.getText(), "0.000 s");
    }

    TEST (MainComponentCommands, CopyResultPutsEverySegmentsResultOnTheClipboardSilently)
    {
        if (! test::hasDisplay())
            GTEST_SKIP() << "no display, so no clipboard";

        MainComponent main;
        MainComponentControls controls (main);

        main.getAppState().addSegment();
        edit (main, [] (SegmentData& s)
              { s.endTimecode = "00:00:25:00"; });
        main.getAppState().setSelectedIndex (0);
        settle (main);

        // Fills the clipboard first, so a copy that did nothing cannot pass.
        juce::SystemClipboard::copyTextToClipboard ("something else");
        // The number of top-level windows is counted before the copy to show that it opens no
        // alert or dialog.
        const auto windowsBefore = juce::TopLevelWindow::getNumTopLevelWindows();

        click (main, controls.copyResultButton);

        const auto copied = juce::SystemClipboard::getTextFromClipboard();
        // The clipboard holds the session's text for all segments, not only the selected one.
        EXPECT_EQ (copied, main.getAppState().getAllResultsText());
        EXPECT_TRUE (copied.startsWith ("--- Segment 1 ---\n")) << copied;
        EXPECT_TRUE (copied.contains ("\n--- Segment 2 ---\n")) << copied;
        EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), windowsBefore);
    }
} // namespace
} // namespace spanmark
