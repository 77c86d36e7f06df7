#include "engine/FindTempo.h"

#include "engine/EngineMath.h"
#include "engine/FindTempoCrossings.h"
#include "engine/FindTempoSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

namespace spanmark
{
using namespace findtempo;

namespace
{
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
