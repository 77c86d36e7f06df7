#include "engine/FindTempo.h"
#include "engine/Timecode.h"

#include <gtest/gtest.h>

#include <random>

namespace spanmark
{
namespace
{
    TempoHit hitAt (double seconds, HitGrid grid = HitGrid::Beats, const char* rate = "24")
    {
        TempoHit hit;
        hit.seconds = seconds;
        hit.grid = grid;
        hit.frameRateLabel = rate;
        return hit;
    }

    FindTempoOptions optionsWith (double minTempo, double maxTempo, double step, double tolerance)
    {
        FindTempoOptions options;
        options.minTempo = minTempo;
        options.maxTempo = maxTempo;
        options.tempoStep = step;
        options.toleranceFrames = tolerance;
        return options;
    }

    void expectSameResults (const std::vector<TempoCandidate>& fast, const std::vector<TempoCandidate>& exhaustive, const juce::String& what)
    {
        ASSERT_EQ (fast.size(), exhaustive.size()) << what;

        for (size_t i = 0; i < fast.size(); ++i)
        {
            const auto& a = fast[i];
            const auto& b = exhaustive[i];
            ASSERT_EQ (a.tempo, b.tempo) << what << " rank " << i;
            ASSERT_EQ (a.hitsCaught, b.hitsCaught) << what << " rank " << i;
            ASSERT_NEAR (a.rmsFramesOff, b.rmsFramesOff, 1e-9) << what << " rank " << i;
            ASSERT_EQ (a.landings.size(), b.landings.size()) << what;

            for (size_t h = 0; h < a.landings.size(); ++h)
            {
                EXPECT_EQ (a.landings[h].bar, b.landings[h].bar) << what << " rank " << i << " hit " << h;
                EXPECT_EQ (a.landings[h].beat, b.landings[h].beat) << what << " rank " << i << " hit " << h;
                EXPECT_NEAR (a.landings[h].framesOff, b.landings[h].framesOff, 1e-9) << what << " rank " << i << " hit " << h;
                EXPECT_EQ (a.landings[h].caught, b.landings[h].caught) << what << " rank " << i << " hit " << h;
            }
        }
    }

    //==============================================================================
    TEST (FindTempo, EqualsExhaustiveSearchOnRandomCues)
    {
        std::mt19937 random (20261217);
        const auto& rates = getFrameRates();
        const auto uniform = [&random] (double low, double high)
        { return std::uniform_real_distribution<double> (low, high) (random); };
        const auto chance = [&] (double p)
        { return uniform (0.0, 1.0) < p; };
        const auto pick = [&random] (int count)
        { return std::uniform_int_distribution<int> (0, count - 1) (random); };

        auto nonEmpty = 0;

        for (int trial = 0; trial < 300; ++trial)
        {
            // A cue cut roughly to a tempo, so that families with many hits exist, plus noise.
            std::vector<TempoHit> hits;
            const auto cueTempo = uniform (50.0, 200.0);
            const auto hitCount = 2 + pick (11);
            auto time = uniform (0.0, 900.0);

            for (int i = 0; i < hitCount; ++i)
            {
                auto hit = hitAt (time, static_cast<HitGrid> (pick (4)), rates[static_cast<size_t> (pick (static_cast<int> (rates.size())))].label.toRawUTF8());
                hit.included = ! chance (0.1);
                hit.required = chance (0.1);
                hits.push_back (hit);

                const auto beats = 1 + pick (8);
                time += beats * 60.0 / cueTempo + (chance (0.5) ? uniform (-0.06, 0.06) : 0.0);
            }

            static constexpr double steps[] = { 0.001, 0.01, 0.01, 0.1, 0.1, 1.0 };
            static constexpr double tolerances[] = { 0.0, 0.5, 1.0, 2.0, 3.0 };

            auto options = optionsWith (uniform (30.0, 120.0), uniform (120.0, 260.0), steps[pick (6)], chance (0.3) ? uniform (0.0, 3.0) : tolerances[pick (5)]);
            options.beatsPerBar = pick (8); // 0 is taken as 1
            options.firstHitBeat = pick (9);
            options.frameClickTempos = chance (0.2);
            options.maxCandidates = 1 + pick (30);

            if (options.tempoStep < 0.01 && hitCount > 6)
                options.tempoStep = 0.01; // keeps the exhaustive reference quick

            const auto fast = findTempo (hits, options);
            const auto exhaustive = findTempoExhaustive (hits, options);
            nonEmpty += exhaustive.empty() ? 0 : 1;
            expectSameResults (fast, exhaustive, "trial " + juce::String (trial));

            if (::testing::Test::HasFailure())
                return;
        }

        EXPECT_GT (nonEmpty, 200); // the comparison is not vacuous
    }

