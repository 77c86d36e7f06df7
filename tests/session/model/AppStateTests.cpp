/*
 * Tests the AppState session model: how typed segments resolve into a chained timeline, how
 * segments are added, copied, removed, cleared, renamed and selected, when change messages and
 * session versions are issued, and how timeline hits and a shared tempo are taken from the
 * segments that count. Sessions are built only through AppState's public operations, so every edit
 * goes through the same recomputation the application uses. Change callbacks are asynchronous, so
 * each message test attaches a ChangeCounter, drains the message loop, resets the count, performs
 * the operation and drains the loop again before it checks the count.
 */
#include "session/export/CsvExport.h"
#include "session/model/AppState.h"

#include "engine/Calculation.h"

#include <gtest/gtest.h>

#include <functional>

#include <cmath>
#include <limits>

namespace spanmark
{
namespace
{
    //==============================================================================
    /** Counts change callbacks. */
    struct ChangeCounter final : public juce::ChangeListener
    {
        // Registers itself with the state it is given and unregisters in the destructor, so it
        // must be declared after the AppState it watches; local destruction in reverse order then
        // removes the listener before the state goes away.
        explicit ChangeCounter (AppState& s)
            : state (s) { state.addChangeListener (this); }
        ~ChangeCounter() override { state.removeChangeListener (this); }

        // Called once per delivered change message, not once per change, so several changes posted
        // before one delivery are counted as one.
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }

        AppState& state;
        // Tests set this back to zero after draining the loop, so messages from setup steps are
        // not counted as part of the operation under test.
        int count = 0;
    };

