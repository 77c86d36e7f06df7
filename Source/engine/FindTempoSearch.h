#pragma once

#include "engine/EngineMath.h"
#include "engine/FindTempo.h"

#include <cmath>
#include <cstdint>
#include <vector>

// The prepared search behind findTempo() and findTempoExhaustive(): the candidate tempos, the
// counted hits and how a tempo scores them. Only the Find Tempo sources use it.
namespace spanmark
{
namespace findtempo
{
    /** Slack added to the tolerance, so that a hit exactly on it is caught despite rounding. */
    inline constexpr double toleranceSlack = 1e-9;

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

    /** The hits and options prepared for a search; `valid` is false when there is nothing to search. */
    Search prepare (const std::vector<TempoHit>& hits, const FindTempoOptions& options);

    //==============================================================================
    /** Where a hit lands at a tempo, by the rules every candidate is judged by. */
    inline HitLanding land (const Search& search, const CountedHit& hit, double tempo) noexcept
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

    inline bool caughtAt (const Search& search, const CountedHit& hit, double tempo) noexcept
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

    inline Chance chanceAt (const Search& search, double tempo) noexcept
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

    /** Scores a candidate; the caught flags of the counted hits are written when asked for. */
    Score scoreAt (const Search& search, double tempo, std::vector<char>* caughtFlags);

    /** A family's representative as found, before it is ranked. */
    struct Ranked
    {
        double tempo = 0.0;
        Score score;
        Chance chance;
        double z = 0.0;
    };

    /** A found tempo with its score, its chance and its z-score. */
    Ranked makeRanked (const Search& search, double tempo, Score score) noexcept;

    /** The best of the found tempos, in ranking order, at most as many as the options ask for,
        each with where every hit lands. */
    std::vector<TempoCandidate> rankAndTake (const Search& search, std::vector<Ranked> ranked);

    /** Whether every required hit is caught, by the caught flags of the counted hits. */
    bool requiredAllCaught (const Search& search, const std::vector<char>& caught);
} // namespace findtempo
} // namespace spanmark
