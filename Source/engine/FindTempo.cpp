#include "engine/FindTempo.h"

#include "engine/EngineMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

namespace spanmark
{

namespace
{
    constexpr double lowestTempo = 1.0;
    constexpr double highestTempo = 1000.0;
    constexpr double smallestStep = 0.001;
    constexpr double largestTolerance = 1000.0;
    constexpr int largestCandidateCount = 10000;

    /** Slack added to the tolerance, so that a hit exactly on it is caught despite rounding. */
    constexpr double toleranceSlack = 1e-9;

    /** The same value as std::ceil, sooner for the values that fit a whole number: without
        SSE4.1, std::ceil is a long sequence of instructions.
    */
    double ceilOf (double x) noexcept
    {
        if (! (std::abs (x) < 4.0e15))
            return std::ceil (x);

        const auto whole = static_cast<double> (static_cast<std::int64_t> (x));
        return whole < x ? whole + 1.0 : whole;
    }

    double clampedOr (double value, double low, double high, double fallback) noexcept
    {
        if (! std::isfinite (value))
            return value > 0.0 ? high : (value < 0.0 ? low : fallback);

        return juce::jlimit (low, high, value);
    }

    //==============================================================================
    /** The candidate tempos, in increasing order, addressed by index 0..count-1. */
    struct CandidateRange
    {
        bool clicks = false;
        double step = 1.0;
        std::int64_t firstMultiple = 0; // step: tempo(k) = (firstMultiple + k) × step
        double clickFps = 24.0;
        std::int64_t lastClick = 0; // clicks: tempo(k) = 60 × fps × 8 / (lastClick − k)
        std::int64_t count = 0;

        double tempoAt (std::int64_t k) const noexcept
        {
            if (clicks)
                return 60.0 * clickFps * 8.0 / static_cast<double> (lastClick - k);

            return static_cast<double> (firstMultiple + k) * step;
        }

        /** A real-valued index whose candidate tempo would be the given one (monotonic in it). */
        double indexFor (double tempo) const noexcept
        {
            if (clicks)
                return static_cast<double> (lastClick) - 60.0 * clickFps * 8.0 / tempo;

            return tempo / step - static_cast<double> (firstMultiple);
        }
    };

    CandidateRange makeRange (const FindTempoOptions& options, double anchorFps)
    {
        CandidateRange range;
        const auto low = clampedOr (options.minTempo, lowestTempo, highestTempo, lowestTempo);
        const auto high = clampedOr (options.maxTempo, lowestTempo, highestTempo, highestTempo);

        if (low > high)
            return range;

        if (options.frameClickTempos)
        {
            range.clicks = true;
            range.clickFps = anchorFps;
            const auto clickTempo = [anchorFps] (std::int64_t n)
            { return 60.0 * anchorFps * 8.0 / static_cast<double> (n); };

            // The bounds are found in whole numbers, then checked with the exact tempo formula.
            auto first = juce::jmax<std::int64_t> (1, static_cast<std::int64_t> (std::floor (60.0 * anchorFps * 8.0 / high)) - 1);
            while (clickTempo (first) > high)
                ++first;
            while (first > 1 && clickTempo (first - 1) <= high)
                --first;

            auto last = static_cast<std::int64_t> (std::ceil (60.0 * anchorFps * 8.0 / low)) + 1;
            while (last > first && clickTempo (last) < low)
                --last;
            while (clickTempo (last + 1) >= low)
                ++last;

            if (clickTempo (first) > high || clickTempo (last) < low || last < first)
                return range;

            range.lastClick = last;
            range.count = last - first + 1;
            return range;
        }

        const auto step = clampedOr (options.tempoStep, smallestStep, highestTempo, smallestStep);
        range.step = step;
        const auto multiple = [step] (std::int64_t m)
        { return static_cast<double> (m) * step; };

        auto first = juce::jmax<std::int64_t> (1, static_cast<std::int64_t> (std::ceil (low / step)));
        while (first > 1 && multiple (first - 1) >= low)
            --first;
        while (multiple (first) < low)
            ++first;

        auto last = static_cast<std::int64_t> (std::floor (high / step));
        while (multiple (last + 1) <= high)
            ++last;
        while (last >= first && multiple (last) > high)
            --last;

        if (last < first)
            return range;

        range.firstMultiple = first;
        range.count = last - first + 1;
        return range;
    }

    //==============================================================================
    /** A hit that takes part in the count: included, not the anchor, at a finite time. */
    struct CountedHit
    {
        size_t index = 0; // in the caller's list
        double offset = 0.0; // seconds after the anchor
        double fps = 24.0;
        double grid = 1.0;
        bool required = false;
    };