    /** Runs the message loop until everything posted so far has been delivered: a marker is
        posted behind the pending messages and the loop runs until it arrives.
    */
    void deliverPendingMessages()
    {
        // The flag is shared with the posted lambda rather than captured by reference, so it is
        // still alive if the lambda runs after this function has given up and returned.
        auto delivered = std::make_shared<bool> (false);
        // Messages are delivered in the order they are posted, so once this marker has run, every
        // message posted before it has been delivered too.
        ASSERT_TRUE (juce::MessageManager::callAsync ([delivered]
                                                      { *delivered = true; }));

        // Bounds the wait at 2000 rounds of 5 ms, about ten seconds, so a loop that never delivers
        // fails the check below instead of hanging the test run.
        for (int i = 0; i < 2000 && ! *delivered; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

        ASSERT_TRUE (*delivered) << "the message loop did not deliver a posted message";
    }

    //==============================================================================
    /** The inputs of one segment of a test timeline. */
    struct Input
    {
        // Typed start timecode; chained segments ignore it and start at the chain end instead.
        juce::String start;
        juce::String end;
        // Defaults to chained, so an Input with only a start and an end joins the timeline.
        bool chained = true;
        juce::String rate = "24";
        // When true the end comes from durationSeconds rather than from the typed end timecode.
        bool durationInput = false;
        double durationSeconds = 10.0;
    };

    /** What a segment resolves to. */
    struct Resolved
    {
        // Expected resolved start and end timecodes, written at the segment's own rate.
        juce::String start;
        juce::String end;
        double duration;
        // Whether the segment is expected to count towards the timeline total, checked against
        // countsInTimeline.
        bool counts;
    };

    // Copies only the six typed fields, so fields such as tempo, bars and mode keep whatever the
    // segment already held.
    void applyInput (SegmentData& s, const Input& input)
    {
        s.startTimecode = input.start;
        s.endTimecode = input.end;
        s.chainedToTimeline = input.chained;
        s.frameRateLabel = input.rate;
        s.durationInput = input.durationInput;
        s.durationSeconds = input.durationSeconds;
    }

    /** Builds a session through its public operations: one added hit point per extra input. */
    void buildSession (AppState& state, const std::vector<Input>& inputs)
    {
        for (size_t i = 0; i < inputs.size(); ++i)
        {
            // The first input reuses the segment a fresh AppState already holds; each later one
            // adds a segment, which addSegment also selects, before its fields are overwritten.
            if (i > 0)
                state.addSegment();

            // Editing by index rather than through the selection makes each input land on the
            // segment just created, and every update recomputes the whole timeline.
            state.updateSegment (static_cast<int> (i), [&] (SegmentData& s)
                                 { applyInput (s, inputs[i]); });
        }
    }

    // Collects segment names in list order, so tests can compare the order and numbering left
    // after adds and removals.
    std::vector<juce::String> names (const AppState& state)
    {
        std::vector<juce::String> result;

        for (const auto& s : state.getSegments())
            result.push_back (s.name);

        return result;
    }

    //==============================================================================
    TEST (AppState, FreshSessionIsOneResolvedTenSecondSegment)
    {
        // A fresh state holds one chained segment from 00:00:00:00 to 00:00:10:00 at 24 fps,
        // numbered 1 and selected.
        AppState state;

        ASSERT_EQ (state.getSegments().size(), 1u);
        const auto& s = state.getSelectedSegment();
        EXPECT_EQ (s.name, "Segment 1");
        EXPECT_EQ (s.id, 1);
        EXPECT_TRUE (s.chainedToTimeline);
        EXPECT_EQ (s.resolvedStart, "00:00:00:00");
        EXPECT_EQ (s.resolvedEnd, "00:00:10:00");
        EXPECT_DOUBLE_EQ (s.resolvedDuration, 10.0);
        EXPECT_EQ (state.getSelectedIndex(), 0);
        EXPECT_DOUBLE_EQ (state.getTimelineTotalSeconds(), 10.0);
        EXPECT_EQ (state.getTimelineTotalTimecode(), "00:00:10:00");
        EXPECT_EQ (state.getSelectedDurationText(), "10.000 s");
    }

    TEST (AppState, TimelineResolvesChainedStandaloneAndNegativeSegments)
    {
        struct Case
        {
            // Shown by SCOPED_TRACE so a failing check names the case it came from.
            const char* what;
            std::vector<Input> inputs;
            std::vector<Resolved> expected;
            // Expected timeline total in seconds: the sum of the durations of the segments that
            // count.
            double total;
        };

        // In the first case segment 2 starts at the chain end of 10 s and ends at 5 s, giving -5
        // s; it does not count and does not move the chain, so segment 3 starts at 10 s and lasts
        // 20 s, for a total of 10 + 20 = 30 s. In the rate case 00:00:10:19 at 25 fps is 10 +
        // 19/25 = 10.76 s, so the second segment lasts 10.76 - 5 = 5.76 s. In the duration case 40
        // + 12.5 = 52.5 s, and the half second is 12 frames at 24 fps, giving 00:00:52:12.
        const std::vector<Case> cases {
            { "a middle segment ending before its chained start is resolved but left out",
              { { "00:00:00:00", "00:00:10:00" }, { "00:00:00:00", "00:00:05:00" }, { "00:00:00:00", "00:00:30:00" } },
              { { "00:00:00:00", "00:00:10:00", 10.0, true },
                { "00:00:10:00", "00:00:05:00", -5.0, false },
                { "00:00:10:00", "00:00:30:00", 20.0, true } },
              30.0 },
            { "a standalone segment between two chained ones neither uses nor moves the chain",
              { { "00:00:00:00", "00:00:10:00" }, { "00:01:00:00", "00:01:30:00", false }, { "00:00:00:00", "00:00:25:00" } },
              { { "00:00:00:00", "00:00:10:00", 10.0, true },
                { "00:01:00:00", "00:01:30:00", 30.0, false },
                { "00:00:10:00", "00:00:25:00", 15.0, true } },
              25.0 },
            { "a first chained segment that comes out negative leaves the chain inactive",
              { { "00:00:20:00", "00:00:10:00" }, { "00:00:05:00", "00:00:08:00" } },
              { { "00:00:20:00", "00:00:10:00", -10.0, false },
                { "00:00:05:00", "00:00:08:00", 3.0, true } },
              3.0 },
            { "the first counting segment starts at its own start, later chained ones at the chain end",
              { { "00:00:02:00", "00:00:04:00" }, { "00:09:00:00", "00:00:07:00" } },
              { { "00:00:02:00", "00:00:04:00", 2.0, true },
                { "00:00:04:00", "00:00:07:00", 3.0, true } },
              5.0 },
            { "a zero-length chained segment counts and starts the chain",
              { { "00:00:05:00", "00:00:05:00" }, { "00:00:00:00", "00:00:08:00" } },
              { { "00:00:05:00", "00:00:05:00", 0.0, true },
                { "00:00:05:00", "00:00:08:00", 3.0, true } },
              3.0 },
            { "a chained duration-input segment starts at the chain end whatever its typed start",
              { { "00:00:00:00", "00:00:40:00" }, { "00:05:00:00", "00:00:01:00", true, "24", true, 12.5 } },
              { { "00:00:00:00", "00:00:40:00", 40.0, true },
                { "00:00:40:00", "00:00:52:12", 12.5, true } },
              52.5 },
            { "a negative typed duration is a zero span at the chain end that still counts",
              { { "00:00:00:00", "00:00:40:00" }, { "00:05:00:00", "00:00:01:00", true, "24", true, -3.0 }, { "00:00:00:00", "00:00:50:00" } },
              { { "00:00:00:00", "00:00:40:00", 40.0, true },
                { "00:00:40:00", "00:00:40:00", 0.0, true },
                { "00:00:40:00", "00:00:50:00", 10.0, true } },
              50.0 },
            { "a standalone duration-input segment spans from its own typed start",
              { { "00:00:00:00", "00:00:10:00" }, { "00:00:30:00", "00:00:00:00", false, "24", true, 2.0 } },
              { { "00:00:00:00", "00:00:10:00", 10.0, true },
                { "00:00:30:00", "00:00:32:00", 2.0, false } },
              10.0 },
            { "segments at different rates chain by seconds, each written in its own rate",
              { { "00:00:00:00", "00:00:05:00" }, { "00:00:00:00", "00:00:10:19", true, "25" } },
              { { "00:00:00:00", "00:00:05:00", 5.0, true },
                { "00:00:05:00", "00:00:10:19", 5.76, true } },
              10.76 },
            { "an unknown frame-rate label resolves at 24 fps",
              { { "00:00:00:00", "00:00:01:12", true, "23.98" } },
              { { "00:00:00:00", "00:00:01:12", 1.5, true } },
              1.5 },
            { "a drop-frame segment is written with ';' before the frames",
              { { "00:00:00:00", "00:00:50:00" }, { "00:00:00;00", "00:01:00;02", true, "29.97 DF" } },
              { { "00:00:00:00", "00:00:50:00", 50.0, true },
                { "00:00:49;29", "00:01:00;02", 60.06 - 50.0, true } },
              60.06 },
        };

        // Each case gets a fresh AppState, so no case depends on what an earlier one left behind.
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            AppState state;
            buildSession (state, c.inputs);

            const auto& segments = state.getSegments();
            ASSERT_EQ (segments.size(), c.expected.size());

            for (size_t i = 0; i < segments.size(); ++i)
            {
                SCOPED_TRACE ("segment " + std::to_string (i + 1));
                EXPECT_EQ (segments[i].resolvedStart, c.expected[i].start);
                EXPECT_EQ (segments[i].resolvedEnd, c.expected[i].end);
                // Durations are compared within 1e-9 rather than exactly, because values such as
                // 5.76 and 60.06 - 50.0 come from floating-point arithmetic.
                EXPECT_NEAR (segments[i].resolvedDuration, c.expected[i].duration, 1e-9);
                EXPECT_EQ (countsInTimeline (segments[i]), c.expected[i].counts);
            }

            // The total is checked separately from the segments, since it sums only those for
            // which countsInTimeline is true.
            EXPECT_NEAR (state.getTimelineTotalSeconds(), c.total, 1e-9);
        }
    }

