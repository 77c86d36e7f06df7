#pragma once

#include "engine/FindTempoSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// The fast search's sweep: where each counted hit starts or stops being caught across the
// candidate tempos, found from the crossings of its tolerance instead of by evaluating every
// candidate. Only findTempo() uses it; it is inline, being the search's inner loop.
namespace spanmark
{
namespace findtempo
{
    /** The same value as std::ceil, sooner for the values that fit a whole number: without
        SSE4.1, std::ceil is a long sequence of instructions.
    */
    inline double ceilOf (double x) noexcept
    {
        if (! (std::abs (x) < 4.0e15))
            return std::ceil (x);

        const auto whole = static_cast<double> (static_cast<std::int64_t> (x));
        return whole < x ? whole + 1.0 : whole;
    }

    /** What changes between candidate k − 1 and k. */
    struct Change
    {
        int caughtDelta = 0;
        int requiredDelta = 0;
        bool changed = false; // the set of caught hits differs
    };

    /** The index windows around the tempos where a hit's frames off cross the tolerance on one
        side of its grid points, in increasing tempo, made one at a time.

        The hit is caught where |p − k·g| <= w (T) for its nearest grid point k·g, with
        p = c + d·T/60 and w (T) = ε·T / (60·fps). Each crossing solves p − k·g = ±w, which is
        T = 60 (k·g − c) / (d ∓ ε/fps), linear in k. The computed crossing is only approximate,
        so a window of candidates around it is evaluated by the exact rule: candidates below the
        window are before the crossing and those above it after; the first one above is
        included, as the status may change there.
    */
    /** One crossing: its real-valued index and, for click tempos, the candidates around it.
        For evenly spaced candidates the window is at ± reach, worked out when it is needed.
    */
    struct CrossingWindow
    {
        double at = 0.0;
        std::int64_t from = 0;
        std::int64_t to = 0;
    };

    /** The crossings of one run for evenly spaced candidates: their real-valued indices. */
    struct StepCrossings
    {
        double k = 0.0, kStep = 1.0;
        std::int64_t remaining = 0;
        double indexPerK = 0.0, indexAtZero = 0.0; // index = indexAtZero + k × indexPerK
        double reach = 0.0; // the slack in index units, at the highest tempo
        double lastIndex = 0.0;

        /** The next crossing that has a candidate within reach, or false when there is none. */
        bool next (double& at) noexcept
        {
            while (remaining > 0)
            {
                const auto index = indexAtZero + k * indexPerK;
                k += kStep;
                --remaining;

                if (index - reach > lastIndex)
                {
                    remaining = 0; // the crossings only go up from here
                    return false;
                }

                if (index + reach >= 0.0)
                {
                    at = index;
                    return true;
                }
            }

            return false;
        }
    };

    struct CrossingRun
    {
        CandidateRange const* range = nullptr;
        StepCrossings steps; // the grid points visited, and for evenly spaced candidates, the crossings
        double tempoPerK = 0.0, tempoAtZero = 0.0; // tempo = tempoAtZero + k × tempoPerK
        double lowTempo = 0.0, highTempo = 0.0, slack = 0.0;

        /** The next window, or false when the run is over. */
        bool next (CrossingWindow& window) noexcept
        {
            if (! range->clicks)
                return steps.next (window.at);

            const auto lastIndex = steps.lastIndex;

            while (steps.remaining > 0)
            {
                const auto tempo = tempoAtZero + steps.k * tempoPerK;
                steps.k += steps.kStep;
                --steps.remaining;

                if (! (tempo > 0.0) || tempo * (1.0 - slack) > highTempo || tempo * (1.0 + slack) < lowTempo)
                    continue;

                const auto from = juce::jlimit (0.0, lastIndex, std::ceil (range->indexFor (tempo * (1.0 - slack)) - 1e-6));
                const auto to = juce::jlimit (0.0, lastIndex, std::ceil (range->indexFor (tempo * (1.0 + slack)) + 1e-6));
                window = { from, static_cast<std::int64_t> (from), static_cast<std::int64_t> (to) };
                return true;
            }

            return false;
        }
    };