    /** Counted hits whose chance of a random catch grows alike with the tempo: p = min (1, rate × T). */
    struct ChanceGroup
    {
        double rate = 0.0;
        int count = 0;
    };

    /** What a tempo's grid would catch from randomly placed hits. */
    struct Chance
    {
        double expected = 0.0;
        double variance = 0.0;
    };

    /** The hits and options, prepared once for every candidate. */
    struct Search
    {
        std::vector<TempoHit> const* hits = nullptr;
        size_t anchor = 0;
        int beatsPerBar = 4;
        int firstHitBeat = 1;
        double firstBeatPosition = 0.0; // firstHitBeat − 1
        double tolerance = 1.0;
        int maxCandidates = 20;
        std::vector<CountedHit> counted;
        std::vector<ChanceGroup> chanceGroups; // in increasing rate
        int requiredCount = 0;
        CandidateRange range;
        bool valid = false;
    };

    bool usable (const TempoHit& hit) noexcept
    {
        return hit.included && std::isfinite (hit.seconds);
    }

    Search prepare (const std::vector<TempoHit>& hits, const FindTempoOptions& options)
    {
        Search search;
        search.hits = &hits;
        search.beatsPerBar = juce::jmax (1, options.beatsPerBar);
        search.firstHitBeat = juce::jlimit (1, search.beatsPerBar, options.firstHitBeat);
        search.firstBeatPosition = static_cast<double> (search.firstHitBeat - 1);
        search.tolerance = clampedOr (options.toleranceFrames, 0.0, largestTolerance, 0.0);
        search.maxCandidates = juce::jlimit (0, largestCandidateCount, options.maxCandidates);

        const auto anchor = std::find_if (hits.begin(), hits.end(), usable);

        if (anchor == hits.end())
            return search;

        search.anchor = static_cast<size_t> (anchor - hits.begin());

        for (auto i = search.anchor + 1; i < hits.size(); ++i)
        {
            const auto& hit = hits[i];

            if (! usable (hit))
                continue;

            CountedHit counted;
            counted.index = i;
            counted.offset = hit.seconds - anchor->seconds;
            counted.fps = findFrameRate (hit.frameRateLabel).fps;
            counted.grid = hitGridUnit (hit.grid, search.beatsPerBar);
            counted.required = hit.required;
            search.requiredCount += hit.required ? 1 : 0;
            search.counted.push_back (counted);
        }

        if (search.counted.empty() || search.maxCandidates == 0)
            return search;

        // A hit's catch window is 2 × tolerance wide, but at least a frame; its grid step is
        // grid × 60 / T seconds, so the chance of a random catch is window × T / (60 × grid).
        std::vector<double> rates;

        for (const auto& hit : search.counted)
            rates.push_back (juce::jmax (2.0 * search.tolerance, 1.0) / (hit.fps * 60.0 * hit.grid));

        std::sort (rates.begin(), rates.end());

        for (const auto rate : rates)
        {
            if (search.chanceGroups.empty() || search.chanceGroups.back().rate != rate)
                search.chanceGroups.push_back ({ rate, 0 });

            ++search.chanceGroups.back().count;
        }

        search.range = makeRange (options, findFrameRate (anchor->frameRateLabel).fps);
        search.valid = search.range.count > 0;
        return search;
    }

    //==============================================================================
    /** Where a hit lands at a tempo, by the rules every candidate is judged by. */
    HitLanding land (const Search& search, const CountedHit& hit, double tempo) noexcept
    {
        const auto position = search.firstBeatPosition + hit.offset * tempo / 60.0;
        const auto nearest = hit.grid * std::floor (position / hit.grid + 0.5);
        const auto bar = std::floor (nearest / static_cast<double> (search.beatsPerBar));

        HitLanding landing;
        landing.bar = detail::saturatingInt (bar + 1.0);
        landing.beat = nearest - bar * static_cast<double> (search.beatsPerBar) + 1.0;
        landing.framesOff = (position - nearest) * 60.0 / tempo * hit.fps;
        landing.caught = std::abs (landing.framesOff) <= search.tolerance + toleranceSlack;
        return landing;
    }

    bool caughtAt (const Search& search, const CountedHit& hit, double tempo) noexcept
    {
        // The same arithmetic as land(), without the bar and beat.
        const auto position = search.firstBeatPosition + hit.offset * tempo / 60.0;
        const auto nearest = hit.grid * std::floor (position / hit.grid + 0.5);
        return std::abs ((position - nearest) * 60.0 / tempo * hit.fps) <= search.tolerance + toleranceSlack;
    }

