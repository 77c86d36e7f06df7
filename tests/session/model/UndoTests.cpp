/*
 * Checks undo and redo on AppState. Every operation in a table is taken back and made again with
 * its session and selection, and the history walks back step by step to a fresh session. Edits in
 * one group on one segment merge into one step, changes that change nothing add no step, and a
 * ten-thousand-segment history stays within its byte budget. Snapshot captures what a user sees
 * and compares two captures field by field, and makeVariedSession gives each test the same
 * four-segment start.
 */
#include "session/model/AppState.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace spanmark
{
namespace
{
    /** What a user sees of a session: every segment's input and resolved span, the selection,
        and the CSV document byte for byte.
    */
    struct Snapshot
    {
        // The constructor copies the segments, selection and CSV, so later changes to the state
        // leave a snapshot as it was taken.
        explicit Snapshot (const AppState& state)
            : segments (state.getSegments())
            , selected (state.getSelectedIndex())
            , csv (state.buildCsv())
        {
        }

        bool operator== (const Snapshot& other) const
        {
            // sameInput leaves the resolved fields out, so the loop below compares them on their
            // own. A different resolved start, end or duration makes two snapshots unequal even
            // when every input matches.
            if (! sameInput (segments, other.segments) || selected != other.selected || csv != other.csv)
                return false;

            for (size_t i = 0; i < segments.size(); ++i)
                if (segments[i].resolvedStart != other.segments[i].resolvedStart
                    || segments[i].resolvedEnd != other.segments[i].resolvedEnd
                    || segments[i].resolvedDuration != other.segments[i].resolvedDuration)
                    return false;

            return true;
        }

        std::vector<SegmentData> segments;
        int selected;
        juce::String csv;
    };

    /** Four hit points with something different in each: rates, a standalone span, duration
        input, a name, Musical Mode. The second one is selected.
    */
    void makeVariedSession (AppState& state)
    {
        std::vector<SegmentData> list (4);

        for (size_t i = 0; i < list.size(); ++i)
        {
            list[i].id = (int) i + 1;
            list[i].name = "Segment " + juce::String (i + 1);
        }

        list[0].endTimecode = "00:00:12:00";
        list[1].frameRateLabel = "29.97 DF";
        list[1].endTimecode = "00:00:31:15";
        list[1].mode = CalcMode::Tempo;
        list[2].chainedToTimeline = false;
        list[2].startTimecode = "00:01:00:00";
        list[2].endTimecode = "00:01:07:12";
        list[2].musicalMode = true;
        list[3].durationInput = true;
        list[3].durationSeconds = 6.25;
        list[3].name = "1M3 door slam";

        // replaceSession makes this setup one undoable step, which the history test counts, and it
        // leaves the second segment selected.
        state.replaceSession (list, 1);
    }

    // prepare runs before the before snapshot is taken, so whatever it changes belongs to the
    // starting point and not to the step that perform makes.
    struct Operation
    {
        const char* name;
        std::function<void (AppState&)> prepare; // not part of the step (a selection, say)
        std::function<void (AppState&)> perform;
    };

    const Operation operations[] = {
        { "tempo typed", nullptr, [] (AppState& s)
          { s.updateSegment (1, [] (SegmentData& d)
                             { d.tempoBpm = 97.5; }); } },
        { "end typed", nullptr, [] (AppState& s)
          { s.updateSelectedSegment ([] (SegmentData& d)
                                     { d.endTimecode = "00:00:40:02"; }); } },
        { "frame rate", nullptr, [] (AppState& s)
          { s.updateSegment (0, [] (SegmentData& d)
                             { d.frameRateLabel = "23.976 NDF"; }); } },
        { "renamed", nullptr, [] (AppState& s)
          { s.renameSegment (2, "Door, \"slam\"\nsoft"); } },
        { "added", nullptr, [] (AppState& s)
          { s.addSegment(); } },
        { "removed from the middle", [] (AppState& s)
          { s.setSelectedIndex (2); },
          [] (AppState& s)
          { s.removeSelectedSegment(); } },
        { "removed the last", [] (AppState& s)
          { s.setSelectedIndex (3); },
          [] (AppState& s)
          { s.removeSelectedSegment(); } },
        { "cleared", nullptr, [] (AppState& s)
          { s.clearAll(); } },
        { "unchained", nullptr, [] (AppState& s)
          { s.updateSegment (1, [] (SegmentData& d)
                             { d.chainedToTimeline = false; }); } },
        { "mode", nullptr, [] (AppState& s)
          { s.updateSelectedSegment ([] (SegmentData& d)
                                     { d.mode = CalcMode::PerfectFit; }); } },
        { "musical mode", nullptr, [] (AppState& s)
          { s.updateSegment (0, [] (SegmentData& d)
                             { d.musicalMode = true; }); } },
        { "duration input", nullptr, [] (AppState& s)
          { s.updateSegment (0, [] (SegmentData& d)
                             { d.durationInput = true;
                               // Two fields set in one update make one step, not two.
                               d.durationSeconds = 3.5; }); } },
        { "session opened", nullptr, [] (AppState& s)
          {
              std::vector<SegmentData> opened (2);
              opened[1].id = 2;
              opened[1].name = "Segment 2";
              opened[1].tempoBpm = 88.0;
              // Opening a session is undoable, and undo brings back the four-segment session it
              // replaced.
              s.replaceSession (opened, 1);
          } },
        { "hit points imported", nullptr, [] (AppState& s)
          { s.setSegments (std::vector<SegmentData> (7)); } },
        { "tempo applied", nullptr, [] (AppState& s)
          { s.applyTempo (100.04, 3); } },
    };

    TEST (Undo, EveryOperationIsTakenBackAndMadeAgainWithItsSelection)
    {
        for (const auto& operation : operations)
        {
            SCOPED_TRACE (operation.name);

            AppState state;
            makeVariedSession (state);

            if (operation.prepare)
                operation.prepare (state);

            const Snapshot before (state);
            operation.perform (state);
            const Snapshot after (state);
            // Without this guard, an operation that did nothing would pass every check below
            // without testing anything.
            ASSERT_FALSE (after == before) << "the operation changes nothing";

            // A selection moved after the step comes back as it was when the step was made.
            state.setSelectedIndex (0);

            // The selection was moved to 0 just before, so the equality after undo shows that the
            // step restores the selection it was made with.
            ASSERT_TRUE (state.canUndo());
            EXPECT_TRUE (state.undo());
            EXPECT_TRUE (Snapshot (state) == before);
            EXPECT_TRUE (state.canRedo());

            EXPECT_TRUE (state.redo());
            EXPECT_TRUE (Snapshot (state) == after);
            // After the only step is redone nothing is left to redo, and undoing once more shows
            // the step can be taken back again.
            EXPECT_FALSE (state.canRedo());

            EXPECT_TRUE (state.undo());
            EXPECT_TRUE (Snapshot (state) == before);
        }
    }

    TEST (Undo, StepsGoBackInOrderToTheFreshSessionAndANewChangeDropsTheRedos)
    {
        AppState state;
        const Snapshot fresh (state);
        EXPECT_FALSE (state.canUndo());

        makeVariedSession (state);
        // The history starts with the fresh session and the setup step, so undoing every entry
        // must arrive back at fresh.
        std::vector<Snapshot> history { fresh, Snapshot (state) };

        // Every operation in turn; the few that change nothing at that point make no step.
        for (const auto& operation : operations)
        {
            if (operation.prepare)
                operation.prepare (state);

            operation.perform (state);

            // A step is recorded only when the input changed, which matches the rule that a change
            // that changes nothing makes no step.
            if (! sameInput (state.getSegments(), history.back().segments))
                history.emplace_back (state);
        }

        // More than twelve recorded steps shows that most operations changed something from where
        // the earlier ones left the session.
        ASSERT_GT (history.size(), 12u);

        // Each undo lands on the session as the step before left it (selection apart: that
        // comes back as it was when the step was made, and prepare() moved it in between).
        for (auto i = history.size() - 1; i > 0; --i)
        {
            ASSERT_TRUE (state.undo()) << i;
            EXPECT_TRUE (sameInput (state.getSegments(), history[i - 1].segments)) << i;
            EXPECT_EQ (state.buildCsv(), history[i - 1].csv) << i;
        }

        // With every step undone nothing remains, and the full snapshot, selection included,
        // equals the fresh session.
        EXPECT_FALSE (state.undo());
        EXPECT_TRUE (Snapshot (state) == fresh);

        EXPECT_TRUE (state.redo());
        EXPECT_TRUE (state.redo());
        state.addSegment();
        // Two redos reapply the setup and the first operation, and the new change then drops the
        // rest of the redo history.
        EXPECT_FALSE (state.canRedo());
    }

    TEST (Undo, EditsOfOneGroupOnOneSegmentAreOneStepUntilTheGroupCloses)
    {
        // These are group numbers passed to updateSegment. Consecutive updates with the same group
        // on the same segment merge into one step until closeUndoGroup is called.
        constexpr int tempoField = 5, barsField = 6;

        AppState state;
        makeVariedSession (state);
        const Snapshot before (state);

        auto typeTempo = [&state] (int index, double tempo, int group)
        {
            state.updateSegment (
                index,
                [tempo] (SegmentData& d)
                { d.tempoBpm = tempo; },
                group);
        };

        // "9", "97", "97.", "97.5" typed, then completed.
        for (auto tempo : { 9.0, 97.0, 97.0, 97.5 })
            typeTempo (1, tempo, tempoField);

        state.closeUndoGroup();
        const Snapshot typed (state);

        // The next typing into the same field is a step of its own.
        typeTempo (1, 60.0, tempoField);
        typeTempo (1, 61.0, tempoField);
        state.closeUndoGroup();

        EXPECT_TRUE (state.undo());
        EXPECT_TRUE (Snapshot (state) == typed);
        EXPECT_TRUE (state.undo());
        // Two undos reaching before show that the typed 97.5 and the later 60 then 61 were one
        // step each.
        EXPECT_TRUE (Snapshot (state) == before);

        // Another field, another segment, or another change in between each start a new step.
        const struct
        {
            const char* name;
            std::function<void (AppState&)> between;
        } breaks[] = {
            { "another field", [] (AppState& s)
              { s.updateSegment (
                    1,
                    [] (SegmentData& d)
                    { d.bars = 12; },
                    barsField); } },
            { "another segment", [] (AppState& s)
              { s.updateSegment (
                    0,
                    [] (SegmentData& d)
                    { d.tempoBpm = 80.0; },
                    tempoField); } },
            { "an ungrouped change", [] (AppState& s)
              { s.addSegment(); } },
        };

        // In each case tempo 90, the interruption and tempo 91 make three steps. Two undos return
        // to first, and a third returns to start.
        for (const auto& interruption : breaks)
        {
            SCOPED_TRACE (interruption.name);
            AppState s;
            makeVariedSession (s);
            const Snapshot start (s);

            s.updateSegment (
                1,
                [] (SegmentData& d)
                { d.tempoBpm = 90.0; },
                tempoField);
            const Snapshot first (s);
            interruption.between (s);
            s.updateSegment (
                1,
                [] (SegmentData& d)
                { d.tempoBpm = 91.0; },
                tempoField);

            EXPECT_TRUE (s.undo());
            EXPECT_TRUE (s.undo());
            EXPECT_TRUE (sameInput (s.getSegments(), first.segments));
            EXPECT_TRUE (s.undo());
            EXPECT_TRUE (Snapshot (s) == start);
        }
    }

    TEST (Undo, ChangesThatChangeNothingAreNoStep)
    {
        AppState state;

        // Setting tempo 120 adds no step, so the fresh segment already holds 120.
        state.updateSegment (0, [] (SegmentData& d)
                             { d.tempoBpm = 120.0; });
        // A null update, selecting the segment already selected, a refused rename to blanks and
        // removing the only segment all leave the input as it was.
        state.updateSelectedSegment (nullptr);
        state.setSelectedIndex (0);
        EXPECT_FALSE (state.renameSegment (0, "  "));
        state.removeSelectedSegment(); // the only segment stays

        EXPECT_FALSE (state.canUndo());
    }

    /** A long session: every field bit for bit after a hundred steps are undone. */
    TEST (Undo, ATenThousandSegmentSessionKeepsAHundredStepsWithinItsBudget)
    {
        // Ten thousand chained segments, each ending at two seconds, are set below in one call
        // before the start snapshot.
        std::vector<SegmentData> list (10000);

        for (size_t i = 0; i < list.size(); ++i)
        {
            list[i].id = (int) i + 1;
            list[i].name = "Segment " + juce::String (i + 1);
            list[i].endTimecode = "00:00:02:00";
            list[i].chainedToTimeline = true;
        }

        AppState state;
        state.setSegments (list);
        const Snapshot start (state);

        for (int step = 0; step < 100; ++step)
        {
            // Every tenth step adds a segment, and the others set a tempo on segment step * 97, at
            // most 98 * 97 = 9506, always inside the list. The tempo 60.5 + step differs each
            // time, so every update is a step.
            if (step % 10 == 9)
                state.addSegment();
            else
                state.updateSegment (step * 97, [step] (SegmentData& d)
                                     { d.tempoBpm = 60.5 + step; });
        }

        // Estimated bytes: the history holds deltas, not copies of the list.
        EXPECT_LT (state.getUndoManager().getNumberOfUnitsTakenUpByStoredCommands(), 4 * 1024 * 1024);

        // All hundred steps are still held, and undoing them restores every input and resolved
        // value.
        for (int step = 0; step < 100; ++step)
            ASSERT_TRUE (state.undo()) << step;

        EXPECT_TRUE (Snapshot (state) == start);

        // Whole-list steps beyond the budget drop the oldest steps, never the newest.
        for (int i = 0; i < 20; ++i)
            state.setSegments (list);

        // The stored total stays within maxUndoBytes, and canUndo stays true because the newest
        // step is kept.
        EXPECT_LE (state.getUndoManager().getNumberOfUnitsTakenUpByStoredCommands(), AppState::maxUndoBytes);
        EXPECT_TRUE (state.canUndo());
    }
} // namespace
} // namespace spanmark
