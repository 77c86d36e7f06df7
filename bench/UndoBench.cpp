#include "BenchFixtures.h"
#include "session/model/AppState.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace spanmark
{
namespace
{
    /** Bytes in use on the heap now. */
    double heapBytesInUse()
    {
        return (double) mallinfo2().uordblks;
    }

    /** A hundred steps of the kinds a composer makes, on a long session: typed fields, renames,
        added and removed hit points, chaining, and a tempo applied to the whole timeline.
    */
    void makeHundredSteps (AppState& session)
    {
        for (int step = 0; step < 99; ++step)
        {
            const auto index = (step * 97) % (int) session.getSegments().size();

            switch (step % 10)
            {
                case 0:
                    session.addSegment();
                    break;
                case 1:
                    session.removeSelectedSegment();
                    break;
                case 2:
                    session.renameSegment (index, "Cue " + juce::String (step) + " door slam");
                    break;
                case 3:
                    session.updateSegment (index, [] (SegmentData& s)
                                           { s.chainedToTimeline = ! s.chainedToTimeline; });
                    break;
                default:
                    session.updateSegment (index, [step] (SegmentData& s)
                                           { s.tempoBpm = 60.5 + step; });
                    break;
            }
        }

        session.applyTempo (100.04, 4);
    }

    /** The heap the undo history of a hundred steps holds on a 10,000-segment session, in bytes
        (counter "heapBytes"), and the history's own estimate of it ("estimatedBytes").
    */
    void undoHistoryMemory (benchmark::State& state)
    {
        const auto cueList = bench::makeCueList (10000);

        for (auto _ : state)
        {
            AppState session;
            session.setSegments (cueList);
            const auto before = heapBytesInUse();
            const auto estimateBefore = session.getUndoManager().getNumberOfUnitsTakenUpByStoredCommands();

            makeHundredSteps (session);

            state.counters["heapBytes"] = heapBytesInUse() - before;
            state.counters["estimatedBytes"] = session.getUndoManager().getNumberOfUnitsTakenUpByStoredCommands() - estimateBefore;
        }
    }

    /** Undoing one typed edit on a 10,000-segment session (and redoing it). */
    void undoOneEdit (benchmark::State& state)
    {
        AppState session;
        session.setSegments (bench::makeCueList (10000));
        session.updateSegment (5000, [] (SegmentData& s)
                               { s.tempoBpm = 97.5; });

        for (auto _ : state)
        {
            session.undo();
            session.redo();
        }
    }
} // namespace

BENCHMARK (undoHistoryMemory)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (undoOneEdit)->Unit (benchmark::kMillisecond);

} // namespace spanmark
