/*
 * Turns the segments that count in the timeline into a two-track format-1 Standard MIDI File: a
 * tempo track carrying the SMPTE offset, a start marker, the meters and tempos from layOutTempoMap
 * and a marker at each segment's end tick, and a hits track with a short note at the start and at
 * each distinct segment end. smpteOffsetBytes maps a frame rate label onto the file's four SMPTE
 * rate codes through a table, halving the frame field for double rates. Events are added in tick
 * order, so each one goes to the end of its track, and the finished file is written into the
 * result's memory block.
 */
#include "session/export/TempoMapExport.h"

#include "engine/TempoMapLayout.h"
#include "engine/Timecode.h"
#include "engine/Timeline.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

namespace spanmark
{
namespace
{
    // A quarter note split into four; at 960 ticks per quarter this is 240 ticks.
    constexpr int ticksPerSixteenth = tempoMapTicksPerQuarter / 4;

    // Standard MIDI meta event types: 6 is a marker, 3 a track name.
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

        // Index 1 is the "24" entry, so an unknown label gets rate code 0, 24 frames per second
        // and no halving.
        return smpteRates[1]; // an unknown label counts as "24"
    }

    juce::MidiMessage timeSignatureEvent (const MapMeter& meter)
    {
        // The file stores the denominator as a power of two: 8 gives 3 and 4 gives 2. A
        // denominator that is not a power of two rounds up, so 6 is written as 8.
        std::uint8_t power = 0;

        while ((1 << power) < meter.denominator)
            ++power;

        // JUCE's own timeSignatureMetaEvent writes other clock values than these.
        const std::uint8_t data[] = { 0xff, 0x58, 0x04, static_cast<std::uint8_t> (meter.numerator), power, static_cast<std::uint8_t> (96 / meter.denominator), 8 };
        return juce::MidiMessage (data, static_cast<int> (sizeof (data)));
    }
} // namespace

//==============================================================================
std::array<std::uint8_t, 5> smpteOffsetBytes (const juce::String& timecode, const juce::String& frameRateLabel)
{
    const auto& rate = smpteRateOf (frameRateLabel);
    const auto fields = parseTimecodeFields (timecode);
    auto frames = fields.frames;
    std::uint8_t hundredths = 0;

    // At "48", frame 37 becomes frame 18 with 50 hundredths, and frame 36 becomes frame 18 with 0.
    if (rate.halved)
    {
        hundredths = (frames % 2) != 0 ? 50 : 0;
        frames /= 2;
    }

    // Example: "29.97 DF" at hour 25 gives (2 << 5) | 1 = 0x41. Minutes and seconds are capped at
    // 59 and frames at the written rate's last frame, so no byte goes out of range.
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
    // Tick 0 is the start of the first segment that counts, read at that segment's own frame rate.
    const auto smpte = smpteOffsetBytes (first.resolvedStart, first.frameRateLabel);
    const std::uint8_t smpteData[] = { 0xff, 0x54, 0x05, smpte[0], smpte[1], smpte[2], smpte[3], smpte[4] };
    tempoTrack.addEvent (juce::MidiMessage (smpteData, static_cast<int> (sizeof (smpteData))), 0.0);

    // The offset keeps only hours modulo 24, so a later start gets a note showing the timecode
    // that is actually written.
    if (const auto fields = parseTimecodeFields (first.resolvedStart); fields.hours >= 24)
    {
        auto written = fields;
        written.hours %= 24;
        result.notes.add ("The start " + first.resolvedStart + " lies past 24 hours; the SMPTE offset reads "
                          + formatTimecodeFields (written, findFrameRate (first.frameRateLabel).dropFrame));
    }

    tempoTrack.addEvent (juce::MidiMessage::textMetaEvent (markerEvent, first.startName.isNotEmpty() ? first.startName : juce::String ("Start")), 0.0);

    const auto layout = layOutTempoMap (segments);
    // The start is a hit at tick 0. Each segment's end tick follows it, and a tick equal to the
    // one before is skipped, so two segments ending together give one note.
    std::vector<std::int64_t> hitTicks { 0 };

    for (const auto& laid : layout.segments)
        if (hitTicks.back() != laid.endTick)
            hitTicks.push_back (laid.endTick);

    // In tick order, so that each event is added at the end of the track; at one tick the
    // meter comes first, then the tempo, then the marker.
    auto meter = layout.meters.begin();
    auto tempo = layout.tempos.begin();

    for (const auto& laid : layout.segments)
    {
        // A meter or tempo at or before this segment's end tick is added before the end marker,
        // which keeps the order meter, tempo, marker at a shared tick.
        for (; meter != layout.meters.end() && meter->tick <= laid.endTick; ++meter)
            tempoTrack.addEvent (timeSignatureEvent (meter->meter), static_cast<double> (meter->tick));

        for (; tempo != layout.tempos.end() && tempo->tick <= laid.endTick; ++tempo)
            tempoTrack.addEvent (juce::MidiMessage::tempoMetaEvent (tempo->microsPerQuarter), static_cast<double> (tempo->tick));

        // segmentIndex indexes the full segments list, not the filtered timeline, so standalone
        // segments in between do not shift the names.
        tempoTrack.addEvent (juce::MidiMessage::textMetaEvent (markerEvent, segments[static_cast<size_t> (laid.segmentIndex)].name),
                             static_cast<double> (laid.endTick));
    }

    // Meters and tempos after the last segment's end tick are still written, in tick order.
    for (; meter != layout.meters.end(); ++meter)
        tempoTrack.addEvent (timeSignatureEvent (meter->meter), static_cast<double> (meter->tick));

    for (; tempo != layout.tempos.end(); ++tempo)
        tempoTrack.addEvent (juce::MidiMessage::tempoMetaEvent (tempo->microsPerQuarter), static_cast<double> (tempo->tick));

    const auto tick = layout.endTick;
    result.notes.addArray (layout.notes);

    // The tempo track ends at the layout's end tick.
    tempoTrack.addEvent (juce::MidiMessage::endOfTrack(), static_cast<double> (tick));

    // A sixteenth note on every hit, ended early when the next hit comes sooner.
    for (size_t i = 0; i < hitTicks.size(); ++i)
    {
        const auto on = hitTicks[i];
        // Hits at 0 and 100 give a note from 0 to 100 instead of 0 to 240, so two notes never
        // overlap.
        auto off = on + ticksPerSixteenth;

        if (i + 1 < hitTicks.size())
            off = std::min (off, hitTicks[i + 1]);

        hitsTrack.addEvent (juce::MidiMessage::noteOn (hitChannel, hitNote, hitVelocity), static_cast<double> (on));
        hitsTrack.addEvent (juce::MidiMessage::noteOff (hitChannel, hitNote), static_cast<double> (off));
    }

    juce::MidiFile file;
    file.setTicksPerQuarterNote (tempoMapTicksPerQuarter);
    file.addTrack (tempoTrack);
    file.addTrack (hitsTrack);

    {
        // The stream sets the block's final size when it is flushed and when it goes.
        juce::MemoryOutputStream out (result.bytes, false);
        // Format 1: the tempo track and the hits track play together.
        file.writeTo (out, 1);
    }

    return result;
}

} // namespace spanmark
