/*
 * Tests the bar map panel on an application state built from chained segments. It covers the rows
 * derived from the hits, the picture with green hit markers and a shaded selection, and the table
 * that stays in step with the picture. It also covers following the session only while following
 * is on, the empty message, copying and closing, and opening the window from the main component by
 * shortcut. Pictures are checked by counting pixels in snapshots, which are also written out as
 * PNG files.
 */
#include "UiTestSupport.h"

#include "session/export/BarMapExport.h"
#include "ui/barmap/BarMapComponent.h"
#include "ui/barmap/BarMapWindow.h"
#include "ui/main/MainComponent.h"

#include <gtest/gtest.h>

namespace spanmark
{
namespace
{
    /** Chained 24 fps segments at 120 BPM in 4/4, each lasting the given seconds, named "Hit n". */
    std::vector<SegmentData> segmentsLasting (const std::vector<double>& seconds)
    {
        // Ids count up from 1, so each segment gets a distinct id and name; durationInput marks
        // the length as given in seconds.
        std::vector<SegmentData> segments;
        auto id = 0;

        for (const auto length : seconds)
        {
            SegmentData segment;
            segment.id = ++id;
            segment.name = "Hit " + juce::String (id);
            segment.durationInput = true;
            segment.durationSeconds = length;
            segments.push_back (segment);
        }

        return segments;
    }

    /** The window content on a session, following it, laid out at its own size with the theme. */
    struct Window
    {
        // The segments go in before following is turned on, and turning it on builds the rows at
        // once, so a new Window has its rows without pumping messages.
        explicit Window (std::vector<SegmentData> segments)
        {
            state.setSegments (std::move (segments));
            barMap.setFollowing (true);
        }

        // Member order matters: the theme and state are built before the bar map that uses them,
        // and the look-and-feel guard, declared last, is destroyed first.
        test::TestTheme theme;
        AppState state;
        // The lambda supplies the session's file name to the bar map.
        BarMapComponent barMap { state, []
                                 { return juce::String ("Cue.spanmark"); } };
        test::ScopedLookAndFeel lookAndFeel { barMap, theme.lookAndFeel };
    };

    // An exact colour match, so a blended edge pixel of a marker does not count.
    bool isHitGreen (juce::Colour c) { return c == theme::palette::hitCaught; }

    //==============================================================================
    TEST (BarMapComponent, PictureAndTableAtOneFortyAndTwoThousandBars)
    {
        struct Case
        {
            const char* name;
            std::vector<double> seconds;
            size_t bars;
        };

        // At 120 BPM in 4/4 a bar lasts 2 s; a last hit inside a bar ends the map with that bar.
        const Case cases[] = {
            { "bar-map-1", { 1.5 }, 1 },
            { "bar-map-40", { 20.0, 20.0, 19.25, 19.25 }, 40 },
            { "bar-map-2000", { 1000.0, 1000.0, 1000.0, 999.0 }, 2000 },
        };

        // Worked from 2 s bars: 1.5 s ends inside bar 1. 20 + 20 + 19.25 + 19.25 = 78.5 s, which
        // is 39.25 bars, so 40 rows. 3999 s is 1999.5 bars, so 2000 rows.
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            Window w (segmentsLasting (c.seconds));
            ASSERT_EQ (w.barMap.getRows().size(), c.bars);
            EXPECT_EQ (w.barMap.getTable().getNumRows(), static_cast<int> (c.bars));
            EXPECT_EQ (w.barMap.getSelectedBar(), 0);

            const auto image = test::snapshotOnBackground (w.barMap);
            test::writePng (image, c.name);

            // Every hit in view is a green marker in the picture, at its time.
            auto& picture = w.barMap.getPicture();
            const auto origin = picture.getBounds().getPosition();
            const auto middle = origin.y + picture.getHeight() / 2;

            for (const auto& row : w.barMap.getRows())
            {
                for (const auto& hit : row.hits)
                {
                    // Converts each hit's time to an x in the picture and looks for green within
                    // two pixels either side, along the middle row.
                    const auto x = origin.x + juce::roundToInt (picture.xForSeconds (hit.seconds));
                    EXPECT_GT (test::countPixels (image, { x - 2, middle, 5, 1 }, isHitGreen), 0) << hit.name;
                }
            }

            // The table shows the first bar's row: its timecode in the primary text colour.
            const auto table = w.barMap.getTable().getBounds();
            // The checked band starts 28 pixels below the table's top and is 22 pixels high; more
            // than 40 bright pixels there show the first row's timecode.
            EXPECT_GT (test::countPixels (image, { table.getX(), table.getY() + 28, table.getWidth(), 22 }, [] (juce::Colour px)
                                          { return px.getBrightness() > 0.8f; }),
                       40);
            EXPECT_FALSE (w.barMap.getEmptyLabel().isVisible());
        }
    }