    /** The two runs of a hit's crossings, one per side of its grid points. Returns false when
        the crossings are too many or too ill-conditioned to be worth it; then every candidate
        is evaluated.
    */
    inline bool crossingRuns (const Search& search, const CountedHit& hit, CrossingRun (&runs)[2]) noexcept
    {
        const auto& range = search.range;
        const auto epsilon = search.tolerance + toleranceSlack;
        const auto lowTempo = range.tempoAt (0);
        const auto highTempo = range.tempoAt (range.count - 1);
        const auto c = search.firstBeatPosition;
        const auto d = hit.offset;
        const auto widthRate = epsilon / hit.fps;
        const auto budget = static_cast<double> (range.count) / 8.0 + 16.0;
        auto side = 0;

        for (const auto sign : { -1.0, 1.0 })
        {
            const auto denominator = d - sign * widthRate;

            if (std::abs (denominator) <= 1e-9 * (std::abs (d) + widthRate))
                return false;

            const auto a = (c + denominator * lowTempo / 60.0) / hit.grid;
            const auto b = (c + denominator * highTempo / 60.0) / hit.grid;
            const auto firstK = std::floor (juce::jmin (a, b)) - 1.0;
            const auto lastK = std::ceil (juce::jmax (a, b)) + 1.0;

            if (lastK - firstK > budget)
                return false;

            // The slack covers the rounding of the tempo and of its index; it is taken at the
            // lowest tempo, where it is largest.
            auto& run = runs[side++];
            run.range = &range;
            run.tempoPerK = 60.0 * hit.grid / denominator;
            run.tempoAtZero = -60.0 * c / denominator;
            run.steps.k = denominator > 0.0 ? firstK : lastK;
            run.steps.kStep = denominator > 0.0 ? 1.0 : -1.0;
            run.steps.remaining = static_cast<std::int64_t> (lastK - firstK) + 1;
            run.lowTempo = lowTempo;
            run.highTempo = highTempo;
            run.slack = 1e-10 * (1.0 + (60.0 * std::abs (c) / lowTempo + std::abs (d) + widthRate) / std::abs (denominator));
            run.steps.lastIndex = static_cast<double> (range.count - 1);

            const auto inverseStep = 1.0 / range.step;
            run.steps.indexPerK = run.tempoPerK * inverseStep;
            run.steps.indexAtZero = run.tempoAtZero * inverseStep - static_cast<double> (range.firstMultiple);
            run.steps.reach = highTempo * (1.0 + run.slack) * run.slack * inverseStep + 1e-6;
        }

        // Both runs share the larger reach, so that ordering crossings by index orders their windows.
        runs[0].steps.reach = runs[1].steps.reach = juce::jmax (runs[0].steps.reach, runs[1].steps.reach);
        return true;
    }

    /** The changes of a stretch of candidates, from candidate `first` on. */
    struct ChangeBlock
    {
        std::int64_t first = 0;
        std::vector<Change> changes;

        void flip (std::int64_t k, bool nowCaught, bool required) noexcept
        {
            const auto delta = nowCaught ? 1 : -1;
            auto& change = changes[static_cast<size_t> (k - first)];
            change.changed = true;
            change.caughtDelta += delta;

            if (required)
                change.requiredDelta += delta;
        }

        const Change& at (std::int64_t k) const noexcept { return changes[static_cast<size_t> (k - first)]; }

        /** Moves the block to start at `next`, keeping what was already found from there on. */
        void moveTo (std::int64_t next)
        {
            const auto kept = changes.begin() + juce::jmin (next - first, static_cast<std::int64_t> (changes.size()));
            const auto rest = std::copy (kept, changes.end(), changes.begin());
            std::fill (rest, changes.end(), Change {});
            first = next;
        }
    };

    /** One counted hit's status changes across the candidates, found in increasing candidate
        order. The pass pauses where asked and resumes later, so that all the hits can fill one
        block of candidates before the next.
    */
    class HitPass
    {
    public:
        HitPass (const Search& searchToUse, const CountedHit& hitToUse, bool caughtAtFirst) noexcept
            : search (&searchToUse)
            , hit (&hitToUse)
            , current (caughtAtFirst)
        {
            const auto& range = search->range;
            everyCandidate = ! crossingRuns (*search, *hit, runs);
            lastIndex = static_cast<double> (range.count - 1);

            if (everyCandidate)
                return;

            // A lone crossing between two candidates, well away from both, changes the status at
            // the candidate above it; that is known without evaluating it, when the hit's catch
            // window stays under half its grid (so every crossing is a real change of status)
            // and the crossing's distance from the candidates dwarfs the rounding of the exact
            // rule. Otherwise the window is evaluated.
            const auto widthRate = (search->tolerance + toleranceSlack) / hit->fps;
            const auto highTempo = range.tempoAt (range.count - 1);
            const auto leastDenominator = juce::jmin (std::abs (hit->offset - widthRate), std::abs (hit->offset + widthRate));
            lone = ! range.clicks && widthRate * highTempo / 60.0 < 0.49 * hit->grid;
            margin = juce::jmax (1e-3, 1e-12 * (std::abs (search->firstBeatPosition) + std::abs (hit->offset) * highTempo / 60.0 + hit->grid + 1.0) * 60.0 / (range.step * leastDenominator));
            reach = runs[0].steps.reach;

            more[0] = runs[0].next (heads[0]);
            more[1] = runs[1].next (heads[1]);
            hasPending = take (pending);
        }

        /** How many candidates past the pause point this pass may record a change at; the
            whole range when that has no bound known in advance.
        */
        std::int64_t spill() const noexcept
        {
            const auto count = search->range.count;

            if (everyCandidate)
                return 0;

            if (search->range.clicks)
                return count;

            return static_cast<std::int64_t> (juce::jmin (static_cast<double> (count), std::ceil (2.0 * reach) + 2.0));
        }

