/*  Hit point import: the input is a file as the import command reads it (the first byte picks
    the frame rate of the selected segment, the rest is the file's bytes: text in any format,
    Final Cut Pro XML, or a MIDI file), read as a marker list, turned into segments and set as
    the session.

    Properties: nothing crashes; the rate is one of the table's; every hit's label reads back to
    itself and its time lies within a frame of it; a refused file has no hits; a file with
    locators and cuts shows its locators; for a marker list the segments are chained, in time
    order, start and end where the hits are, and n distinct hits make n - 1 segments (one for a
    single hit); for Spanmark's CSV there is one segment per hit.
*/

#include "FuzzInput.h"

#include "engine/Timecode.h"
#include "session/import/HitPointImport.h"
#include "session/model/AppState.h"

#include <cmath>
#include <set>

namespace spanmark::fuzz
{
namespace
{
    void checkImport (const HitPointImport& import)
    {
        require (findFrameRate (import.frameRateLabel).label == import.frameRateLabel, "the import's rate is in the table", import.frameRateLabel);

        for (const auto& line : import.skipped)
            require (line.startsWith ("line ") || line.startsWith ("track ") || line.startsWith ("marker ") || line.startsWith ("file: "),
                     "skipped lines say where",
                     line);

        require (import.refusal.isEmpty() || import.hits.empty(), "a refused file has no hits", import.refusal);

        if (import.offersHitSource())
            require (import.hitsFrom == HitSource::Locators && import.hits.size() == import.locators.size(), "the locators are shown first");

        if (import.format == MarkerFormat::SpanmarkCsv)
        {
            require (import.segments.size() == import.hits.size(), "one CSV segment per hit");
            return;
        }

        require (import.segments.empty(), "only a CSV import rebuilds segments");

        const auto rate = findFrameRate (import.frameRateLabel);

        for (const auto& hit : import.hits)
        {
            require (secondsToTimecode (timecodeToSeconds (hit.timecode, rate), rate) == hit.timecode, "every hit's label reads back to itself", hit.timecode + " at " + rate.label);
            const auto labelTime = timecodeToSeconds (hit.timecode, rate);
            require (std::abs (hit.seconds - labelTime) <= 1.0 / rate.fps + 1.0e-6, "a hit's time lies within a frame of its label", hit.timecode);
        }
    }

    void checkSegments (const HitPointImport& import, const AppState& session)
    {
        const auto& segments = session.getSegments();

        if (import.format == MarkerFormat::SpanmarkCsv)
        {
            require (segments.size() == juce::jmax<size_t> (1, import.segments.size()), "the session holds the rebuilt segments");
            return;
        }

        std::set<juce::String> distinct;

        for (const auto& hit : import.hits)
            distinct.insert (hit.timecode);

        const auto expected = distinct.size() <= 1 ? size_t (1) : distinct.size() - 1;
        require (segments.size() == expected, "n distinct hits make n - 1 segments", juce::String ((int) distinct.size()) + " hits, " + juce::String ((int) segments.size()) + " segments");

        if (distinct.empty())
            return;

        const auto rate = findFrameRate (import.frameRateLabel);
        auto previousEnd = -1.0;

        for (size_t i = 0; i < segments.size(); ++i)
        {
            const auto& s = segments[i];
            const auto start = timecodeToSeconds (s.resolvedStart, rate);
            const auto end = timecodeToSeconds (s.resolvedEnd, rate);

            require (s.frameRateLabel == rate.label, "segments take the import's rate", s.frameRateLabel);
            require (s.chainedToTimeline && countsInTimeline (s), "segments are chained and count", s.name);
            require (s.resolvedStart == s.startTimecode && s.resolvedEnd == s.endTimecode, "resolved labels are the hits' labels", s.resolvedStart + " " + s.startTimecode + " " + s.resolvedEnd + " " + s.endTimecode);
            require (distinct.count (s.resolvedStart) == 1 && distinct.count (s.resolvedEnd) == 1, "segments start and end at hits", s.resolvedStart + " " + s.resolvedEnd);
            require (distinct.size() == 1 ? start == end : start < end, "segments run forward in time", s.resolvedStart + " " + s.resolvedEnd);
            require (i == 0 || start == previousEnd, "each segment starts where the previous one ends", s.resolvedStart);
            previousEnd = end;
        }
    }
}
} // namespace spanmark::fuzz

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace spanmark;

    if (size == 0)
        return 0;

    const auto& rates = getFrameRates();
    const auto fallback = rates[data[0] % rates.size()].label;
    const juce::MemoryBlock bytes (data + 1, size - 1);

    const auto import = readHitPointBytes (bytes, "fuzz.txt", fallback);
    fuzz::checkImport (import);

    SegmentData prototype;
    prototype.frameRateLabel = fallback;

    AppState session;
    session.setSegments (segmentsFromHits (import, prototype));
    fuzz::checkSegments (import, session);

    session.buildCsv();
    session.getAllResultsText();
    return 0;
}
