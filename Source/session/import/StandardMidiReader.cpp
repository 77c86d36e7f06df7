/*
 * Parses the bytes with juce::MidiFile, then walks every track once, collecting marker and cue
 * point texts, tempo changes and the first SMPTE offset that reads as a time. readSmpteOffset
 * writes the rate into result and the time of tick 0 into collected's origin fields. The markers
 * are then sorted by tick and turned into seconds, either straight from an SMPTE division or
 * through the sorted tempo list, and each becomes a candidate in collected. A file that cannot be
 * parsed or has no usable division only adds a skip at place 1.
 */
#include "session/import/StandardMidiReader.h"

#include "session/io/TextDecoding.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

namespace spanmark::markers
{

namespace
{
    constexpr int markerEvent = 0x06;
    constexpr int cuePointEvent = 0x07;
    constexpr int smpteOffsetEvent = 0x54;

    /** The rates an SMPTE offset's rate bits name, and those counted the same way. */
    struct SmpteFamily
    {
        const char* base;
        int framesPerSecond;
        std::initializer_list<const char*> members;
    };

    // The rate bits sit above the five hour bits of the first data byte; masking with 3 keeps the
    // index inside the four families, so code 0 is 24, 1 is 25, 2 is 29.97 DF and 3 is 30.
    const SmpteFamily& smpteFamily (int rateCode)
    {
        static const SmpteFamily families[] = {
            { "24", 24, { "24", "23.976", "23.976 NDF", "48" } },
            { "25", 25, { "25", "50" } },
            { "29.97 DF", 30, { "29.97 DF", "59.94 DF" } },
            { "30", 30, { "30", "29.97", "29.97 NDF", "60", "59.94", "59.94 NDF" } },
        };

        return families[rateCode & 3];
    }

    struct Marker
    {
        double tick = 0.0;
        int track = 0;
        juce::String name;
    };

