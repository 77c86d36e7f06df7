#include "session/import/HitPointImport.h"

#include "engine/Timecode.h"
#include "session/export/CsvSchema.h"
#include "session/import/AvidMarkersReader.h"
#include "session/import/EdlReader.h"
#include "session/import/MarkerCollection.h"
#include "session/import/MarkerText.h"
#include "session/import/PlainListReader.h"
#include "session/import/ProToolsTextReader.h"
#include "session/import/SpanmarkCsvReader.h"

#include <algorithm>

namespace spanmark
{

using namespace markers;

namespace
{
    /** Reads the collected labels at the import's rate into hits and skipped lines. */
    void finish (HitPointImport& result, Collected& collected)
    {
        if (collected.semicolonSeen)
            result.dropFrameFromFile = true;

        if (result.dropFrameFromFile && ! result.frameRateFromFile)
            result.frameRateLabel = dropFrameTwin (result.frameRateLabel);

        const auto rate = findFrameRate (result.frameRateLabel);
        result.hits.reserve (collected.candidates.size());

        for (auto& candidate : collected.candidates)
        {
            ImportedHit hit;
            juce::String reason;

            if (readLabel (candidate.timecode, rate, hit, reason))
            {
                hit.name = std::move (candidate.name);
                result.hits.push_back (std::move (hit));
            }
            else
            {
                collected.skips.push_back ({ candidate.line, reason });
            }
        }

        std::stable_sort (collected.skips.begin(), collected.skips.end(), [] (const Skip& a, const Skip& b)
                          { return a.line < b.line; });

        for (const auto& skip : collected.skips)
            result.skipped.add ("line " + juce::String (skip.line) + ": " + skip.reason);
    }

    /** Tells the format from the content: Spanmark's CSV header on the first line, the Pro Tools
        markers title on any line, an EDL's TITLE: or FCM: first line or any event line, mostly
        Avid marker lines; anything else is a plain list.
    */
    MarkerFormat sniffFormat (const std::vector<Line>& lines)
    {
        if (! lines.empty() && lines.front().text == csvHeader)
            return MarkerFormat::SpanmarkCsv;

        View firstLine;
        size_t nonEmpty = 0, avidLines = 0;

        for (const auto& line : lines)
        {
            const auto text = trim (line.text);

            if (text.empty())
                continue;

            if (nonEmpty++ == 0)
                firstLine = text;

            if (text == proToolsMarkersTitle)
                return MarkerFormat::ProToolsText;

            if (isAvidMarkerLine (line.text))
                ++avidLines;
        }

        if (startsWith (firstLine, "TITLE:") || startsWith (firstLine, "FCM:"))
            return MarkerFormat::Edl;

        for (const auto& line : lines)
            if (isEdlEventLine (splitWords (line.text)))
                return MarkerFormat::Edl;

        if (avidLines > 0 && avidLines * 2 >= nonEmpty)
            return MarkerFormat::AvidMarkers;

        return MarkerFormat::PlainList;
    }
} // namespace

//==============================================================================
juce::String markerFormatName (MarkerFormat format)
{
    switch (format)
    {
        case MarkerFormat::PlainList:
            return "Plain list of timecodes";
        case MarkerFormat::SpanmarkCsv:
            return "Spanmark CSV";
        case MarkerFormat::Edl:
            return "CMX3600 EDL";
        case MarkerFormat::AvidMarkers:
            return "Avid marker list";
        case MarkerFormat::ProToolsText:
            return "Pro Tools session info";
        case MarkerFormat::Unknown:
            break;
    }

    return "Unknown";
}

HitPointImport readHitPoints (const juce::String& text, const juce::String& fallbackFrameRateLabel)
{
    HitPointImport result;
    result.frameRateLabel = findFrameRate (fallbackFrameRateLabel).label;

    auto view = View (text.toRawUTF8());

    if (startsWith (view, "\xef\xbb\xbf"))
        view.remove_prefix (3);

    const auto lines = splitLines (view);
    Collected collected;

    result.format = sniffFormat (lines);

    switch (result.format)
    {
        case MarkerFormat::ProToolsText:
            readProToolsText (lines, result, collected);
            break;
        case MarkerFormat::Edl:
            readEdl (lines, result, collected);
            break;
        case MarkerFormat::AvidMarkers:
            readAvidMarkers (lines, collected);
            break;
        case MarkerFormat::SpanmarkCsv:
            readSpanmarkCsv (lines, result, collected);
            break;
        case MarkerFormat::PlainList:
        case MarkerFormat::Unknown:
            if (! readPlainList (lines, collected))
                result.format = MarkerFormat::Unknown;
            break;
    }

    finish (result, collected);
    return result;
}

std::vector<SegmentData> segmentsFromHits (const HitPointImport& import, const SegmentData& prototype)
{
    if (import.format == MarkerFormat::SpanmarkCsv)
        return import.segments;

    const auto rate = findFrameRate (import.frameRateLabel);

    struct Hit
    {
        double seconds;
        juce::String timecode;
        juce::StringArray names;
    };

    std::vector<Hit> sorted;
    sorted.reserve (import.hits.size());

    for (const auto& hit : import.hits)
    {
        // Labels from readHitPoints come through unchanged; others are carried and snapped to a
        // label that exists at the rate, so each resolved label reads back to itself.
        auto timecode = secondsToTimecode (timecodeToSeconds (normaliseTimecode (hit.timecode, rate), rate), rate);
        const auto seconds = timecodeToSeconds (timecode, rate);
        sorted.push_back ({ seconds, std::move (timecode), juce::StringArray (hit.name) });
    }

    std::stable_sort (sorted.begin(), sorted.end(), [] (const Hit& a, const Hit& b)
                      { return a.seconds < b.seconds; });

    // Hits on the same frame become one; a name already there (an EDL's video and audio events
    // of one clip) is not repeated.
    std::vector<Hit> merged;
    merged.reserve (sorted.size());

    for (auto& hit : sorted)
    {
        if (merged.empty() || merged.back().seconds != hit.seconds)
        {
            hit.names.removeEmptyStrings();
            merged.push_back (std::move (hit));
        }
        else if (hit.names[0].isNotEmpty())
        {
            merged.back().names.addIfNotAlreadyThere (hit.names[0]);
        }
    }

    std::vector<SegmentData> segments;

    if (merged.empty())
        return segments;

    const auto makeSegment = [&] (size_t startIndex, size_t endIndex)
    {
        const auto& start = merged[startIndex];
        const auto& end = merged[endIndex];

        auto segment = prototype;
        segment.id = static_cast<int> (segments.size()) + 1;
        segment.name = end.names.joinIntoString (" / ");

        if (segment.name.isEmpty())
            segment.name = "Hit " + juce::String (static_cast<juce::int64> (endIndex) + 1);

        // The first hit of the chain has no segment ending on it: its name goes to the start.
        segment.startName = startIndex == 0 && endIndex != startIndex ? start.names.joinIntoString (" / ") : juce::String();

        segment.startTimecode = segment.resolvedStart = start.timecode;
        segment.endTimecode = segment.resolvedEnd = end.timecode;
        segment.frameRateLabel = rate.label;
        segment.durationInput = false;
        segment.chainedToTimeline = true;
        segment.durationSeconds = segment.resolvedDuration = end.seconds - start.seconds;
        segments.push_back (std::move (segment));
    };

    if (merged.size() == 1)
    {
        makeSegment (0, 0);
        return segments;
    }

    segments.reserve (merged.size() - 1);

    for (size_t k = 0; k + 1 < merged.size(); ++k)
        makeSegment (k, k + 1);

    return segments;
}

} // namespace spanmark
