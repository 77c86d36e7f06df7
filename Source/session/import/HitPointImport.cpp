/*
 * Turns marker lists into hit points, and hit points into chained segments. readHitPointFile loads
 * bytes with loadMarkerFileBytes, and readHitPointBytes screens them with markerBytesProblem. It
 * then sends MIDI bytes to the MIDI reader and decodes all other bytes as text for readHitPoints,
 * which tells XML and line formats apart and hands the content to one format reader. Each reader
 * fills a shared Collected (candidate labels, cuts, an origin, skipped lines), and some also write
 * straight into the result. finish then settles the frame rate, resolves the origin, turns
 * candidates into ImportedHit values and writes sorted skip messages. chooseHitSource switches
 * between locators and cuts, and segmentsFromHits later merges same-frame hits and chains them
 * into segments.
 */
#include "session/import/HitPointImport.h"

#include "engine/Timecode.h"
#include "session/export/CsvSchema.h"
#include "session/import/AvidMarkersReader.h"
#include "session/import/EdlReader.h"
#include "session/import/FinalCutXmlReader.h"
#include "session/import/MarkerCollection.h"
#include "session/import/MarkerText.h"
#include "session/import/PlainListReader.h"
#include "session/import/ProToolsTextReader.h"
#include "session/import/SpanmarkCsvReader.h"
#include "session/import/StandardMidiReader.h"
#include "session/io/SessionFile.h"
#include "session/io/TextDecoding.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace spanmark
{

using namespace markers;

namespace
{
    /** Frames per second of picture at the rate: n × 1000 / 1001 for the rates that count video
        frames, the rate's own otherwise.
    */
    double framesPerSecond (const FrameRate& rate)
    {
        const auto n = nominalFrameCount (rate);
        // With n of 30 on a drop-frame rate this gives 30000 / 1001 ≈ 29.970 frames per picture
        // second; other rates use their own fps.
        return rate.dropFrame || rate.countsVideoFrames ? n * 1000.0 / 1001.0 : rate.fps;
    }

    /** The label of the frame that holds a time (its start at or before it). */
    juce::String labelHolding (double seconds, const FrameRate& rate)
    {
        // Two spacings: frames evenly spaced through picture time, or frames counted afresh at
        // each wall-clock second. In the first case, at 25 fps, 1.03 s gives 25.75 frames, floored
        // to 25, so the label is that of the frame starting at 1.0 s.
        const auto n = nominalFrameCount (rate);
        const auto perSecond = framesPerSecond (rate);

        // The tiny additions keep a time on a frame's start in that frame despite rounding.
        if (rate.dropFrame || rate.countsVideoFrames || rate.fps == static_cast<double> (n))
            return secondsToTimecode (std::floor (seconds * perSecond + 1.0e-6) / perSecond, rate);

        // Wall-clock seconds, each started with frame 0.
        const auto whole = std::floor (seconds + 1.0e-9);
        // The frame within the second is clamped to n − 1, so a time just before the next whole
        // second can never yield frame n, which has no label.
        const auto frame = juce::jlimit (0.0, n - 1.0, std::floor ((seconds - whole) * perSecond + 1.0e-6));
        return secondsToTimecode (whole + frame / perSecond, rate);
    }

    /** Reads the candidates at the rate into hits, the others into skips. */
    std::vector<ImportedHit> readCandidates (std::vector<Candidate>& candidates,
                                             const FrameRate& rate,
                                             std::optional<double> origin,
                                             std::vector<Skip>& skips)
    {
        // Each candidate takes one of three paths. A timed candidate with a known origin gets its
        // time from origin plus offsets. A timed candidate with no origin and no label is skipped.
        // Anything else is read from its own label.
        std::vector<ImportedHit> hits;
        hits.reserve (candidates.size());
        const auto perSecond = framesPerSecond (rate);

        for (auto& candidate : candidates)
        {
            ImportedHit hit;
            juce::String reason;

            if (candidate.timed && origin.has_value())
            {
                // Offsets may be given in seconds, frames or both. For example, an origin of 3600
                // s plus 2 s plus 12 frames at 25 fps gives 3602.48 s.
                const auto seconds = *origin + candidate.offsetSeconds + candidate.offsetFrames / perSecond;
                // A label the engine writes reads back to itself; only one past 99 hours (more
                // than two digits) is not a label a file could hold.
                auto label = candidate.holdingFrame ? labelHolding (seconds, rate) : secondsToTimecode (seconds, rate);

                // A label that is not 11 characters long, a negative time or a non-finite time
                // makes the whole candidate a skip rather than a hit.
                if (! std::isfinite (seconds) || seconds < 0.0 || label.length() != 11)
                {
                    skips.push_back ({ candidate.line, "the marker's time has no timecode at frame rate " + rate.label });
                    continue;
                }

                hit.timecode = std::move (label);

                ImportedHit location;

                if (! candidate.timecode.empty())
                {
                    if (! readLabel (candidate.timecode, rate, location, reason))
                    {
                        skips.push_back ({ candidate.line, reason });
                        continue;
                    }

                    // A LOCATION label and the computed time may differ by at most 1.5 frames. At
                    // 25 fps that is 0.06 s; beyond it the line is skipped rather than trusting
                    // either value.
                    if (std::abs (location.seconds - timecodeToSeconds (hit.timecode, rate)) > 1.5 / perSecond)
                    {
                        skips.push_back ({ candidate.line, "LOCATION " + quoted (candidate.timecode) + " disagrees with " + candidate.timeSource + " (" + hit.timecode + ")" });
                        continue;
                    }
                }

                // The computed time is kept rather than the label's own seconds, so a
                // finer-than-a-frame position survives inside its frame.
                hit.seconds = seconds;
            }
            else if (candidate.timed && candidate.timecode.empty())
            {
                skips.push_back ({ candidate.line, "the marker counts from a start that is not a timecode at frame rate " + rate.label });
                continue;
            }
            else if (! readLabel (candidate.timecode, rate, hit, reason))
            {
                skips.push_back ({ candidate.line, reason });
                continue;
            }

            // The candidate's name is moved out, which is why the candidates are taken by
            // non-const reference; they are not used after this call.
            hit.name = std::move (candidate.name);
            hits.push_back (std::move (hit));
        }

        return hits;
    }

    /** Reads the collected labels at the import's rate into hits and skipped lines. */
    void finish (HitPointImport& result, Collected& collected)
    {
        // Any ';' separator in the labels marks the file as drop-frame.
        if (collected.semicolonSeen)
            result.dropFrameFromFile = true;

        // The drop-frame twin replaces only the fallback rate; a rate the file states itself is
        // used as it is.
        if (result.dropFrameFromFile && ! result.frameRateFromFile)
            result.frameRateLabel = dropFrameTwin (result.frameRateLabel);

        const auto rate = findFrameRate (result.frameRateLabel);
        std::optional<double> origin;

        // With no origin label the origin is zero plus originFrames frames. The origin stays unset
        // only when an origin label fails to read, and then timed candidates fall back to their
        // labels or are skipped.
        if (collected.origin.isEmpty())
        {
            origin = collected.originFrames / framesPerSecond (rate);
        }
        else
        {
            ImportedHit start;
            juce::String reason;

            if (readLabel (View (collected.origin.toRawUTF8()), rate, start, reason))
                origin = start.seconds + collected.originFrames / framesPerSecond (rate);
            else
                collected.skips.push_back ({ collected.originLine, collected.originWhat + " " + reason });
        }

        // Locators and cuts add their skips to the same list as the origin's skip, which is why
        // the list is sorted afterwards.
        auto locators = readCandidates (collected.candidates, rate, origin, collected.skips);
        auto cuts = readCandidates (collected.cuts, rate, origin, collected.skips);

        // Only when both lists have hits are they stored apart. chooseHitSource then finds
        // offersHitSource true and copies the locators into hits.
        if (! locators.empty() && ! cuts.empty())
        {
            result.locators = std::move (locators);
            result.cuts = std::move (cuts);
            chooseHitSource (result, HitSource::Locators);
        }
        else
        {
            // Spanmark's CSV reader has put its hits there already.
            auto& read = locators.empty() ? cuts : locators;
            // The hits are appended, not assigned, so that hits already in result.hits stay in
            // front.
            result.hits.insert (result.hits.end(), std::make_move_iterator (read.begin()), std::make_move_iterator (read.end()));
        }

        // The sort is stable, so several reasons for one line keep the order in which they were
        // found.
        std::stable_sort (collected.skips.begin(), collected.skips.end(), [] (const Skip& a, const Skip& b)
                          { return a.line < b.line; });

        // A line number of 0 marks a problem with no line of its own, reported against the file as
        // a whole.
        for (const auto& skip : collected.skips)
            result.skipped.add ((skip.line > 0 ? collected.placeWord + " " + juce::String (skip.line) : juce::String ("file")) + ": " + skip.reason);
    }

    /** Where a text that is XML says what it is: the start of its root element. */
    enum class XmlKind
    {
        NotXml,
        FinalCut7,
        FinalCutX,
        Other
    };

    XmlKind sniffXml (View text) noexcept
    {
        // Only the first 64 KiB is searched. The element names are found anywhere in that span,
        // not just at the root, but only after the first non-blank character is '<'.
        text = text.substr (0, 64 * 1024);
        const auto first = text.find_first_not_of (" \t\r\n");

        if (first == View::npos || text[first] != '<')
            return XmlKind::NotXml;

        // FCP 7's tag is tested first, so a text holding both names counts as FCP 7.
        if (text.find ("<xmeml") != View::npos)
            return XmlKind::FinalCut7;

        if (text.find ("<fcpxml") != View::npos)
            return XmlKind::FinalCutX;

        return XmlKind::Other;
    }

    /** Tells the format from the content: Spanmark's CSV header on the first line, the Pro Tools
        markers title on any line, an EDL's TITLE: or FCM: first line or any event line, mostly
        Avid marker lines; anything else is a plain list.
    */
    MarkerFormat sniffFormat (const std::vector<Line>& lines)
    {
        // The CSV header must match the first line exactly, untrimmed, as Spanmark's own export
        // writes it.
        if (! lines.empty() && lines.front().text == csvHeader)
            return MarkerFormat::SpanmarkCsv;

        View firstLine;
        size_t nonEmpty = 0, avidLines = 0;

        for (const auto& line : lines)
        {
            const auto text = trim (line.text);

            if (text.empty())
                continue;

            // firstLine is the first non-empty line, trimmed, used below for the EDL title test.
            if (nonEmpty++ == 0)
                firstLine = text;

            // The Pro Tools title on any line settles the format at once, ahead of the EDL and
            // Avid tests.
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

        // Avid wins when at least half of the non-empty lines are Avid marker lines, for example 3
        // of 6.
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
        case MarkerFormat::StandardMidiFile:
            return "Standard MIDI File";
        case MarkerFormat::FinalCutXml:
            return "Final Cut Pro 7 XML";
        // Unknown falls through to the shared "Unknown" return below.
        case MarkerFormat::Unknown:
            break;
    }

    return "Unknown";
}

void chooseHitSource (HitPointImport& import, HitSource source)
{
    // With only locators or only cuts there is nothing to choose, and hitsFrom and hits stay as
    // finish left them.
    if (! import.offersHitSource())
        return;

    import.hitsFrom = source;

    // The hits are copied, not moved, so locators and cuts stay intact and the choice can be
    // changed again later.
    if (source == HitSource::Locators)
    {
        import.hits = import.locators;
    }
    else if (source == HitSource::Cuts)
    {
        import.hits = import.cuts;
    }
    else
    {
        import.hits = import.locators;
        import.hits.insert (import.hits.end(), import.cuts.begin(), import.cuts.end());
        // The stable sort by seconds puts a locator ahead of a cut at the same time, since the
        // locators were inserted first.
        std::stable_sort (import.hits.begin(), import.hits.end(), [] (const ImportedHit& a, const ImportedHit& b)
                          { return a.seconds < b.seconds; });
    }
}

HitPointImport readHitPoints (const juce::String& text, const juce::String& fallbackFrameRateLabel, const juce::String& sourceName)
{
    HitPointImport result;
    // The fallback is normalised through findFrameRate, so an unrecognised label becomes a known
    // rate's label before any reading.
    result.frameRateLabel = findFrameRate (fallbackFrameRateLabel).label;

    auto view = View (text.toRawUTF8());

    // The three bytes are the UTF-8 byte-order mark; without this skip the first line would fail
    // the CSV header and title tests.
    if (startsWith (view, "\xef\xbb\xbf"))
        view.remove_prefix (3);

    Collected collected;
    const auto xml = sniffXml (view);

    // A Final Cut Pro X file is refused before anything is read, so the result carries no hits and
    // only the refusal.
    if (xml == XmlKind::FinalCutX)
    {
        result.refusal = sourceNameAtSentenceStart (sourceName) + " is a Final Cut Pro X file, which Spanmark cannot read yet; export an EDL or FCP 7 XML instead.";
        return result;
    }

    if (xml == XmlKind::FinalCut7)
    {
        result.format = MarkerFormat::FinalCutXml;
        readFinalCutXml (text, result, collected);
        finish (result, collected);
        return result;
    }

    const auto lines = splitLines (view);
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

            // The refusal is set but finish still runs, so any skips are still reported alongside
            // it.
            if (result.unknownFrameRateLabel.isNotEmpty())
                result.refusal = unknownFrameRateMessage (sourceNameAtSentenceStart (sourceName), result.unknownFrameRateLabel);

            break;
        case MarkerFormat::PlainList:
        // sniffFormat never returns these three values; listing them here keeps every enum value
        // handled by the switch.
        case MarkerFormat::Unknown:
        case MarkerFormat::StandardMidiFile:
        case MarkerFormat::FinalCutXml:
            // When the plain-list reader finds nothing it can use, the format is reported as
            // Unknown.
            if (! readPlainList (lines, collected))
                result.format = MarkerFormat::Unknown;
            break;
    }

    finish (result, collected);
    return result;
}

//==============================================================================
namespace
{
    bool isMidiFile (const juce::MemoryBlock& bytes) noexcept
    {
        // "MThd" is the header chunk that starts every Standard MIDI File.
        return bytes.getSize() >= 4 && std::memcmp (bytes.getData(), "MThd", 4) == 0;
    }

    juce::String tooLargeMessage (const juce::String& sourceName)
    {
        return sourceNameAtSentenceStart (sourceName) + " is larger than 64 MiB, too large for a marker list.";
    }
} // namespace

juce::String markerBytesProblem (const juce::MemoryBlock& bytes, const juce::String& sourceName)
{
    // The size is tested first, so an oversized file is refused without scanning its bytes.
    if (bytes.getSize() > static_cast<size_t> (maxMarkerFileBytes))
        return tooLargeMessage (sourceName);

    // MIDI files are binary by nature, so they skip the binary test.
    if (! isMidiFile (bytes) && looksLikeBinary (bytes.getData(), bytes.getSize()))
        return sourceNameAtSentenceStart (sourceName) + " is not a text file.";

    return {};
}

MarkerFileBytes loadMarkerFileBytes (const juce::File& file)
{
    const auto name = file.getFileName();
    const auto unreadable = MarkerFileBytes { {}, name + " could not be read." };

    if (! file.existsAsFile())
        return unreadable;

    // The size is checked before opening, so an oversized file is refused without reading any of
    // it.
    if (file.getSize() > maxMarkerFileBytes)
        return { {}, tooLargeMessage (name) };

    juce::FileInputStream in (file);

    if (in.failedToOpen())
        return unreadable;

    // The size is checked again while reading: the file may grow after it was looked at.
    MarkerFileBytes loaded;

    if (in.readIntoMemoryBlock (loaded.bytes, maxMarkerFileBytes + 1) > static_cast<size_t> (maxMarkerFileBytes))
        return { {}, tooLargeMessage (name) };

    if (in.getStatus().failed())
        return unreadable;

    loaded.problem = markerBytesProblem (loaded.bytes, name);

    // On refusal the bytes are dropped, so callers get either readable bytes or a problem, never
    // both.
    if (loaded.problem.isNotEmpty())
        loaded.bytes.reset();

    return loaded;
}

HitPointImport readHitPointBytes (const juce::MemoryBlock& bytes, const juce::String& sourceName, const juce::String& fallbackFrameRateLabel)
{
    // The screening runs here too, for bytes that did not come through loadMarkerFileBytes, such
    // as clipboard data.
    if (const auto problem = markerBytesProblem (bytes, sourceName); problem.isNotEmpty())
    {
        HitPointImport refused;
        refused.frameRateLabel = findFrameRate (fallbackFrameRateLabel).label;
        refused.refusal = problem;
        return refused;
    }

    if (isMidiFile (bytes))
    {
        HitPointImport result;
        result.format = MarkerFormat::StandardMidiFile;
        result.frameRateLabel = findFrameRate (fallbackFrameRateLabel).label;

        Collected collected;
        readStandardMidiFile (bytes.getData(), bytes.getSize(), result, collected);
        finish (result, collected);
        return result;
    }

    // Non-MIDI bytes are decoded to text and read under the same source name, so refusals name it.
    return readHitPoints (decodeExternalText (bytes.getData(), bytes.getSize()), fallbackFrameRateLabel, sourceName);
}

HitPointImport readHitPointFile (const juce::File& file, const juce::String& fallbackFrameRateLabel)
{
    const auto loaded = loadMarkerFileBytes (file);

    if (loaded.problem.isNotEmpty())
    {
        HitPointImport refused;
        refused.frameRateLabel = findFrameRate (fallbackFrameRateLabel).label;
        refused.refusal = loaded.problem;
        return refused;
    }

    return readHitPointBytes (loaded.bytes, file.getFileName(), fallbackFrameRateLabel);
}

juce::String noHitPointsMessage (const juce::String& sourceName)
{
    return "No hit points were found in " + sourceName + ".";
}

juce::String sourceNameAtSentenceStart (const juce::String& sourceName)
{
    // Only the exact clipboard name is capitalised; any other name is returned unchanged.
    return sourceName == clipboardSourceName ? juce::String ("The clipboard") : sourceName;
}

std::vector<SegmentData> segmentsFromHits (const HitPointImport& import, const SegmentData& prototype)
{
    // A Spanmark CSV import returns its rebuilt segments and ignores hits.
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
        // Same-frame hits come from the same label through timecodeToSeconds, so their seconds
        // compare exactly equal.
        if (merged.empty() || merged.back().seconds != hit.seconds)
        {
            // Each Hit starts with one name. The first hit on a frame drops an empty one, and
            // later hits on that frame add only their name at index 0.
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
        // Segment ids count from 1 in chain order.
        segment.id = static_cast<int> (segments.size()) + 1;
        segment.name = end.names.joinIntoString (" / ");

        // The fallback name numbers the end hit from 1. For example, an unnamed second hit gives
        // the first segment the name "Hit 2".
        if (segment.name.isEmpty())
            segment.name = "Hit " + juce::String (static_cast<juce::int64> (endIndex) + 1);

        // The first hit of the chain has no segment ending on it: its name goes to the start.
        segment.startName = startIndex == 0 && endIndex != startIndex ? start.names.joinIntoString (" / ") : juce::String();

        segment.startTimecode = segment.resolvedStart = start.timecode;
        segment.endTimecode = segment.resolvedEnd = end.timecode;
        segment.frameRateLabel = rate.label;
        segment.durationInput = false;
        segment.chainedToTimeline = true;
        // Duration is end minus start, so the single-hit segment has zero length.
        segment.durationSeconds = segment.resolvedDuration = end.seconds - start.seconds;
        segments.push_back (std::move (segment));
    };

    if (merged.size() == 1)
    {
        makeSegment (0, 0);
        return segments;
    }

    segments.reserve (merged.size() - 1);

    // n merged hits make n − 1 segments. For example, hits at 1 s, 3 s and 4 s give segments from
    // 1 to 3 s and from 3 to 4 s.
    for (size_t k = 0; k + 1 < merged.size(); ++k)
        makeSegment (k, k + 1);

    return segments;
}

} // namespace spanmark
