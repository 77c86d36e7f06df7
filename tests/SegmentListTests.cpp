/*
 * Drives a SegmentListComponent built on an AppState and checks what it shows. Each test makes a
 * Panel, changes the session through clicks, synthetic mouse events, key presses or direct state
 * calls, then calls refresh() so the list re-reads the state before labels, bounds, tooltips or
 * selection are checked. Colour checks read fixed points of a row snapshot and sort them as green
 * for chained, purple for standalone and amber for negative-duration segments. Some tests also
 * save PNG snapshots to the test output folder, which no assertion reads.
 */
#include "UiTestSupport.h"
#include "ui/SegmentListComponent.h"

#include <gtest/gtest.h>

namespace spanmark
{
namespace
{
    using test::countPixels;

    // Where a row of the 288-pixel-wide list paints its parts (the row is 60 pixels high).
    const juce::Point<int> accentBarPixel { 280, 30 };
    // Both points sit on the row's vertical centre, y 30 of 60; the accent bar point is 8 pixels
    // in from the right edge of the 288-pixel row.
    const juce::Point<int> cardBodyPixel { 240, 30 };

    // The classifiers compare channels instead of matching exact colours, so they still pass on
    // shaded variants such as a selected row; green must beat red by more than 12.
    bool isGreen (juce::Colour c) { return c.getGreen() > c.getRed() + 12 && c.getGreen() > c.getBlue(); }
    bool isPurple (juce::Colour c) { return c.getBlue() > c.getGreen() && c.getRed() > c.getGreen(); }
    // Amber needs red at least 21 above blue, which keeps greyish pixels with a slight red lean
    // out.
    bool isAmber (juce::Colour c) { return c.getRed() > c.getGreen() && c.getGreen() > c.getBlue() && c.getRed() > c.getBlue() + 20; }

    // Over the green cards any pixel with this much red is text.
    bool isTextOnGreen (juce::Colour c) { return c.getRed() > 0x60; }

    /** A panel on a session, laid out at a comfortable size, with the theme installed. */
    struct Panel
    {
        // At 320 x 700 the list box is 288 wide, as the first layout case shows, which is the row
        // width the pixel points above assume.
        Panel()
        {
            list.setSize (320, 700);
        }

        // Each accessor finds its child by component name and dereferences the result unchecked,
        // so the child must exist under that name and with that type.
        juce::ListBox& listBox() { return *test::findDescendantAs<juce::ListBox> (list, "listBox"); }
        juce::Button& addButton() { return *test::findDescendantAs<juce::Button> (list, "Add Hit Point"); }
        juce::Button& removeButton() { return *test::findDescendantAs<juce::Button> (list, "Remove"); }

        juce::String labelText (const juce::String& name)
        {
            return test::findDescendantAs<juce::Label> (list, name)->getText();
        }

        // Only rows the list box currently holds components for are returned; the jassert fires
        // only in debug builds.
        juce::Component& row (int index)
        {
            auto* row = listBox().getComponentForRowNumber (index);
            jassert (row != nullptr);
            return *row;
        }

        // The toggle is searched for inside the given row, so each row's own toggle is found
        // rather than the first one in the list.
        juce::Button& chainToggle (int index)
        {
            return *test::findDescendantAs<juce::Button> (row (index), "Chain Toggle");
        }

        // Snapshotting over the window background lets colour checks see translucent parts as they
        // look on screen.
        juce::Image rowImage (int index)
        {
            return test::snapshotOnBackground (row (index));
        }

        // Declaration order matters: the list takes the state in its constructor, and the theme
        // takes the list. Members are destroyed in reverse, so the theme removes its look-and-feel
        // before the list goes, and the list goes before the state.
        AppState state;
        SegmentListComponent list { state };
        test::ScopedComponentTheme theme { list };
    };