    /** Reads the SMPTE offset into the origin and sets the rate; false when it is not a time. */
    bool readSmpteOffset (const juce::MidiMessage& message, int track, HitPointImport& result, Collected& collected)
    {
        // Five data bytes are read below: rate and hours, minutes, seconds, frames and hundredths
        // of a frame.
        if (message.getMetaEventLength() < 5)
            return false;

        const auto* data = message.getMetaEventData();
        const auto& family = smpteFamily (data[0] >> 5);
        const int hours = data[0] & 0x1f, minutes = data[1], seconds = data[2], frames = data[3], hundredths = data[4];

        // Frames are checked against the family's count, so frame 25 is refused at 25 but accepted
        // at 29.97 DF, which counts 30.
        if (hours > 23 || minutes > 59 || seconds > 59 || frames >= family.framesPerSecond || hundredths > 99)
        {
            collected.skips.push_back ({ track, "the SMPTE offset is not a time: tick 0 is read as 00:00:00:00" });
            return false;
        }

        const auto fallback = result.frameRateLabel;
        const auto inFamily = std::any_of (family.members.begin(), family.members.end(), [&fallback] (const char* label)
                                           { return fallback == label; });
        // A fallback already in the family is kept: with the rate bits for 25 and a fallback of 50
        // the rate stays 50, while a fallback of 30 becomes 25.
        const auto rate = findFrameRate (inFamily ? fallback : juce::String (family.base));

        result.frameRateLabel = rate.label;
        result.frameRateFromFile = true;
        result.dropFrameFromFile = rate.dropFrame;

        // At twice the offset's rate a frame of the offset is two frames; its hundredths may
        // reach into the second.
        auto labelFrames = frames;
        auto extra = hundredths / 100.0;

        if (nominalFrameCount (rate) > family.framesPerSecond)
        {
            // At 50, for example, frames 12 and hundredths 60 give label frame 25 and a remaining
            // fraction of 0.2.
            labelFrames = frames * 2 + (hundredths >= 50 ? 1 : 0);
            extra = (hundredths % 50) / 50.0;
        }

        collected.origin = formatTimecodeFields ({ hours, minutes, seconds, labelFrames }, rate.dropFrame);
        collected.originFrames = extra;
        collected.originLine = track;
        collected.originWhat = "the SMPTE offset";
        return true;
    }
} // namespace

void readStandardMidiFile (const void* data, size_t size, HitPointImport& result, Collected& collected)
{
    collected.placeWord = "track";

    juce::MemoryInputStream in (data, size, false);
    juce::MidiFile file;

    if (! file.readFrom (in, false))
    {
        collected.skips.push_back ({ 1, "the MIDI file is damaged and could not be read" });
        return;
    }

    const auto timeFormat = static_cast<int> (file.getTimeFormat());
    // A negative division is SMPTE: the high byte holds minus the frames per second and the low
    // byte the ticks per frame, so 0xE728 gives 25 times 40, which is 1000 ticks a second.
    const auto smpteTicksPerSecond = timeFormat < 0 ? -(timeFormat >> 8) * (timeFormat & 0xff) : 0;

    if (timeFormat == 0 || (timeFormat < 0 && smpteTicksPerSecond <= 0))
    {
        collected.skips.push_back ({ 1, "the MIDI file has no time division" });
        return;
    }

    struct Tempo
    {
        double tick;
        double secondsPerQuarter;
    };

    std::vector<Tempo> tempos;
    std::vector<Marker> markers;
    // Set only once an offset was accepted, so an offset that fails the check leaves a later one
    // to be tried.
    auto smpteRead = false;

    for (int t = 0; t < file.getNumTracks(); ++t)
    {
        const auto& track = *file.getTrack (t);

        for (const auto* event : track)
        {
            const auto& message = event->message;

            if (! message.isMetaEvent())
                continue;

            const auto type = message.getMetaEventType();

            if (type == markerEvent || type == cuePointEvent)
            {
                const auto name = decodeExternalText (message.getMetaEventData(), static_cast<size_t> (juce::jmax (0, message.getMetaEventLength())));
                markers.push_back ({ message.getTimeStamp(), t + 1, name.trim() });
            }
            else if (message.isTempoMetaEvent())
            {
                // Time stamps here are ticks, since the file is never converted to seconds.
                tempos.push_back ({ message.getTimeStamp(), message.getTempoSecondsPerQuarterNote() });
            }
            else if (type == smpteOffsetEvent && ! smpteRead)
            {
                smpteRead = readSmpteOffset (message, t + 1, result, collected);
            }
        }
    }

    // The time of each marker through the tempo map, walked once in tick order (120 BPM until
    // the first tempo, as the standard says).
    std::stable_sort (tempos.begin(), tempos.end(), [] (const Tempo& a, const Tempo& b)
                      { return a.tick < b.tick; });
    // The sort is stable, so markers on one tick keep their track and event order.
    std::stable_sort (markers.begin(), markers.end(), [] (const Marker& a, const Marker& b)
                      { return a.tick < b.tick; });

    const auto ticksPerQuarter = static_cast<double> (timeFormat & 0x7fff);
    auto secondsPerTick = 0.5 / ticksPerQuarter;
    auto tempoTick = 0.0, tempoSeconds = 0.0;
    size_t nextTempo = 0;

    for (auto& marker : markers)
    {
        double seconds;

        if (timeFormat < 0)
        {
            // With an SMPTE division a tick is a fixed time, so tempo events play no part.
            seconds = marker.tick / smpteTicksPerSecond;
        }
        else
        {
            // Only tempos strictly before the marker are folded in; one on the marker's own tick
            // cannot change its time. Because the markers are in tick order, each tempo is passed
            // once: at 480 per quarter, a tempo of 0.4 s at tick 480 puts a marker at tick 960 at
            // 0.5 + 0.4 = 0.9 seconds.
            while (nextTempo < tempos.size() && tempos[nextTempo].tick < marker.tick)
            {
                tempoSeconds += (tempos[nextTempo].tick - tempoTick) * secondsPerTick;
                tempoTick = tempos[nextTempo].tick;
                secondsPerTick = tempos[nextTempo].secondsPerQuarter / ticksPerQuarter;
                ++nextTempo;
            }

            seconds = tempoSeconds + (marker.tick - tempoTick) * secondsPerTick;
        }

        collected.candidates.push_back (timedCandidate (marker.track, std::move (marker.name), seconds, 0.0));
    }
}

} // namespace spanmark::markers
