#include "engine/Timecode.h"
#include "session/import/HitPointImport.h"

#include <benchmark/benchmark.h>

namespace spanmark
{
namespace
{
    /** A marker list of count hits, one every 2 s 12 frames from 01:00:00:00, in the given format. */
    juce::String makeMarkerList (int count, MarkerFormat format)
    {
        const auto rate = findFrameRate ("29.97 DF");
        juce::String text;
        text.preallocateBytes (static_cast<size_t> (count) * 96 + 512);

        if (format == MarkerFormat::ProToolsText)
            text << "SESSION NAME:\tBench\nTIMECODE FORMAT:\t29.97 Drop Frame\n\nM A R K E R S  L I S T I N G\n"
                 << "#   \tLOCATION     \tTIME REFERENCE    \tUNITS    \tNAME                   \tTRACK NAME\tTRACK TYPE\tCOMMENTS\n";
        else if (format == MarkerFormat::Edl)
            text << "TITLE: BENCH\r\nFCM: DROP FRAME\r\n\r\n001  AX       V     C        00:00:00;00 10:00:00;00 01:00:00;00 11:00:00;00\r\n";

        for (int i = 0; i < count; ++i)
        {
            const auto timecode = secondsToTimecode (3600.0 + i * 2.4, rate);
            const auto name = "Hit point number " + juce::String (i + 1);

            if (format == MarkerFormat::ProToolsText)
                text << juce::String (i + 1).paddedRight (' ', 4) << "\t" << timecode << "  \t" << juce::String (i * 115200) << "\tSamples  \t" << name << "\tMarkers\tRuler\t\n";
            else if (format == MarkerFormat::Edl)
                text << "* LOC: " << timecode << " RED     " << name << "\r\n";
            else
                text << timecode << " - " << name << "\n";
        }

        return text;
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

} // namespace spanmark
