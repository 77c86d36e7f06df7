/*
 * Tests for FindTempoComponent, which searches tempos whose beat or bar grid catches the session's
 * hit points, ranks the candidates and can apply one to the session. Each test builds a Window
 * fixture over chained 24 fps segments. It then changes options, per-hit settings or the session,
 * and calls settle or waitForSearch, since changes arrive as posted messages and the search runs
 * on a worker. Results are checked through the ranked candidates, the hits, the report text and,
 * in some tests, pixels of a rendered snapshot. The last tests open the window from MainComponent
 * with command+T and follow its keyboard focus, and its behaviour while hidden.
 */
#include "AlertTestSupport.h"
#include "UiTestSupport.h"
#include "ui/findtempo/FindTempoComponent.h"
#include "ui/main/MainComponent.h"

#include <gtest/gtest.h>

namespace spanmark
{
namespace
{
    /** Chained 24 fps segments ending at the given times, the first starting at 0. */
    std::vector<SegmentData> segmentsEndingAt (std::initializer_list<const char*> ends)
    {
        // The segment ids start at 1, so the names read "Segment 1", "Segment 2" and so on.
        std::vector<SegmentData> segments;
        auto id = 0;

        for (const auto* end : ends)
        {
            SegmentData segment;
            segment.id = ++id;
            segment.name = "Segment " + juce::String (id);
            // Every segment starts at zero, so only the end timecodes place the hits.
            segment.startTimecode = "00:00:00:00";
            segment.endTimecode = end;
            segments.push_back (segment);
        }

        return segments;
    }

    /** The window content on a session, laid out at its own size with the theme installed. */
    struct Window
    {
        // Recompute and wait inside the constructor, so a fresh fixture already holds finished
        // results.
        explicit Window (std::vector<SegmentData> segments)
        {
            state.setSegments (std::move (segments));
            findTempo.recompute();
            findTempo.waitForSearch();
        }

        /** Delivers the posted change messages and waits for the search they started. */
        void settle()
        {
            // Messages come first, since the posted change is what starts the search that is then
            // waited for.
            test::dispatchPendingMessages();
            findTempo.waitForSearch();
        }

        template <typename Type>
        Type& child (const char* id)
        {
            // Looks the control up by its component ID; the jassert catches a wrong ID or type in
            // debug builds.
            auto* found = dynamic_cast<Type*> (findTempo.findChildWithID (id));
            jassert (found != nullptr);
            return *found;
        }

        void choose (const char* comboId, int itemId)
        {
            // A synchronous notification runs the combo's listener at once, and settle then
            // handles whatever that listener posted.
            child<juce::ComboBox> (comboId).setSelectedId (itemId, juce::sendNotificationSync);
            settle();
        }
        void type (const char* editorId, const char* text)
        {
            // An editor announces its change with a posted message.
            child<juce::TextEditor> (editorId).setText (text, true);
            settle();
        }

        // Candidates are ranked best first; the tests also expect the highlight to sit on index 0.
        const TempoCandidate& best() const
        {
            jassert (! findTempo.getCandidates().empty());
            return findTempo.getCandidates().front();
        }

        // Declaration order matters. state comes before findTempo because findTempo is built on
        // it. lookAndFeel comes last so it is destroyed first, taking the theme off findTempo
        // before findTempo and theme go.
        test::TestTheme theme;
        AppState state;
        FindTempoComponent findTempo { state };
        test::ScopedLookAndFeel lookAndFeel { findTempo, theme.lookAndFeel };
    };

    // Exact palette matches, so the pixel tests sample the middle of a marker, never its softened
    // edge.
    bool isCaughtGreen (juce::Colour c) { return c == theme::palette::hitCaught; }
    bool isMissedRed (juce::Colour c) { return c == theme::palette::hitMissed; }

