/*
 * Keeps the session's segment list and the selected index, and is the one place they change. Each
 * mutator edits the list, calls recalculateTimeline, then sends a change message, so listeners
 * only ever read resolved starts, ends, durations and walk totals that match the list. The list is
 * never left empty: the constructor, clearAll and replaceSession each put in a default segment,
 * and removal stops at one. Timeline hits, totals and CSV output are all read from the last walk's
 * cached starts, ends and total.
 */
#include "AppState.h"
#include "TextDecoding.h"

#include "CsvExport.h"
#include "InputParsing.h"
#include "engine/Timecode.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace spanmark
{

namespace
{
    /** A typed duration as the timeline uses it: not a number or negative counts as 0, and a
        longer one than a user can type (infinity too) as the longest.
    */
    double usableDuration (double typed) noexcept
    {
        // A NaN fails this test as well, so -3, 0 and NaN all give 0, while 5 stays 5.
        if (! (typed > 0.0))
            return 0.0;

        // Infinity and anything past the typed maximum come out as exactly
        // maxTypedDurationSeconds.
        return juce::jmin (typed, maxTypedDurationSeconds);
    }

    int clampIndex (int index, size_t size) noexcept
    {
        // This needs size of at least 1, which the non-empty list gives. With size 3, index 7
        // gives 2 and index -1 gives 0.
        return juce::jlimit (0, static_cast<int> (size) - 1, index);
    }
}

//==============================================================================
bool hasNegativeSpan (const SegmentData& segment)
{
    return ! segment.durationInput && segment.resolvedDuration < 0.0;
}

bool countsInTimeline (const SegmentData& segment)
{
    return segment.chainedToTimeline && ! hasNegativeSpan (segment);
}

//==============================================================================
AppState::AppState()
{
    segments.emplace_back();
    recalculateTimeline();
}

AppState::~AppState() = default;

const SegmentData& AppState::getSelectedSegment() const
{
    // The index is clamped again here, so a stale selection still reads an existing segment.
    return segments[static_cast<size_t> (clampIndex (selectedIndex, segments.size()))];
}

void AppState::setSelectedIndex (int index)
{
    const auto clamped = clampIndex (index, segments.size());

    // Selecting the current segment again sends no change message.
    if (clamped == selectedIndex)
        return;

    selectedIndex = clamped;
    sendChangeMessage();
}

void AppState::addSegment()
{
    const auto& last = segments.back();
    // The copy carries over the last segment's rate, tempo, meter, mode and input kind.
    auto added = last;

    // Numbers are saturated rather than allowed to overflow when an edit set a huge one.
    added.id = last.id < std::numeric_limits<int>::max() ? last.id + 1 : last.id;
    added.name = "Segment " + juce::String (added.id);

    // The new hit point starts as an empty span where the last one's typed end lies.
    added.startTimecode = last.endTimecode;
    added.endTimecode = last.endTimecode;
    // It joins the chain only when the last segment used timecode input.
    added.chainedToTimeline = ! last.durationInput;

    segments.push_back (std::move (added));
    // The new segment becomes the selection.
    selectedIndex = static_cast<int> (segments.size()) - 1;

    recalculateTimeline();
    sendChangeMessage();
}

void AppState::removeSelectedSegment()
{
    if (segments.size() <= 1)
        return;

    const auto index = clampIndex (selectedIndex, segments.size());
    segments.erase (segments.begin() + index);
    // The selection stays on the same index, which the next segment now holds, or moves to the new
    // last one. With 3 segments, removing index 2 selects 1.
    selectedIndex = juce::jmin (index, static_cast<int> (segments.size()) - 1);

    recalculateTimeline();
    sendChangeMessage();
}

void AppState::clearAll()
{
    segments.clear();
    segments.emplace_back();
    selectedIndex = 0;

    // A cleared session is a zero-length span with 4 bars, unlike the fresh one.
    auto& segment = segments.front();
    segment.endTimecode = "00:00:00:00";
    segment.bars = 4;
    segment.durationSeconds = 0.0;
    segment.chainedToTimeline = true;

    recalculateTimeline();
    sendChangeMessage();
}

void AppState::setSegments (std::vector<SegmentData> newSegments)
{
    replaceSession (std::move (newSegments), 0);
}

void AppState::replaceSession (std::vector<SegmentData> newSegments, int newSelectedIndex)
{
    segments = std::move (newSegments);

    // An empty list is replaced by one default segment, which keeps clampIndex and
    // getSelectedSegment valid.
    if (segments.empty())
        segments.emplace_back();

    selectedIndex = clampIndex (newSelectedIndex, segments.size());

    recalculateTimeline();
    sendChangeMessage();
}

void AppState::updateSegment (int index, const std::function<void (SegmentData&)>& edit)
{
    // An out-of-range index is ignored, with no recalculation and no message.
    if (index < 0 || index >= static_cast<int> (segments.size()))
        return;

    // A null edit still recalculates and notifies.
    if (edit)
        edit (segments[static_cast<size_t> (index)]);

    recalculateTimeline();
    sendChangeMessage();
}

bool AppState::renameSegment (int index, const juce::String& newName)
{
    // Tidying comes first, so a name made only of spaces or line breaks is rejected as empty,
    // without any message.
    const auto name = tidySegmentName (newName);

    if (name.isEmpty() || index < 0 || index >= static_cast<int> (segments.size()))
        return false;

    updateSegment (index, [&name] (SegmentData& segment)
                   { segment.name = name; });
    return true;
}

void AppState::updateSelectedSegment (const std::function<void (SegmentData&)>& edit)
{
    updateSegment (clampIndex (selectedIndex, segments.size()), edit);
}

bool AppState::startsAtChainEnd (int index) const
{
    // An out-of-range index, negative included, gives false.
    if (! juce::isPositiveAndBelow (index, static_cast<int> (segments.size())))
        return false;

    const auto segment = segments.begin() + index;

    // The same test recalculateTimeline makes: a chain is active once a segment counts.
    return segment->chainedToTimeline && std::any_of (segments.begin(), segment, [] (const SegmentData& s)
                                                      { return countsInTimeline (s); });
}

void AppState::recalculateTimeline()
{
    timelineTotalSeconds = 0.0;
    walkStarts.assign (segments.size(), 0.0);
    walkEnds.assign (segments.size(), 0.0);
    auto chainActive = false;
    auto chainEnd = 0.0;

    for (size_t i = 0; i < segments.size(); ++i)
    {
        auto& segment = segments[i];
        const auto rate = findFrameRate (segment.frameRateLabel);
        const auto followsChain = segment.chainedToTimeline && chainActive;
        // A segment starts at the chain end only when it is chained and an earlier segment
        // counted. Example: A is chained, typed 00:00:05:00 to 00:00:15:00, so it runs 5 to 15 and
        // the total is 10. B is chained with a typed end at 8 s, so it starts at 15 and has
        // duration -7; it is negative, so it is left out and the chain end stays 15. C is a
        // chained 4 s duration, so it runs 15 to 19 and the total becomes 14.
        const auto start = followsChain ? chainEnd : timecodeToSeconds (segment.startTimecode, rate);

        double end, duration;

        if (segment.durationInput)
        {
            duration = usableDuration (segment.durationSeconds);
            end = start + duration;
        }
        else
        {
            // A chained segment keeps its own end: it spans from the previous chained end to it,
            // and comes out negative when that end lies before the chained start.
            end = timecodeToSeconds (segment.endTimecode, rate);
            duration = end - start;
        }

        // The timecode fields are rounded to each segment's own rate, while walkStarts and
        // walkEnds keep full precision for the hits.
        segment.resolvedStart = secondsToTimecode (start, rate);
        segment.resolvedEnd = secondsToTimecode (end, rate);
        segment.resolvedDuration = duration;
        walkStarts[i] = start;
        walkEnds[i] = end;

        // This reads the resolvedDuration just written, so a segment's own negative span keeps it
        // out of the total and the chain.
        if (countsInTimeline (segment))
        {
            timelineTotalSeconds += duration;
            chainActive = true;
            chainEnd = end; // carried in seconds, so segments at different rates chain by time
        }
    }
}

void AppState::collectTimelineHits (std::vector<TempoHit>* hits, std::vector<int>* segmentIndices) const
{
    auto haveAnchor = false;
    auto previous = 0.0;

    // Both outputs are filled by this one helper, so hit n and index n always belong together.
    const auto add = [&] (double seconds, size_t index)
    {
        // Only a repeat of the previous hit is dropped. Counting spans 0–10, 10–10 and 10–14 give
        // hits 0, 10 and 14 with indices 0, 0 and 2.
        if (haveAnchor && seconds == previous)
            return;

        haveAnchor = true;
        previous = seconds;

        if (hits != nullptr)
        {
            TempoHit hit;
            hit.seconds = seconds;
            hit.frameRateLabel = segments[index].frameRateLabel;
            hits->push_back (hit);
        }

        if (segmentIndices != nullptr)
            segmentIndices->push_back (static_cast<int> (index));
    };

    // The walk cache and the list have the same size after recalculateTimeline; the bound also
    // stops a read past the cache if they ever differ.
    for (size_t i = 0; i < segments.size() && i < walkStarts.size(); ++i)
    {
        if (! countsInTimeline (segments[i]))
            continue;

        if (! haveAnchor)
            add (walkStarts[i], i);

        add (walkEnds[i], i);
    }
}

std::vector<TempoHit> AppState::getTimelineHits() const
{
    std::vector<TempoHit> hits;
    collectTimelineHits (&hits, nullptr);
    return hits;
}

std::vector<int> AppState::getTimelineHitSegments() const
{
    std::vector<int> indices;
    collectTimelineHits (nullptr, &indices);
    return indices;
}

void AppState::applyTempo (double tempo, int beatsPerBar)
{
    // A non-positive, NaN or infinite tempo changes nothing and sends no message.
    if (! (tempo > 0.0) || ! std::isfinite (tempo))
        return;

    for (auto& segment : segments)
    {
        // This uses the previous walk's verdict, so only the segments now in the timeline get the
        // tempo.
        if (! countsInTimeline (segment))
            continue;

        segment.tempoBpm = tempo;
        // A meter below 1 beat per bar is raised to 1.
        segment.timeSigNumerator = juce::jmax (1, beatsPerBar);
        segment.mode = CalcMode::BarsBeats;
    }

    recalculateTimeline();
    sendChangeMessage();
}

juce::String AppState::getTimelineTotalTimecode() const
{
    // The total is shown at the selected segment's rate, so its text can change with the selection
    // alone.
    return secondsToTimecode (timelineTotalSeconds, findFrameRate (getSelectedSegment().frameRateLabel));
}

juce::String AppState::getSelectedDurationText() const
{
    // For example, a duration of -7 reads "-7.000 s".
    return csvNumber (getSelectedSegment().resolvedDuration) + " s";
}

CalcResult AppState::calculateSelected() const
{
    return calculate (getSelectedSegment());
}

juce::String AppState::getAllResultsText() const
{
    return resultsToText (segments);
}

juce::String AppState::buildCsv() const
{
    // The spanmark:: qualifier calls the free function; without it, the name would resolve to this
    // member and recurse.
    return spanmark::buildCsv (segments, getTimelineTotalTimecode(), getTimelineTotalSeconds());
}

TempoMapMidi AppState::buildTempoMapMidi() const
{
    return spanmark::buildTempoMapMidi (segments);
}

juce::String tidySegmentName (const juce::String& name)
{
    // A CR LF pair becomes one space before any lone CR, LF or tab becomes a space, so a Windows
    // line break does not leave a double space.
    auto tidy = makeWellFormed (name).replace ("\r\n", " ").replaceCharacters ("\r\n\t", "   ").trim();

    if (tidy.length() > maxSegmentNameLength)
        tidy = tidy.substring (0, maxSegmentNameLength).trimEnd();

    return tidy;
}

} // namespace spanmark
