/*
 * Turns the segments' tempo map into one row per bar. layOutTempoMap supplies the meter changes,
 * the tempo events and each counted segment's ticks and seconds. The segments' end points become
 * named hits, and the segments that span ticks are walked in step with the bars. Inside a segment,
 * a bar's start time is interpolated with FileClock, the file's own elapsed time. Bar lines
 * therefore follow tempo changes inside a segment, while the segment's ends keep their laid-out
 * seconds. Each bar then gets its timecode, feet+frames and click text, and every hit goes into
 * the bar it falls in.
 */
#include "engine/BarMap.h"

#include "engine/EngineMath.h"
#include "engine/FindTempo.h"
#include "engine/TempoMapLayout.h"
#include "engine/Timecode.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace spanmark
{
namespace
{
    constexpr int framesPerFoot = 16;

    // A hit as the bar walk needs it: the tick places it in a bar, the seconds are reported and
    // the name labels it.
    struct MapHit
    {
        std::int64_t tick = 0;
        double seconds = 0.0;
        juce::String name;
    };

    /** The file's time at any tick, in 1/960 µs (a tick at U µs per quarter lasts U units). */
    class FileClock final
    {
    public:
        // units[i] is the time from the first tempo event to event i, summed stretch by stretch as
        // ticks times that stretch's microseconds per quarter. For example, events at ticks 0
        // (500000 µs) and 960 give the second event 960 × 500000 units.
        explicit FileClock (const std::vector<MapTempoEvent>& tempoEvents)
            : tempos (tempoEvents)
        {
            units.reserve (tempos.size());
            double sum = 0.0;

            for (size_t i = 0; i < tempos.size(); ++i)
            {
                if (i > 0)
                    sum += static_cast<double> (tempos[i].tick - tempos[i - 1].tick) * tempos[i - 1].microsPerQuarter;

                units.push_back (sum);
            }
        }

        // Finds the last tempo event at or before the tick and adds the ticks past it at that
        // event's rate. A tick before the first event counts as 0.
        double unitsAt (std::int64_t tick) const
        {
            const auto next = std::upper_bound (tempos.begin(), tempos.end(), tick, [] (std::int64_t t, const MapTempoEvent& e)
                                                { return t < e.tick; });

            if (next == tempos.begin())
                return 0.0;

            const auto i = static_cast<size_t> (next - tempos.begin()) - 1;
            return units[i] + static_cast<double> (tick - tempos[i].tick) * tempos[i].microsPerQuarter;
        }

    private:
        // Held by reference, so the tempo vector must outlive the clock and stay unchanged, or
        // units would no longer line up with it.
        const std::vector<MapTempoEvent>& tempos;
        std::vector<double> units;
    };
} // namespace

juce::String feetFramesText (std::int64_t frames)
{
    // Written into one buffer: the bar map writes one for every bar.
    frames = std::max<std::int64_t> (0, frames);
    char text[32];
    // The feet are limited to 24 characters, so the '+' and two digits still fit in the 32-byte
    // buffer.
    auto* end = std::to_chars (text, text + 24, frames / framesPerFoot).ptr;
    // frames is not negative here, so rest is 0..15 and always fits two digits. For example, 199
    // gives 12 feet and 7 frames, "12+07".
    const auto rest = static_cast<int> (frames % framesPerFoot);
    *end++ = '+';
    *end++ = static_cast<char> ('0' + rest / 10);
    *end++ = static_cast<char> ('0' + rest % 10);
    return juce::String (text, static_cast<size_t> (end - text));
}

std::vector<BarRow> buildBarMap (const std::vector<SegmentData>& segments)
{
    const auto layout = layOutTempoMap (segments);
    std::vector<BarRow> rows;

    if (layout.segments.empty())
        return rows;

    // The first laid-out segment sets the timecode origin and the feet+frames rate, so every bar
    // is measured from its start hit.
    const auto& first = segments[static_cast<size_t> (layout.segments.front().segmentIndex)];
    const auto firstRate = findFrameRate (first.frameRateLabel);
    const auto origin = timecodeToSeconds (first.startTimecode, firstRate);

    std::vector<MapHit> hits { { 0, 0.0, first.startName.isNotEmpty() ? first.startName : juce::String ("Start") } };
    std::vector<const MapSegment*> spans; // the segments that span ticks, where bars can start

    for (const auto& laid : layout.segments)
    {
        if (laid.hasSpan)
            hits.push_back ({ laid.endTick, laid.endSeconds, segments[static_cast<size_t> (laid.segmentIndex)].name });

        if (laid.endTick > laid.startTick)
            spans.push_back (&laid);
    }

    // When every segment has zero length, the first one still serves, so the bars take its tempo
    // and rate.
    if (spans.empty())
        spans.push_back (&layout.segments.front());

    // What stays the same for every bar of one segment.
    size_t span = 0;
    const MapSegment* described = nullptr;
    FrameRate rate;
    juce::String click;

    size_t hit = 0;
    const FileClock clock (layout.tempos);

    // Every bar of each meter, from its bar line to the next meter's or past the last hit.
    const auto barsOfMeter = [&layout] (size_t m)
    {
        const auto& change = layout.meters[m];
        // The last meter runs to one tick past the end, so a bar line exactly on the last hit
        // still starts a bar.
        const auto until = m + 1 < layout.meters.size() ? layout.meters[m + 1].tick : layout.endTick + 1;
        const auto barTicks = change.meter.ticksPerBar();
        // Rounds the bar count up. Running from tick 0 to an end of 3840 with 1920-tick bars gives
        // (3841 + 1919) / 1920 = 3 bars, at ticks 0, 1920 and 3840.
        return std::max<std::int64_t> (0, (until - change.tick + barTicks - 1) / barTicks);
    };

    std::int64_t barCount = 0;

    for (size_t m = 0; m < layout.meters.size(); ++m)
        barCount += barsOfMeter (m);

    rows.reserve (static_cast<size_t> (barCount));

    for (size_t m = 0; m < layout.meters.size(); ++m)
    {
        const auto& change = layout.meters[m];
        const auto until = m + 1 < layout.meters.size() ? layout.meters[m + 1].tick : layout.endTick + 1;
        const auto barTicks = change.meter.ticksPerBar();
        const auto beatTicks = static_cast<double> (change.meter.ticksPerBeat());
        auto bar = change.bar;

        for (auto barTick = change.tick; barTick < until && barTick <= layout.endTick; barTick += barTicks, ++bar)
        {
            // Bar lines only move forward, so the span index never goes back. A bar line exactly
            // at a span's end belongs to the next span.
            while (span + 1 < spans.size() && spans[span]->endTick <= barTick)
                ++span;

            const auto& laid = *spans[span];

            // Rate and click text are worked out once per segment, not once per bar.
            if (described != &laid)
            {
                described = &laid;
                rate = findFrameRate (segments[static_cast<size_t> (laid.segmentIndex)].frameRateLabel);
                click = frameClickText (laid.tempo, rate);
            }

            auto seconds = laid.startSeconds;

            // Past the last span's end there is nothing to interpolate, so such a bar takes that
            // span's end time.
            if (barTick >= laid.endTick)
                seconds = laid.endSeconds;
            else if (barTick > laid.startTick)
            {
                // Between its hits, a bar line keeps the file's own pace (a segment may change
                // tempo inside), scaled so that each hit is at its exact time.
                const auto from = clock.unitsAt (laid.startTick);
                const auto to = clock.unitsAt (laid.endTick);

                // A span with no elapsed file time would divide by zero, so its bars keep the
                // start time.
                if (to > from)
                    seconds += (laid.endSeconds - laid.startSeconds) * (clock.unitsAt (barTick) - from) / (to - from);
            }

            BarRow row;
            row.bar = bar;
            row.numerator = change.meter.numerator;
            row.denominator = change.meter.denominator;
            row.beats = change.meter.numerator;
            row.tempoBpm = laid.tempo;
            row.startSeconds = seconds;
            row.frameRateLabel = rate.label;
            row.timecode = secondsToTimecode (origin + seconds, rate);
            // Rounds to the nearest whole frame at the first segment's rate, whatever rate the bar
            // itself is in.
            row.feetFrames = feetFramesText (detail::saturatingInt64 (std::round (seconds * firstRate.fps)));
            row.frameClick = click;

            // The hit index persists across bars, so each hit goes to the first bar that ends
            // after it. With 480-tick beats, a hit 240 ticks after the bar line is at beat 1.5.
            for (; hit < hits.size() && hits[hit].tick < barTick + barTicks; ++hit)
                row.hits.push_back ({ hits[hit].name, hits[hit].seconds, 1.0 + static_cast<double> (hits[hit].tick - barTick) / beatTicks });

            rows.push_back (std::move (row));
        }
    }

    return rows;
}

} // namespace spanmark
