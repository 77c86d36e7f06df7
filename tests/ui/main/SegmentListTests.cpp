/*
 * Exercises SegmentListComponent through a real AppState. Each test builds a Panel, changes the
 * session or sends clicks, double clicks and keys to the list's children, and calls refresh before
 * reading anything back. It then checks label texts, selection, child bounds, pixels sampled from
 * snapshots, or the fills and glyphs a PaintRecorder captured while a row or toggle painted
 * itself. Children are always found by component name, so renaming a child in the component breaks
 * these lookups.
 */
#include "UiTestSupport.h"
#include "theme/Theme.h"
#include "ui/main/SegmentListComponent.h"

#include <gtest/gtest.h>

namespace spanmark
{
namespace
{
    using test::countPixels;

    // Where a row of the 288-pixel-wide list paints its parts (the row is 60 pixels high).
    const juce::Point<int> accentBarPixel { 280, 30 };
    // Both points lie inside the card drawn at 2,2 284x56. The accent bar's recorded fill, at
    // 279,14 3x32, covers x 280, and x 240 lies left of the toggle, which starts at x 252.
    const juce::Point<int> cardBodyPixel { 240, 30 };

    // Loose inequalities, so the check survives small changes of shade and blending. For example,
    // the chained bar colour 3a8c6c has green 140 against red 58 and blue 108, so it passes.
    bool isGreen (juce::Colour c) { return c.getGreen() > c.getRed() + 12 && c.getGreen() > c.getBlue(); }
    // The standalone bar colour 8674a1 (red 134, green 116, blue 161) passes because green is the
    // lowest channel.
    bool isPurple (juce::Colour c) { return c.getBlue() > c.getGreen() && c.getRed() > c.getGreen(); }
    // The negative bar colour d2962f (red 210, green 150, blue 47) passes: red leads green, green
    // leads blue, and red beats blue by far more than 20.
    bool isAmber (juce::Colour c) { return c.getRed() > c.getGreen() && c.getGreen() > c.getBlue() && c.getRed() > c.getBlue() + 20; }

    // Over the green cards any pixel with this much red is text.
    bool isTextOnGreen (juce::Colour c) { return c.getRed() > 0x60; }

    /** A panel on a session, laid out at a comfortable size, with the theme installed. */
    struct Panel
    {
        // The members below are built first, in declaration order; only the size is set here.
        Panel()
        {
            // 320 wide leaves a 288-pixel column inside the 16-pixel side margins, which the
            // layout case for 320 x 700 confirms.
            list.setSize (320, 700);
        }

        // Each lookup dereferences the search result, so a child missing under that name crashes
        // the test instead of failing it.
        juce::ListBox& listBox() { return *test::findDescendantAs<juce::ListBox> (list, "listBox"); }
        juce::Button& addButton() { return *test::findDescendantAs<juce::Button> (list, "Add Hit Point"); }
        juce::Button& removeButton() { return *test::findDescendantAs<juce::Button> (list, "Remove"); }

        juce::String labelText (const juce::String& name)
        {
            return test::findDescendantAs<juce::Label> (list, name)->getText();
        }

        // Only rows the ListBox currently holds are returned, so callers refresh after changing
        // the session. The jassert stops only in debug builds.
        juce::Component& row (int index)
        {
            auto* row = listBox().getComponentForRowNumber (index);
            jassert (row != nullptr);
            return *row;
        }

        juce::Button& chainToggle (int index)
        {
            return *test::findDescendantAs<juce::Button> (row (index), "Chain Toggle");
        }

        // Row images are the input for every pixel check against accentBarPixel and cardBodyPixel.
        juce::Image rowImage (int index)
        {
            return test::snapshotOnBackground (row (index));
        }

        // The declaration order matters. The theme exists before the look-and-feel scope refers to
        // it, and the state exists before the list that takes it. Destruction runs the other way,
        // so the scope ends before the list and theme go.
        test::TestTheme theme;
        AppState state;
        SegmentListComponent list { state };
        test::ScopedLookAndFeel lookAndFeel { list, theme.lookAndFeel };
    };