    // The total is 10.76 s in both checks; only the rate it is written in follows the selection.
    // At 24 fps 0.76 s is 18.24 frames, written as 00:00:10:18, while at 25 fps it is exactly 19
    // frames, written as 00:00:10:19.
    TEST (AppState, TotalTimecodeFollowsTheSelectedSegmentsRate)
    {
        AppState state;
        buildSession (state, { { "00:00:00:00", "00:00:05:00" }, { "00:00:00:00", "00:00:10:19", true, "25" } });

        state.setSelectedIndex (0);
        EXPECT_EQ (state.getTimelineTotalTimecode(), "00:00:10:18");
        EXPECT_NEAR (state.getTimelineTotalSeconds(), 10.76, 1e-9);

        state.setSelectedIndex (1);
        EXPECT_EQ (state.getTimelineTotalTimecode(), "00:00:10:19");
        EXPECT_NEAR (state.getTimelineTotalSeconds(), 10.76, 1e-9);
    }

    TEST (AppState, TypedDurationsThatAreNotUsableNumbersStayFinite)
    {
        constexpr auto inf = std::numeric_limits<double>::infinity();
        // Covers NaN, both infinities, negative zero, the largest finite double and a value large
        // enough that sums of several copies may overflow.
        const double durations[] = { std::numeric_limits<double>::quiet_NaN(), -inf, -0.0, inf, std::numeric_limits<double>::max(), 1.0e300 };

        // Every typed value is expected to resolve to a finite, non-negative duration without a
        // sign bit, one that still counts.
        for (auto typed : durations)
        {
            SCOPED_TRACE (typed);
            AppState state;

            // Three chained copies, so that sums and chain ends are put to the test too.
            state.updateSelectedSegment ([typed] (SegmentData& s)
                                         {
                                             s.durationInput = true;
                                             s.chainedToTimeline = true;
                                             s.durationSeconds = typed; });
            // addSegment copies the last segment, so the durationInput flag and the typed duration
            // are carried into both copies; the updates only force them back onto the chain.
            state.addSegment();
            state.updateSelectedSegment ([] (SegmentData& s)
                                         { s.chainedToTimeline = true; });
            state.addSegment();
            state.updateSelectedSegment ([] (SegmentData& s)
                                         { s.chainedToTimeline = true; });

            for (const auto& s : state.getSegments())
            {
                EXPECT_TRUE (std::isfinite (s.resolvedDuration));
                EXPECT_GE (s.resolvedDuration, 0.0);
                EXPECT_FALSE (std::signbit (s.resolvedDuration));
                EXPECT_TRUE (countsInTimeline (s));
            }

            EXPECT_TRUE (std::isfinite (state.getTimelineTotalSeconds()));

            // NaN fails this comparison as well, so NaN, -inf and -0.0 are all expected to resolve
            // to a zero span at 00:00:00:00 and a zero total.
            if (! (typed > 0.0))
            {
                EXPECT_EQ (state.getSelectedSegment().resolvedEnd, "00:00:00:00");
                EXPECT_EQ (state.getSelectedDurationText(), "0.000 s");
                EXPECT_EQ (state.getTimelineTotalSeconds(), 0.0);
            }

            // The formatted duration, the total timecode and the CSV are all checked, since any of
            // them could print a non-finite value as text.
            for (const auto& text : { state.getSelectedDurationText(), state.getTimelineTotalTimecode(), state.buildCsv() })
            {
                EXPECT_FALSE (text.containsIgnoreCase ("nan")) << text;
                EXPECT_FALSE (text.containsIgnoreCase ("inf")) << text;
            }
        }
    }

    //==============================================================================
    TEST (AppState, AddSegmentAppendsAnEmptySpanAtTheLastEndAndSelectsIt)
    {
        // The added segment starts and ends at the previous segment's typed end of 10 s, so it
        // adds nothing to the total until its end is edited.
        AppState state;
        state.addSegment();

        ASSERT_EQ (state.getSegments().size(), 2u);
        EXPECT_EQ (state.getSelectedIndex(), 1);
        const auto& added = state.getSelectedSegment();
        EXPECT_EQ (added.id, 2);
        EXPECT_EQ (added.name, "Segment 2");
        EXPECT_EQ (added.startTimecode, "00:00:10:00");
        EXPECT_EQ (added.endTimecode, "00:00:10:00");
        EXPECT_TRUE (added.chainedToTimeline);
        EXPECT_EQ (added.resolvedStart, "00:00:10:00");
        EXPECT_EQ (added.resolvedEnd, "00:00:10:00");
        EXPECT_EQ (added.resolvedDuration, 0.0);
        EXPECT_DOUBLE_EQ (state.getTimelineTotalSeconds(), 10.0);

        // Editing the end to 25 s gives a span of 25 - 10 = 15 s and a total of 10 + 15 = 25 s,
        // showing that an update triggers the recomputation.
        state.updateSelectedSegment ([] (SegmentData& s)
                                     { s.endTimecode = "00:00:25:00"; });
        EXPECT_DOUBLE_EQ (state.getSelectedSegment().resolvedDuration, 15.0);
        EXPECT_DOUBLE_EQ (state.getTimelineTotalSeconds(), 25.0);
    }