    TEST (FindTempo, EqualsExhaustiveSearchOnLongCues)
    {
        // Long cues over wide ranges of fine steps: the search works through its candidates in
        // blocks, with every hit pausing and resuming at each block's end, and drops most
        // families early; the answer is still the exhaustive one.
        struct Case
        {
            int hits;
            const char* rate;
            double tolerance, step, minTempo, maxTempo;
            int maxCandidates;
            bool required;
        };

        static constexpr Case cases[] = {
            { 150, "24", 1.0, 0.001, 60.0, 180.0, 20, false },
            { 100, "25", 0.5, 0.001, 40.0, 240.0, 3, true },
            { 80, "29.97 DF", 3.0, 0.01, 30.0, 400.0, 50, false }, // windows too wide to pass between candidates
        };

        for (const auto& c : cases)
        {
            std::mt19937 random (static_cast<std::mt19937::result_type> (c.hits));
            std::uniform_int_distribution<int> beats (1, 8);
            std::uniform_real_distribution<double> jitter (-0.05, 0.05);
            const HitGrid grids[] = { HitGrid::Beats, HitGrid::Bars, HitGrid::HalfBeats, HitGrid::QuarterBeats };
            std::vector<TempoHit> hits;
            auto time = 30.0;

            for (int i = 0; i < c.hits; ++i)
            {
                hits.push_back (hitAt (time + (i > 0 ? jitter (random) : 0.0), grids[i % 4], c.rate));
                time += beats (random) * 60.0 / 97.3;
            }

            hits[static_cast<size_t> (c.hits / 2)].required = c.required;
            auto options = optionsWith (c.minTempo, c.maxTempo, c.step, c.tolerance);
            options.maxCandidates = c.maxCandidates;
            const auto exhaustive = findTempoExhaustive (hits, options);
            ASSERT_FALSE (exhaustive.empty()) << c.hits;
            expectSameResults (findTempo (hits, options), exhaustive, juce::String (c.hits) + " hits");
        }
    }

