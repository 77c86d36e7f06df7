/*
 * Keeps the session's segment list, its selection and the resolved timeline walk in step. Public
 * edits never change segments directly. They wrap the before and after state in a
 * SegmentSpliceAction or SegmentEditsAction, open an undo step with beginUndoStep and hand the
 * action to performChange. These friend actions are built on this AppState. spliceSegments and
 * writeSegments, the changes undo and redo make, each recompute the walk and then send a change
 * message, so listeners see the segments and the walk agree.
 */
#include "session/model/AppState.h"

#include "engine/Timecode.h"
#include "session/export/CsvExport.h"
#include "session/io/TextDecoding.h"
#include "session/model/UndoActions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace spanmark
{

namespace
{
    // Needs a size of at least one, which segments always has. Example: with 3 segments, 7 gives 2
    // and -1 gives 0.
    int clampIndex (int index, size_t size) noexcept
    {
        return juce::jlimit (0, static_cast<int> (size) - 1, index);
    }
}

//==============================================================================
bool sameInput (const SegmentData& a, const SegmentData& b)
{
    return a.inputFields() == b.inputFields();
}

bool sameInput (const std::vector<SegmentData>& a, const std::vector<SegmentData>& b)
{
    // The four-iterator form also compares lengths, so lists of different sizes never match.
    return std::equal (a.begin(), a.end(), b.begin(), b.end(), [] (const SegmentData& x, const SegmentData& y)
                       { return sameInput (x, y); });
}

//==============================================================================
AppState::AppState()
{
    segments.emplace_back();
    // Resolved before anything reads walk; no listener can be attached yet, so no message is sent.
    recalculateTimeline();
}

AppState::~AppState() = default;

const SegmentData& AppState::getSelectedSegment() const
{
    return segments[static_cast<size_t> (clampIndex (selectedIndex, segments.size()))];
}

void AppState::setSelectedIndex (int index)
{
    const auto clamped = clampIndex (index, segments.size());

    if (clamped == selectedIndex)
        return;

    selectedIndex = clamped;
    sendChangeMessage();
}

void AppState::addSegment()
{
    const auto& last = segments.back();
    auto added = last;

    // Numbers are saturated rather than allowed to overflow when an edit set a huge one.
    added.id = last.id < std::numeric_limits<int>::max() ? last.id + 1 : last.id;
    added.name = "Segment " + juce::String (added.id);

    // The new hit point starts as an empty span where the last one's typed end lies.
    added.startTimecode = last.endTimecode;
    added.endTimecode = last.endTimecode;
    added.chainedToTimeline = ! last.durationInput;

    // Inserts at the end and removes nothing; the new index becomes the selection, and undo
    // restores the current one.
    const auto end = static_cast<int> (segments.size());
    beginUndoStep();
    performChange (std::make_unique<SegmentSpliceAction> (*this, end, std::vector<SegmentData>(), std::vector<SegmentData> { added }, selectedIndex, end));
}

void AppState::removeSelectedSegment()
{
    if (segments.size() <= 1)
        return;

    const auto index = clampIndex (selectedIndex, segments.size());
    // The selected position stays unless the last segment goes: with 3 segments, removing 2
    // selects 1, and removing 0 selects 0, the segment that moves into its place.
    const auto selection = juce::jmin (index, static_cast<int> (segments.size()) - 2);

    beginUndoStep();
    performChange (std::make_unique<SegmentSpliceAction> (*this, index, std::vector<SegmentData> { segments[(size_t) index] }, std::vector<SegmentData>(), selectedIndex, selection));
}

void AppState::clearAll()
{
    // A cleared session is a zero-length span with 4 bars, unlike the fresh one.
    SegmentData cleared;
    cleared.endTimecode = "00:00:00:00";
    cleared.bars = 4;
    cleared.durationSeconds = 0.0;
    cleared.chainedToTimeline = true;

    replaceSession ({ cleared }, 0);
}

void AppState::setSegments (std::vector<SegmentData> newSegments)
{
    replaceSession (std::move (newSegments), 0);
}

void AppState::replaceSession (std::vector<SegmentData> newSegments, int newSelectedIndex)
{
    // The list must never be empty, so an empty replacement becomes one default segment before the
    // action takes it.
    if (newSegments.empty())
        newSegments.emplace_back();

    const auto selection = clampIndex (newSelectedIndex, newSegments.size());

    beginUndoStep();
    // The whole current list is the part removed, so undo restores it, and this splice from 0 over
    // every segment raises sessionVersion.
    performChange (std::make_unique<SegmentSpliceAction> (*this, 0, segments, std::move (newSegments), selectedIndex, selection));
}

void AppState::updateSegment (int index, const std::function<void (SegmentData&)>& edit, int undoGroup)
{
    if (index < 0 || index >= static_cast<int> (segments.size()))
        return;

    auto& segment = segments[static_cast<size_t> (index)];
    auto edited = segment;

    if (edit)
        edit (edited);

    // With the input unchanged, the edit is still kept, since it may change other fields, and it
    // is announced; no undo step opens, so an open group stays open.
    if (sameInput (edited, segment))
    {
        segment = std::move (edited);
        recalculateTimeline();
        sendChangeMessage();
        return;
    }

    // The group and index let consecutive edits of this segment with the same non-zero group join
    // the open step.
    beginUndoStep (undoGroup, index);
    performChange (std::make_unique<SegmentEditsAction> (*this, std::vector<int> { index }, std::vector<SegmentData> { segment }, std::vector<SegmentData> { std::move (edited) }, selectedIndex, selectedIndex));
}

bool AppState::renameSegment (int index, const juce::String& newName)
{
    const auto name = tidySegmentName (newName);

    // Tidying comes first, so a name of only blanks or line breaks is refused too.
    if (name.isEmpty() || index < 0 || index >= static_cast<int> (segments.size()))
        return false;

    updateSegment (index, [&name] (SegmentData& segment)
                   { segment.name = name; });
    return true;
}

void AppState::updateSelectedSegment (const std::function<void (SegmentData&)>& edit, int undoGroup)
{
    updateSegment (clampIndex (selectedIndex, segments.size()), edit, undoGroup);
}

//==============================================================================
void AppState::closeUndoGroup() noexcept
{
    openUndoGroup = 0;
    openUndoGroupIndex = -1;
}

bool AppState::undo()
{
    // Closing the group first makes the next edit open its own step instead of joining the group
    // open before the undo.
    closeUndoGroup();
    return undoManager.undo();
}

bool AppState::redo()
{
    closeUndoGroup();
    return undoManager.redo();
}

void AppState::beginUndoStep (int undoGroup, int index)
{
    // Group 0 never joins. Example: keystrokes with group 5 on segment 2 share one step, while
    // group 5 on segment 3 starts a new one.
    if (undoGroup != 0 && undoGroup == openUndoGroup && index == openUndoGroupIndex)
        return;

    undoManager.beginNewTransaction();
    openUndoGroup = undoGroup;
    openUndoGroupIndex = index;
}

void AppState::performChange (std::unique_ptr<juce::UndoableAction> change)
{
    // A change made while a step is being undone or redone (which the undo manager would
    // drop unperformed) is made without being recorded.
    if (undoManager.isPerformingUndoRedo())
    {
        change->perform();
        return;
    }

    // The undo manager takes ownership of the released action and performs it.
    undoManager.perform (change.release());
}

void AppState::spliceSegments (int index, int count, const std::vector<SegmentData>& replacement, int selection)
{
    // Only a replacement of the whole list starts at 0 and removes every segment: adding and
    // removing always leave at least one in place.
    if (index == 0 && count == static_cast<int> (segments.size()))
        ++sessionVersion;

    // index and count are clamped into the list: with 3 segments, index 5 becomes 3 and count
    // becomes 0, an append.
    const auto first = segments.begin() + juce::jlimit (0, static_cast<int> (segments.size()), index);
    const auto last = first + juce::jlimit (0, static_cast<int> (segments.end() - first), count);

    // erase returns the position of the gap, and the replacement goes in there.
    segments.insert (segments.erase (first, last), replacement.begin(), replacement.end());

    // Keeps the list non-empty when a splice removes everything and inserts nothing.
    if (segments.empty())
        segments.emplace_back();

    selectedIndex = clampIndex (selection, segments.size());
    recalculateTimeline();
    sendChangeMessage();
}

void AppState::writeSegments (const std::vector<int>& indices, const std::vector<SegmentData>& values, int selection)
{
    // Pairs are taken up to the shorter vector; an index outside the list is skipped.
    for (size_t i = 0; i < indices.size() && i < values.size(); ++i)
        if (juce::isPositiveAndBelow (indices[i], static_cast<int> (segments.size())))
            segments[static_cast<size_t> (indices[i])] = values[i];

    selectedIndex = clampIndex (selection, segments.size());
    recalculateTimeline();
    sendChangeMessage();
}

bool AppState::startsAtChainEnd (int index) const
{
    return spanmark::startsAtChainEnd (segments, index);
}

void AppState::recalculateTimeline()
{
    walk = resolveTimeline (segments);
}

std::vector<TempoHit> AppState::getTimelineHits() const
{
    std::vector<TempoHit> hits;

    // Both getters take their data from the same timelineHits result, so hits and segment indices
    // line up one to one.
    for (auto& entry : timelineHits (segments, walk))
        hits.push_back (std::move (entry.hit));

    return hits;
}

std::vector<int> AppState::getTimelineHitSegments() const
{
    std::vector<int> indices;

    for (const auto& entry : timelineHits (segments, walk))
        indices.push_back (entry.segmentIndex);

    return indices;
}

void AppState::applyTempo (double tempo, int beatsPerBar)
{
    // The negated comparison also refuses NaN.
    if (! (tempo > 0.0) || ! std::isfinite (tempo))
        return;

    std::vector<int> indices;
    std::vector<SegmentData> before, after;

    for (size_t i = 0; i < segments.size(); ++i)
    {
        const auto& segment = segments[i];

        if (! countsInTimeline (segment))
            continue;

        auto applied = segment;
        applied.tempoBpm = tempo;
        applied.timeSigNumerator = juce::jmax (1, beatsPerBar);
        applied.mode = CalcMode::BarsBeats;

        // Unchanged segments are left out, so the step holds only real edits.
        if (sameInput (applied, segment))
            continue;

        indices.push_back (static_cast<int> (i));
        before.push_back (segment);
        after.push_back (std::move (applied));
    }

    // With nothing to change, the timeline is still recomputed and announced, but no empty undo
    // step is opened.
    if (indices.empty())
    {
        recalculateTimeline();
        sendChangeMessage();
        return;
    }

    // One step covers all the segments, so a single undo restores every tempo.
    beginUndoStep();
    performChange (std::make_unique<SegmentEditsAction> (*this, std::move (indices), std::move (before), std::move (after), selectedIndex, selectedIndex));
}

juce::String AppState::getTimelineTotalTimecode() const
{
    // The total uses the selected segment's rate, so it can change when the selection moves.
    return secondsToTimecode (walk.totalSeconds, findFrameRate (getSelectedSegment().frameRateLabel));
}

juce::String AppState::getSelectedDurationText() const
{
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
    return spanmark::buildCsv (segments, getTimelineTotalTimecode(), getTimelineTotalSeconds());
}

TempoMapMidi AppState::buildTempoMapMidi() const
{
    return spanmark::buildTempoMapMidi (segments);
}

juce::String tidySegmentName (const juce::String& name)
{
    // CR LF is replaced first so it becomes one space, not two; then each remaining CR, LF and tab
    // becomes a space. Example: " A\r\nB\t" gives "A B".
    auto tidy = makeWellFormed (name).replace ("\r\n", " ").replaceCharacters ("\r\n\t", "   ").trim();

    // trimEnd drops a blank that the cut may leave at the end.
    if (tidy.length() > maxSegmentNameLength)
        tidy = tidy.substring (0, maxSegmentNameLength).trimEnd();

    return tidy;
}

void toggleDurationInput (SegmentData& segment)
{
    // Uses the resolved start and end, so a chained segment keeps the span the timeline gave it,
    // written back at its own rate.
    const auto rate = findFrameRate (segment.frameRateLabel);
    const auto start = timecodeToSeconds (segment.resolvedStart, rate);
    const auto end = timecodeToSeconds (segment.resolvedEnd, rate);

    segment.durationInput = ! segment.durationInput;
    segment.startTimecode = secondsToTimecode (start, rate);
    segment.endTimecode = secondsToTimecode (end, rate);
    // A negative span gives a duration of zero.
    segment.durationSeconds = juce::jmax (0.0, end - start);
}

} // namespace spanmark