    TEST (AppState, AddSegmentCopiesTheLastSegmentNotTheSelectedOne)
    {
        AppState state;
        state.addSegment();
        state.updateSelectedSegment ([] (SegmentData& s)
                                     {
                                         // Giving the last segment id 7 shows that the next id is
                                         // taken from the last segment's id plus one, not from the
                                         // segment count.
                                         s.id = 7;
                                         s.name = "Chase";
                                         s.frameRateLabel = "25";
                                         s.timeSigNumerator = 6;
                                         s.timeSigDenominator = 8;
                                         s.tempoBpm = 96.5;
                                         s.bars = 12;
                                         s.mode = CalcMode::PerfectFit;
                                         s.musicalMode = true;
                                         s.chainedToTimeline = false;
                                         // As typed; it resolves as 00:00:01:05.
                                         s.endTimecode = "00:00:00:30"; });
        // Selecting the first segment before adding shows that the copy is taken from the end of
        // the list, whatever is selected.
        state.setSelectedIndex (0);
        state.addSegment();

        ASSERT_EQ (state.getSegments().size(), 3u);
        EXPECT_EQ (state.getSelectedIndex(), 2);
        const auto& added = state.getSelectedSegment();
        // The id is 7 + 1 = 8, and the default name is built from that number.
        EXPECT_EQ (added.id, 8);
        EXPECT_EQ (added.name, "Segment 8");
        EXPECT_EQ (added.frameRateLabel, "25");
        EXPECT_EQ (added.timeSigNumerator, 6);
        EXPECT_EQ (added.timeSigDenominator, 8);
        EXPECT_EQ (added.tempoBpm, 96.5);
        EXPECT_EQ (added.bars, 12);
        EXPECT_EQ (added.mode, CalcMode::PerfectFit);
        EXPECT_TRUE (added.musicalMode);
        // durationInput is false because the source segment was a timecode segment, and musical
        // settings, rate and mode are carried over unchanged.
        EXPECT_FALSE (added.durationInput);
        EXPECT_EQ (added.startTimecode, "00:00:00:30");
        EXPECT_EQ (added.endTimecode, "00:00:00:30");
        // The source segment was standalone, yet the copy is expected to be chained again.
        EXPECT_TRUE (added.chainedToTimeline) << "a copy of a timecode segment starts chained";
    }

    TEST (AppState, AddSegmentAfterADurationInputSegmentStartsStandalone)
    {
        AppState state;
        // The segment ends 4 s after its start, so the typed end of 00:00:30:00 is not what the
        // timeline uses.
        state.updateSelectedSegment ([] (SegmentData& s)
                                     {
                                         s.durationInput = true;
                                         s.chainedToTimeline = true;
                                         s.durationSeconds = 4.0;
                                         s.endTimecode = "00:00:30:00"; });
        state.addSegment();

        const auto& added = state.getSelectedSegment();
        EXPECT_TRUE (added.durationInput);
        // A copy of a duration-input segment is expected to be standalone, so it spans from its
        // own typed start.
        EXPECT_FALSE (added.chainedToTimeline);
        EXPECT_EQ (added.durationSeconds, 4.0);
        EXPECT_EQ (added.startTimecode, "00:00:30:00") << "the typed end, not the resolved one";
        EXPECT_EQ (added.resolvedStart, "00:00:30:00");
        // The copy starts at 30 s and runs for the copied 4 s; being standalone it does not count,
        // so the total stays at the first segment's 4 s.
        EXPECT_EQ (added.resolvedEnd, "00:00:34:00");
        EXPECT_DOUBLE_EQ (state.getTimelineTotalSeconds(), 4.0);
    }

    TEST (AppState, SegmentNumbersAreReusedAndSaturate)
    {
        AppState state;
        // Removing the added segment and adding again gives the new one number 2 again, because
        // the number comes from the last segment's id plus one.
        state.addSegment();
        state.removeSelectedSegment();
        state.addSegment();
        EXPECT_EQ (names (state), (std::vector<juce::String> { "Segment 1", "Segment 2" }));

        state.updateSelectedSegment ([] (SegmentData& s)
                                     { s.id = std::numeric_limits<int>::max(); });
        state.addSegment();
        EXPECT_EQ (state.getSelectedSegment().id, std::numeric_limits<int>::max());
        EXPECT_EQ (state.getSelectedSegment().name, "Segment 2147483647");
    }

    //==============================================================================
    TEST (AppState, RemoveSelectedSegmentKeepsThePositionAndRecomputes)
    {
        struct Case
        {
            // Index to select before removing; the cases take the last, a middle and the first
            // segment.
            int selected;
            std::vector<juce::String> remaining;
            // Removing the last segment moves the selection back to the new last one; otherwise
            // the selection keeps its position, which now holds the next segment.
            int selectedAfter;
        };

        const Case cases[] = {
            { 2, { "Segment 1", "Segment 2" }, 1 },
            { 1, { "Segment 1", "Segment 3" }, 1 },
            { 0, { "Segment 2", "Segment 3" }, 0 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.selected);
            AppState state;
            buildSession (state, { { "00:00:00:00", "00:00:10:00" }, { "00:00:04:00", "00:00:20:00" }, { "00:00:06:00", "00:00:30:00" } });
            state.setSelectedIndex (c.selected);
            // Each removal is followed by a recomputation of the timeline, which the block below
            // checks.
            state.removeSelectedSegment();

            EXPECT_EQ (names (state), c.remaining);
            EXPECT_EQ (state.getSelectedIndex(), c.selectedAfter);
        }

        // With the first segment gone, the former second one starts at its own typed start.
        AppState state;
        buildSession (state, { { "00:00:00:00", "00:00:10:00" }, { "00:00:04:00", "00:00:20:00" } });
        state.setSelectedIndex (0);
        // The former second segment is now first, so its typed start of 4 s is used instead of a
        // chain end; it ends at 20 s, giving 16 s.
        state.removeSelectedSegment();
        EXPECT_EQ (state.getSelectedSegment().resolvedStart, "00:00:04:00");
        EXPECT_DOUBLE_EQ (state.getTimelineTotalSeconds(), 16.0);
    }

    TEST (AppState, RemoveSelectedSegmentNeverEmptiesTheList)
    {
        // A one-segment session; removing its only segment has to leave the list unchanged.
        AppState state;
        ChangeCounter counter (state);
        state.updateSelectedSegment ([] (SegmentData& s)
                                     { s.name = "Only"; });
        // The rename posts a change message; draining it before resetting the count keeps it out
        // of the removal's count.
        deliverPendingMessages();
        counter.count = 0;

        state.removeSelectedSegment();
        deliverPendingMessages();

        ASSERT_EQ (state.getSegments().size(), 1u);
        EXPECT_EQ (state.getSelectedSegment().name, "Only");
        // No callback at all: a refused removal is expected to send no change message.
        EXPECT_EQ (counter.count, 0);
    }

