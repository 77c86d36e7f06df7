/*
 * Prepares the tempo search from the caller's hits and options, and turns found tempos into ranked
 * results. prepare() takes the first usable hit as the anchor, makes each later usable hit a
 * counted hit timed from it, groups their random-catch rates, and builds the candidate range,
 * either whole multiples of a step or click tempos from the anchor's frame rate. scoreAt() judges
 * one tempo by land(), makeRanked() adds its chance and z-score, and rankAndTake() sorts those and
 * expands the best into candidates with every hit's landing. The Search keeps a pointer to the
 * caller's hits, so that vector must outlive it.
 */
#include "engine/FindTempoSearch.h"

#include <algorithm>

namespace spanmark
{
namespace findtempo
{
    namespace
    {
        constexpr double lowestTempo = 1.0;
        constexpr double highestTempo = 1000.0;
        constexpr double smallestStep = 0.001;
        constexpr double largestTolerance = 1000.0;
        constexpr int largestCandidateCount = 10000;

        // NaN gives the fallback, +infinity the high bound and −infinity the low one; e.g. a NaN
        // minimum tempo becomes 1.
        double clampedOr (double value, double low, double high, double fallback) noexcept
        {
            if (! std::isfinite (value))
                return value > 0.0 ? high : (value < 0.0 ? low : fallback);

            return juce::jlimit (low, high, value);
        }

        CandidateRange makeRange (const FindTempoOptions& options, double anchorFps)
        {
            CandidateRange range;
            const auto low = clampedOr (options.minTempo, lowestTempo, highestTempo, lowestTempo);
            const auto high = clampedOr (options.maxTempo, lowestTempo, highestTempo, highestTempo);

            // An inverted span leaves count at 0, so prepare() marks the search invalid.
            if (low > high)
                return range;

            if (options.frameClickTempos)
            {
                range.clicks = true;
                range.clickFps = anchorFps;
                // Tempo falls as n grows: at 24 fps, 60 × 24 × 8 = 11520, so n = 12 gives 960.
                const auto clickTempo = [anchorFps] (std::int64_t n)
                { return 60.0 * anchorFps * 8.0 / static_cast<double> (n); };

                // The bounds are found in whole numbers, then checked with the exact tempo formula.
                auto first = juce::jmax<std::int64_t> (1, static_cast<std::int64_t> (std::floor (60.0 * anchorFps * 8.0 / high)) - 1);
                // The estimate can be off by rounding; e.g. 24 fps and a high of 1000 start at n =
                // 10 (1152), step to 11 (about 1047) and stop at 12 (960).
                while (clickTempo (first) > high)
                    ++first;
                while (first > 1 && clickTempo (first - 1) <= high)
                    --first;

                auto last = static_cast<std::int64_t> (std::ceil (60.0 * anchorFps * 8.0 / low)) + 1;
                while (last > first && clickTempo (last) < low)
                    --last;
                while (clickTempo (last + 1) >= low)
                    ++last;

                // No whole n gives a tempo inside the span; count stays 0.
                if (clickTempo (first) > high || clickTempo (last) < low || last < first)
                    return range;

                // Index 0 is the largest n, the slowest tempo, so indices still rise with tempo.
                range.lastClick = last;
                range.count = last - first + 1;
                return range;
            }

            // The step is kept within 0.001..1000; a NaN step becomes 0.001.
            const auto step = clampedOr (options.tempoStep, smallestStep, highestTempo, smallestStep);
            range.step = step;
            const auto multiple = [step] (std::int64_t m)
            { return static_cast<double> (m) * step; };

            // The smallest multiple at or above the low bound; e.g. step 0.5 and low 60.3 give
            // ceil (120.6) = 121, tempo 60.5.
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

            // A span narrower than the step can hold no multiple: low 60.3, high 60.4, step 0.5
            // give first 121 and last 120.
            if (last < first)
                return range;

            range.firstMultiple = first;
            range.count = last - first + 1;
            return range;
        }