    TEST (FindTempo, HitsEveryTwoSecondsInBarsGiveOneHundredTwenty)
    {
        // Hits every 2 s: at 120 BPM in 4/4 each is exactly one bar later; 240 BPM catches them
        // too (two bars), but its denser grid would catch more of them by chance.
        std::vector<TempoHit> hits;

        for (int i = 0; i < 5; ++i)
            hits.push_back (hitAt (10.0 + 2.0 * i, HitGrid::Bars));

        const auto result = findTempo (hits, optionsWith (40.0, 240.0, 0.001, 1.0));
        ASSERT_GE (result.size(), 2u);
        EXPECT_EQ (result[0].tempo, 120.0);
        EXPECT_EQ (result[0].hitsCaught, 4);
        EXPECT_EQ (result[0].rmsFramesOff, 0.0);

        // A bar is 2 s at 120 BPM: each of the 4 hits' 2-frame window is caught by chance with
        // p = (2 / 24) / 2 = 1/24. At 240 BPM the bar is 1 s, p = 1/12, and the same catch is
        // less surprising.
        const auto p = 1.0 / 24.0;
        EXPECT_NEAR (result[0].expectedByChance, 4.0 * p, 1e-12);
        EXPECT_NEAR (result[0].score, (4.0 - 4.0 * p) / std::sqrt (4.0 * p * (1.0 - p)), 1e-12);

        const auto doubled = std::find_if (result.begin(), result.end(), [] (const TempoCandidate& c)
                                           { return c.tempo == 240.0; });
        ASSERT_NE (doubled, result.end());
        EXPECT_EQ (doubled->hitsCaught, 4);
        EXPECT_NEAR (doubled->score, (4.0 - 8.0 * p) / std::sqrt (8.0 * p * (1.0 - 2.0 * p)), 1e-12);
        EXPECT_LT (doubled->score, result[0].score);

        for (int i = 0; i < 5; ++i)
        {
            EXPECT_EQ (result[0].landings[(size_t) i].bar, i + 1);
            EXPECT_EQ (result[0].landings[(size_t) i].beat, 1.0);
            EXPECT_EQ (result[0].landings[(size_t) i].framesOff, 0.0);
            EXPECT_TRUE (result[0].landings[(size_t) i].caught);
        }
    }

    TEST (FindTempo, RanksByCatchAboveChance)
    {
        // Ten hits on beats of 115.246 BPM, one to four beats apart, at 24 fps.
        std::vector<TempoHit> onBeats;
        auto beat = 0;

        for (int i = 0; i < 10; ++i)
        {
            onBeats.push_back (hitAt (3600.0 + beat * 60.0 / 115.246));
            beat += 1 + (i * 7) % 4;
        }

        const auto found = findTempo (onBeats, FindTempoOptions());
        ASSERT_FALSE (found.empty());
        EXPECT_EQ (juce::String (found[0].tempo, 3), "115.246");
        EXPECT_EQ (found[0].hitsCaught, 9);

        // 5,000 random cuts: no tempo's catch stands out from chance, and the top of the range,
        // which catches the most by chance, is not put first.
        std::mt19937 random (5000);
        std::uniform_real_distribution<double> gap (0.5, 6.0);
        std::vector<TempoHit> cuts;
        auto time = 0.0;

        for (int i = 0; i < 5000; ++i)
        {
            cuts.push_back (hitAt (time));
            time += gap (random);
        }

        auto wide = optionsWith (40.0, 240.0, 0.01, 1.0);
        const auto random5000 = findTempo (cuts, wide);
        ASSERT_FALSE (random5000.empty());
        EXPECT_LT (random5000[0].tempo, 200.0);
        EXPECT_LT (random5000[0].score, 5.0);

        for (size_t i = 1; i < random5000.size(); ++i)
        {
            EXPECT_LE (random5000[i].score, random5000[i - 1].score);
            EXPECT_GE (random5000[i].score, 0.0);
        }

        // Ranked by caught hits alone, the top of the range would have won: it catches the most.
        const auto atTop = findTempo (cuts, optionsWith (239.99, 240.0, 0.01, 1.0));
        ASSERT_FALSE (atTop.empty());
        EXPECT_GT (atTop[0].hitsCaught, random5000[0].hitsCaught);
        EXPECT_NEAR (atTop[0].score, 0.0, 3.0);
    }

