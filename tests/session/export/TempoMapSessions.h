#pragma once

#include "engine/BarMap.h"
#include "engine/Timecode.h"
#include "session/model/AppState.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

/*  The sessions the tempo map is checked over, with what their files must hold. Shared by the
    C++ read-back tests (juce::MidiFile) and the program that writes the files and expectations
    for the independent check with Python's mido.
*/
namespace spanmark::test
{
/** A time signature the map must write, at a bar line. */
struct ExpectedMeter
{
    double seconds = 0.0; /**< where it takes effect, from the first hit */
    int numerator = 4;
    int denominator = 4;
};

/** What one session's tempo map must hold. */
struct ExpectedTempoMap
{
    std::vector<double> hits; /**< seconds from the first hit; the first is 0 */
    juce::StringArray markers; /**< "Start", then the name of each written segment, one per hit */
    std::vector<ExpectedMeter> meters;
    std::array<std::uint8_t, 5> smpte {};
    juce::StringArray notes; /**< exactly, apart from a last note with the largest tempo difference */
};

struct TempoMapSession
{
    juce::String name; /**< also the stem of its sample files */
    std::vector<SegmentData> segments; /**< resolved, as AppState holds them */
    ExpectedTempoMap expected;
};

//==============================================================================
inline SegmentData timecodeSegment (const juce::String& name, const juce::String& rate, const juce::String& start, const juce::String& end, int numerator, int denominator, double tempo, int bars = 8, CalcMode mode = CalcMode::BarsBeats)
{
    SegmentData s;
    s.name = name;
    s.frameRateLabel = rate;
    s.startTimecode = start;
    s.endTimecode = end;
    s.timeSigNumerator = numerator;
    s.timeSigDenominator = denominator;
    s.tempoBpm = tempo;
    s.bars = bars;
    s.mode = mode;
    return s;
}

inline SegmentData durationSegment (const juce::String& name, const juce::String& rate, double seconds, int numerator, int denominator, double tempo, int bars = 8, CalcMode mode = CalcMode::BarsBeats)
{
    auto s = timecodeSegment (name, rate, "00:00:00:00", "00:00:00:00", numerator, denominator, tempo, bars, mode);
    s.durationInput = true;
    s.durationSeconds = seconds;
    return s;
}

/** The segments as AppState resolves them. */
inline std::vector<SegmentData> resolved (std::vector<SegmentData> typed)
{
    AppState state;
    state.setSegments (std::move (typed));
    return state.getSegments();
}

/** The hits, markers and meters of a resolved timeline, from its definition: the segments that
    count, their resolved durations summed from the first start, and wherever a segment with a
    span brings a meter other than the one before, that meter from the first bar line at or
    after its hit (the bar map's bar lines; of several in one bar the last, and none where it
    would come back to the meter in force), with a note where it moved or is not written.
*/
inline ExpectedTempoMap timelineOf (const std::vector<SegmentData>& segments)
{
    ExpectedTempoMap e;
    e.hits.push_back (0.0);
    e.markers.add ("Start");

    struct Asked
    {
        double hit;
        juce::String name;
        int numerator, denominator;
    };

    std::vector<Asked> asked;
    auto time = 0.0;
    auto lastMeter = std::pair<int, int> (-1, -1);

    for (const auto& s : segments)
    {
        if (! countsInTimeline (s))
            continue;

        if (s.resolvedDuration > 0.0 && std::pair<int, int> (s.timeSigNumerator, s.timeSigDenominator) != lastMeter)
        {
            lastMeter = { s.timeSigNumerator, s.timeSigDenominator };
            asked.push_back ({ time, s.name, s.timeSigNumerator, s.timeSigDenominator });
        }

        time += s.resolvedDuration;
        e.hits.push_back (time);
        e.markers.add (s.name);
    }

    const auto bars = buildBarMap (segments);
    const auto quoted = [] (const juce::String& name)
    { return juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x9c")) + name + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x9d")); };
    const auto meterText = [] (const Asked& a)
    { return juce::String (a.numerator) + "/" + juce::String (a.denominator); };

    for (size_t i = 0; i < asked.size(); ++i)
    {
        const auto& a = asked[i];
        const auto line = std::find_if (bars.begin(), bars.end(), [&] (const BarRow& row)
                                        { return row.startSeconds >= a.hit; });

        if (line == bars.end())
        {
            e.notes.add ("The " + meterText (a) + " of " + quoted (a.name) + " is not written: the timeline ends before the first bar line after its hit.");
            continue;
        }

        const auto sameBar = [&] (const Asked& b)
        { return std::find_if (bars.begin(), bars.end(), [&] (const BarRow& row)
                               { return row.startSeconds >= b.hit; })
                 == line; };

        if (i + 1 < asked.size() && sameBar (asked[i + 1]))
            continue; // a later change in the same bar takes effect instead

        if (! e.meters.empty() && e.meters.back().numerator == a.numerator && e.meters.back().denominator == a.denominator)
            continue;

        if (line->startSeconds != a.hit)
            e.notes.add ("The " + meterText (a) + " of " + quoted (a.name) + " starts at bar " + juce::String (line->bar) + ", the first bar line after its hit.");

        e.meters.push_back ({ line->startSeconds, a.numerator, a.denominator });
    }

    return e;
}