    /** Chained 0 to 10 s; standalone 2 to 8 s; chained, ending at 5 s before the chain's 10 s. */
    void makeChainedStandaloneAndNegative (AppState& state)
    {
        // A fresh session already holds one chained segment running 0 to 10 s, so the new segment
        // lands at index 1.
        state.addSegment();
        state.updateSegment (1, [] (SegmentData& s)
                             {
                                 s.chainedToTimeline = false;
                                 s.startTimecode = "00:00:02:00";
                                 s.endTimecode = "00:00:08:00"; });
        // Segment 2 stays chained, so it starts where the chain reaches 10 s. Ending at 5 s gives
        // it a negative resolved duration, which the painting test asserts.
        state.addSegment();
        state.updateSegment (2, [] (SegmentData& s)
                             { s.endTimecode = "00:00:05:00"; });
        // Adding a segment selects it, so row 0 is selected again explicitly.
        state.setSelectedIndex (0);
    }

    //==============================================================================
    TEST (SegmentList, FreshSessionShowsOneSelectedChainedRowAndTheTotals)
    {
        Panel panel;

        // A new session has exactly one row, already selected.
        EXPECT_EQ (panel.list.getNumRows(), 1);
        EXPECT_TRUE (panel.listBox().isRowSelected (0));
        EXPECT_EQ (panel.labelText ("titleLabel"), "Segments");
        EXPECT_EQ (panel.labelText ("totalCaptionLabel"), "TIMELINE TOTAL");
        // The totals come from the single 0 to 10 s segment, shown both as a timecode and as
        // seconds.
        EXPECT_EQ (panel.labelText ("totalTimecodeLabel"), "00:00:10:00");
        EXPECT_EQ (panel.labelText ("totalSecondsLabel"), "10.000 s");
        EXPECT_EQ (panel.chainToggle (0).getTooltip(), "Chained to timeline");
        // Remove starts disabled because the only segment cannot be removed.
        EXPECT_FALSE (panel.removeButton().isEnabled());

        const auto image = panel.rowImage (0);
        EXPECT_TRUE (isGreen (image.getPixelAt (accentBarPixel.x, accentBarPixel.y)));
        EXPECT_TRUE (isGreen (image.getPixelAt (cardBodyPixel.x, cardBodyPixel.y)));

        // Writes a picture for inspection only; nothing is asserted on it.
        test::writePng (test::snapshotOnBackground (panel.list), "SegmentList_fresh");
    }

    TEST (SegmentList, AddHitPointAndRemoveChangeTheListAndTheRemoveButton)
    {
        Panel panel;

        // The click goes to the real button, and refresh brings the rows in line with the changed
        // session.
        test::clickCentre (panel.addButton());
        panel.list.refresh();

        ASSERT_EQ (panel.state.getSegments().size(), 2u);
        EXPECT_EQ (panel.state.getSegments()[1].name, "Segment 2");
        // The segment Add Hit Point creates becomes the selection, and the list box follows it.
        EXPECT_EQ (panel.state.getSelectedIndex(), 1);
        EXPECT_TRUE (panel.listBox().isRowSelected (1));
        EXPECT_FALSE (panel.listBox().isRowSelected (0));
        EXPECT_TRUE (panel.removeButton().isEnabled());

        // Removing the selected second segment leaves one segment, so the selection falls back to
        // row 0 and Remove disables again.
        test::clickCentre (panel.removeButton());
        panel.list.refresh();

        EXPECT_EQ (panel.state.getSegments().size(), 1u);
        EXPECT_TRUE (panel.listBox().isRowSelected (0));
        EXPECT_FALSE (panel.removeButton().isEnabled());

        // A disabled Remove button does not click.
        panel.state.updateSegment (0, [] (SegmentData& s)
                                   { s.name = "Only"; });
        // The segment was renamed first, so a click that did reach the session would show up as a
        // change to segment 0's name.
        test::clickCentre (panel.removeButton());
        EXPECT_EQ (panel.state.getSegments()[0].name, "Only");
    }