    TEST (FindTempo, PickupOnBeatThree)
    {
        // The cue starts on beat 3 of bar 1: at 120 BPM the hits 1, 3 and 5 s later fall on the
        // downbeats of bars 2, 3 and 4 (2, 6 and 10 beats after the pickup).
        const std::vector<TempoHit> hits { hitAt (0.0), hitAt (1.0, HitGrid::Bars), hitAt (3.0, HitGrid::Bars), hitAt (5.0, HitGrid::Bars) };
        auto options = optionsWith (40.0, 240.0, 0.01, 0.5);
        options.firstHitBeat = 3;

        const auto result = findTempo (hits, options);
        ASSERT_FALSE (result.empty());
        EXPECT_EQ (result[0].tempo, 120.0);
        EXPECT_EQ (result[0].hitsCaught, 3);
        EXPECT_EQ (result[0].landings[0].bar, 1);
        EXPECT_EQ (result[0].landings[0].beat, 3.0);

        for (size_t i = 1; i < 4; ++i)
        {
            EXPECT_EQ (result[0].landings[i].bar, (int) i + 1);
            EXPECT_EQ (result[0].landings[i].beat, 1.0);
        }
    }

    TEST (FindTempo, DropFrameCueAcrossTheTenMinuteBoundary)
    {
        // 00:09:59;00 to 00:10:01;00 and 00:10:03;00 are 60 and 120 frames apart (no numbers are
        // skipped at minute 10), i.e. every 2.002 s. Bars at 60 × 4 / 2.002 = 119.88012 BPM:
        // at 119.880 each hit is 29.97 × (2.002 − 4 × 60 / 119.88) = −0.00006 frames off per bar.
        const FrameRate df = findFrameRate ("29.97 DF");
        std::vector<TempoHit> hits;

        for (const auto* timecode : { "00:09:59;00", "00:10:01;00", "00:10:03;00" })
            hits.push_back (hitAt (timecodeToSeconds (timecode, df), HitGrid::Bars, "29.97 DF"));

        EXPECT_NEAR (hits[1].seconds - hits[0].seconds, 2.002, 1e-9);

        const auto result = findTempo (hits, optionsWith (40.0, 200.0, 0.001, 1.0));
        ASSERT_FALSE (result.empty());
        EXPECT_EQ (result[0].tempo, 119.88);
        EXPECT_EQ (result[0].hitsCaught, 2);
        EXPECT_NEAR (result[0].landings[1].framesOff, -0.00006, 1e-8);
        EXPECT_NEAR (result[0].landings[2].framesOff, -0.00012, 1e-8);
        EXPECT_EQ (result[0].landings[2].bar, 3);
    }

    TEST (FindTempo, ClickBookTempos)
    {
        struct Case
        {
            double tempo;
            const char* rate;
            const char* click;
        };

        // 12-0 is 96 eighth-frames: 60 × 24 × 8 / 96 = 120; 12-2 is 98: 117.551 BPM.
        const Case cases[] = { { 120.0, "24", "12-0" }, { 117.551, "24", "12-2" }, { 117.55102040816327, "24", "12-2" }, { 120.0, "25", "12-4" }, { 0.0, "24", "" }, { 1e300, "24", "0-1" } };

        for (const auto& c : cases)
            EXPECT_EQ (frameClickText (c.tempo, findFrameRate (c.rate)), juce::String (c.click)) << c.tempo;

        // Hits 12.25 frames apart at 24 fps: the click tempo 12-2 catches them with no error.
        std::vector<TempoHit> hits;

        for (int i = 0; i < 6; ++i)
            hits.push_back (hitAt (i * 12.25 / 24.0));

        auto options = optionsWith (40.0, 240.0, 0.001, 0.0);
        options.frameClickTempos = true;
        const auto result = findTempo (hits, options);
        ASSERT_FALSE (result.empty());
        EXPECT_EQ (result[0].tempo, 60.0 * 24.0 * 8.0 / 98.0);
        EXPECT_NEAR (result[0].tempo, 117.551, 0.0005);
        EXPECT_EQ (result[0].hitsCaught, 5);
        EXPECT_EQ (frameClickText (result[0].tempo, findFrameRate ("24")), "12-2");

        // Every offered tempo is a click-book tempo of the anchor's rate.
        for (const auto& candidate : result)
        {
            const auto eighths = 60.0 * 24.0 * 8.0 / candidate.tempo;
            EXPECT_NEAR (eighths, std::round (eighths), 1e-9);
        }
    }