    /** Chained 0 to 10 s; standalone 2 to 8 s; chained, ending at 5 s before the chain's 10 s. */
    void makeChainedStandaloneAndNegative (AppState& state)
    {
        // Index 0 is the fresh session's segment, and each addSegment appends and selects the new
        // one. So the updates address indices 1 and 2, and the selection is set back to 0 at the
        // end.
        state.addSegment();
        state.updateSegment (1, [] (SegmentData& s)
                             {
                                 s.chainedToTimeline = false;
                                 s.startTimecode = "00:00:02:00";
                                 s.endTimecode = "00:00:08:00"; });
        state.addSegment();
        state.updateSegment (2, [] (SegmentData& s)
                             { s.endTimecode = "00:00:05:00"; });
        state.setSelectedIndex (0);
    }

    //==============================================================================
    TEST (SegmentList, FreshSessionShowsOneSelectedChainedRowAndTheTotals)
    {
        Panel panel;

        EXPECT_EQ (panel.list.getNumRows(), 1);
        EXPECT_TRUE (panel.listBox().isRowSelected (0));
        EXPECT_EQ (panel.labelText ("titleLabel"), "Segments");
        EXPECT_EQ (panel.labelText ("totalCaptionLabel"), "TIMELINE TOTAL");
        // The single chained segment spans 0 to 10 s, so the timeline total is 10 s.
        EXPECT_EQ (panel.labelText ("totalTimecodeLabel"), "00:00:10:00");
        EXPECT_EQ (panel.labelText ("totalSecondsLabel"), "10.000 s");
        EXPECT_EQ (panel.chainToggle (0).getTooltip(), "Chained to timeline");
        EXPECT_FALSE (panel.removeButton().isEnabled());

        const auto image = panel.rowImage (0);
        EXPECT_TRUE (isGreen (image.getPixelAt (accentBarPixel.x, accentBarPixel.y)));
        EXPECT_TRUE (isGreen (image.getPixelAt (cardBodyPixel.x, cardBodyPixel.y)));

        test::saveArtefact (test::snapshotOnBackground (panel.list), "SegmentList_fresh.png");
    }

    TEST (SegmentList, AddHitPointAndRemoveChangeTheListAndTheRemoveButton)
    {
        Panel panel;

        // clickCentre calls mouseDown and mouseUp directly, with no window or event loop;
        // refresh() then brings the list up to date with the state.
        test::clickCentre (panel.addButton());
        panel.list.refresh();

        ASSERT_EQ (panel.state.getSegments().size(), 2u);
        EXPECT_EQ (panel.state.getSegments()[1].name, "Segment 2");
        EXPECT_EQ (panel.state.getSelectedIndex(), 1);
        EXPECT_TRUE (panel.listBox().isRowSelected (1));
        EXPECT_FALSE (panel.listBox().isRowSelected (0));
        EXPECT_TRUE (panel.removeButton().isEnabled());

        // Removing the selected second segment leaves one segment selected at row 0, and Remove is
        // disabled again.
        test::clickCentre (panel.removeButton());
        panel.list.refresh();

        EXPECT_EQ (panel.state.getSegments().size(), 1u);
        EXPECT_TRUE (panel.listBox().isRowSelected (0));
        EXPECT_FALSE (panel.removeButton().isEnabled());

        // A disabled Remove button does not click.
        panel.state.updateSegment (0, [] (SegmentData& s)
                                   { s.name = "Only"; });
        // The new name marks the only segment, so if a removal had gone through, the name check
        // below would fail.
        test::clickCentre (panel.removeButton());
        EXPECT_EQ (panel.state.getSegments()[0].name, "Only");
    }

    TEST (SegmentList, ToggleClickFlipsChainingWithoutSelectingTheRow)
    {
        Panel panel;
        panel.state.addSegment();
        panel.list.refresh();
        // The new segment is selected, so the test can check that clicking the toggle on row 0
        // does not move the selection.
        ASSERT_EQ (panel.state.getSelectedIndex(), 1);

        test::clickCentre (panel.chainToggle (0));
        panel.list.refresh();

        EXPECT_FALSE (panel.state.getSegments()[0].chainedToTimeline);
        EXPECT_EQ (panel.state.getSelectedIndex(), 1);
        EXPECT_TRUE (panel.listBox().isRowSelected (1));
        EXPECT_EQ (panel.chainToggle (0).getTooltip(), "Standalone segment");
        EXPECT_TRUE (isPurple (panel.rowImage (0).getPixelAt (accentBarPixel.x, accentBarPixel.y)));

        // Segment 2 now starts the chain at its own 10 s and ends there: the total is empty.
        EXPECT_EQ (panel.labelText ("totalSecondsLabel"), "0.000 s");
        EXPECT_EQ (panel.labelText ("totalTimecodeLabel"), "00:00:00:00");

        // A second click flips chaining back and restores the 10 s total, while the selection
        // stays on row 1.
        test::clickCentre (panel.chainToggle (0));
        panel.list.refresh();

        EXPECT_TRUE (panel.state.getSegments()[0].chainedToTimeline);
        EXPECT_EQ (panel.chainToggle (0).getTooltip(), "Chained to timeline");
        EXPECT_EQ (panel.labelText ("totalSecondsLabel"), "10.000 s");
        EXPECT_EQ (panel.state.getSelectedIndex(), 1);
    }