    //==============================================================================
    TEST (FindTempoComponent, OptionsChangeTheResult)
    {
        // Hits every 2 s.
        Window w (segmentsEndingAt ({ "00:00:02:00", "00:00:04:00", "00:00:06:00", "00:00:08:00" }));

        struct Step
        {
            const char* what;
            std::function<void (Window&)> change;
            double bestTempo;
            const char* click;
        };

        // The steps run in order on one window, and each keeps the changes made before it. At 24
        // fps the click column is frames per beat: 60 BPM is one beat a second, so 24 frames
        // ("24-0"). In the same way, 120 BPM gives 12, 90 gives 16 and 180 gives 8.
        const std::vector<Step> steps {
            { "beats: 2 s is 2 beats at 60 BPM", [] (Window&) {}, 60.0, "24-0" },
            { "bars of 4: 2 s is a bar at 120", [] (Window& x)
              { x.choose ("grid", 1); },
              120.0,
              "12-0" },
            { "bars of 3: 90 BPM", [] (Window& x)
              { x.type ("meter", "3"); },
              90.0,
              "16-0" },
            { "a range from 100 skips 90", [] (Window& x)
              { x.type ("minTempo", "100"); },
              180.0,
              "8-0" },
            { "frame clicks", [] (Window& x)
              { x.choose ("step", 5); },
              180.0,
              "8-0" },
        };

        for (const auto& step : steps)
        {
            SCOPED_TRACE (step.what);
            step.change (w);
            ASSERT_FALSE (w.findTempo.getCandidates().empty());
            // Compared exactly, because the winning tempos fall on the search step.
            EXPECT_EQ (w.best().tempo, step.bestTempo);
            EXPECT_EQ (w.best().hitsCaught, 4);
            EXPECT_EQ (w.findTempo.getHighlightedCandidate(), 0);
            // A report row holds the rank, the tempo to three decimals, the click, the hits caught
            // and the number expected by chance to one decimal.
            EXPECT_TRUE (w.findTempo.getReportText().contains ("\n1\t" + juce::String (step.bestTempo, 3) + "\t" + step.click + "\t4 of 4 hits\t"
                                                               + juce::String (w.best().expectedByChance, 1) + "\t0.00\n"));
        }

        // The "step" combo's item 5 and the typed meter both reach the options the component
        // keeps.
        EXPECT_TRUE (w.findTempo.getOptions().frameClickTempos);
        EXPECT_EQ (w.findTempo.getOptions().beatsPerBar, 3);
    }

    TEST (FindTempoComponent, PerHitGridOverride)
    {
        // Bars of 4 up to 200 BPM: at 120 the hit at 7 s is two beats into bar 4, so it misses
        // until its own grid is Beats.
        Window w (segmentsEndingAt ({ "00:00:02:00", "00:00:04:00", "00:00:06:00", "00:00:07:00" }));
        // Bars grid at 120 BPM: a bar is 2 s, so 7 s is 3.5 bars and lands mid-bar.
        w.choose ("grid", 1);
        w.type ("maxTempo", "200");

        EXPECT_EQ (w.best().tempo, 120.0);
        EXPECT_EQ (w.best().hitsCaught, 3);
        // Index 4 is the hit at 7 s, the one the table calls hit 5.
        EXPECT_FALSE (w.best().landings[4].caught);

        // The combo in the hits table, as the user would change it.
        auto& hitsTable = w.child<juce::TableListBox> ("hits");
        // The table needs a size and fresh content before it builds the components for its visible
        // cells.
        hitsTable.setSize (800, 400);
        hitsTable.updateContent();
        // Column ID 3, row 4, in JUCE's getCellComponent order.
        auto* combo = dynamic_cast<juce::ComboBox*> (hitsTable.getCellComponent (3, 4));
        ASSERT_NE (combo, nullptr);
        EXPECT_EQ (combo->getTitle(), "Grid of hit 5");
        EXPECT_EQ (combo->getText(), "Default");
        combo->setSelectedId (3, juce::sendNotificationSync); // Beats
        w.settle();

        // Only the changed hit takes the override; the others keep the Bars default.
        EXPECT_EQ (w.findTempo.getHits()[4].grid, HitGrid::Beats);
        EXPECT_EQ (w.findTempo.getHits()[3].grid, HitGrid::Bars);
        EXPECT_EQ (w.best().tempo, 120.0);
        EXPECT_EQ (w.best().hitsCaught, 4);
        // 7 s at 120 BPM is 14 beats from the first hit: three bars of 4, then two beats, so bar
        // 4, beat 3.
        EXPECT_EQ (w.best().landings[4].bar, 4);
        EXPECT_EQ (w.best().landings[4].beat, 3.0);
        EXPECT_TRUE (w.findTempo.getReportText().contains ("Segment 4\t00:00:07:00\tBeats\tNo\tYes\tBar 4, beat 3\t+0.00\tCaught\n"));

        // Required and included toggles.
        w.findTempo.setHitGrid (4, std::nullopt);
        w.findTempo.setHitRequired (4, true);
        w.settle();

        for (const auto& candidate : w.findTempo.getCandidates())
            EXPECT_TRUE (candidate.landings[4].caught);

        // Required off and the hit excluded: it no longer counts toward the hits caught or the
        // total.
        w.findTempo.setHitRequired (4, false);
        w.findTempo.setHitIncluded (4, false);
        w.settle();
        EXPECT_EQ (w.best().hitsCaught, 3);
        // Three bar hits 2 s apart at 120 BPM: each is caught by chance with (2 / 24) / 2 = 1/24.
        EXPECT_TRUE (w.findTempo.getReportText().contains ("\n1\t120.000\t12-0\t3 of 3 hits\t0.1\t0.00\n"));
    }