    TEST (FindTempo, RequiredHitRemovesTheBestFamily)
    {
        // At 120 BPM the bar hits are caught but the one at 6.75 s falls half a beat off.
        std::vector<TempoHit> hits { hitAt (0.0, HitGrid::Bars), hitAt (2.0, HitGrid::Bars), hitAt (4.0, HitGrid::Bars), hitAt (6.0, HitGrid::Bars), hitAt (6.75) };
        const auto options = optionsWith (40.0, 200.0, 0.01, 1.0);

        const auto free = findTempo (hits, options);
        ASSERT_FALSE (free.empty());
        EXPECT_EQ (free[0].tempo, 120.0);
        EXPECT_EQ (free[0].hitsCaught, 3);
        EXPECT_FALSE (free[0].landings[4].caught);
        // 13.5 beats rounds up to 14, bar 4 beat 3; half a beat at 120 BPM is 6 frames at 24 fps.
        EXPECT_EQ (free[0].landings[4].bar, 4);
        EXPECT_EQ (free[0].landings[4].beat, 3.0);
        EXPECT_NEAR (free[0].landings[4].framesOff, -6.0, 1e-9);

        hits[4].required = true;
        const auto required = findTempo (hits, options);
        ASSERT_FALSE (required.empty());

        for (const auto& candidate : required)
        {
            EXPECT_NE (candidate.tempo, 120.0);
            EXPECT_TRUE (candidate.landings[4].caught);
        }

        // Ignoring the hit instead leaves it out of every count.
        hits[4].required = false;
        hits[4].included = false;
        const auto ignored = findTempo (hits, options);
        ASSERT_FALSE (ignored.empty());
        EXPECT_EQ (ignored[0].tempo, 120.0);
        EXPECT_FALSE (ignored[0].landings[4].caught);
        EXPECT_EQ (ignored[0].landings[4].framesOff, 0.0);
    }

    TEST (FindTempo, NothingToSearch)
    {
        const std::vector<TempoHit> one { hitAt (1.0) };
        std::vector<TempoHit> oneIncluded { hitAt (1.0), hitAt (2.0) };
        oneIncluded[1].included = false;

        EXPECT_TRUE (findTempo ({}, {}).empty());
        EXPECT_TRUE (findTempo (one, {}).empty());
        EXPECT_TRUE (findTempo (oneIncluded, {}).empty());
        EXPECT_TRUE (findTempo ({ hitAt (0.0), hitAt (1.0) }, optionsWith (200.0, 100.0, 0.01, 1.0)).empty());
        EXPECT_TRUE (findTempo ({ hitAt (0.0), hitAt (1.0) }, optionsWith (120.5, 120.6, 1.0, 1.0)).empty());

        // Non-finite options are clamped, never crash.
        auto wild = optionsWith (std::nan (""), std::numeric_limits<double>::infinity(), -1.0, std::numeric_limits<double>::infinity());
        wild.maxCandidates = 5;
        const auto result = findTempo ({ hitAt (0.0), hitAt (1.0), hitAt (std::nan ("")) }, wild);
        EXPECT_EQ (result.size(), 1u); // every hit always caught: one family
        expectSameResults (result, findTempoExhaustive ({ hitAt (0.0), hitAt (1.0), hitAt (std::nan ("")) }, wild), "wild");
    }

    TEST (FindTempo, StopsWhenAsked)
    {
        std::vector<TempoHit> hits;

        for (int i = 0; i < 50; ++i)
            hits.push_back (hitAt (i * 0.5));

        const auto options = optionsWith (40.0, 240.0, 0.001, 1.0);
        ASSERT_FALSE (findTempo (hits, options).empty());

        // Asked at once, or after a few questions: the search gives up with nothing.
        for (const auto askedBeforeStop : { 0, 3 })
        {
            auto asked = 0;
            const auto result = findTempo (hits, options, [&asked, askedBeforeStop]
                                           { return asked++ >= askedBeforeStop; });
            EXPECT_TRUE (result.empty()) << askedBeforeStop;
            EXPECT_EQ (asked, askedBeforeStop + 1);
        }

        // Never asked to stop: the same answer.
        expectSameResults (findTempo (hits, options, []
                                      { return false; }),
                           findTempo (hits, options),
                           "not stopped");
    }