    TEST (SegmentList, RowIsSelectedWhenTheMouseIsReleasedOnIt)
    {
        Panel panel;
        panel.state.addSegment();
        panel.list.refresh();

        auto& row = panel.row (0);
        const auto event = test::mouseEventAt (row, { 40.0f, 20.0f });

        // Selection follows the release, not the press: after mouseDown segment 1 is still
        // selected. The point (40, 20) lies away from the toggle.
        row.mouseDown (event);
        EXPECT_EQ (panel.state.getSelectedIndex(), 1);

        row.mouseUp (event);
        EXPECT_EQ (panel.state.getSelectedIndex(), 0);
    }

    TEST (SegmentList, PressOnRowReleasedOverTheToggleDoesNothing)
    {
        Panel panel;
        panel.state.addSegment();
        panel.list.refresh();

        auto& row = panel.row (0);
        // The release point comes from the toggle's bounds. A press that starts on the row and
        // ends over the toggle must neither select the row nor flip chaining.
        const auto overToggle = panel.chainToggle (0).getBounds().getCentre().toFloat();

        row.mouseDown (test::mouseEventAt (row, { 40.0f, 20.0f }));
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
        // With three segments, each key moves from a known start: Up from 2 to 1, Home to 0, Down
        // to 1. keyPressed reports the Up key as handled.
        ASSERT_EQ (panel.state.getSelectedIndex(), 2);

        auto& listBox = panel.listBox();

        EXPECT_TRUE (listBox.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
        EXPECT_EQ (panel.state.getSelectedIndex(), 1);

        listBox.keyPressed (juce::KeyPress (juce::KeyPress::homeKey));
        EXPECT_EQ (panel.state.getSelectedIndex(), 0);

        listBox.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        EXPECT_EQ (panel.state.getSelectedIndex(), 1);
    }

    TEST (SegmentList, LayoutKeepsTheBottomBlockAndGivesTheListTheRest)
    {
        // One panel size and the bounds expected for each named child at that size.
        struct Case
        {
            int width, height;
            juce::Rectangle<int> title, list, caption, timecode, seconds, add, remove;
        };

        // Worked case at 320 x 700: 16-pixel margins leave 288. The list runs from y 48 to 556.
        // The two totals are 138 wide with a 12 gap (138 + 12 + 138 = 288). Add sits at 574 + 28 +
        // 12 = 614, and Remove at 614 + 36 + 10 = 660. At 60 wide only 28 is left, so the timecode
        // takes all of it and the seconds label starts at x 44 with no width.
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
            Panel panel;
            panel.list.setSize (c.width, c.height);
            // The child is looked up by name and dereferenced unchecked, so every name in the case
            // must exist.
            const auto bounds = [&] (const juce::String& name)
            { return test::findDescendant (panel.list, name)->getBounds(); };

            // Each case starts from a fresh Panel, and the trace names the size in any failure
            // message.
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

        // The amber checks depend on this: if the third segment's duration is not negative, the
        // test stops here.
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

        EXPECT_EQ (panel.chainToggle (1).getTooltip(), "Standalone segment");

        // A negative segment stays amber when it is standalone.
        panel.state.updateSegment (2, [] (SegmentData& s)
                                   {
                                       // A start of 9 s against an end of 5 s keeps the duration
                                       // negative once the segment no longer follows the chain.
                                       s.chainedToTimeline = false;
                                       s.startTimecode = "00:00:09:00"; });
        panel.list.refresh();
        EXPECT_TRUE (isAmber (panel.rowImage (2).getPixelAt (accentBarPixel.x, accentBarPixel.y)));

        test::saveArtefact (test::snapshotOnBackground (panel.list), "SegmentList_threeStates.png");
    }

    TEST (SegmentListPainting, SelectedRowIsBrighter)
    {
        Panel panel;
        panel.state.addSegment();
        // Row 0 is painted once selected and once after the selection moves away, so the two
        // snapshots differ only in selection.
        panel.state.setSelectedIndex (0);
        panel.list.refresh();

        const auto selected = panel.rowImage (0);

        panel.state.setSelectedIndex (1);
        panel.list.refresh();
        const auto unselected = panel.rowImage (0);

        for (const auto& p : { accentBarPixel, cardBodyPixel })
        {
            // The selected row must be brighter by more than 0.05 at both points, while the
            // unselected row still reads as green.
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
                                       // This row is chained and driven by its 12.5 s duration
                                       // instead of an end timecode.
                                       s.durationInput = true;
                                       s.chainedToTimeline = true;
                                       s.durationSeconds = 12.5; });
        panel.list.refresh();

        // The second line runs from y 31 to 49; the text area ends at x 232, and a timecode
        // row right-aligns its duration there.
        const juce::Rectangle<int> rightOfLine { 180, 31, 52, 18 };
        const juce::Rectangle<int> leftOfLine { 16, 31, 50, 18 };

        const auto timecodeRow = panel.rowImage (0);
        const auto durationRow = panel.rowImage (1);

        EXPECT_GT (countPixels (timecodeRow, rightOfLine, isTextOnGreen), 10);
        EXPECT_GT (countPixels (timecodeRow, leftOfLine, isTextOnGreen), 10);
        // The timecode row shows text on both sides of its second line, while the duration row
        // shows none in the right-hand area.
        EXPECT_EQ (countPixels (durationRow, rightOfLine, isTextOnGreen), 0);
        EXPECT_GT (countPixels (durationRow, leftOfLine, isTextOnGreen), 10);

        test::saveArtefact (test::snapshotOnBackground (panel.list), "SegmentList_durationInput.png");
    }