    TEST (AppState, ClearAllLeavesOneZeroLengthSegment)
    {
        AppState state;
        // The segments differ from the defaults in rate, duration input, chaining and musical
        // settings, so each reset field below is tested.
        buildSession (state, { { "00:00:00:00", "00:00:10:00", true, "25", true, 3.0 }, { "00:00:04:00", "00:00:20:00" }, { "00:00:06:00", "00:00:30:00", false } });
        state.updateSelectedSegment ([] (SegmentData& s)
                                     {
                                         s.tempoBpm = 90.0;
                                         s.mode = CalcMode::Tempo;
                                         s.musicalMode = true; });
        // Expected to reset the list to one segment with every field at its default, numbered 1,
        // except that both timecodes are 00:00:00:00 rather than the fresh session's 10 s span.
        state.clearAll();

        ASSERT_EQ (state.getSegments().size(), 1u);
        EXPECT_EQ (state.getSelectedIndex(), 0);
        const auto& s = state.getSelectedSegment();
        EXPECT_EQ (s.id, 1);
        EXPECT_EQ (s.name, "Segment 1");
        EXPECT_EQ (s.startTimecode, "00:00:00:00");
        EXPECT_EQ (s.endTimecode, "00:00:00:00");
        EXPECT_EQ (s.frameRateLabel, "24");
        EXPECT_EQ (s.bars, 4);
        EXPECT_EQ (s.tempoBpm, 120.0);
        EXPECT_EQ (s.mode, CalcMode::BarsBeats);
        EXPECT_FALSE (s.durationInput);
        EXPECT_FALSE (s.musicalMode);
        EXPECT_EQ (s.durationSeconds, 0.0);
        EXPECT_TRUE (s.chainedToTimeline);
        EXPECT_EQ (s.resolvedStart, "00:00:00:00");
        EXPECT_EQ (s.resolvedEnd, "00:00:00:00");
        EXPECT_EQ (s.resolvedDuration, 0.0);
        EXPECT_EQ (state.getTimelineTotalSeconds(), 0.0);
        EXPECT_EQ (state.getTimelineTotalTimecode(), "00:00:00:00");
        EXPECT_EQ (state.getSelectedDurationText(), "0.000 s");
    }

    TEST (AppState, SetSegmentsReplacesTheListAndResolvesIt)
    {
        AppState state;
        state.addSegment();

        // Default segments are chained, so late's typed start of one minute is ignored.
        SegmentData chained, late;
        chained.endTimecode = "00:00:04:00";
        late.startTimecode = "00:01:00:00";
        late.endTimecode = "00:00:06:00";
        // The first segment ends at 4 s; late starts at that chain end and ends at 6 s; the third,
        // a copy of the first, starts at 6 s and ends at 4 s, giving -2 s, so the total is 4 + 2 =
        // 6 s. The selection goes back to the first segment.
        state.setSegments ({ chained, late, chained });

        ASSERT_EQ (state.getSegments().size(), 3u);
        EXPECT_EQ (state.getSelectedIndex(), 0);
        EXPECT_EQ (state.getSegments()[1].resolvedStart, "00:00:04:00");
        EXPECT_EQ (state.getSegments()[2].resolvedStart, "00:00:06:00");
        EXPECT_EQ (state.getSegments()[2].resolvedDuration, -2.0);
        EXPECT_DOUBLE_EQ (state.getTimelineTotalSeconds(), 6.0);

        // An empty list is not stored as such: it is expected to become the same single default
        // segment a fresh state holds.
        state.setSegments ({});
        ASSERT_EQ (state.getSegments().size(), 1u);
        EXPECT_EQ (state.getSelectedSegment().name, "Segment 1");
        EXPECT_EQ (state.getSelectedSegment().resolvedEnd, "00:00:10:00");
    }

    TEST (AppState, SelectionIsClamped)
    {
        AppState state;
        // Three default Inputs give three chained ten-second segments, enough to test both ends of
        // the clamp.
        buildSession (state, { {}, {}, {} });

        state.setSelectedIndex (-5);
        EXPECT_EQ (state.getSelectedIndex(), 0);
        state.setSelectedIndex (99);
        EXPECT_EQ (state.getSelectedIndex(), 2);
        // The clamped selection refers to the stored element itself, not to a copy.
        EXPECT_EQ (&state.getSelectedSegment(), &state.getSegments().back());
    }

    TEST (AppState, UpdateSegmentIgnoresIndicesOutsideTheList)
    {
        AppState state;
        state.addSegment();
        ChangeCounter counter (state);
        deliverPendingMessages();
        counter.count = 0;

        // Covers one past each end and the int extremes, where a careless bounds check could
        // overflow.
        for (auto index : { -1, 2, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() })
        {
            auto called = false;
            // The editing function is not even called for an index outside the list, so no segment
            // can be changed by it.
            state.updateSegment (index, [&] (SegmentData&)
                                 { called = true; });
            EXPECT_FALSE (called) << index;
        }

        deliverPendingMessages();
        EXPECT_EQ (counter.count, 0);

        // An edit to the first segment's end moves the start of the chained second one, so the
        // update is followed by a recomputation.
        state.updateSegment (0, [] (SegmentData& s)
                             { s.endTimecode = "00:00:04:00"; });
        EXPECT_EQ (state.getSegments()[1].resolvedStart, "00:00:04:00") << "the edit is followed by a recomputation";
    }

    TEST (AppState, DurationTextShowsNegativeSpans)
    {
        AppState state;
        // The added segment starts at the first one's end of 10 s, so an end of 5 s gives a span
        // of 5 - 10 = -5 s, shown with its sign.
        state.addSegment();
        state.updateSelectedSegment ([] (SegmentData& s)
                                     { s.endTimecode = "00:00:05:00"; });
        EXPECT_EQ (state.getSelectedDurationText(), "-5.000 s");
    }

