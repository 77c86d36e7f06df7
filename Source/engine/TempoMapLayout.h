#pragma once

#include "engine/SegmentData.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

/*  The timeline laid out in the ticks of a tempo map: where each hit lands, which tempo and
    meter are in force where, and what could not be held as it was asked for. The tempo map
    export writes this as a MIDI file and the bar map reads it as bars, so both count the same
    bars.
*/
namespace spanmark
{

/** The division of every tempo map: ticks per quarter note. */
inline constexpr int tempoMapTicksPerQuarter = 960;

/** A meter as a tempo map holds it: a numerator of 1 to 255 and a denominator of 1, 2, 4, 8,
    16 or 32.
*/
struct MapMeter
{
    int numerator = 4;
    int denominator = 4;

    /** The ticks of one beat (a 1/denominator note). */
    std::int64_t ticksPerBeat() const noexcept { return 4 * tempoMapTicksPerQuarter / denominator; }

    /** The ticks of one whole bar. */
    std::int64_t ticksPerBar() const noexcept { return numerator * ticksPerBeat(); }

    bool operator== (const MapMeter& other) const noexcept
    {
        return numerator == other.numerator && denominator == other.denominator;
    }

    bool operator!= (const MapMeter& other) const noexcept { return ! operator== (other); }
};

/** The segment's meter as a tempo map holds it: the numerator clamped into 1 to 255, and any
    denominator other than 1, 2, 4, 8, 16 or 32 as 4.
*/
MapMeter mapMeterOf (const SegmentData& segment);

/** The tempo the segment's calculation settles on, in its own beats per minute: Tempo, the
    tempo that fits its bars; Perfect Fit, the first "Tempo Options" tempo; otherwise its own.
*/
double calculatedTempo (const SegmentData& segment);

/** A Set Tempo: microseconds per quarter note from a tick on. */
struct MapTempoEvent
{
    std::int64_t tick = 0;
    int microsPerQuarter = 500000;
};

/** A meter taking effect at a bar line. */
struct MapMeterEvent
{
    std::int64_t tick = 0;
    MapMeter meter;
    int bar = 1; /**< The number of the bar it starts. */
};

/** One segment of the timeline as laid out: its hit is at endTick. */
struct MapSegment
{
    int segmentIndex = 0; /**< Into the segments given. */
    std::int64_t startTick = 0;
    std::int64_t endTick = 0;
    double startSeconds = 0.0; /**< Its start, from the first hit. */
    double endSeconds = 0.0; /**< Its hit, from the first hit. */
    double tempo = 120.0; /**< As written, in its own beats per minute. */
    MapMeter meter;
    bool hasSpan = false; /**< Its span is above 0 s: it adds a hit of its own. */
};

/** The timeline in ticks. */
struct TempoMapLayout
{
    std::vector<MapSegment> segments; /**< Every segment written, in order; empty when none counts. */
    std::vector<MapTempoEvent> tempos; /**< In tick order. */
    std::vector<MapMeterEvent> meters; /**< In tick order; the first at tick 0. */
    juce::StringArray notes; /**< What the user should know about the map. */
    std::int64_t endTick = 0; /**< The last hit's tick. */
};

/** Lays out the segments that count in the timeline, in list order (segments resolved by the
    timeline walk, engine/Timeline.h; standalone and negative ones are left out).

    Tick 0 is the first hit, the start of the first segment that counts; every segment's end is
    a hit. A segment gets round (duration × tempo / 60 × 960 × 4 / denominator) ticks and a
    Set Tempo at its first tick whose value puts its end hit within 1 ms of its time (the
    rounding error is carried forward; a very long segment gets a second Set Tempo when one
    value cannot hold it). Consecutive segments whose written tempos are equal share one Set
    Tempo at that tempo, each hit on the nearest tick; one of them gets a Set Tempo of its own
    only when its hit would otherwise land more than a millisecond off.

    A segment whose meter differs from the one before brings that meter in at the first bar
    line at or after its start, so that every bar is whole; of several changes within one bar
    the last takes effect. A change moved to a later bar line gets a note; one that would take
    effect after the last hit is not written, with a note.

    What a MIDI file cannot hold is written as near as it can be, with a note: a tempo that is
    not finite or not above 0 (the map's tempo so far is kept, 120 BPM at first), a quarter-note
    tempo outside 4 to 600,000 BPM, a meter a MIDI file cannot hold, and a timeline whose ticks
    would pass the file's limits (the hits beyond are left out). When the written tempos differ
    from the segments' tempos by 0.0005 BPM or more, a last note gives the largest difference.
*/
TempoMapLayout layOutTempoMap (const std::vector<SegmentData>& segments);

} // namespace spanmark