    TEST (BarMapComponent, AClickOnThePictureSelectsTheRowAndARowShowsInThePicture)
    {
        Window w (segmentsLasting ({ 20.0, 20.0, 19.25, 19.25 }));
        auto& picture = w.barMap.getPicture();
        auto& table = w.barMap.getTable();

        // Bar 10 starts at 18 s; a click 0.5 s into it selects its row and scrolls to it.
        picture.mouseDown (test::mouseEventAt (picture, { picture.xForSeconds (18.5), picture.getHeight() * 0.5f }));
        // Rows are zero-based, so bar 10 is row 9, and the picture's own selection follows the
        // click.
        EXPECT_EQ (table.getSelectedRow(), 9);
        EXPECT_EQ (picture.getSelectedBar(), 9);

        // Selecting a table row moves the picture's selection too, which is the other direction of
        // the link.
        table.selectRow (33);
        EXPECT_EQ (picture.getSelectedBar(), 33);

        // The selected bar is shaded in the picture.
        const auto image = test::snapshotOnBackground (w.barMap);
        const auto origin = picture.getBounds().getPosition();
        // Row 33 is bar 34, covering 66 to 68 s, so 67 s lies in the shaded bar and 71 s lies
        // outside it; the two pixels must differ.
        const auto inside = image.getPixelAt (origin.x + juce::roundToInt (picture.xForSeconds (67.0)), origin.y + picture.getHeight() / 2);
        const auto outside = image.getPixelAt (origin.x + juce::roundToInt (picture.xForSeconds (71.0)), origin.y + picture.getHeight() / 2);
        EXPECT_NE (inside, outside);

        // The bar under the mouse shows its number and timecode in a box above the strip.
        const juce::Rectangle<int> above (origin.x, origin.y, picture.getWidth(), 28);
        const auto lit = [] (juce::Colour px)
        { return px.getBrightness() > 0.8f; };
        // Counts bright pixels in the 28-pixel band above the strip before, during and after
        // hovering at 57 s. The box must add more than 40 of them and leave the count as before
        // once the mouse exits.
        const auto before = test::countPixels (test::snapshotOnBackground (w.barMap), above, lit);
        picture.mouseMove (test::mouseEventAt (picture, { picture.xForSeconds (57.0), picture.getHeight() * 0.5f }));
        EXPECT_GT (test::countPixels (test::snapshotOnBackground (w.barMap), above, lit), before + 40);
        picture.mouseExit (test::mouseEventAt (picture, { 0.0f, 0.0f }));
        EXPECT_EQ (test::countPixels (test::snapshotOnBackground (w.barMap), above, lit), before);

        // Zoomed in around a point, the point stays under the mouse and a selected bar out of
        // view is brought into it.
        const auto x = picture.xForSeconds (40.0);
        picture.zoomAround (x, 8.0);
        EXPECT_NEAR (picture.xForSeconds (40.0), x, 0.01f);
        // The whole map spans 80 s here (40 bars of 2 s), so zooming by 8 leaves 10 s in view.
        EXPECT_NEAR (picture.getVisibleRange().getLength(), 80.0 / 8.0, 1.0e-9);
        w.barMap.selectBar (2);
        // Bar 3 starts at 4 s, outside the zoomed range around 40 s, so selecting it has to scroll
        // the view.
        EXPECT_TRUE (picture.getVisibleRange().contains (4.0));
        EXPECT_EQ (table.getSelectedRow(), 2);
    }

    TEST (BarMapComponent, ItFollowsTheSessionOnlyWhileShown)
    {
        Window w (segmentsLasting ({ 8.0 }));
        // 8 s is four 2 s bars, and the hit at its very end starts a fifth row; two 8 s segments
        // give nine rows.
        EXPECT_EQ (w.barMap.getRows().size(), 5u);

        w.state.setSegments (segmentsLasting ({ 8.0, 8.0 }));
        test::dispatchPendingMessages();
        EXPECT_EQ (w.barMap.getRows().size(), 9u);

        w.barMap.setFollowing (false);
        // With following off, session changes are ignored even once the messages are dispatched.
        // Turning following back on catches up at once to the one-second session's single row.
        w.state.setSegments (segmentsLasting ({ 1.0 }));
        test::dispatchPendingMessages();
        EXPECT_EQ (w.barMap.getRows().size(), 9u);

        w.barMap.setFollowing (true);
        EXPECT_EQ (w.barMap.getRows().size(), 1u);
    }