    TEST (AppState, ASpanAHairNegativeIsWrittenWithoutASignAndStillDoesNotCount)
    {
        // The first hit point ends 4 microseconds after 10 s; the second, chained, ends at 10 s.
        AppState state;
        // The first segment is a duration-input one with an empty end; the second has an empty
        // typed start, which is ignored because it is chained.
        buildSession (state, { { "00:00:00:00", "", true, "24", true, 10.000004 }, { "", "00:00:10:00" } });

        const auto& second = state.getSegments()[1];
        // The span is 10 - 10.000004 s, a few microseconds below zero: it is negative, so it does
        // not count.
        EXPECT_LT (second.resolvedDuration, 0.0);
        EXPECT_FALSE (countsInTimeline (second));
        // Rounded to three decimals the span is written as 0.000 with no minus sign, both on
        // screen and in the CSV record.
        EXPECT_EQ (state.getSelectedDurationText(), "0.000 s");
        EXPECT_EQ (csvNumber (second.resolvedDuration), "0.000");
        EXPECT_TRUE (state.buildCsv().contains ("\nSegment 2,FALSE,Timecode,00:00:10:00,00:00:10:00,0.000,24,"));
    }

    TEST (AppState, ASegmentStartsAtTheChainEndOnlyWhenChainedAfterOneThatCounts)
    {
        // 0 counts; 1 is standalone; 2 follows 0; 3 is negative and follows 0's chain too; 4 follows 2.
        AppState state;
        // Segment 2 starts at the chain end of 10 s, not at its typed 50 s, and lasts 5 s; segment
        // 3 starts at 15 s and ends at 1 s, so it is negative; segment 4 starts at the same 15 s
        // chain end.
        buildSession (state, { { "00:00:00:00", "00:00:10:00" }, { "00:00:20:00", "00:00:30:00", false }, { "00:00:50:00", "00:00:15:00" }, { "00:00:00:00", "00:00:01:00" }, { "00:00:00:00", "00:00:40:00" } });

        const bool expected[] = { false, false, true, true, true };

        // The first segment and the standalone one are false; every chained segment after one that
        // counts is true, including the negative one.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ (state.startsAtChainEnd (i), expected[i]) << "segment " << i;

        // Indices outside the list give false rather than failing.
        EXPECT_FALSE (state.startsAtChainEnd (-1));
        EXPECT_FALSE (state.startsAtChainEnd (5));
    }

    TEST (AppState, ResultsComeFromTheSelectedSegmentAndTheWholeList)
    {
        AppState state;
        state.addSegment();
        // The second segment starts at 10 s, so its span to 20 s is 10 s, and tempo mode solves
        // for the tempo.
        state.updateSelectedSegment ([] (SegmentData& s)
                                     {
                                         s.endTimecode = "00:00:20:00";
                                         s.mode = CalcMode::Tempo; });

        // 8 bars of 4/4 in the second segment's 10 s.
        EXPECT_EQ (state.calculateSelected().headline, "192.000 BPM");
        state.setSelectedIndex (0);
        // The first segment's 10 s at 120 BPM is 20 beats, which is five bars of four beats.
        EXPECT_EQ (state.calculateSelected().headline, "5 Bars + 0.00 Beats");

        // The all-results text is expected to be exactly the shared formatter's output for the
        // current list, with a heading per segment.
        EXPECT_EQ (state.getAllResultsText(), resultsToText (state.getSegments()));
        EXPECT_TRUE (state.getAllResultsText().startsWith ("--- Segment 1 ---\nResult: 5 Bars + 0.00 Beats\n"));
    }

    //==============================================================================
    TEST (AppStateMessages, ConstructionSendsNone)
    {
        // The counter is attached after construction; draining the loop shows construction left no
        // change message waiting.
        AppState state;
        ChangeCounter counter (state);
        deliverPendingMessages();
        EXPECT_EQ (counter.count, 0);
    }

    TEST (AppStateMessages, ArriveLaterAndCoalesceIntoOneCallback)
    {
        AppState state;
        ChangeCounter counter (state);

        // Six changing operations are made with no message delivery in between.
        state.addSegment();
        state.updateSelectedSegment ([] (SegmentData& s)
                                     { s.tempoBpm = 100.0; });
        state.updateSegment (0, [] (SegmentData& s)
                             { s.bars = 2; });
        state.setSelectedIndex (0);
        state.removeSelectedSegment();
        state.clearAll();

        EXPECT_EQ (counter.count, 0) << "change messages are asynchronous";
        deliverPendingMessages();
        // All six are delivered as one callback, because the broadcaster merges messages posted
        // before a delivery.
        EXPECT_EQ (counter.count, 1);
    }

    TEST (AppStateMessages, EveryChangingOperationSendsOne)
    {
        // Each operation runs on a fresh two-segment session with the second segment selected, so
        // selecting index 0 is a real change and updateSegment (1) edits an existing segment.
        const std::vector<std::pair<const char*, std::function<void (AppState&)>>> operations {
            { "addSegment", [] (AppState& s)
              { s.addSegment(); } },
            { "removeSelectedSegment", [] (AppState& s)
              { s.removeSelectedSegment(); } },
            { "clearAll", [] (AppState& s)
              { s.clearAll(); } },
            { "updateSegment", [] (AppState& s)
              { s.updateSegment (1, [] (SegmentData& d)
                                 { d.bars = 3; }); } },
            { "updateSelectedSegment", [] (AppState& s)
              { s.updateSelectedSegment ([] (SegmentData& d)
                                         { d.bars = 3; }); } },
            { "setSelectedIndex to another segment", [] (AppState& s)
              { s.setSelectedIndex (0); } },
            { "setSegments", [] (AppState& s)
              { s.setSegments ({}); } },
            { "renameSegment", [] (AppState& s)
              { s.renameSegment (0, "Door slam"); } },
        };

        for (const auto& [name, operation] : operations)
        {
            SCOPED_TRACE (name);
            AppState state;
            state.addSegment();
            ChangeCounter counter (state);
            // The addSegment in the setup posts a message; draining it and resetting the count
            // leaves only the operation's own message.
            deliverPendingMessages();
            counter.count = 0;

            operation (state);
            deliverPendingMessages();
            EXPECT_EQ (counter.count, 1);
        }
    }

