/*
 * Times the hit-point import for five marker formats, each followed by segmentsFromHits. Three
 * text lists go through readHitPoints, and two byte formats, a MIDI file and Final Cut XML, go
 * through readHitPointBytes. The input is generated once per benchmark, outside the timed loop,
 * with the marker count taken from the argument. Each iteration checks the number of segments
 * against the number of markers and flags the run as an error on a mismatch. Throughput is
 * reported in markers.
 */
#include "engine/Timecode.h"
#include "session/import/HitPointImport.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <benchmark/benchmark.h>

namespace spanmark
{
namespace
{
    /** A marker list of count hits, one every 2 s 12 frames from 01:00:00:00, in the given format. */
    juce::String makeMarkerList (int count, MarkerFormat format)
    {
        // All three text formats write 29.97 drop-frame timecode, matching the headers that
        // declare drop frame.
        const auto rate = findFrameRate ("29.97 DF");
        juce::String text;
        // Reserves about 96 bytes per marker line plus room for a header, so building 10,000 lines
        // does not keep reallocating.
        text.preallocateBytes (static_cast<size_t> (count) * 96 + 512);

        // Only Pro Tools text and EDL get a header; a plain list is one "timecode - name" line per
        // marker.
        if (format == MarkerFormat::ProToolsText)
            text << "SESSION NAME:\tBench\nTIMECODE FORMAT:\t29.97 Drop Frame\n\nM A R K E R S  L I S T I N G\n"
                 << "#   \tLOCATION     \tTIME REFERENCE    \tUNITS    \tNAME                   \tTRACK NAME\tTRACK TYPE\tCOMMENTS\n";
        else if (format == MarkerFormat::Edl)
            text << "TITLE: BENCH\r\nFCM: DROP FRAME\r\n\r\n001  AX       V     C        00:00:00;00 10:00:00;00 01:00:00;00 11:00:00;00\r\n";

        for (int i = 0; i < count; ++i)
        {
            // Markers start at one hour and are 2.4 s apart.
            const auto timecode = secondsToTimecode (3600.0 + i * 2.4, rate);
            const auto name = "Hit point number " + juce::String (i + 1);

            // The samples column grows by 115200 per marker, which is the 2.4 s step at 115200 /
            // 2.4 = 48000 samples per second.
            if (format == MarkerFormat::ProToolsText)
                text << juce::String (i + 1).paddedRight (' ', 4) << "\t" << timecode << "  \t" << juce::String (i * 115200) << "\tSamples  \t" << name << "\tMarkers\tRuler\t\n";
            else if (format == MarkerFormat::Edl)
                text << "* LOC: " << timecode << " RED     " << name << "\r\n";
            else
                text << timecode << " - " << name << "\n";
        }

        return text;
    }

    /** A MIDI file of count markers, one every 2.4 s, with a tempo change at each as in a tempo
        map, and an SMPTE offset of 01:00:00;00 at 29.97 DF.
    */
    juce::MemoryBlock makeMidiMarkers (int count)
    {
        juce::MidiMessageSequence track;
        const std::uint8_t smpte[] = { 0xff, 0x54, 0x05, (2 << 5) | 1, 0, 0, 0, 0 };
        track.addEvent (juce::MidiMessage (smpte, static_cast<int> (sizeof (smpte)), 0.0));

        for (int i = 0; i < count; ++i)
        {
            // Each marker falls four quarter notes after the previous one, at 960 ticks per
            // quarter, so marker i lands on tick 3840 × i.
            const auto tick = static_cast<double> (i) * 4 * 960;
            // A tempo event shares each marker's tick and alternates between 600000 and 400000
            // microseconds per quarter (100 and 150 BPM), so the tempo changes at every marker.
            track.addEvent (juce::MidiMessage::tempoMetaEvent (i % 2 == 0 ? 600000 : 400000), tick);
            track.addEvent (juce::MidiMessage::textMetaEvent (6, "Hit point number " + juce::String (i + 1)), tick);
        }

        juce::MidiFile file;
        file.setTicksPerQuarterNote (960);
        file.addTrack (track);
        juce::MemoryOutputStream out;
        // Written as a format 1 MIDI file.
        file.writeTo (out, 1);
        return out.getMemoryBlock();
    }