    TEST (SegmentList, ToggleClickFlipsChainingWithoutSelectingTheRow)
    {
        Panel panel;
        panel.state.addSegment();
        panel.list.refresh();
        ASSERT_EQ (panel.state.getSelectedIndex(), 1);

        // Row 1 is selected, and the click on row 0's toggle must change only row 0's chaining,
        // not the selection.
        test::clickCentre (panel.chainToggle (0));
        panel.list.refresh();

        EXPECT_FALSE (panel.state.getSegments()[0].chainedToTimeline);
        EXPECT_EQ (panel.state.getSelectedIndex(), 1);
        EXPECT_TRUE (panel.listBox().isRowSelected (1));
        EXPECT_EQ (panel.chainToggle (0).getTooltip(), "Standalone segment");
        EXPECT_TRUE (isPurple (panel.rowImage (0).getPixelAt (accentBarPixel.x, accentBarPixel.y)));

        // Segment 2 now starts the chain at its own 10 s and ends there: the total is empty.
        EXPECT_EQ (panel.labelText ("totalSecondsLabel"), "0.000 s");
        // Segment 1 still ends at 10 s and segment 2 starts the chain there, so both totals read
        // zero.
        EXPECT_EQ (panel.labelText ("totalTimecodeLabel"), "00:00:00:00");

        // Chaining row 0 again brings back the 10 s total and the original tooltip.
        test::clickCentre (panel.chainToggle (0));
        panel.list.refresh();

        EXPECT_TRUE (panel.state.getSegments()[0].chainedToTimeline);
        EXPECT_EQ (panel.chainToggle (0).getTooltip(), "Chained to timeline");
        EXPECT_EQ (panel.labelText ("totalSecondsLabel"), "10.000 s");
        EXPECT_EQ (panel.state.getSelectedIndex(), 1);
    }

    TEST (SegmentList, DoubleClickOnANameEditsItInPlace)
    {
        Panel panel;
        panel.state.addSegment();
        panel.state.setSelectedIndex (0);
        panel.list.refresh();

        // Away from the name nothing opens; on the second row's name the editor covers it.
        panel.row (1).mouseDoubleClick (test::mouseEventAt (panel.row (1), { 20.0f, 50.0f }));
        // A double click at y 50 falls below the second text line, which ends at y 49, so no
        // editor opens.
        EXPECT_FALSE (panel.list.isRenaming());

        // y 20 lies on the name line in the upper part of the 60-pixel row. Opening the editor
        // there also selects row 1.
        panel.row (1).mouseDoubleClick (test::mouseEventAt (panel.row (1), { 30.0f, 20.0f }));
        ASSERT_TRUE (panel.list.isRenaming());
        EXPECT_EQ (panel.state.getSelectedIndex(), 1);

        auto* editor = test::findDescendantAs<juce::TextEditor> (panel.list, "nameEditor");
        ASSERT_NE (editor, nullptr);
        EXPECT_TRUE (editor->isVisible());
        EXPECT_EQ (editor->getText(), "Segment 2");
        // The editor is a child of the list, so the row's bounds are converted into list
        // coordinates before checking that the editor's centre sits over row 1.
        EXPECT_TRUE (panel.list.getLocalArea (&panel.row (1), panel.row (1).getLocalBounds()).contains (editor->getBounds().getCentre()));

        // A pasted line break becomes a space; Return keeps the name.
        editor->setText ("Door\nslam, \"take 2\"", false);
        // Return commits the edit. The name and the renaming flag are read only after pending
        // messages have been dispatched.
        editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        test::dispatchPendingMessages();
        EXPECT_FALSE (panel.list.isRenaming());
        // The pasted line break becomes a single space, while the comma and quotes are kept as
        // typed.
        EXPECT_EQ (panel.state.getSegments()[1].name, "Door slam, \"take 2\"");

        // An empty name is refused.
        panel.list.startRenaming (1);
        // A name of spaces only is rejected, and the earlier name survives.
        editor->setText ("   ", false);
        editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        test::dispatchPendingMessages();
        EXPECT_FALSE (panel.list.isRenaming());
        EXPECT_EQ (panel.state.getSegments()[1].name, "Door slam, \"take 2\"");
    }

    TEST (SegmentList, RowIsSelectedWhenTheMouseIsReleasedOnIt)
    {
        Panel panel;
        panel.state.addSegment();
        panel.list.refresh();

        auto& row = panel.row (0);
        const auto event = test::mouseEventAt (row, { 40.0f, 20.0f });

        // Pressing alone leaves the selection on the added segment.
        row.mouseDown (event);
        EXPECT_EQ (panel.state.getSelectedIndex(), 1);

        // Selection moves to row 0 only when the button is released over that row.
        row.mouseUp (event);
        EXPECT_EQ (panel.state.getSelectedIndex(), 0);
    }