    struct Score
    {
        int caught = 0;
        double rms = 0.0;
    };

    Chance chanceAt (const Search& search, double tempo) noexcept
    {
        Chance chance;

        for (const auto& group : search.chanceGroups)
        {
            const auto p = juce::jmin (1.0, group.rate * tempo);
            const auto n = static_cast<double> (group.count);
            chance.expected += n * p;
            chance.variance += n * p * (1.0 - p);
        }

        return chance;
    }

    double zScore (int caught, const Chance& chance) noexcept
    {
        if (! (chance.variance > 0.0))
            return 0.0;

        return (static_cast<double> (caught) - chance.expected) / std::sqrt (chance.variance);
    }

    /** Scores a candidate; the caught flags of the counted hits are written when asked for. */
    Score scoreAt (const Search& search, double tempo, std::vector<char>* caughtFlags)
    {
        Score score;
        auto sumOfSquares = 0.0;

        for (size_t i = 0; i < search.counted.size(); ++i)
        {
            const auto landing = land (search, search.counted[i], tempo);

            if (caughtFlags != nullptr)
                (*caughtFlags)[i] = landing.caught ? 1 : 0;

            if (landing.caught)
            {
                ++score.caught;
                sumOfSquares += landing.framesOff * landing.framesOff;
            }
        }

        if (score.caught > 0)
            score.rms = std::sqrt (sumOfSquares / static_cast<double> (score.caught));

        return score;
    }

    /** A family's representative as found, before it is ranked. */
    struct Ranked
    {
        double tempo = 0.0;
        Score score;
        Chance chance;
        double z = 0.0;
    };

    Ranked makeRanked (const Search& search, double tempo, Score score) noexcept
    {
        const auto chance = chanceAt (search, tempo);
        return { tempo, score, chance, zScore (score.caught, chance) };
    }

    TempoCandidate makeCandidate (const Search& search, const Ranked& ranked)
    {
        const auto tempo = ranked.tempo;
        TempoCandidate candidate;
        candidate.tempo = tempo;
        candidate.hitsCaught = ranked.score.caught;
        candidate.rmsFramesOff = ranked.score.rms;
        candidate.expectedByChance = ranked.chance.expected;
        candidate.score = ranked.z;
        candidate.landings.resize (search.hits->size());

        auto& anchor = candidate.landings[search.anchor];
        anchor.bar = 1;
        anchor.beat = static_cast<double> (search.firstHitBeat);
        anchor.caught = true;

        for (const auto& hit : search.counted)
            candidate.landings[hit.index] = land (search, hit, tempo);

        return candidate;
    }

    std::vector<TempoCandidate> rankAndTake (const Search& search, std::vector<Ranked> ranked)
    {
        std::sort (ranked.begin(), ranked.end(), [] (const Ranked& a, const Ranked& b)
                   {
                       if (a.z != b.z)
                           return a.z > b.z;

                       if (a.score.caught != b.score.caught)
                           return a.score.caught > b.score.caught;

                       if (a.score.rms != b.score.rms)
                           return a.score.rms < b.score.rms;

                       return a.tempo < b.tempo; });

        std::vector<TempoCandidate> result;
        const auto count = juce::jmin (ranked.size(), static_cast<size_t> (search.maxCandidates));

        for (size_t i = 0; i < count; ++i)
            result.push_back (makeCandidate (search, ranked[i]));

        return result;
    }

    bool requiredAllCaught (const Search& search, const std::vector<char>& caught)
    {
        for (size_t i = 0; i < search.counted.size(); ++i)
            if (search.counted[i].required && ! caught[i])
                return false;

        return true;
    }

    //==============================================================================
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
    bool crossingRuns (const Search& search, const CountedHit& hit, CrossingRun (&runs)[2]) noexcept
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

    struct Family
    {
        std::int64_t first = 0;
        std::int64_t last = 0;
        int caught = 0;
    };

    /** The least RMS of a family's members, by the exact rule (the lower tempo on a tie).

        Every member catches the same hits, so only those are visited, in the same order as
        scoreAt visits them: the sums, and so the choice, are the same to the last bit.
    */
    Ranked bestOfFamily (const Search& search, const Family& family, std::vector<size_t>& caughtHits)
    {
        const auto firstTempo = search.range.tempoAt (family.first);
        caughtHits.clear();

        for (size_t i = 0; i < search.counted.size(); ++i)
            if (caughtAt (search, search.counted[i], firstTempo))
                caughtHits.push_back (i);

        Score best;
        auto bestTempo = firstTempo;
        auto found = false;

        for (auto k = family.first; k <= family.last; ++k)
        {
            const auto tempo = search.range.tempoAt (k);
            auto sumOfSquares = 0.0;

            for (const auto i : caughtHits)
            {
                const auto landing = land (search, search.counted[i], tempo);
                sumOfSquares += landing.framesOff * landing.framesOff;
            }

            Score score;
            score.caught = static_cast<int> (caughtHits.size());
            score.rms = score.caught > 0 ? std::sqrt (sumOfSquares / static_cast<double> (score.caught)) : 0.0;

            if (! found || score.rms < best.rms)
            {
                best = score;
                bestTempo = tempo;
                found = true;
            }
        }

        return makeRanked (search, bestTempo, best);
    }