    TEST (FindTempoComponent, ApplyChangesTheSessionAndTheWindowFollowsIt)
    {
        Window w (segmentsEndingAt ({ "00:00:02:00", "00:00:04:00" }));
        // Bars of 4 up to 240 BPM. Two seconds at 240 BPM is 8 beats, two whole bars, so 240 is a
        // candidate.
        w.choose ("grid", 1);
        w.type ("maxTempo", "240");

        // 240 BPM: every hit two bars later.
        const auto& candidates = w.findTempo.getCandidates();
        const auto doubled = std::find_if (candidates.begin(), candidates.end(), [] (const TempoCandidate& c)
                                           { return c.tempo == 240.0; });
        ASSERT_NE (doubled, candidates.end());
        // Apply uses the highlighted candidate, not the best one.
        w.findTempo.highlightCandidate (static_cast<int> (doubled - candidates.begin()));

        w.child<juce::Button> ("apply").triggerClick();
        // triggerClick in JUCE is asynchronous, so the click only acts once messages are
        // delivered.
        test::dispatchPendingMessages();

        // Every segment takes the tempo and the meter of the options, and switches to
        // bars-and-beats mode.
        for (const auto& segment : w.state.getSegments())
        {
            EXPECT_EQ (segment.tempoBpm, 240.0);
            EXPECT_EQ (segment.timeSigNumerator, 4);
            EXPECT_EQ (segment.mode, CalcMode::BarsBeats);
        }

        // A session edit reaches the window through the change message.
        w.state.updateSegment (1, [] (SegmentData& s)
                               { s.endTimecode = "00:00:05:00"; });
        w.settle();
        // The new end, 5 s, is the last hit.
        EXPECT_EQ (w.findTempo.getHits().back().seconds, 5.0);
    }

    TEST (FindTempoComponent, FewerThanTwoHitsExplainsInOneLine)
    {
        // One segment ending at zero leaves fewer than two hits, so no search can run.
        Window w (segmentsEndingAt ({ "00:00:00:00" }));

        EXPECT_TRUE (w.findTempo.getCandidates().empty());
        EXPECT_EQ (w.child<juce::Label> ("message").getText(), "Find Tempo needs at least two hit points on the timeline.");
        EXPECT_FALSE (w.child<juce::Button> ("apply").isEnabled());
        // The report still lists the option defaults before the explanation.
        EXPECT_EQ (w.findTempo.getReportText(),
                   "Find Tempo\nMeter: 4 beats per bar, first hit on beat 1\nDefault grid: Beats\nTolerance: 1.00 frames\n"
                   "Tempos: 60.000 to 180.000 BPM, step 0.001 BPM\n\nFind Tempo needs at least two hit points on the timeline.\n");

        // Saved as a PNG so the empty state can be looked at.
        const auto image = test::snapshotOnBackground (w.findTempo);
        test::writePng (image, "find-tempo-empty");
    }