//==============================================================================
inline std::vector<TempoMapSession> tempoMapSessions()
{
    std::vector<TempoMapSession> sessions;

    const auto add = [&sessions] (const char* name, std::vector<SegmentData> typed, std::array<std::uint8_t, 5> smpte, juce::StringArray notes = {})
    {
        TempoMapSession session { name, resolved (std::move (typed)), {} };
        session.expected = timelineOf (session.segments);
        session.expected.smpte = smpte;
        session.expected.notes.addArray (notes);
        sessions.push_back (std::move (session));
    };

    // A fresh session: 10 s at 120 BPM in 4/4, at 24 fps from 00:00:00:00.
    add ("one_segment", { SegmentData() }, { 0, 0, 0, 0, 0 });

    // 100 chained segments: rates, meters and modes in turn, some with typed durations.
    {
        const char* rates[] = { "23.976", "25", "29.97 DF", "59.94 DF" };
        const std::pair<int, int> meters[] = { { 7, 8 }, { 6, 8 }, { 5, 4 }, { 12, 8 }, { 3, 2 } };
        const CalcMode modes[] = { CalcMode::BarsBeats, CalcMode::Tempo, CalcMode::Duration, CalcMode::PerfectFit };

        std::vector<SegmentData> typed;
        auto end = 10.0;

        for (int i = 0; i < 100; ++i)
        {
            const auto rate = juce::String (rates[i % 4]);
            const auto [numerator, denominator] = meters[i % 5];
            const auto tempo = 72.0 + (i * 17) % 90 + 0.25 * (i % 4);
            const auto mode = modes[(i / 2) % 4];
            const auto name = "Cue " + juce::String (i + 1);

            if (i % 7 == 3)
            {
                typed.push_back (durationSegment (name, rate, 3.25 + i % 3, numerator, denominator, tempo, 2 + i % 6, mode));
                end += 3.25 + i % 3;
            }
            else
            {
                end += 2.5 + (i % 7) * 1.37;
                const auto frameRate = findFrameRate (rate);
                typed.push_back (timecodeSegment (name, rate, secondsToTimecode (10.0, frameRate), secondsToTimecode (end, frameRate), numerator, denominator, tempo, 2 + i % 6, mode));
            }
        }

        // The first starts at 00:00:10:00 at 23.976 fps.
        add ("hundred_mixed", std::move (typed), { 0, 0, 10, 0, 0 });
    }

    // Perfect Fit: spans that hold no whole number of bars at the typed tempo.
    add ("perfect_fit",
         { timecodeSegment ("Fit 1", "24", "00:00:00:00", "00:00:07:07", 4, 4, 120.0, 8, CalcMode::PerfectFit),
           timecodeSegment ("Fit 2", "24", "00:00:00:00", "00:00:19:13", 3, 4, 96.0, 8, CalcMode::PerfectFit),
           timecodeSegment ("Fit 3", "24", "00:00:00:00", "00:00:31:02", 6, 8, 140.0, 8, CalcMode::PerfectFit),
           timecodeSegment ("Fit 4", "24", "00:00:00:00", "00:00:33:00", 4, 4, 60.0, 8, CalcMode::PerfectFit) },
         { 0, 0, 0, 0, 0 });

    // A zero-length segment, a standalone one and a negative one in the chain: only the first
    // two of the chain's own spans and the zero-length hit are written.
    {
        auto standalone = timecodeSegment ("Standalone", "25", "00:10:00:00", "00:10:30:00", 4, 4, 100.0);
        standalone.chainedToTimeline = false;

        add ("zero_standalone_negative",
             { timecodeSegment ("Open", "25", "00:00:05:00", "00:00:15:00", 4, 4, 120.0),
               timecodeSegment ("Sting", "25", "00:00:00:00", "00:00:15:00", 2, 4, 90.0),
               standalone,
               timecodeSegment ("Backwards", "25", "00:00:00:00", "00:00:08:00", 4, 4, 120.0),
               timecodeSegment ("Close", "25", "00:00:00:00", "00:00:27:12", 3, 4, 108.0) },
             { 1 << 5, 0, 5, 0, 0 });
    }

    // One segment of ten hours, at a tempo whose ticks no single Set Tempo value fills.
    add ("ten_hours", { timecodeSegment ("Long", "24", "00:00:00:00", "10:00:00:00", 4, 4, 97.3) }, { 0, 0, 0, 0, 0 });

    // A cue starting at 01:00:00;00 at 29.97 drop-frame: rate code 2 in the hour byte.
    add ("cue_at_one_hour_df",
         { timecodeSegment ("1M1", "29.97 DF", "01:00:00;00", "01:00:42;12", 4, 4, 88.0),
           timecodeSegment ("1M2", "29.97 DF", "00:00:00;00", "01:01:15;03", 5, 4, 88.0) },
         { (2 << 5) | 1, 0, 0, 0, 0 });

    // Tempos of 0: the first is written at 120 BPM, the third (Tempo mode, no bars) at the
    // map's tempo before it.
    add ("tempo_zero",
         { timecodeSegment ("Silence", "24", "00:00:00:00", "00:00:10:00", 4, 4, 0.0),
           timecodeSegment ("Walk", "24", "00:00:00:00", "00:00:20:00", 4, 4, 90.0),
           timecodeSegment ("Hold", "24", "00:00:00:00", "00:00:30:00", 4, 4, 90.0, 0, CalcMode::Tempo) },
         { 0, 0, 0, 0, 0 },
         { "Silence has no usable tempo; written at 120.000 BPM so its hit stays on time",
           "Hold has no usable tempo; written at 90.000 BPM so its hit stays on time" });

    return sessions;
}
} // namespace spanmark::test