    /** Bounds on the score of any member of a family between two tempos. */
    struct ScoreBounds
    {
        double low = 0.0;
        double high = 0.0;
    };

    ScoreBounds scoreBounds (const Search& search, int caught, double lowTempo, double highTempo) noexcept
    {
        // The expected catch grows with the tempo; each hit's variance p (1 − p) is largest at
        // p = 0.5 and otherwise at one of the ends.
        const auto least = chanceAt (search, lowTempo).expected;
        const auto most = chanceAt (search, highTempo).expected;
        auto leastVariance = 0.0, mostVariance = 0.0;

        for (const auto& group : search.chanceGroups)
        {
            const auto p1 = juce::jmin (1.0, group.rate * lowTempo);
            const auto p2 = juce::jmin (1.0, group.rate * highTempo);
            const auto v1 = p1 * (1.0 - p1), v2 = p2 * (1.0 - p2);
            const auto n = static_cast<double> (group.count);
            leastVariance += n * juce::jmin (v1, v2);
            mostVariance += n * (p1 <= 0.5 && p2 >= 0.5 ? 0.25 : juce::jmax (v1, v2));
        }

        constexpr auto infinity = std::numeric_limits<double>::infinity();

        if (! (leastVariance > 0.0))
            return { -infinity, infinity }; // somewhere the score may be 0 by definition

        const auto highest = static_cast<double> (caught) - least;
        const auto lowest = static_cast<double> (caught) - most;
        return { lowest / std::sqrt (lowest >= 0.0 ? mostVariance : leastVariance), highest / std::sqrt (highest >= 0.0 ? leastVariance : mostVariance) };
    }

    /** Below this a family's upper bound cannot reach the families that will be offered. */
    double thresholdFor (double lowerBound) noexcept
    {
        return lowerBound - 1e-9 * (1.0 + std::abs (lowerBound)); // room for rounding in the bounds
    }

    /** The families that may be offered, gathered as they are found.

        A family's score lies between bounds known from its ends alone; only the families whose
        upper bound reaches the lower bound of the last one that can be offered compete. The
        largest lower bounds so far give a threshold that only rises, so a family below it is
        dropped at once.
    */
    class Contenders
    {
    public:
        explicit Contenders (const Search& searchToUse)
            : search (searchToUse) {}

        void add (const Family& family)
        {
            const auto& range = search.range;
            const auto bounds = scoreBounds (search, family.caught, range.tempoAt (family.first), range.tempoAt (family.last));
            const auto places = static_cast<size_t> (search.maxCandidates);
            ++families;

            if (lows.size() == places)
            {
                if (bounds.high < thresholdFor (lows.front()))
                    return; // its low is below the threshold too, so it would not be kept among the lows

                if (bounds.low > lows.front())
                {
                    std::pop_heap (lows.begin(), lows.end(), std::greater<double>());
                    lows.back() = bounds.low;
                    std::push_heap (lows.begin(), lows.end(), std::greater<double>());
                }
            }
            else
            {
                lows.push_back (bounds.low);
                std::push_heap (lows.begin(), lows.end(), std::greater<double>());
            }

            kept.push_back ({ family, bounds.high });
        }

        /** The families whose upper bound reaches the final threshold, in the order found. */
        template <typename Visit>
        bool forEach (Visit&& visit) const
        {
            const auto threshold = families > static_cast<size_t> (search.maxCandidates) ? thresholdFor (lows.front())
                                                                                         : -std::numeric_limits<double>::infinity();

            for (const auto& contender : kept)
                if (! (contender.high < threshold) && ! visit (contender.family))
                    return false;

            return true;
        }

    private:
        struct Kept
        {
            Family family;
            double high = 0.0;
        };