    TEST (FindTempoComponent, PictureShowsCaughtHitsOnBarLines)
    {
        // Hits at 0, 2 and 6 s in bars of 4 at 120 BPM: bar lines every 2 s, a marker on
        // each hit's bar line, none at 4 s; a hit at 7 s is red, half a bar off.
        Window w (segmentsEndingAt ({ "00:00:02:00", "00:00:06:00", "00:00:07:00" }));
        w.choose ("grid", 1);
        w.type ("maxTempo", "200");
        ASSERT_EQ (w.best().tempo, 120.0);

        // The picture maps times to x in its own coordinates, so the origin shift below turns them
        // into snapshot pixels.
        auto& picture = w.findTempo.getPicture();
        const auto image = test::snapshotOnBackground (w.findTempo);
        test::writePng (image, "find-tempo-bars");
        const auto origin = picture.getBounds().getPosition();
        const auto middle = (int) picture.getStripBounds().getCentreY() + origin.y;
        const auto column = [&] (double seconds)
        { return (int) picture.xForTime (seconds) + origin.x; };

        EXPECT_TRUE (isCaughtGreen (image.getPixelAt (column (2.0), middle)));
        EXPECT_TRUE (isCaughtGreen (image.getPixelAt (column (6.0), middle)));
        EXPECT_TRUE (isMissedRed (image.getPixelAt (column (7.0), middle)));

        // The empty bar line at 4 s is drawn, lighter than the strip, and neither green nor red.
        const auto barLine = image.getPixelAt (column (4.0), middle);
        // Six pixels to the right of the bar line is the strip itself.
        const auto strip = image.getPixelAt (column (4.0) + 6, middle);
        EXPECT_GT (barLine.getBrightness(), strip.getBrightness() + 0.1f);
        EXPECT_FALSE (isCaughtGreen (barLine) || isMissedRed (barLine));

        // A click on a marker selects its row.
        picture.mouseDown (test::mouseEventAt (picture, { picture.xForTime (6.0) + 2.0f, picture.getStripBounds().getCentreY() }));
        EXPECT_EQ (w.child<juce::TableListBox> ("hits").getSelectedRow(), 2);
    }