    TEST (SegmentList, PressOnRowReleasedOverTheToggleDoesNothing)
    {
        Panel panel;
        panel.state.addSegment();
        panel.list.refresh();

        auto& row = panel.row (0);
        // The toggle is a child of the row, so its bounds are in row coordinates. With bounds
        // 252,18 24x24, the release point is 264,30.
        const auto overToggle = panel.chainToggle (0).getBounds().getCentre().toFloat();

        row.mouseDown (test::mouseEventAt (row, { 40.0f, 20.0f }));
        // The press began on the row body and ends over the toggle, so neither the selection nor
        // the chaining may change.
        row.mouseUp (test::mouseEventAt (row, overToggle));

        EXPECT_EQ (panel.state.getSelectedIndex(), 1);
        EXPECT_TRUE (panel.state.getSegments()[0].chainedToTimeline);
    }

    TEST (SegmentList, CursorKeysInTheListSelectTheSegment)
    {
        Panel panel;
        panel.state.addSegment();
        panel.state.addSegment();
        panel.list.refresh();
        ASSERT_EQ (panel.state.getSelectedIndex(), 2);

        auto& listBox = panel.listBox();

        // The list box reports the key as handled, and the session's selection follows the list
        // box's.
        EXPECT_TRUE (listBox.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
        EXPECT_EQ (panel.state.getSelectedIndex(), 1);

        // Home jumps to the first segment, and Down then moves one step forward.
        listBox.keyPressed (juce::KeyPress (juce::KeyPress::homeKey));
        EXPECT_EQ (panel.state.getSelectedIndex(), 0);

        listBox.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        EXPECT_EQ (panel.state.getSelectedIndex(), 1);
    }

    TEST (SegmentList, LayoutKeepsTheBottomBlockAndGivesTheListTheRest)
    {
        struct Case
        {
            int width, height;
            juce::Rectangle<int> title, list, caption, timecode, seconds, add, remove;
        };

        // At 320 x 700 the column is 288 wide. The title sits at y 18, and the list runs from 48
        // to 556. Below it come the caption (18 high), the two totals (28 high, 138 wide with a
        // 12-pixel gap), Add at 614 and Remove at 660, which leaves 18 pixels under Remove. At a
        // height of 100 the bottom edge is 82, so the totals shrink to 16 and both buttons to
        // zero. At a width of 60 the column is 28 wide, the timecode takes all of it, and the
        // seconds label is left with width 0 at x 44.
        const Case cases[] = {
            // A comfortable height: Add Hit Point is 36 pixels high, Remove only 22.
            { 320, 700, { 16, 18, 288, 18 }, { 16, 48, 288, 508 }, { 16, 556, 288, 18 }, { 16, 574, 138, 28 }, { 166, 574, 138, 28 }, { 16, 614, 288, 36 }, { 16, 660, 288, 22 } },
            // Too short: the list gets nothing and the bottom block what is left.
            { 320, 100, { 16, 18, 288, 18 }, { 16, 48, 288, 0 }, { 16, 48, 288, 18 }, { 16, 66, 138, 16 }, { 166, 66, 138, 16 }, { 16, 82, 288, 0 }, { 16, 82, 288, 0 } },
            // Too narrow: the totals are at least 40 wide, as far as there is room.
            { 60, 700, { 16, 18, 28, 18 }, { 16, 48, 28, 508 }, { 16, 556, 28, 18 }, { 16, 574, 28, 28 }, { 44, 574, 0, 28 }, { 16, 614, 28, 36 }, { 16, 660, 28, 22 } },
        };

        for (const auto& c : cases)
        {
            // Each case starts from a fresh panel, and the new size lays the children out again.
            Panel panel;
            panel.list.setSize (c.width, c.height);
            const auto bounds = [&] (const juce::String& name)
            { return test::findDescendant (panel.list, name)->getBounds(); };

            // Tags any failure with the size of the case it came from.
            SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
            EXPECT_EQ (bounds ("titleLabel"), c.title);
            EXPECT_EQ (bounds ("listBox"), c.list);
            EXPECT_EQ (bounds ("totalCaptionLabel"), c.caption);
            EXPECT_EQ (bounds ("totalTimecodeLabel"), c.timecode);
            EXPECT_EQ (bounds ("totalSecondsLabel"), c.seconds);
            EXPECT_EQ (bounds ("Add Hit Point"), c.add);
            EXPECT_EQ (bounds ("Remove"), c.remove);
        }
    }

    //==============================================================================
    TEST (SegmentListPainting, RowsShowChainedStandaloneAndNegativeSegments)
    {
        Panel panel;
        makeChainedStandaloneAndNegative (panel.state);
        panel.list.refresh();

        // Checked first so that the colour checks below really run against a negative segment.
        ASSERT_LT (panel.state.getSegments()[2].resolvedDuration, 0.0);

        const auto chained = panel.rowImage (0);
        const auto standalone = panel.rowImage (1);
        const auto negative = panel.rowImage (2);

        EXPECT_TRUE (isGreen (chained.getPixelAt (accentBarPixel.x, accentBarPixel.y)));
        EXPECT_TRUE (isGreen (chained.getPixelAt (cardBodyPixel.x, cardBodyPixel.y)));
        EXPECT_TRUE (isPurple (standalone.getPixelAt (accentBarPixel.x, accentBarPixel.y)));
        EXPECT_TRUE (isPurple (standalone.getPixelAt (cardBodyPixel.x, cardBodyPixel.y)));
        EXPECT_TRUE (isAmber (negative.getPixelAt (accentBarPixel.x, accentBarPixel.y)));
        EXPECT_TRUE (isAmber (negative.getPixelAt (cardBodyPixel.x, cardBodyPixel.y)));

        // A standalone row's toggle reports itself as standalone.
        EXPECT_EQ (panel.chainToggle (1).getTooltip(), "Standalone segment");

        // A negative segment stays amber when it is standalone.
        panel.state.updateSegment (2, [] (SegmentData& s)
                                   {
                                       // The end stays at 5 s, before the new 9 s start, so the
                                       // duration is still negative while the segment is now
                                       // standalone.
                                       s.chainedToTimeline = false;
                                       s.startTimecode = "00:00:09:00"; });
        panel.list.refresh();
        EXPECT_TRUE (isAmber (panel.rowImage (2).getPixelAt (accentBarPixel.x, accentBarPixel.y)));

        test::writePng (test::snapshotOnBackground (panel.list), "SegmentList_threeStates");
    }

    TEST (SegmentListPainting, SelectedRowIsBrighter)
    {
        Panel panel;
        panel.state.addSegment();
        panel.state.setSelectedIndex (0);
        panel.list.refresh();

        const auto selected = panel.rowImage (0);

        // Selecting the other segment leaves row 0 unselected but otherwise unchanged.
        panel.state.setSelectedIndex (1);
        panel.list.refresh();
        const auto unselected = panel.rowImage (0);

        for (const auto& p : { accentBarPixel, cardBodyPixel })
        {
            // The selected row must be brighter by a clear margin at both points, and still green
            // when unselected.
            EXPECT_GT (selected.getPixelAt (p.x, p.y).getBrightness(), unselected.getPixelAt (p.x, p.y).getBrightness() + 0.05f);
            EXPECT_TRUE (isGreen (unselected.getPixelAt (p.x, p.y)));
        }
    }

    TEST (SegmentListPainting, DurationInputRowShowsOnlyTheDurationOnTheLeft)
    {
        Panel panel;
        panel.state.addSegment();
        panel.state.updateSegment (1, [] (SegmentData& s)
                                   {
                                       // Duration input with a 12.5 s length; the row then shows
                                       // only the duration.
                                       s.durationInput = true;
                                       s.chainedToTimeline = true;
                                       s.durationSeconds = 12.5; });
        panel.list.refresh();

        // The second line runs from y 31 to 49; the text area ends at x 232, and a timecode
        // row right-aligns its duration there.
        const juce::Rectangle<int> rightOfLine { 180, 31, 52, 18 };
        // The left box starts at the 16-pixel text inset on the same second line.
        const juce::Rectangle<int> leftOfLine { 16, 31, 50, 18 };

        const auto timecodeRow = panel.rowImage (0);
        const auto durationRow = panel.rowImage (1);

        // The timecode row has text at both ends of its second line: the start on the left and the
        // right-aligned duration on the right.
        EXPECT_GT (countPixels (timecodeRow, rightOfLine, isTextOnGreen), 10);
        EXPECT_GT (countPixels (timecodeRow, leftOfLine, isTextOnGreen), 10);
        // The duration row draws nothing on the right of its second line but still draws text on
        // the left.
        EXPECT_EQ (countPixels (durationRow, rightOfLine, isTextOnGreen), 0);
        EXPECT_GT (countPixels (durationRow, leftOfLine, isTextOnGreen), 10);

        test::writePng (test::snapshotOnBackground (panel.list), "SegmentList_durationInput");
    }

    /** The first gradient fill whose bounds match, or nullptr. */
    const test::PaintRecorder::Fill* gradientFillAt (const test::PaintRecorder& recorder, juce::Rectangle<float> bounds)
    {
        // Linear scan in recording order. The returned pointer points into the recorder's fills
        // and is valid only while the recorder lives.
        for (const auto& fill : recorder.fills)
            if (fill.fillType.isGradient() && fill.bounds == bounds)
                return &fill;

        return nullptr;
    }

    TEST (SegmentListPainting, RowCardAndBarColoursFollowStateAndSelection)
    {
        // Colours as the design gives them, 0xAARRGGBB.
        struct Case
        {
            int segment;
            bool selected;
            juce::uint32 top, bottom, outline, bar;
        };

        const Case cases[] = {
            { 0, true, 0xd11b5a43, 0x94247355, 0xd13a8c6c, 0xeb3a8c6c }, // chained
            { 0, false, 0x6b1b5a43, 0x38247355, 0x7a3a8c6c, 0x943a8c6c },
            { 1, true, 0xd1685981, 0x668674a1, 0xc78674a1, 0xeb8674a1 }, // standalone
            { 1, false, 0x754f4263, 0x38685981, 0x758674a1, 0x948674a1 },
            { 2, true, 0xccd59d3e, 0x61d2962f, 0xbdd2962f, 0xebd2962f }, // negative
            { 2, false, 0x52d2962f, 0x2e9b6f22, 0x7ad2962f, 0x94d2962f },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.segment) + (c.selected ? " selected" : " not selected"));

            Panel panel;
            makeChainedStandaloneAndNegative (panel.state);
            // When a row must be unselected, the next segment is selected instead; for segment 2
            // that is (2 + 1) % 3 = 0.
            panel.state.setSelectedIndex (c.selected ? c.segment : (c.segment + 1) % 3);
            panel.list.refresh();

            auto& row = panel.row (c.segment);
            // The recorder captures the row's fills instead of pixels, so colours can be compared
            // exactly.
            test::PaintRecorder recorder (row.getLocalBounds());
            {
                // The inner block ends the Graphics before the recorder is read.
                juce::Graphics g (recorder);
                row.paintEntireComponent (g, true);
            }

            // The card is inset 2 pixels on every side of the 288 x 60 row, which gives 284 x 56.
            const auto* card = gradientFillAt (recorder, { 2.0f, 2.0f, 284.0f, 56.0f });
            ASSERT_NE (card, nullptr);
            EXPECT_EQ (card->fillType.gradient->getColour (0), juce::Colour (c.top));
            EXPECT_EQ (card->fillType.gradient->getColour (1), juce::Colour (c.bottom));
            // The outline colour only has to appear in some fill; its shape is not checked.
            EXPECT_FALSE (recorder.fillsInColour (juce::Colour (c.outline)).empty());

            const auto bars = recorder.fillsInColour (juce::Colour (c.bar));
            // Exactly one fill uses the bar colour, so the bar is drawn once, at the row's right
            // edge and centred vertically.
            ASSERT_EQ (bars.size(), 1u);
            EXPECT_EQ (bars[0].bounds, juce::Rectangle<float> (279.0f, 14.0f, 3.0f, 32.0f));
        }
    }