    TEST (AppStateMessages, OperationsThatChangeNothingSendNone)
    {
        AppState state;
        state.addSegment();
        state.addSegment();
        ChangeCounter counter (state);
        deliverPendingMessages();
        counter.count = 0;

        // After two adds the selection is already at index 2, and 99 clamps to 2 as well, so
        // neither selection changes anything.
        state.setSelectedIndex (2);
        state.setSelectedIndex (99);
        state.updateSegment (3, [] (SegmentData& s)
                             { s.bars = 1; });
        state.updateSegment (-1, [] (SegmentData& s)
                             { s.bars = 1; });
        // A recomputation of an unchanged list is expected to send nothing, and so are the reads
        // below.
        state.recalculateTimeline();
        // A name made only of whitespace tidies to nothing, so it is refused; index 5 is outside
        // the three-segment list.
        state.renameSegment (0, " \r\n\t ");
        state.renameSegment (5, "Out of the list");
        (void) state.buildCsv();
        (void) state.getAllResultsText();
        (void) state.calculateSelected();

        deliverPendingMessages();
        EXPECT_EQ (counter.count, 0);

        // Moving the selection to the first segment first means that -5, clamped to 0, matches the
        // current selection.
        state.setSelectedIndex (0);
        deliverPendingMessages();
        counter.count = 0;
        state.setSelectedIndex (-5);
        deliverPendingMessages();
        EXPECT_EQ (counter.count, 0) << "-5 clamps to the current selection";
    }

    //==============================================================================
    TEST (AppStateMessages, TheSessionVersionCountsWholeReplacementsAndTheirUndoOnly)
    {
        AppState state;
        auto version = state.getSessionVersion();

        // Reports whether the version moved since the previous step and then remembers the new
        // value, so every step is judged on its own.
        const auto replaced = [&]
        {
            const auto now = state.getSessionVersion();
            const auto changed = now != version;
            version = now;
            return changed;
        };

        // Edits, adds, selections and removals, along with the undo of a removal, keep the
        // version; replacing the whole session, undoing or redoing that replacement, clearAll and
        // setSegments are expected to change it.
        const struct
        {
            const char* what;
            std::function<void()> operation;
            bool replaces;
        } steps[] = {
            { "add", [&]
              { state.addSegment(); },
              false },
            { "edit", [&]
              { state.updateSelectedSegment ([] (SegmentData& s)
                                             { s.tempoBpm = 99.0; }); },
              false },
            { "select", [&]
              { state.setSelectedIndex (0); },
              false },
            { "remove", [&]
              { state.removeSelectedSegment(); },
              false },
            { "undo the removal", [&]
              { state.undo(); },
              false },
            { "replace", [&]
              { state.replaceSession ({ SegmentData(), SegmentData() }, 1); },
              true },
            { "undo the replacement", [&]
              { state.undo(); },
              true },
            { "redo it", [&]
              { state.redo(); },
              true },
            { "clear", [&]
              { state.clearAll(); },
              true },
            { "set the list", [&]
              { state.setSegments ({ SegmentData() }); },
              true },
            { "add to it", [&]
              { state.addSegment(); },
              false },
            { "undo the adding", [&]
              { state.undo(); },
              false },
        };

        for (const auto& step : steps)
        {
            step.operation();
            EXPECT_EQ (replaced(), step.replaces) << step.what;
        }
    }

    TEST (AppStateNames, RenamingTidiesTheNameAndTheCsvQuotesIt)
    {
        struct Case
        {
            const char* typed;
            juce::String stored;
            const char* csvField;
        };

        // 150 repetitions of a two-character string give 300 characters, enough to exceed
        // maxSegmentNameLength.
        const juce::String longName = juce::String::repeatedString ("ab", 150);

        const Case cases[] = {
            { "1M3 door slam", "1M3 door slam", "1M3 door slam" },
            { "  Hit, \"loud\"  ", "Hit, \"loud\"", "\"Hit, \"\"loud\"\"\"" },
            { "two\r\nlines\rand\nmore\ttab", "two lines and more tab", "two lines and more tab" },
            { "\xc1\xbe", juce::String::fromUTF8 ("\xc3\x81\xc2\xbe"), "\xc3\x81\xc2\xbe" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.typed);
            AppState state;
            // The typed text is read as UTF-8; a successful rename returns true.
            ASSERT_TRUE (state.renameSegment (0, juce::String (juce::CharPointer_UTF8 (c.typed))));
            EXPECT_EQ (state.getSegments()[0].name, c.stored);

            const auto csv = state.buildCsv();
            // Drops the header line, so the first field of the remaining text is the segment's
            // name.
            const auto record = csv.fromFirstOccurrenceOf ("\n", false, false);
            EXPECT_TRUE (record.startsWith (juce::String::fromUTF8 (c.csvField) + ",")) << record;
            EXPECT_TRUE (state.getAllResultsText().contains (c.stored));
        }

        AppState state;
        ASSERT_TRUE (state.renameSegment (0, longName));
        // Too long a name is cut to its first maxSegmentNameLength characters rather than refused.
        EXPECT_EQ (state.getSegments()[0].name, longName.substring (0, maxSegmentNameLength));

        // A name that tidies to nothing is refused and the old one stays.
        for (const auto* empty : { "", "   ", "\r\n" })
        {
            // A refused rename returns false and leaves the earlier name in place.
            EXPECT_FALSE (state.renameSegment (0, empty));
            EXPECT_EQ (state.getSegments()[0].name, longName.substring (0, maxSegmentNameLength));
        }

        // New hit points are still numbered.
        state.addSegment();
        // The renamed segment keeps id 1, so the next segment is still numbered 2 from that id,
        // whatever its name.
        EXPECT_EQ (state.getSegments()[1].name, "Segment 2");
    }