        const Search& search;
        size_t families = 0;
        std::vector<double> lows; // the largest lower bounds so far, at most maxCandidates, least first
        std::vector<Kept> kept;
    };
}

//==============================================================================
double hitGridUnit (HitGrid grid, int beatsPerBar) noexcept
{
    switch (grid)
    {
        case HitGrid::Bars:
            return static_cast<double> (juce::jmax (1, beatsPerBar));
        case HitGrid::Beats:
            return 1.0;
        case HitGrid::HalfBeats:
            return 0.5;
        case HitGrid::QuarterBeats:
            return 0.25;
    }

    return 1.0;
}

std::vector<TempoCandidate> findTempoExhaustive (const std::vector<TempoHit>& hits, const FindTempoOptions& options)
{
    const auto search = prepare (hits, options);

    if (! search.valid)
        return {};

    std::vector<Ranked> families;
    std::vector<char> caught (search.counted.size()), previous;
    auto openTempo = 0.0;
    Score openScore;
    auto openEligible = false;

    for (std::int64_t k = 0; k < search.range.count; ++k)
    {
        const auto tempo = search.range.tempoAt (k);
        const auto score = scoreAt (search, tempo, &caught);

        if (k == 0 || caught != previous)
        {
            if (k > 0 && openEligible)
                families.push_back (makeRanked (search, openTempo, openScore));

            openTempo = tempo;
            openScore = score;
            openEligible = score.caught > 0 && requiredAllCaught (search, caught);
            previous = caught;
        }
        else if (score.rms < openScore.rms)
        {
            openTempo = tempo;
            openScore = score;
        }
    }

    if (openEligible)
        families.push_back (makeRanked (search, openTempo, openScore));

    return rankAndTake (search, std::move (families));
}

std::vector<TempoCandidate> findTempo (const std::vector<TempoHit>& hits, const FindTempoOptions& options, const std::function<bool()>& shouldStop)
{
    const auto search = prepare (hits, options);

    if (! search.valid)
        return {};

    const auto& range = search.range;
    std::vector<char> caught (search.counted.size());
    const auto firstScore = scoreAt (search, range.tempoAt (0), &caught);

    // Every hit's changes of status are found one block of candidates at a time, so that the
    // changes stay in cache; a pass may record some changes past its block, hence the spill.
    std::vector<HitPass> passes;
    passes.reserve (search.counted.size());
    std::int64_t spill = 0;

    for (size_t h = 0; h < search.counted.size(); ++h)
    {
        passes.emplace_back (search, search.counted[h], caught[h] != 0);
        spill = juce::jmax (spill, passes.back().spill());
    }

    constexpr std::int64_t preferredBlock = 16384;
    const auto blockSize = spill <= preferredBlock ? juce::jmin (range.count, preferredBlock) : range.count;
    ChangeBlock block;
    block.changes.resize (static_cast<size_t> (juce::jmin (range.count, blockSize + spill)));

    // Sweep the candidates: each one where the caught set changes starts a new family.
    Contenders contenders (search);
    auto requiredCaught = 0;

    for (size_t i = 0; i < search.counted.size(); ++i)
        requiredCaught += (caught[i] != 0 && search.counted[i].required) ? 1 : 0;

    Family open { 0, 0, firstScore.caught };

    const auto close = [&] (std::int64_t last)
    {
        open.last = last;

        if (open.caught > 0 && requiredCaught == search.requiredCount)
            contenders.add (open);
    };

    for (std::int64_t first = 0; first < range.count; first += blockSize)
    {
        const auto end = juce::jmin (range.count, first + blockSize);

        for (auto& pass : passes)
        {
            if (shouldStop != nullptr && shouldStop())
                return {};

            pass.runUntil (end, block);
        }

        for (auto k = juce::jmax<std::int64_t> (1, first); k < end; ++k)
        {
            const auto& change = block.at (k);

            if (! change.changed)
                continue;

            close (k - 1);
            open.first = k;
            open.caught += change.caughtDelta;
            requiredCaught += change.requiredDelta;
        }

        block.moveTo (end);
    }

    close (range.count - 1);

    std::vector<Ranked> ranked;
    std::vector<size_t> caughtHits;

    const auto finished = contenders.forEach ([&] (const Family& family)
                                              {
                                                  if (shouldStop != nullptr && shouldStop())
                                                      return false;

                                                  ranked.push_back (bestOfFamily (search, family, caughtHits));
                                                  return true; });

    if (! finished)
        return {};

    return rankAndTake (search, std::move (ranked));
}

juce::String frameClickText (double tempo, const FrameRate& rate)
{
    if (! (tempo > 0.0) || ! std::isfinite (tempo))
        return {};

    const auto eighths = juce::jmax<std::int64_t> (1, detail::saturatingInt64 (std::round (60.0 * rate.fps * 8.0 / tempo)));
    return juce::String (eighths / 8) + "-" + juce::String (eighths % 8);
}

} // namespace spanmark
