/*
 * Times the tempo search over a generated cue of hit points, comparing findTempo with
 * findTempoExhaustive, each with and without frameClickTempos. Every benchmark builds its hits and
 * options once, outside the timed loop, so each iteration measures a single search over the same
 * input. The hit count comes from the benchmark argument.
 */
#include "engine/FindTempo.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace spanmark
{
namespace
{
    /** A cue cut to about 104 BPM: hits one to eight beats apart, most within a frame or two of
        the beat, at 24 fps and 29.97 DF, on bars, beats and half beats. Always the same cue.
    */
    std::vector<TempoHit> cue (int count)
    {
        // A fixed seed draws the same gaps and jitter on every run, so timings stay comparable
        // between runs.
        std::mt19937 random (1234);
        std::uniform_int_distribution<int> beats (1, 8);
        std::uniform_real_distribution<double> jitter (-0.08, 0.08);
        const char* const rates[] = { "24", "24", "29.97 DF" };
        const HitGrid grids[] = { HitGrid::Beats, HitGrid::Bars, HitGrid::Beats, HitGrid::HalfBeats };

        std::vector<TempoHit> hits;
        auto time = 12.0;

        for (int i = 0; i < count; ++i)
        {
            TempoHit hit;
            // The first hit sits exactly at 12 s and draws no jitter; every later hit moves up to
            // 0.08 s either way.
            hit.seconds = time + (i > 0 ? jitter (random) : 0.0);
            hit.frameRateLabel = rates[i % 3];
            hit.grid = grids[i % 4];
            hits.push_back (hit);
            // Gaps are whole beats at 104.3 BPM; three beats, for example, add 3 × 60 / 104.3 ≈
            // 1.726 s.
            time += beats (random) * 60.0 / 104.3;
        }

        return hits;
    }

    FindTempoOptions options (bool clicks)
    {
        FindTempoOptions o;
        o.minTempo = 40.0;
        o.maxTempo = 240.0;
        o.tempoStep = 0.001;
        o.toleranceFrames = 1.0;
        o.frameClickTempos = clicks;
        return o;
    }

    template <typename Search>
    void run (benchmark::State& state, Search search, bool clicks)
    {
        const auto hits = cue (static_cast<int> (state.range (0)));
        const auto o = options (clicks);

        for (auto _ : state)
            benchmark::DoNotOptimize (search (hits, o));
    }

    // Gives run a plain function taking the same hits and options as findTempoExhaustive, so both
    // can be passed as the Search argument.
    std::vector<TempoCandidate> fastSearch (const std::vector<TempoHit>& hits, const FindTempoOptions& o) { return findTempo (hits, o); }

    void findTempoSteps (benchmark::State& state) { run (state, fastSearch, false); }
    void findTempoExhaustiveSteps (benchmark::State& state) { run (state, findTempoExhaustive, false); }
    void findTempoClicks (benchmark::State& state) { run (state, fastSearch, true); }
    void findTempoExhaustiveClicks (benchmark::State& state) { run (state, findTempoExhaustive, true); }
}

// 200,001 candidates (40 to 240 BPM by 0.001).
BENCHMARK (findTempoSteps)->Arg (100)->Arg (1000)->Unit (benchmark::kMillisecond);
BENCHMARK (findTempoExhaustiveSteps)->Arg (100)->Arg (1000)->Unit (benchmark::kMillisecond);
// The frame-click searches are timed at 100 hits only.
BENCHMARK (findTempoClicks)->Arg (100)->Unit (benchmark::kMillisecond);
BENCHMARK (findTempoExhaustiveClicks)->Arg (100)->Unit (benchmark::kMillisecond);

} // namespace spanmark
