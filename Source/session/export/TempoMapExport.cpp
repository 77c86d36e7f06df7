#include "session/export/TempoMapExport.h"

#include "engine/EngineMath.h"
#include "engine/MusicalMeasures.h"
#include "engine/NumberText.h"
#include "engine/PerfectFit.h"
#include "engine/Timecode.h"
#include "engine/Timeline.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace spanmark
{
namespace
{
    constexpr int ticksPerSixteenth = tempoMapTicksPerQuarter / 4;

    /** File time is counted in units of 1/960 µs: a tick at a tempo of U µs per quarter note
        lasts exactly U units, so every sum of ticks times tempos is a whole number.
    */
    constexpr std::int64_t unitsPerMicrosecond = tempoMapTicksPerQuarter;

    /** How far a hit may lie from its time before a segment gets a second Set Tempo. Half the
        promised millisecond, so the file's readers have room for their own rounding.
    */
    constexpr std::int64_t hitTolerance = 500 * unitsPerMicrosecond;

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
    constexpr std::int64_t lastUsableTick = std::numeric_limits<int>::max() - ticksPerSixteenth;

    constexpr int markerEvent = 6;
    constexpr int trackNameEvent = 3;
    constexpr int hitNote = 60;
    constexpr std::uint8_t hitVelocity = 100;
    constexpr int hitChannel = 1;

    //==============================================================================
    struct SmpteRate
    {
        const char* label;
        std::uint8_t rateCode; // bits 5-6 of the hour byte: 0 = 24, 1 = 25, 2 = 30 drop-frame, 3 = 30
        int framesPerSecond; // of the written rate
        bool halved; // a rate twice the written one: the frame field is halved
    };

    // The SMPTE offset holds 24, 25, 30 drop-frame and 30 fps only (see smpteOffsetBytes).
    constexpr SmpteRate smpteRates[] = {
        { "23.976", 0, 24, false },
        { "24", 0, 24, false },
        { "25", 1, 25, false },
        { "29.97", 3, 30, false },
        { "29.97 DF", 2, 30, false },
        { "30", 3, 30, false },
        { "48", 0, 24, true },
        { "50", 1, 25, true },
        { "59.94", 3, 30, true },
        { "59.94 DF", 2, 30, true },
        { "60", 3, 30, true },
        { "23.976 NDF", 0, 24, false },
        { "29.97 NDF", 3, 30, false },
        { "59.94 NDF", 3, 30, true },
    };

    const SmpteRate& smpteRateOf (const juce::String& label)
    {
        for (const auto& rate : smpteRates)
            if (label == rate.label)
                return rate;

        return smpteRates[1]; // an unknown label counts as "24"
    }

    //==============================================================================
    struct MidiMeter
    {
        int numerator = 4;
        int denominator = 4;

        bool operator== (const MidiMeter& other) const noexcept
        {
            return numerator == other.numerator && denominator == other.denominator;
        }

        bool operator!= (const MidiMeter& other) const noexcept { return ! operator== (other); }
    };

    /** The meter as a MIDI file holds it: a numerator of 1 to 255 and a denominator whose 96 / D
        MIDI clocks per click is whole (1 to 32); any other denominator is written as 4.
    */
    MidiMeter midiMeterOf (const SegmentData& segment)
    {
        const auto d = segment.timeSigDenominator;
        const auto usableDenominator = d == 1 || d == 2 || d == 4 || d == 8 || d == 16 || d == 32;
        return { juce::jlimit (1, 255, segment.timeSigNumerator), usableDenominator ? d : 4 };
    }

    juce::MidiMessage timeSignatureEvent (const MidiMeter& meter)
    {
        std::uint8_t power = 0;

        while ((1 << power) < meter.denominator)
            ++power;

        // JUCE's own timeSignatureMetaEvent writes other clock values than these.
        const std::uint8_t data[] = { 0xff, 0x58, 0x04, static_cast<std::uint8_t> (meter.numerator), power, static_cast<std::uint8_t> (96 / meter.denominator), 8 };
        return juce::MidiMessage (data, static_cast<int> (sizeof (data)));
    }

    /** The tempo the segment's calculation stands for, in its own beats per minute. */
    double segmentTempo (const SegmentData& segment)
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

    juce::String bpmText (double bpm)
    {
        return formatFixed (bpm, 3) + " BPM";
    }
} // namespace

//==============================================================================
std::array<std::uint8_t, 5> smpteOffsetBytes (const juce::String& timecode, const juce::String& frameRateLabel)
{
    const auto& rate = smpteRateOf (frameRateLabel);
    const auto fields = parseTimecodeFields (timecode);
    auto frames = fields.frames;
    std::uint8_t hundredths = 0;

    if (rate.halved)
    {
        hundredths = (frames % 2) != 0 ? 50 : 0;
        frames /= 2;
    }

    return { static_cast<std::uint8_t> ((rate.rateCode << 5) | (fields.hours % 24)),
             static_cast<std::uint8_t> (juce::jmin (59, fields.minutes)),
             static_cast<std::uint8_t> (juce::jmin (59, fields.seconds)),
             static_cast<std::uint8_t> (juce::jmin (rate.framesPerSecond - 1, frames)),
             hundredths };
}

//==============================================================================
TempoMapMidi buildTempoMapMidi (const std::vector<SegmentData>& segments)
{
    TempoMapMidi result;
    std::vector<const SegmentData*> timeline;

    for (const auto& segment : segments)
        if (countsInTimeline (segment))
            timeline.push_back (&segment);

    if (timeline.empty())
        return result;

    juce::MidiMessageSequence tempoTrack, hitsTrack;
    tempoTrack.addEvent (juce::MidiMessage::textMetaEvent (trackNameEvent, "Tempo Map"), 0.0);
    hitsTrack.addEvent (juce::MidiMessage::textMetaEvent (trackNameEvent, "Hits"), 0.0);

    // The SMPTE offset: where tick 0 lies on the picture.
    const auto& first = *timeline.front();
    const auto smpte = smpteOffsetBytes (first.resolvedStart, first.frameRateLabel);
    const std::uint8_t smpteData[] = { 0xff, 0x54, 0x05, smpte[0], smpte[1], smpte[2], smpte[3], smpte[4] };
    tempoTrack.addEvent (juce::MidiMessage (smpteData, static_cast<int> (sizeof (smpteData))), 0.0);

    if (const auto fields = parseTimecodeFields (first.resolvedStart); fields.hours >= 24)
    {
        auto written = fields;
        written.hours %= 24;
        result.notes.add ("The start " + first.resolvedStart + " lies past 24 hours; the SMPTE offset reads "
                          + formatTimecodeFields (written, findFrameRate (first.frameRateLabel).dropFrame));
    }

    tempoTrack.addEvent (juce::MidiMessage::textMetaEvent (markerEvent, first.startName.isNotEmpty() ? first.startName : juce::String ("Start")), 0.0);

    std::vector<std::int64_t> hitTicks { 0 };
    std::int64_t tick = 0;
    std::int64_t fileUnits = 0; // the file's time at tick, in 1/960 µs
    double hitMicros = 0.0; // the time of the hit at tick, from the first hit, in µs
    double mapQuarterTempo = 120.0; // the map's tempo so far, for a segment without one
    std::optional<MidiMeter> writtenMeter;
    double largestDifference = 0.0;

    for (const auto* segment : timeline)
    {
        const auto& name = segment->name;
        const auto d = std::isfinite (segment->resolvedDuration) ? std::max (0.0, segment->resolvedDuration) : 0.0;
        const auto endMicros = hitMicros + d * 1.0e6;

        // Measured from the file's actual time, so an error left at one hit is made good at the next.
        const auto target = detail::saturatingInt64 (std::round (endMicros * static_cast<double> (unitsPerMicrosecond)));
        const auto needed = target - fileUnits;

        if (d > 0.0)
        {
            const auto room = std::min (mostTicksPerSegment, lastUsableTick - tick);
            const auto fewestTicks = needed > 0 ? needed / longestQuarterMicros + (needed % longestQuarterMicros != 0 ? 1 : 0) : 0;

            if (fewestTicks > room)
            {
                result.notes.add ("The timeline is too long for a MIDI file: the hit at the end of " + name
                                  + " and the hits after it are not written");
                break;
            }

            const auto meter = midiMeterOf (*segment);

            if (meter.numerator != segment->timeSigNumerator || meter.denominator != segment->timeSigDenominator)
                result.notes.add (name + " is in " + juce::String (segment->timeSigNumerator) + "/"
                                  + juce::String (segment->timeSigDenominator) + ", which a MIDI file cannot hold; written as "
                                  + juce::String (meter.numerator) + "/" + juce::String (meter.denominator));

            // Tempos are per quarter note in the file: a beat of denominator D is 4 / D quarters.
            const auto toQuarters = 4.0 / meter.denominator;
            const auto tempo = segmentTempo (*segment);
            auto quarterTempo = tempo * toQuarters;
            auto asCalculated = true;

            if (! (std::isfinite (tempo) && tempo > 0.0))
            {
                quarterTempo = mapQuarterTempo;
                asCalculated = false;
                result.notes.add (name + " has no usable tempo; written at " + bpmText (quarterTempo / toQuarters)
                                  + " so its hit stays on time");
            }
            else if (quarterTempo < slowestQuarterTempo || quarterTempo > fastestQuarterTempo)
            {
                quarterTempo = juce::jlimit (slowestQuarterTempo, fastestQuarterTempo, quarterTempo);
                asCalculated = false;
                result.notes.add (name + "'s tempo of " + bpmText (tempo) + " is beyond what a MIDI file holds; written at "
                                  + bpmText (quarterTempo / toQuarters) + " so its hit stays on time");
            }

            const auto quarters = d * quarterTempo / 60.0;
            auto ticks = detail::saturatingInt64 (detail::roundHalfEven (quarters * tempoMapTicksPerQuarter));

            if (ticks > room)
            {
                ticks = room;
                quarterTempo = static_cast<double> (ticks) / tempoMapTicksPerQuarter * 60.0 / d;

                if (asCalculated)
                    result.notes.add (name + " is too long for a MIDI file at " + bpmText (tempo) + "; written at "
                                      + bpmText (quarterTempo / toQuarters) + " so its hit stays on time");

                asCalculated = false;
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
                auto micros = juce::jlimit<std::int64_t> (1, longestQuarterMicros, detail::saturatingInt64 (detail::roundHalfEven (static_cast<double> (needed) / static_cast<double> (ticks))));
                std::int64_t slowerTicks = 0;

                if (std::abs (ticks * micros - needed) > hitTolerance && needed / ticks >= 1)
                {
                    micros = needed / ticks;
                    slowerTicks = needed - ticks * micros;
                }

                if (writtenMeter != meter)
                {
                    tempoTrack.addEvent (timeSignatureEvent (meter), static_cast<double> (tick));
                    writtenMeter = meter;
                }

                tempoTrack.addEvent (juce::MidiMessage::tempoMetaEvent (static_cast<int> (micros)), static_cast<double> (tick));

                if (slowerTicks > 0)
                    tempoTrack.addEvent (juce::MidiMessage::tempoMetaEvent (static_cast<int> (micros + 1)),
                                         static_cast<double> (tick + ticks - slowerTicks));

                if (asCalculated)
                {
                    for (const auto written : { micros, slowerTicks > 0 ? micros + 1 : micros })
                    {
                        const auto writtenTempo = 60.0e6 / static_cast<double> (written) / toQuarters;
                        largestDifference = std::max (largestDifference, std::abs (writtenTempo - tempo));
                    }
                }

                fileUnits += ticks * micros + slowerTicks;
                tick += ticks;
                mapQuarterTempo = quarterTempo;
            }
        }

        hitMicros = endMicros;
        tempoTrack.addEvent (juce::MidiMessage::textMetaEvent (markerEvent, name), static_cast<double> (tick));

        if (hitTicks.back() != tick)
            hitTicks.push_back (tick);
    }

    // A timeline of zero-length segments still carries its meter and a tempo.
    if (! writtenMeter.has_value())
    {
        tempoTrack.addEvent (timeSignatureEvent (midiMeterOf (first)), 0.0);
        tempoTrack.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0.0);
    }

    tempoTrack.addEvent (juce::MidiMessage::endOfTrack(), static_cast<double> (tick));

    // A sixteenth note on every hit, ended early when the next hit comes sooner.
    for (size_t i = 0; i < hitTicks.size(); ++i)
    {
        const auto on = hitTicks[i];
        auto off = on + ticksPerSixteenth;

        if (i + 1 < hitTicks.size())
            off = std::min (off, hitTicks[i + 1]);

        hitsTrack.addEvent (juce::MidiMessage::noteOn (hitChannel, hitNote, hitVelocity), static_cast<double> (on));
        hitsTrack.addEvent (juce::MidiMessage::noteOff (hitChannel, hitNote), static_cast<double> (off));
    }

    if (largestDifference >= 0.0005)
        result.notes.add ("The written tempos differ from the hit points' tempos by up to " + bpmText (largestDifference)
                          + ", so that every hit lands within 1 ms");

    juce::MidiFile file;
    file.setTicksPerQuarterNote (tempoMapTicksPerQuarter);
    file.addTrack (tempoTrack);
    file.addTrack (hitsTrack);

    {
        // The stream sets the block's final size when it is flushed and when it goes.
        juce::MemoryOutputStream out (result.bytes, false);
        file.writeTo (out, 1);
    }

    return result;
}

} // namespace spanmark