        bool usable (const TempoHit& hit) noexcept
        {
            return hit.included && std::isfinite (hit.seconds);
        }

        // With no variance (no groups, or every chance 0 or 1) the score is 0 instead of a
        // division by zero.
        double zScore (int caught, const Chance& chance) noexcept
        {
            if (! (chance.variance > 0.0))
                return 0.0;

            return (static_cast<double> (caught) - chance.expected) / std::sqrt (chance.variance);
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

            // The anchor is not counted; it is placed at bar 1 on the chosen first beat and always
            // shown caught.
            auto& anchor = candidate.landings[search.anchor];
            anchor.bar = 1;
            anchor.beat = static_cast<double> (search.firstHitBeat);
            anchor.caught = true;

            for (const auto& hit : search.counted)
                candidate.landings[hit.index] = land (search, hit, tempo);

            return candidate;
        }
    } // namespace

    Search prepare (const std::vector<TempoHit>& hits, const FindTempoOptions& options)
    {
        Search search;
        search.hits = &hits;
        search.beatsPerBar = juce::jmax (1, options.beatsPerBar);
        search.firstHitBeat = juce::jlimit (1, search.beatsPerBar, options.firstHitBeat);
        search.firstBeatPosition = static_cast<double> (search.firstHitBeat - 1);
        // A NaN tolerance becomes 0 frames; it is capped at 1000.
        search.tolerance = clampedOr (options.toleranceFrames, 0.0, largestTolerance, 0.0);
        search.maxCandidates = juce::jlimit (0, largestCandidateCount, options.maxCandidates);

        const auto anchor = std::find_if (hits.begin(), hits.end(), usable);

        if (anchor == hits.end())
            return search;

        search.anchor = static_cast<size_t> (anchor - hits.begin());

        // Hits before the anchor are all unusable, since the anchor is the first usable one.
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

        // Without counted hits or a wish for candidates, valid stays false and no range is built.
        if (search.counted.empty() || search.maxCandidates == 0)
            return search;

        // A hit's catch window is 2 × tolerance wide, but at least a frame; its grid step is
        // grid × 60 / T seconds, so the chance of a random catch is window × T / (60 × grid).
        std::vector<double> rates;

        for (const auto& hit : search.counted)
            rates.push_back (juce::jmax (2.0 * search.tolerance, 1.0) / (hit.fps * 60.0 * hit.grid));

        // Sorting puts equal rates side by side, so each distinct rate becomes one group with its
        // count; the equality is exact.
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

    // caughtFlags, when given, must hold at least one slot per counted hit, in the order of
    // search.counted.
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

        // The RMS is over caught hits only; with none caught it stays 0.
        if (score.caught > 0)
            score.rms = std::sqrt (sumOfSquares / static_cast<double> (score.caught));

        return score;
    }

    Ranked makeRanked (const Search& search, double tempo, Score score) noexcept
    {
        const auto chance = chanceAt (search, tempo);
        return { tempo, score, chance, zScore (score.caught, chance) };
    }

    std::vector<TempoCandidate> rankAndTake (const Search& search, std::vector<Ranked> ranked)
    {
        // Higher z first, then more hits caught, then lower RMS, then the slower tempo, so equal
        // scores still sort the same way.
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
        // At most maxCandidates, fewer when fewer tempos were found.
        const auto count = juce::jmin (ranked.size(), static_cast<size_t> (search.maxCandidates));

        for (size_t i = 0; i < count; ++i)
            result.push_back (makeCandidate (search, ranked[i]));

        return result;
    }

    // caught is indexed like search.counted; with no required hits the result is true.
    bool requiredAllCaught (const Search& search, const std::vector<char>& caught)
    {
        for (size_t i = 0; i < search.counted.size(); ++i)
            if (search.counted[i].required && ! caught[i])
                return false;

        return true;
    }
} // namespace findtempo
} // namespace spanmark