    TEST (BarMapComponent, NoHitPointsSaysSoAndNothingElse)
    {
        auto standalone = segmentsLasting ({ 4.0 });
        // A segment that is not chained to the timeline gives the map no hit points.
        standalone[0].chainedToTimeline = false;
        Window w (standalone);

        EXPECT_TRUE (w.barMap.getEmptyLabel().isVisible());
        EXPECT_EQ (w.barMap.getEmptyLabel().getText(), "The timeline has no hit points to lay out in bars.");

        // Every child except the label must be hidden, and each failure is reported by the child's
        // component ID.
        for (auto* child : w.barMap.getChildren())
            EXPECT_EQ (child->isVisible(), child == &w.barMap.getEmptyLabel()) << child->getComponentID();

        test::writePng (test::snapshotOnBackground (w.barMap), "bar-map-empty");

        w.state.setSegments (segmentsLasting ({ 4.0 }));
        test::dispatchPendingMessages();
        EXPECT_FALSE (w.barMap.getEmptyLabel().isVisible());
        EXPECT_TRUE (w.barMap.getTable().isVisible());
    }

    TEST (BarMapComponent, CopyPutsTheTableOnTheClipboardAndEscapeCloses)
    {
        Window w (segmentsLasting ({ 3.0, 3.0 }));
        // Seeds the clipboard, so a copy that wrote nothing would fail the comparison below.
        juce::SystemClipboard::copyTextToClipboard ("before");
        w.barMap.copyToClipboard();
        EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), buildBarMapTabText (w.barMap.getRows()));
        // The header and first row of the copy text: fields are separated by tabs and each row
        // ends with a newline.
        EXPECT_TRUE (w.barMap.getCopyText().startsWith ("Bar\tMeter\tTempo\tClick\tTimecode\tFeet+Frames\tHits\n1\t4/4\t120.000\t12-0\t00:00:00:00\t0+00\tStart @ 1.00\n"));

        for (const auto* id : { "bars", "copy", "export", "close" })
        {
            auto* control = w.barMap.findChildWithID (id);
            ASSERT_NE (control, nullptr) << id;
            EXPECT_TRUE (control->getTitle().isNotEmpty()) << id;
            EXPECT_GT (control->getExplicitFocusOrder(), 0) << id;
            // Each control needs a non-empty title, an explicit focus order above zero, and bounds
            // inside the component.
            EXPECT_TRUE (w.barMap.getLocalBounds().contains (control->getBounds())) << id;
        }

        auto closed = 0;
        w.barMap.onClose = [&closed]
        { ++closed; };
        EXPECT_TRUE (w.barMap.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        // Escape closes at once. The triggered click goes through the message queue, so messages
        // are dispatched before two closes are expected.
        dynamic_cast<juce::Button*> (w.barMap.findChildWithID ("close"))->triggerClick();
        test::dispatchPendingMessages();
        EXPECT_EQ (closed, 2);
    }

    TEST (BarMapComponent, ControlBOpensTheWindowFromTheMainComponent)
    {
        MainComponent main;
        EXPECT_EQ (main.getBarMapWindow(), nullptr);
        auto* shortcuts = main.getCommandTable().getCommandManager().getKeyMappings();
        // The shortcut is looked up through the command manager's key mappings, as a real key
        // press would be, with the main component as its origin.
        EXPECT_TRUE (shortcuts->keyPressed (juce::KeyPress ('b', juce::ModifierKeys::commandModifier, 0), &main));
        test::dispatchPendingMessages();
        ASSERT_NE (main.getBarMapWindow(), nullptr);
        EXPECT_TRUE (main.getBarMapWindow()->isVisible());
        EXPECT_EQ (main.getBarMapWindow()->getName(), "Bar Map");
        EXPECT_FALSE (main.getBarMapWindow()->getBarMap().getRows().empty());

        // Closing hides the window rather than deleting it, since getBarMapWindow still returns it
        // afterwards.
        main.getBarMapWindow()->closeButtonPressed();
        EXPECT_FALSE (main.getBarMapWindow()->isVisible());
    }
} // namespace
} // namespace spanmark