        /** Records every change before candidate `end` in the block, and some after it. */
        void runUntil (std::int64_t end, ChangeBlock& block) noexcept
        {
            if (everyCandidate)
            {
                evaluate ({ 1, end - 1 }, block);
                return;
            }

            if (search->range.clicks)
            {
                runClicksUntil (end, block);
                return;
            }

            // The crossings are gathered a batch at a time, then visited in order, each one
            // with the crossing that follows it.
            constexpr int capacity = 128;
            double crossings[capacity + 1];
            const auto lastBeforeEnd = static_cast<double> (end - 1);

            // Every change a window records is at or after its first candidate, ceil (at − reach).
            while (hasPending && ! (pending.at - reach > lastBeforeEnd))
            {
                const auto count = gather (crossings, capacity, lastBeforeEnd);
                const auto last = crossings[count - 1];
                const auto endsHere = ! (more[0] || more[1]) && ! (last - reach > lastBeforeEnd);

                // The last one gathered waits for the crossing after it, unless it is the hit's
                // last; that one is followed by nothing, as if by a crossing infinitely far.
                crossings[count] = std::numeric_limits<double>::infinity();
                visit (crossings, endsHere ? count : count - 1, block);
                pending.at = last;
                hasPending = ! endsHere;
            }
        }

    private:
        /** Fills `into` with the pending crossing and those after it, up to the first one
            past the block or the last one, at most `capacity` of them; returns their count.
        */
        int gather (double* into, int capacity, double lastBeforeEnd) noexcept
        {
            auto run0 = runs[0].steps, run1 = runs[1].steps;
            auto head0 = heads[0].at, head1 = heads[1].at;
            auto more0 = more[0], more1 = more[1];
            auto at = pending.at;
            auto count = 0;
            into[count++] = at;

            while (count < capacity && (more0 || more1) && ! (at - reach > lastBeforeEnd))
            {
                if (more0 && (! more1 || head0 <= head1))
                {
                    at = head0;
                    more0 = run0.next (head0);
                }
                else
                {
                    at = head1;
                    more1 = run1.next (head1);
                }

                into[count++] = at;
            }

            runs[0].steps = run0;
            runs[1].steps = run1;
            heads[0].at = head0;
            heads[1].at = head1;
            more[0] = more0;
            more[1] = more1;
            return count;
        }

        /** Records the changes at the first `count` crossings, each followed by the next one. */
        void visit (const double* crossings, int count, ChangeBlock& block) noexcept
        {
            // Locals, which the changes written cannot touch, so that they stay in registers.
            auto caught = current;
            auto upTo = evaluatedUpTo;
            auto upToIndex = static_cast<double> (upTo);
            const auto required = hit->required;
            const auto isLone = lone;
            const auto last = lastIndex, within = margin, slack = reach;

            for (int i = 0; i < count; ++i)
            {
                const auto at = crossings[i];
                const auto above = ceilOf (at);

                if (isLone && above > upToIndex && above <= last && at > above - 1.0 + within && at < above - within
                    && crossings[i + 1] - slack > above)
                {
                    caught = ! caught;
                    upTo = static_cast<std::int64_t> (above);
                    upToIndex = above;
                    block.flip (upTo, caught, required);
                }
                else
                {
                    const auto from = juce::jlimit (0.0, last, std::ceil (at - slack));
                    const auto to = juce::jlimit (0.0, last, std::ceil (at + slack));
                    current = caught;
                    evaluatedUpTo = upTo;
                    evaluate ({ static_cast<std::int64_t> (from), static_cast<std::int64_t> (to) }, block);
                    caught = current;
                    upTo = evaluatedUpTo;
                    upToIndex = static_cast<double> (upTo);
                }
            }

            current = caught;
            evaluatedUpTo = upTo;
        }

        void runClicksUntil (std::int64_t end, ChangeBlock& block) noexcept
        {
            while (hasPending && pending.from < end)
            {
                CrossingWindow following;
                const auto hasFollowing = take (following);
                evaluate ({ pending.from, pending.to }, block);
                pending = following;
                hasPending = hasFollowing;
            }
        }

        /** The next crossing of the two runs, which are each in order. */
        bool take (CrossingWindow& window) noexcept
        {
            if (! (more[0] || more[1]))
                return false;

            const auto side = more[0] && (! more[1] || heads[0].at <= heads[1].at) ? 0 : 1;
            window = heads[side];
            more[side] = runs[side].next (heads[side]);
            return true;
        }

        void evaluate (std::pair<std::int64_t, std::int64_t> window, ChangeBlock& block) noexcept
        {
            for (auto k = juce::jmax (window.first, evaluatedUpTo + 1); k <= window.second; ++k)
            {
                const auto caught = caughtAt (*search, *hit, search->range.tempoAt (k));

                if (caught != current)
                {
                    current = caught;
                    block.flip (k, caught, hit->required);
                }
            }

            evaluatedUpTo = juce::jmax (evaluatedUpTo, window.second);
        }

        Search const* search;
        CountedHit const* hit;
        bool current;
        bool everyCandidate = false;
        std::int64_t evaluatedUpTo = 0;
        CrossingRun runs[2];
        CrossingWindow heads[2];
        bool more[2] = { false, false };
        CrossingWindow pending;
        bool hasPending = false;
        bool lone = false;
        double margin = 0.0, reach = 0.0, lastIndex = 0.0;
    };
} // namespace findtempo
} // namespace spanmark
