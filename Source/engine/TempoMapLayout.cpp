#include "engine/TempoMapLayout.h"

#include "engine/EngineMath.h"
#include "engine/MusicalMeasures.h"
#include "engine/NumberText.h"
#include "engine/PerfectFit.h"
#include "engine/Timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace spanmark
{
namespace
{
    /** File time is counted in units of 1/960 µs: a tick at a tempo of U µs per quarter note
        lasts exactly U units, so every sum of ticks times tempos is a whole number.
    */
    constexpr std::int64_t unitsPerMicrosecond = tempoMapTicksPerQuarter;

    /** How far a hit may lie from its time before its segment gets a Set Tempo of its own. Half
        the promised millisecond, so the file's readers have room for their own rounding.
    */
    constexpr std::int64_t hitTolerance = 500 * unitsPerMicrosecond;

    /** How far a hit of a run of one tempo may lie from its time before it gets a Set Tempo of
        its own: the promised millisecond, less a microsecond for the readers' own rounding.
    */
    constexpr std::int64_t runTolerance = 999 * unitsPerMicrosecond;

    /** Set Tempo holds 24 bits; one below the largest leaves room for the second value. */
    constexpr std::int64_t longestQuarterMicros = 0xffffff - 1;

    /** The quarter-note tempos written as they are. Below 4 BPM (15 s a quarter note) the
        carried error could need a tempo slower than the 24 bits hold; above 600,000 BPM
        (100 µs) a written tempo no longer resolves its own value.
    */
    constexpr double slowestQuarterTempo = 4.0;
    constexpr double fastestQuarterTempo = 600000.0;

    /** The longest delta time JUCE reads back (four bytes of a variable-length number): the
        most ticks one segment may span, since the Hits track has no event inside a segment.
    */
    constexpr std::int64_t mostTicksPerSegment = 0x0fffffff;

    /** JUCE writes tick positions as int; the last hit's note ends a sixteenth after it. */
    constexpr std::int64_t lastUsableTick = std::numeric_limits<int>::max() - tempoMapTicksPerQuarter / 4;

    juce::String bpmText (double bpm)
    {
        return formatFixed (bpm, 3) + " BPM";
    }

    juce::String meterText (const MapMeter& meter)
    {
        return juce::String (meter.numerator) + "/" + juce::String (meter.denominator);
    }

    /** A segment's name in typographic quotes: “Door slam”. */
    juce::String quoted (const juce::String& name)
    {
        static const juce::String open (juce::CharPointer_UTF8 ("\xe2\x80\x9c")), close (juce::CharPointer_UTF8 ("\xe2\x80\x9d"));
        return open + name + close;
    }

    double spanOf (const SegmentData& segment)
    {
        return std::isfinite (segment.resolvedDuration) ? std::max (0.0, segment.resolvedDuration) : 0.0;
    }

    //==============================================================================
    enum class TempoProblem
    {
        None,
        Unusable, /**< not finite or not above 0 */
        OutOfRange /**< beyond what a MIDI file holds */
    };

    /** The quarter-note tempo a segment is written at, before the file's length is considered. */
    struct PlannedTempo
    {
        double quarterTempo = 120.0;
        double tempo = 120.0; /**< as calculated */
        TempoProblem problem = TempoProblem::None;
    };

    PlannedTempo planTempo (const SegmentData& segment, double mapQuarterTempo)
    {
        // Tempos are per quarter note in the file: a beat of denominator D is 4 / D quarters.
        const auto toQuarters = 4.0 / mapMeterOf (segment).denominator;
        const auto tempo = calculatedTempo (segment);

        if (! (std::isfinite (tempo) && tempo > 0.0))
            return { mapQuarterTempo, tempo, TempoProblem::Unusable };

        const auto quarterTempo = tempo * toQuarters;

        if (quarterTempo < slowestQuarterTempo || quarterTempo > fastestQuarterTempo)
            return { juce::jlimit (slowestQuarterTempo, fastestQuarterTempo, quarterTempo), tempo, TempoProblem::OutOfRange };

        return { quarterTempo, tempo, TempoProblem::None };
    }

    //==============================================================================
    /** The bars laid so far: the meters that took effect, and a change waiting for its bar line. */
    class BarLines final
    {
    public:
        explicit BarLines (TempoMapLayout& layoutToFill)
            : layout (layoutToFill)
        {
        }

        /** A segment that spans ticks starts at tick in the given meter. */
        void startSegment (std::int64_t tick, const MapMeter& meter, const juce::String& segmentName)
        {
            takeEffectUpTo (tick);

            if (layout.meters.empty())
            {
                layout.meters.push_back ({ tick, meter, 1 });
                return;
            }

            const auto& inForce = layout.meters.back().meter;

            if (meter == (pending.has_value() ? pending->meter : inForce))
                return;

            // A change back to the meter in force within the same bar cancels the one waiting.
            if (meter == inForce)
            {
                pending.reset();
                return;
            }

            pending = Pending { meter, segmentName, tick, nextBarLine (tick) };
            takeEffectUpTo (tick);
        }

        /** Brings in the waiting meter when its bar line lies at or before tick. */
        void takeEffectUpTo (std::int64_t tick)
        {
            if (! pending.has_value() || pending->barLine > tick)
                return;

            const auto& last = layout.meters.back();
            const auto bar = detail::clampToInt (last.bar + (pending->barLine - last.tick) / last.meter.ticksPerBar());

            if (pending->barLine != pending->hitTick)
                layout.notes.add ("The " + meterText (pending->meter) + " of " + quoted (pending->segmentName) + " starts at bar "
                                  + juce::String (bar) + ", the first bar line after its hit.");

            layout.meters.push_back ({ pending->barLine, pending->meter, bar });
            pending.reset();
        }

        /** The timeline ends at tick: a change whose bar line lies beyond it is not written. */
        void finish (std::int64_t endTick)
        {
            takeEffectUpTo (endTick);

            if (pending.has_value())
                layout.notes.add ("The " + meterText (pending->meter) + " of " + quoted (pending->segmentName)
                                  + " is not written: the timeline ends before the first bar line after its hit.");

            pending.reset();
        }

    private:
        struct Pending
        {
            MapMeter meter;
            juce::String segmentName;
            std::int64_t hitTick = 0;
            std::int64_t barLine = 0;
        };

        std::int64_t nextBarLine (std::int64_t tick) const
        {
            const auto& last = layout.meters.back();
            const auto barTicks = last.meter.ticksPerBar();
            const auto into = (tick - last.tick) % barTicks;
            return into == 0 ? tick : tick + (barTicks - into);
        }

        TempoMapLayout& layout;
        std::optional<Pending> pending;
    };
} // namespace

//==============================================================================
MapMeter mapMeterOf (const SegmentData& segment)
{
    const auto d = segment.timeSigDenominator;
    const auto usableDenominator = d == 1 || d == 2 || d == 4 || d == 8 || d == 16 || d == 32;
    return { juce::jlimit (1, 255, segment.timeSigNumerator), usableDenominator ? d : 4 };
}

double calculatedTempo (const SegmentData& segment)
{
    switch (segment.mode)
    {
        case CalcMode::Tempo:
            return tempoForBars (segment);
        case CalcMode::PerfectFit:
            return nearestWholeBarsTempo (segment);
        case CalcMode::BarsBeats:
        case CalcMode::Duration:
        default:
            return segment.tempoBpm;
    }
}

//==============================================================================
TempoMapLayout layOutTempoMap (const std::vector<SegmentData>& segments)
{
    TempoMapLayout layout;
    std::vector<size_t> timeline;

    for (size_t i = 0; i < segments.size(); ++i)
        if (countsInTimeline (segments[i]))
            timeline.push_back (i);

    if (timeline.empty())
        return layout;

    // The written tempo of every segment with a span, so that a run of one tempo is known
    // from its first segment on.
    std::vector<PlannedTempo> plans (timeline.size());
    std::vector<bool> inRun (timeline.size(), false);

    {
        auto mapQuarterTempo = 120.0; // the map's tempo so far, for a segment without one
        std::optional<size_t> previous;

        for (size_t k = 0; k < timeline.size(); ++k)
        {
            if (spanOf (segments[timeline[k]]) <= 0.0)
                continue;

            plans[k] = planTempo (segments[timeline[k]], mapQuarterTempo);
            mapQuarterTempo = plans[k].quarterTempo;

            if (previous.has_value() && plans[*previous].quarterTempo == plans[k].quarterTempo)
                inRun[*previous] = inRun[k] = true;

            previous = k;
        }
    }

    BarLines bars (layout);
    std::int64_t tick = 0;
    std::int64_t fileUnits = 0; // the file's time at tick, in 1/960 µs
    double hitMicros = 0.0; // the time of the hit at tick, from the first hit, in µs
    double hitSeconds = 0.0;
    std::optional<std::int64_t> microsInForce;
    double largestDifference = 0.0;

    for (size_t k = 0; k < timeline.size(); ++k)
    {
        const auto& segment = segments[timeline[k]];
        const auto& name = segment.name;
        const auto d = spanOf (segment);
        const auto endMicros = hitMicros + d * 1.0e6;
        const auto meter = mapMeterOf (segment);

        MapSegment laid;
        laid.segmentIndex = static_cast<int> (timeline[k]);
        laid.startTick = tick;
        laid.startSeconds = hitSeconds;
        laid.endSeconds = hitSeconds + d;
        laid.meter = meter;
        laid.hasSpan = d > 0.0;
        laid.tempo = plans[k].quarterTempo * meter.denominator / 4.0;

        // Measured from the file's actual time, so an error left at one hit is made good at the next.
        const auto target = detail::saturatingInt64 (std::round (endMicros * static_cast<double> (unitsPerMicrosecond)));
        const auto needed = target - fileUnits;

        if (d > 0.0)
        {
            bars.takeEffectUpTo (tick);

            const auto room = std::min (mostTicksPerSegment, lastUsableTick - tick);
            const auto fewestTicks = needed > 0 ? needed / longestQuarterMicros + (needed % longestQuarterMicros != 0 ? 1 : 0) : 0;

            if (fewestTicks > room)
            {
                layout.notes.add ("The timeline is too long for a MIDI file: the hit at the end of " + name
                                  + " and the hits after it are not written");
                break;
            }

            if (meter.numerator != segment.timeSigNumerator || meter.denominator != segment.timeSigDenominator)
                layout.notes.add (name + " is in " + juce::String (segment.timeSigNumerator) + "/"
                                  + juce::String (segment.timeSigDenominator) + ", which a MIDI file cannot hold; written as "
                                  + meterText (meter));

            const auto toQuarters = 4.0 / meter.denominator;
            const auto& plan = plans[k];
            auto quarterTempo = plan.quarterTempo;
            auto asCalculated = plan.problem == TempoProblem::None;

            if (plan.problem == TempoProblem::Unusable)
                layout.notes.add (name + " has no usable tempo; written at " + bpmText (quarterTempo / toQuarters)
                                  + " so its hit stays on time");
            else if (plan.problem == TempoProblem::OutOfRange)
                layout.notes.add (name + "'s tempo of " + bpmText (plan.tempo) + " is beyond what a MIDI file holds; written at "
                                  + bpmText (quarterTempo / toQuarters) + " so its hit stays on time");

            std::int64_t ticks = -1;
            std::int64_t micros = 0;
            std::int64_t slowerTicks = 0;
            auto atRunTempo = false;

            if (inRun[k])
            {
                // The run's one tempo; the hit goes on its nearest tick.
                const auto runMicros = juce::jlimit<std::int64_t> (1, longestQuarterMicros, detail::saturatingInt64 (detail::roundHalfEven (60.0e6 / quarterTempo)));
                const auto nearest = needed > 0 ? (needed + runMicros / 2) / runMicros : 0;

                if (nearest <= room)
                {
                    ticks = nearest;
                    atRunTempo = std::abs (nearest * runMicros - needed) <= runTolerance;
                    micros = runMicros;
                }
            }

            if (! atRunTempo)
            {
                if (ticks < 0)
                {
                    const auto quarters = d * quarterTempo / 60.0;
                    ticks = detail::saturatingInt64 (detail::roundHalfEven (quarters * tempoMapTicksPerQuarter));

                    if (ticks > room)
                    {
                        ticks = room;
                        quarterTempo = static_cast<double> (ticks) / tempoMapTicksPerQuarter * 60.0 / d;

                        if (asCalculated)
                            layout.notes.add (name + " is too long for a MIDI file at " + bpmText (plan.tempo) + "; written at "
                                              + bpmText (quarterTempo / toQuarters) + " so its hit stays on time");

                        asCalculated = false;
                    }
                }

                // At the slowest tempo the file holds, a few ticks may be too short for the span; and
                // a span too short for one tick still gets one when its hit would otherwise be late.
                ticks = std::max (ticks, fewestTicks);

                if (ticks == 0 && needed > hitTolerance)
                    ticks = 1;

                if (ticks > 0)
                {
                    // One tempo for the whole segment when it puts the hit within the tolerance;
                    // otherwise the last ticks run one µs per quarter slower, which lands it exactly.
                    micros = juce::jlimit<std::int64_t> (1, longestQuarterMicros, detail::saturatingInt64 (detail::roundHalfEven (static_cast<double> (needed) / static_cast<double> (ticks))));

                    if (std::abs (ticks * micros - needed) > hitTolerance && needed / ticks >= 1)
                    {
                        micros = needed / ticks;
                        slowerTicks = needed - ticks * micros;
                    }
                }
            }

            if (ticks > 0)
            {
                bars.startSegment (tick, meter, name);

                if (! (atRunTempo && microsInForce == micros))
                    layout.tempos.push_back ({ tick, static_cast<int> (micros) });

                if (slowerTicks > 0)
                    layout.tempos.push_back ({ tick + ticks - slowerTicks, static_cast<int> (micros + 1) });

                microsInForce = slowerTicks > 0 ? micros + 1 : micros;

                if (asCalculated)
                {
                    for (const auto written : { micros, slowerTicks > 0 ? micros + 1 : micros })
                    {
                        const auto writtenTempo = 60.0e6 / static_cast<double> (written) / toQuarters;
                        largestDifference = std::max (largestDifference, std::abs (writtenTempo - plan.tempo));
                    }
                }

                fileUnits += ticks * micros + slowerTicks;
                tick += ticks;
            }

            laid.tempo = quarterTempo / toQuarters;
        }

        hitMicros = endMicros;
        hitSeconds += d;
        laid.endTick = tick;
        layout.segments.push_back (laid);
    }

    layout.endTick = tick;
    bars.finish (tick);

    // A timeline of zero-length segments still carries its meter and a tempo.
    if (layout.meters.empty())
    {
        layout.meters.push_back ({ 0, mapMeterOf (segments[timeline.front()]), 1 });
        layout.tempos.push_back ({ 0, 500000 });
    }

    if (largestDifference >= 0.0005)
        layout.notes.add ("The written tempos differ from the hit points' tempos by up to " + bpmText (largestDifference)
                          + ", so that every hit lands within 1 ms");

    return layout;
}

} // namespace spanmark