    TEST (SegmentListRows, RowsAreReusedAndRowsOutsideTheListPaintNoCard)
    {
        Panel panel;

        // Index 5 is past the single segment. The returned component is owned by the caller, and
        // since no list box lays it out, it is sized by hand.
        std::unique_ptr<juce::Component> row (panel.list.refreshComponentForRow (5, false, nullptr));
        ASSERT_NE (row, nullptr);
        row->setSize (288, 60);

        const auto snapshot = row->createComponentSnapshot (row->getLocalBounds());
        // Without a background, no pixel in the first 250 columns may be visible; columns 250 to
        // 288 are not counted.
        EXPECT_EQ (countPixels (snapshot, { 0, 0, 250, 60 }, [] (juce::Colour c)
                                { return c.getAlpha() != 0; }),
                   0);

        // The list box hands back the row it had; a row of another kind is replaced and deleted.
        EXPECT_EQ (panel.list.refreshComponentForRow (0, true, row.get()), row.get());

        // Foreign records its own destruction through a reference, so the test can see that the
        // list deleted it.
        struct Foreign final : public juce::Component
        {
            explicit Foreign (bool& d)
                : deleted (d) {}
            ~Foreign() override { deleted = true; }
            bool& deleted;
        };

        auto deleted = false;
        // The Foreign component is handed over to the list, which deletes it and returns a new row
        // owned by replacement.
        std::unique_ptr<juce::Component> replacement (panel.list.refreshComponentForRow (0, false, new Foreign (deleted)));
        EXPECT_TRUE (deleted);
        EXPECT_EQ (dynamic_cast<Foreign*> (replacement.get()), nullptr);
        // The new row is recognised as a real list row by its Chain Toggle child.
        EXPECT_NE (test::findDescendant (*replacement, "Chain Toggle"), nullptr);
    }
}
} // namespace spanmark
