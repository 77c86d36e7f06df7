/*
 * Checks that the bar map and the tempo-map MIDI export describe the same timeline. It reads the
 * exported bytes back with JUCE's MidiFile, rebuilds bar lines and hit positions from the file's
 * events alone, and compares them with buildBarMap row by row. The check runs over a fixed set of
 * sessions and then over 40 random ones from a seeded generator, so any failure reproduces.
 */
#include "TempoMapSessions.h"

#include "engine/BarMap.h"
#include "session/export/TempoMapExport.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace spanmark
{
namespace
{
    /** The bars of a tempo map file, counted from its own events as a sequencer counts them. */
    struct FileBar
    {
        double tick = 0.0;
        double seconds = 0.0;
        int numerator = 4;
        int denominator = 4;
    };

    /** Reads the file's Set Tempo, time signature and marker events, walks its bar lines from
        tick 0 to the last marker, and checks the bar map against them: the same bars, each
        starting within 1 ms of the file's time, in the same meter, and every hit in the same
        bar on the same beat.
    */
    void expectBarMapAgreesWithTempoMap (const std::vector<SegmentData>& segments)
    {
        const auto map = buildTempoMapMidi (segments);
        juce::MemoryInputStream in (map.bytes, false);
        juce::MidiFile file;
        ASSERT_TRUE (file.readFrom (in));

        // Tempo is kept as microseconds per quarter note, so 120 BPM is stored as 500000.
        std::vector<std::pair<double, double>> tempos; // tick, µs per quarter
        std::vector<FileBar> meters;
        std::vector<std::pair<double, juce::String>> markers;
        const auto& track = *file.getTrack (0);

        for (int i = 0; i < track.getNumEvents(); ++i)
        {
            const auto& m = track.getEventPointer (i)->message;
            const auto tick = m.getTimeStamp();

            // Only track 0 is read. The file stores a time signature's denominator as a power of
            // two, so a data byte of 3 gives 8, and meta type 6 is the standard MIDI marker event.
            if (m.isTempoMetaEvent())
                tempos.emplace_back (tick, m.getTempoSecondsPerQuarterNote() * 1.0e6);
            else if (m.isTimeSignatureMetaEvent())
                meters.push_back ({ tick, 0.0, m.getMetaEventData()[0], 1 << m.getMetaEventData()[1] });
            else if (m.isTextMetaEvent() && m.getMetaEventType() == 6)
                markers.emplace_back (tick, m.getTextFromTextMetaEvent());
        }

        ASSERT_FALSE (tempos.empty());
        ASSERT_FALSE (meters.empty());
        ASSERT_FALSE (markers.empty());

        // Seconds from tick 0 to a tick, summing each tempo's stretch up to the next change or the
        // tick, at 960 ticks per quarter: at 500000 µs per quarter, 1920 ticks give 1920 × 500000
        // / 960 / 1e6 = 1.0 s. Ticks before the first tempo event add nothing.
        const auto secondsAt = [&tempos] (double tick)
        {
            auto seconds = 0.0;

            for (size_t i = 0; i < tempos.size() && tempos[i].first < tick; ++i)
            {
                const auto until = i + 1 < tempos.size() ? std::min (tick, tempos[i + 1].first) : tick;
                seconds += (until - tempos[i].first) * tempos[i].second / 960.0 / 1.0e6;
            }

            return seconds;
        };

        // Bars are walked only up to the last marker's tick, and a bar starting exactly on it is
        // included.
        const auto lastTick = markers.back().first;
        std::vector<FileBar> bars;

        for (size_t m = 0; m < meters.size(); ++m)
        {
            // A whole note is 3840 ticks (4 × 960), so a 7/8 bar is 7 × 3840 / 8 = 3360 ticks.
            const auto barTicks = meters[m].numerator * 3840.0 / meters[m].denominator;

            if (m > 0)
            {
                // The previous meter's bar length must divide the gap exactly, so that a meter
                // change lands on a bar line.
                EXPECT_EQ (std::fmod (meters[m].tick - meters[m - 1].tick, meters[m - 1].numerator * 3840.0 / meters[m - 1].denominator), 0.0)
                    << "a time signature inside a bar, at tick " << meters[m].tick;
            }

            // Each meter's bars run from its own tick until the next meter starts; the last
            // meter's bars run until lastTick.
            for (auto tick = meters[m].tick; tick <= lastTick && (m + 1 == meters.size() || tick < meters[m + 1].tick); tick += barTicks)
                bars.push_back ({ tick, secondsAt (tick), meters[m].numerator, meters[m].denominator });
        }

        const auto rows = buildBarMap (segments);
        ASSERT_EQ (rows.size(), bars.size());

        for (size_t i = 0; i < rows.size(); ++i)
        {
            EXPECT_EQ (rows[i].bar, static_cast<int> (i + 1));
            EXPECT_NEAR (rows[i].startSeconds, bars[i].seconds, 0.001) << "bar " << i + 1;
            EXPECT_EQ (rows[i].numerator, bars[i].numerator) << "bar " << i + 1;
            EXPECT_EQ (rows[i].denominator, bars[i].denominator) << "bar " << i + 1;
        }

        // The hits: the first, then the end of every counted segment with a span.
        std::vector<const SegmentData*> counted;

        for (const auto& s : segments)
            if (countsInTimeline (s))
                counted.push_back (&s);

        // One marker for the start, plus one for each segment that counts in the timeline.
        ASSERT_EQ (markers.size(), counted.size() + 1);
        juce::StringArray fromFile, fromBarMap;

        for (size_t k = 0; k < markers.size(); ++k)
        {
            // A segment whose resolved duration is zero or NaN still has a marker, but it is left
            // out here; the bar map is expected to list no hit for it.
            if (k > 0 && ! (counted[k - 1]->resolvedDuration > 0.0))
                continue;

            const auto tick = markers[k].first;
            // upper_bound finds the first bar that starts after the tick, and stepping back one
            // gives the bar that contains it.
            const auto bar = std::upper_bound (bars.begin(), bars.end(), tick, [] (double t, const FileBar& b)
                                               { return t < b.tick; })
                             - 1;
            // Beats count from 1 in the denominator's unit: in 6/8 a beat is 480 ticks, so a hit
            // 960 ticks into the bar is on beat 3.
            const auto beat = 1.0 + (tick - bar->tick) / (3840.0 / bar->denominator);
            fromFile.add (juce::String (bar - bars.begin() + 1) + " " + markers[k].second + " @ " + juce::String (beat, 6));
        }

        for (const auto& row : rows)
            for (const auto& hit : row.hits)
                fromBarMap.add (juce::String (row.bar) + " " + hit.name + " @ " + juce::String (hit.beat, 6));

        EXPECT_EQ (fromBarMap, fromFile);
    }

    /** A timeline of chained hit points at random rates, meters, tempos (half of them 90 BPM, so
        that runs of one tempo come up) and modes, with now and then a zero-length or a
        standalone segment.
    */
    std::vector<SegmentData> randomSession (juce::Random& random, int count)
    {
        const char* rates[] = { "23.976", "24", "25", "29.97 DF", "30", "59.94 DF", "23.976 NDF", "29.97 NDF" };
        const std::pair<int, int> meters[] = { { 4, 4 }, { 3, 4 }, { 7, 8 }, { 6, 8 }, { 5, 4 }, { 2, 2 }, { 12, 8 }, { 9, 16 } };
        const CalcMode modes[] = { CalcMode::BarsBeats, CalcMode::Tempo, CalcMode::Duration, CalcMode::PerfectFit };
        std::vector<SegmentData> typed;

        for (int i = 0; i < count; ++i)
        {
            const auto [numerator, denominator] = meters[random.nextInt (8)];
            // About one segment in ten gets zero seconds; the rest last from 0.2 to 12.2 s.
            const auto seconds = random.nextInt (10) == 0 ? 0.0 : 0.2 + random.nextDouble() * 12.0;
            auto segment = test::durationSegment ("Hit " + juce::String (i + 1), rates[random.nextInt (8)], seconds, numerator, denominator, random.nextBool() ? 90.0 : 40.0 + random.nextDouble() * 160.0, 1 + random.nextInt (8), modes[random.nextInt (4)]);
            segment.startTimecode = "01:00:00:00";
            // About one segment in twelve is left unchained, so it stands alone.
            segment.chainedToTimeline = random.nextInt (12) != 0;
            typed.push_back (segment);
        }

        return test::resolved (std::move (typed));
    }

    //==============================================================================
    TEST (BarMapAgreement, TheBarMapIsTheTempoMapReadBackAsBars)
    {
        for (const auto& session : test::tempoMapSessions())
        {
            SCOPED_TRACE (session.name);
            expectBarMapAgreesWithTempoMap (session.segments);
        }
    }

    TEST (BarMapAgreement, RandomSessionsAgreeBarForBar)
    {
        // The fixed seed makes the 40 sessions the same on every run.
        juce::Random random (2024);

        for (int i = 0; i < 40; ++i)
        {
            SCOPED_TRACE ("session " + std::to_string (i));
            const auto segments = randomSession (random, 5 + random.nextInt (40));

            // Only sessions with at least one segment that counts in the timeline are checked.
            if (std::any_of (segments.begin(), segments.end(), countsInTimeline))
                expectBarMapAgreesWithTempoMap (segments);
        }
    }
} // namespace
} // namespace spanmark