    TEST (FindTempoComponent, EveryControlHasATitleAndTheKeyboardReachesIt)
    {
        Window w (segmentsEndingAt ({ "00:00:02:00", "00:00:04:00" }));

        // Each control needs an accessible title and a place in the explicit focus order, and must
        // sit fully inside the component.
        for (const auto* id : { "meter", "firstBeat", "grid", "tolerance", "minTempo", "maxTempo", "step", "candidates", "hits", "apply", "copy", "close" })
        {
            auto& control = w.child<juce::Component> (id);
            EXPECT_TRUE (control.getTitle().isNotEmpty()) << id;
            EXPECT_GT (control.getExplicitFocusOrder(), 0) << id;
            EXPECT_FALSE (control.getBounds().isEmpty()) << id;
            EXPECT_TRUE (w.findTempo.getLocalBounds().contains (control.getBounds())) << id;
        }

        auto closed = 0;
        w.findTempo.onClose = [&closed]
        { ++closed; };
        // Escape is handled directly and calls onClose at once; the close button's click waits for
        // the message loop.
        EXPECT_TRUE (w.findTempo.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        w.child<juce::Button> ("close").triggerClick();
        test::dispatchPendingMessages();
        EXPECT_EQ (closed, 2);
    }

    TEST (FindTempoComponent, SearchesOnAWorkerUnderSearchingAndShowsOnlyTheLatest)
    {
        Window w (segmentsEndingAt ({ "00:00:02:00", "00:00:04:00" }));
        auto& searching = w.child<juce::Label> ("searching");
        // The label's text is fixed; only its visibility follows the search.
        EXPECT_EQ (searching.getText(), juce::String::fromUTF8 ("Searching\xe2\x80\xa6"));
        EXPECT_FALSE (searching.isVisible());
        const auto endOf = [&w]
        { return w.findTempo.getHits().back().seconds; };

        // An edit starts a search; the message thread goes on, and until the results are
        // delivered the old ones stay, under "Searching…".
        w.state.updateSegment (1, [] (SegmentData& s)
                               { s.endTimecode = "00:00:05:00"; });
        // Only the state's own messages are delivered, which starts the search without waiting for
        // it to finish.
        w.state.dispatchPendingMessages();
        EXPECT_TRUE (w.findTempo.isSearching());
        EXPECT_TRUE (searching.isVisible());
        // The old results stay until the new ones are delivered.
        EXPECT_EQ (endOf(), 4.0);

        const auto image = test::snapshotOnBackground (w.findTempo);
        test::writePng (image, "find-tempo-searching");
        // Over 20 bright pixels in the label's area show that its text is actually drawn.
        EXPECT_GT (test::countPixels (image, searching.getBounds(), [] (juce::Colour c)
                                      { return c.getBrightness() > 0.75f; }),
                   20);

        w.settle();
        EXPECT_FALSE (w.findTempo.isSearching());
        EXPECT_FALSE (searching.isVisible());
        EXPECT_EQ (endOf(), 5.0);

        // Two edits in a row: the first search's results, however late, are never shown.
        for (const auto* end : { "00:00:06:00", "00:00:08:00" })
        {
            w.state.updateSegment (1, [end] (SegmentData& s)
                                   { s.endTimecode = end; });
            // The second edit starts a search while the first may still run; the first one's
            // results must be dropped.
            w.state.dispatchPendingMessages();
        }

        w.findTempo.waitForSearch();
        EXPECT_EQ (endOf(), 8.0);
        // A short sleep, then delivering messages, gives a late result from the first search the
        // chance to arrive; the hits must still end at 8 s.
        juce::Thread::sleep (20);
        test::dispatchPendingMessages();
        EXPECT_EQ (endOf(), 8.0);
        EXPECT_FALSE (w.findTempo.isSearching());
    }

    TEST (FindTempoComponent, TheWindowTakesTheKeysWhenShownAndSearchesNothingWhileHidden)
    {
        if (! test::hasDisplay())
            GTEST_SKIP() << "no display to put a window on";

        MainComponent main;
        main.getAppState().setSegments (segmentsEndingAt ({ "00:00:02:00", "00:00:04:00" }));
        test::OnDesktop onDesktop (main);
        const auto press = [] (juce::Component& window, const juce::KeyPress& key)
        {
            auto* peer = window.getPeer();
            ASSERT_NE (peer, nullptr);
            peer->handleKeyPress (key);
            test::dispatchPendingMessages();
        };
        const auto controlT = juce::KeyPress ('t', juce::ModifierKeys::commandModifier, 0);

        // main needs the focus for command+T to reach its key mappings.
        main.grabKeyboardFocus();
        press (main, controlT);
        auto* window = main.getFindTempoWindow();
        ASSERT_NE (window, nullptr);
        auto& content = window->getFindTempo();
        auto& candidates = *content.findChildWithID ("candidates");
        auto& hitsTable = *content.findChildWithID ("hits");
        content.waitForSearch();
        EXPECT_EQ (content.getHits().back().seconds, 4.0);

        // Opened: the keys go to its candidates at once; Tab moves on, Escape closes.
        EXPECT_TRUE (candidates.hasKeyboardFocus (true));
        press (*window, juce::KeyPress (juce::KeyPress::tabKey));
        EXPECT_TRUE (hitsTable.hasKeyboardFocus (true));
        press (*window, juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0));
        EXPECT_TRUE (candidates.hasKeyboardFocus (true));
        press (*window, juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_FALSE (window->isVisible());

        // Hidden: an edit of the session starts no search.
        main.getAppState().updateSegment (1, [] (SegmentData& s)
                                          { s.endTimecode = "00:00:05:00"; });
        // While the window is hidden, a session change starts no search and the hits stay as they
        // were.
        main.getAppState().dispatchPendingMessages();
        EXPECT_FALSE (content.isSearching());
        EXPECT_EQ (content.getHits().back().seconds, 4.0);

        // Shown again: it searches the session as it is now, and has the keys again.
        main.grabKeyboardFocus();
        // Reopening reads the session as it is now, so the last hit moves to 5 s.
        press (main, controlT);
        EXPECT_TRUE (window->isVisible());
        content.waitForSearch();
        EXPECT_EQ (content.getHits().back().seconds, 5.0);
        EXPECT_TRUE (candidates.hasKeyboardFocus (true));
        press (*window, juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_FALSE (window->isVisible());
    }

    TEST (FindTempoComponent, ControlTOpensTheWindowFromTheMainComponent)
    {
        MainComponent main;
        // The window is only created by the first command.
        EXPECT_EQ (main.getFindTempoWindow(), nullptr);
        auto* shortcuts = main.getCommandTable().getCommandManager().getKeyMappings();
        // Goes through the key mappings directly, so no display or focus is needed.
        EXPECT_TRUE (shortcuts->keyPressed (juce::KeyPress ('t', juce::ModifierKeys::commandModifier, 0), &main));
        test::dispatchPendingMessages();
        ASSERT_NE (main.getFindTempoWindow(), nullptr);
        EXPECT_TRUE (main.getFindTempoWindow()->isVisible());
        EXPECT_EQ (main.getFindTempoWindow()->getName(), "Find Tempo");

        // Closing hides the window; the pointer stays valid.
        main.getFindTempoWindow()->closeButtonPressed();
        EXPECT_FALSE (main.getFindTempoWindow()->isVisible());
    }
} // namespace
} // namespace spanmark