    TEST (SegmentListPainting, RowTextsHaveTheirColoursAndFonts)
    {
        struct Case
        {
            bool durationInput;
            bool selected;
            juce::uint32 startColour, durationColour;
        };

        // Duration-input rows draw no start text, so their start colour is left at 0 and never
        // used.
        const Case cases[] = {
            { false, true, 0xd1e5ebe6, 0xc7b3bfb7 },
            { false, false, 0xf0b3bfb7, 0xeb7e8d86 },
            { true, true, 0, 0xc7e5ebe6 },
            { true, false, 0, 0xff8b9992 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.durationInput ? "duration input" : "timecode input") + (c.selected ? ", selected" : ""));

            Panel panel;
            panel.state.addSegment();
            panel.state.updateSegment (0, [&] (SegmentData& s)
                                       {
                                           s.durationInput = c.durationInput;
                                           s.durationSeconds = 12.5; });
            // The new segment sits at index 1, so selecting it leaves row 0 unselected.
            panel.state.setSelectedIndex (c.selected ? 0 : 1);
            panel.list.refresh();

            auto& row = panel.row (0);
            test::PaintRecorder recorder (row.getLocalBounds());
            {
                juce::Graphics g (recorder);
                row.paintEntireComponent (g, true);
            }

            // Each count equals the non-space characters of the text named in its comment; for
            // example, 12.500 s has seven. The name is drawn in the same colour and size whether
            // or not the row is selected.
            EXPECT_EQ (test::countGlyphs (recorder, 0xffe5ebe6, 15.0f, false, false), 8); // Segment 1

            if (c.durationInput)
            {
                // A duration-input row draws its duration at 13.5. A timecode row draws its
                // duration at 12.5 and its start at 13.25.
                EXPECT_EQ (test::countGlyphs (recorder, c.durationColour, 13.5f, false, true), 7); // 12.500 s
            }
            else
            {
                EXPECT_EQ (test::countGlyphs (recorder, c.startColour, 13.25f, false, true), 11); // 00:00:00:00
                EXPECT_EQ (test::countGlyphs (recorder, c.durationColour, 12.5f, false, true), 7); // 10.000 s
            }
        }
    }

    TEST (SegmentListPainting, ChainToggleColoursFollowChainingAndMouseState)
    {
        struct Case
        {
            bool chained;
            juce::Button::ButtonState buttonState;
            juce::uint32 top, bottom, outline, icon;
        };

        const Case cases[] = {
            { true, juce::Button::buttonNormal, 0x2e287558, 0x2e1e6148, 0x8c3a8c6c, 0xffe5ebe6 },
            { true, juce::Button::buttonOver, 0x3d287558, 0x3d1e6148, 0x8c3a8c6c, 0xffe5ebe6 },
            { true, juce::Button::buttonDown, 0x3d347d61, 0x3d1e6148, 0x8c3a8c6c, 0xffe5ebe6 },
            { false, juce::Button::buttonNormal, 0x246a5c83, 0x24584b6d, 0x738674a1, 0xebb3bfb7 },
            { false, juce::Button::buttonOver, 0x336a5c83, 0x33584b6d, 0x738674a1, 0xebb3bfb7 },
            { false, juce::Button::buttonDown, 0x3373658a, 0x33584b6d, 0x738674a1, 0xebb3bfb7 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.chained ? "chained, state " : "standalone, state ") + juce::String ((int) c.buttonState));

            Panel panel;
            panel.state.updateSegment (0, [&] (SegmentData& s)
                                       { s.chainedToTimeline = c.chained; });
            panel.list.refresh();

            auto& toggle = panel.chainToggle (0);
            // The toggle sits inside the row, vertically centred on the row's 30-pixel midline (18
            // + 24 / 2).
            EXPECT_EQ (toggle.getBounds(), juce::Rectangle<int> (252, 18, 24, 24));
            // The state is forced so each case paints one look without real mouse movement.
            toggle.setState (c.buttonState);

            test::PaintRecorder recorder (toggle.getLocalBounds());
            {
                juce::Graphics g (recorder);
                toggle.paintEntireComponent (g, true);
            }

            // The toggle's gradient fill is inset half a pixel inside its 24 x 24 bounds.
            const auto* card = gradientFillAt (recorder, { 0.5f, 0.5f, 23.0f, 23.0f });
            ASSERT_NE (card, nullptr);
            EXPECT_EQ (card->fillType.gradient->getColour (0), juce::Colour (c.top));
            EXPECT_EQ (card->fillType.gradient->getColour (1), juce::Colour (c.bottom));
            EXPECT_FALSE (recorder.fillsInColour (juce::Colour (c.outline)).empty());

            // The two links, stroked in the icon colour around the button's centre.
            const auto links = recorder.fillsInColour (juce::Colour (c.icon));
            // Two fills in the icon colour, one on each side of x 12, the toggle's horizontal
            // centre.
            ASSERT_EQ (links.size(), 2u);
            EXPECT_LT (links[0].bounds.getCentreX(), 12.0f);
            EXPECT_GT (links[1].bounds.getCentreX(), 12.0f);
        }
    }

    TEST (SegmentListRows, ARowShowsTheTimeOfTheHitItIsNamedAfterAndKeepsItsStartInTheTooltip)
    {
        Panel panel;
        panel.state.updateSegment (0, [] (SegmentData& s)
                                   {
                                       s.name = "Door slam";
                                       s.startName = "Opening";
                                       s.startTimecode = "01:00:00:00";
                                       s.endTimecode = "01:00:12:05"; });
        panel.list.refresh();

        auto& row = panel.row (0);
        // Rows provide their own tooltip, built from both timecodes and the start and end names.
        auto* tooltip = dynamic_cast<juce::TooltipClient*> (&row);
        ASSERT_NE (tooltip, nullptr);
        EXPECT_EQ (tooltip->getTooltip(), "Starts at 01:00:00:00 (Opening), ends at 01:00:12:05 (Door slam)");
        // The accessible row name joins the start name and segment name, then the two timecodes,
        // ahead of further text that is not checked.
        EXPECT_TRUE (panel.list.getNameForRow (0).startsWith (juce::String::fromUTF8 ("Opening \xe2\x86\x92 Door slam, 01:00:00:00 to 01:00:12:05, ")));

        // The monospaced time under the name is the end's, glyph for glyph.
        const auto monoGlyphs = [] (const test::PaintRecorder& recorder)
        {
            // Glyphs at 13.25 are the row's monospaced time, the only text of that height in these
            // checks.
            std::vector<int> numbers;

            for (const auto& glyph : recorder.glyphs)
                if (juce::approximatelyEqual (glyph.font.getHeight(), 13.25f))
                    numbers.push_back (glyph.glyphNumber);

            return numbers;
        };

        test::PaintRecorder painted (row.getLocalBounds());
        {
            juce::Graphics g (painted);
            row.paintEntireComponent (g, true);
        }

        // Draws the end timecode with the theme's monospaced font, giving the glyph numbers the
        // row should produce.
        test::PaintRecorder expected ({ 0, 0, 400, 40 });
        {
            juce::Graphics g (expected);
            g.setFont (theme::monoFont (13.25f, juce::Font::plain));
            g.drawText ("01:00:12:05", 0, 0, 400, 40, juce::Justification::centredLeft, false);
        }

        // Matching glyph for glyph shows the row draws the end's time rather than the start's.
        EXPECT_EQ (monoGlyphs (painted), monoGlyphs (expected));
        EXPECT_EQ (monoGlyphs (painted).size(), 11u);
    }

    TEST (SegmentListRows, RowsAreReusedAndRowsOutsideTheListPaintNoCard)
    {
        Panel panel;

        // Row 5 does not exist in a one-segment session. The caller owns the returned component,
        // so unique_ptr deletes it.
        std::unique_ptr<juce::Component> row (panel.list.refreshComponentForRow (5, false, nullptr));
        ASSERT_NE (row, nullptr);
        // Sized like a list row so its paint covers the same area as in the list.
        row->setSize (288, 60);

        const auto snapshot = row->createComponentSnapshot (row->getLocalBounds());
        // Left of the toggle column the row paints nothing at all, not even partly transparent
        // pixels.
        EXPECT_EQ (countPixels (snapshot, { 0, 0, 250, 60 }, [] (juce::Colour c)
                                { return c.getAlpha() != 0; }),
                   0);

        // The list box hands back the row it had; a row of another kind is replaced and deleted.
        EXPECT_EQ (panel.list.refreshComponentForRow (0, true, row.get()), row.get());

        // Records its own deletion through the reference, so the test can see that the list
        // deleted it.
        struct Foreign final : public juce::Component
        {
            explicit Foreign (bool& d)
                : deleted (d) {}
            ~Foreign() override { deleted = true; }
            bool& deleted;
        };

        auto deleted = false;
        // The list deletes a component of another type and returns a fresh row of its own,
        // identified by its Chain Toggle child.
        std::unique_ptr<juce::Component> replacement (panel.list.refreshComponentForRow (0, false, new Foreign (deleted)));
        EXPECT_TRUE (deleted);
        EXPECT_EQ (dynamic_cast<Foreign*> (replacement.get()), nullptr);
        EXPECT_NE (test::findDescendant (*replacement, "Chain Toggle"), nullptr);
    }
}
} // namespace spanmark