    TEST (FindTempo, ManualExampleIsWhatTheProgramComputes)
    {
        // The manual's worked example: four hits after 01:00:00:00 at 24 fps, 4/4, Beats,
        // 1 frame, 80 to 140 BPM by 0.001. Its tables must show what the search finds.
        const auto rate = findFrameRate ("24");
        const char* const timecodes[] = { "01:00:00:00", "01:00:04:19", "01:00:09:14", "01:00:13:05", "01:00:16:19" };
        std::vector<TempoHit> hits;

        for (const auto* timecode : timecodes)
            hits.push_back (hitAt (timecodeToSeconds (timecode, rate)));

        auto options = optionsWith (80.0, 140.0, 0.001, 1.0);
        options.maxCandidates = 3;
        const auto result = findTempo (hits, options);
        ASSERT_EQ (result.size(), 3u);

        const auto manual = juce::File (SPANMARK_RESOURCES_DIR).getChildFile ("spanmark_manual.html").loadFileAsString();

        for (size_t i = 0; i < result.size(); ++i)
        {
            const auto& c = result[i];
            const auto row = "<tr><td>" + juce::String (i + 1) + "</td><td>" + juce::String (c.tempo, 3) + "</td><td>" + frameClickText (c.tempo, rate)
                             + "</td><td>" + juce::String (c.hitsCaught) + " of 4 hits</td><td>" + juce::String (c.expectedByChance, 1) + "</td><td>"
                             + juce::String (c.rmsFramesOff, 2) + "</td></tr>";
            EXPECT_TRUE (manual.contains (row)) << row;
        }

        for (size_t h = 1; h < hits.size(); ++h)
        {
            const auto& landing = result[0].landings[h];
            const auto frames = juce::String (landing.framesOff, 2);
            const auto row = "<tr><td>Segment " + juce::String (h) + "</td><td>" + timecodes[h] + "</td><td>Bar " + juce::String (landing.bar) + ", beat "
                             + juce::String ((int) landing.beat) + "</td><td>" + (frames.startsWithChar ('-') ? frames : "+" + frames) + "</td><td>"
                             + (landing.caught ? "Caught" : "Missed") + "</td></tr>";
            EXPECT_TRUE (manual.contains (row)) << row;
        }

        // Its wider range: 150.060 catches all four with the same error, but ranks third, its
        // denser grid expecting 0.8 hits by chance against 0.6.
        const auto wide = findTempo (hits, optionsWith (60.0, 180.0, 0.001, 1.0));
        ASSERT_GE (wide.size(), 3u);
        EXPECT_EQ (juce::String (wide[0].tempo, 3), "100.040");
        EXPECT_EQ (juce::String (wide[1].tempo, 3), "75.064");
        EXPECT_EQ (juce::String (wide[2].tempo, 3), "150.060");
        EXPECT_EQ (wide[2].hitsCaught, 4);
        EXPECT_EQ (juce::String (wide[2].rmsFramesOff, 2), juce::String (wide[0].rmsFramesOff, 2));
        EXPECT_EQ (juce::String (wide[2].expectedByChance, 1), "0.8");
        EXPECT_EQ (juce::String (wide[0].expectedByChance, 1), "0.6");
        EXPECT_TRUE (manual.contains ("Widen the range to 60 to 180 BPM and 150.060 BPM catches all four as well"));
        EXPECT_TRUE (manual.contains ("It ranks third, after 100.040 and 75.064 BPM"));
    }
} // namespace
} // namespace spanmark