    //==============================================================================
    TEST (AppStateTimelineHits, StartOfTheFirstCountingSegmentThenEveryCountingEnd)
    {
        struct Hit
        {
            double seconds;
            const char* rate;
            // Index of the segment that gives the hit.
            int segment;
        };

        struct Case
        {
            const char* what;
            std::vector<Input> inputs;
            std::vector<Hit> expected;
        };

        // The hits are the start of the first segment that counts followed by the end of every
        // segment that counts; negative and standalone segments give no hit. In the third case the
        // first segment is negative, so the anchor is the second segment's 5 s start. In the
        // fourth, the zero-length first segment gives only its 5 s start, with no second hit at
        // the same time.
        const std::vector<Case> cases {
            { "a negative middle segment is left out",
              { { "00:00:00:00", "00:00:10:00" }, { "00:00:00:00", "00:00:05:00" }, { "00:00:00:00", "00:00:30:00" } },
              { { 0.0, "24", 0 }, { 10.0, "24", 0 }, { 30.0, "24", 2 } } },
            { "a standalone segment is left out",
              { { "00:00:00:00", "00:00:10:00" }, { "00:01:00:00", "00:01:30:00", false }, { "00:00:00:00", "00:00:25:00" } },
              { { 0.0, "24", 0 }, { 10.0, "24", 0 }, { 25.0, "24", 2 } } },
            { "the anchor is the start of the first segment that counts",
              { { "00:00:20:00", "00:00:10:00" }, { "00:00:05:00", "00:00:08:00" } },
              { { 5.0, "24", 1 }, { 8.0, "24", 1 } } },
            { "a zero-length segment adds no second hit at the same time",
              { { "00:00:05:00", "00:00:05:00" }, { "00:00:00:00", "00:00:08:00" } },
              { { 5.0, "24", 0 }, { 8.0, "24", 1 } } },
            { "mixed rates: each hit at its own segment's rate",
              { { "00:00:00:00", "00:00:05:00" }, { "00:00:00:00", "00:00:10:19", true, "25" }, { "00:00:00;00", "00:01:00;02", true, "29.97 DF" } },
              { { 0.0, "24", 0 }, { 5.0, "24", 0 }, { 10.76, "25", 1 }, { 60.06, "29.97 DF", 2 } } },
            { "full precision: a typed duration is not rounded to a frame",
              { { "00:00:00:00", "00:00:40:00" }, { "00:05:00:00", "00:00:01:00", true, "24", true, 12.3456 } },
              { { 0.0, "24", 0 }, { 40.0, "24", 0 }, { 52.3456, "24", 1 } } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            AppState state;
            buildSession (state, c.inputs);

            // Hits and their segment indices come from two calls and must line up one for one.
            const auto hits = state.getTimelineHits();
            const auto segmentIndices = state.getTimelineHitSegments();
            ASSERT_EQ (hits.size(), c.expected.size());
            ASSERT_EQ (segmentIndices.size(), c.expected.size());

            for (size_t i = 0; i < hits.size(); ++i)
            {
                // The tolerance is 1e-12, so a duration such as 12.3456 s must come through
                // without rounding to a frame.
                EXPECT_NEAR (hits[i].seconds, c.expected[i].seconds, 1e-12) << i;
                EXPECT_EQ (hits[i].frameRateLabel, juce::String (c.expected[i].rate)) << i;
                EXPECT_EQ (segmentIndices[i], c.expected[i].segment) << i;
                // Every hit is expected to be included, not required and on the beat grid.
                EXPECT_TRUE (hits[i].included);
                EXPECT_FALSE (hits[i].required);
                EXPECT_EQ (hits[i].grid, HitGrid::Beats);
            }
        }
    }

    TEST (AppStateTimelineHits, ApplyTempoIsOneEditOfEveryCountingSegment)
    {
        AppState state;
        // Segments 0 and 3 count; segment 1 is negative and segment 2 is standalone.
        buildSession (state, { { "00:00:00:00", "00:00:10:00" }, { "00:00:00:00", "00:00:05:00" }, { "00:01:00:00", "00:01:30:00", false }, { "00:00:00:00", "00:00:30:00" } });
        // Putting the last segment into tempo mode shows that applying a tempo sets its mode back
        // to bars and beats.
        state.updateSegment (3, [] (SegmentData& s)
                             { s.mode = CalcMode::Tempo; });
        deliverPendingMessages();

        ChangeCounter counter (state);
        // One call edits every segment that counts but sends a single change message.
        state.applyTempo (96.5, 3);
        deliverPendingMessages();
        EXPECT_EQ (counter.count, 1);

        const auto& segments = state.getSegments();
        const bool counts[] = { true, false, false, true };

        for (size_t i = 0; i < segments.size(); ++i)
        {
            SCOPED_TRACE (i);
            // Segments that do not count keep the default 120 BPM and four beats to the bar.
            EXPECT_EQ (segments[i].tempoBpm, counts[i] ? 96.5 : 120.0);
            EXPECT_EQ (segments[i].timeSigNumerator, counts[i] ? 3 : 4);
            // Every segment ends in bars-and-beats mode: the counting ones are switched, and the
            // others were already in that mode.
            EXPECT_EQ (segments[i].mode, CalcMode::BarsBeats);
        }

        // Each row now tells where its hit lands, in bars and beats.
        state.setSelectedIndex (3);
        EXPECT_TRUE (state.calculateSelected().headline.isNotEmpty());

        // A tempo that is not usable changes nothing and says nothing.
        counter.count = 0;
        // Zero, negative, NaN and infinite tempos are each refused with no change and no message.
        for (const auto bad : { 0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
            state.applyTempo (bad, 2);
        deliverPendingMessages();
        EXPECT_EQ (counter.count, 0);
        // The earlier tempo of 96.5 BPM is still stored after the refused calls.
        EXPECT_EQ (state.getSegments()[0].tempoBpm, 96.5);
    }
}
}