    /** A Final Cut Pro 7 XML sequence at 29.97 DF holding count markers, one every 72 frames. */
    juce::String makeFinalCutXml (int count)
    {
        juce::MemoryOutputStream out;
        // The timecode block gives 01:00:00;00 as frame 107892, the drop-frame count for one hour:
        // 108000 frames at 30 fps, less 2 frames in each of 54 minutes.
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xmeml>\n<xmeml version=\"4\">\n<sequence id=\"sequence-1\">\n"
            << "<rate><timebase>30</timebase><ntsc>TRUE</ntsc></rate><name>Bench</name>\n"
            << "<media><video><track><clipitem id=\"clipitem-1\"><name>Picture</name><start>0</start><end>" << juce::String (count * 72)
            << "</end></clipitem></track></video></media>\n"
            << "<timecode><rate><timebase>30</timebase><ntsc>TRUE</ntsc></rate><string>01:00:00;00</string><frame>107892</frame>"
            << "<displayformat>DF</displayformat></timecode>\n";

        for (int i = 0; i < count; ++i)
            out << "<marker><comment></comment><name>Hit point number " << juce::String (i + 1) << "</name><in>" << juce::String (i * 72)
                << "</in><out>-1</out></marker>\n";

        out << "</sequence>\n</xmeml>\n";
        return out.toUTF8();
    }

    /** Reading 10,000 markers of a file's bytes and building their segments, as the window does. */
    void hitPointImportReadBytes (benchmark::State& state, MarkerFormat format)
    {
        const auto count = static_cast<int> (state.range (0));
        // Every format other than the MIDI file gets Final Cut XML, copied into a MemoryBlock so
        // that both paths pass readHitPointBytes raw bytes.
        const auto bytes = format == MarkerFormat::StandardMidiFile ? makeMidiMarkers (count) : [count]
        {
            const auto text = makeFinalCutXml (count);
            return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
        }();
        // The same default SegmentData is passed to segmentsFromHits as the prototype on every
        // iteration.
        const SegmentData prototype;

        for (auto _ : state)
        {
            const auto import = readHitPointBytes (bytes, "bench", "24");
            const auto segments = segmentsFromHits (import, prototype);

            // The check expects one segment fewer than markers, 9,999 for 10,000; any other size
            // reports the run as an error.
            if (segments.size() + 1 != static_cast<size_t> (count))
                state.SkipWithError ("not every marker was read");

            benchmark::DoNotOptimize (segments.data());
        }

        // Items are markers, so the report reads as markers per second.
        state.SetItemsProcessed (state.iterations() * count);
    }

    /** Reading a list of 10,000 markers and building its segments, as the import does. */
    void hitPointImportRead (benchmark::State& state, MarkerFormat format)
    {
        const auto count = static_cast<int> (state.range (0));
        const auto text = makeMarkerList (count, format);
        const SegmentData prototype;

        for (auto _ : state)
        {
            const auto import = readHitPoints (text, "24");
            const auto segments = segmentsFromHits (import, prototype);

            if (segments.size() + 1 != static_cast<size_t> (count))
                state.SkipWithError ("not every marker was read");

            benchmark::DoNotOptimize (segments.data());
        }

        state.SetItemsProcessed (state.iterations() * count);
    }
}

BENCHMARK_CAPTURE (hitPointImportRead, plainList, MarkerFormat::PlainList)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (hitPointImportRead, proTools, MarkerFormat::ProToolsText)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (hitPointImportRead, edl, MarkerFormat::Edl)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (hitPointImportReadBytes, midiMarkers, MarkerFormat::StandardMidiFile)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (hitPointImportReadBytes, finalCutXml, MarkerFormat::FinalCutXml)->Arg (10000)->Unit (benchmark::kMillisecond);

} // namespace spanmark
