#pragma once

#include "engine/Calculation.h"
#include "engine/FindTempo.h"
#include "engine/SegmentData.h"
#include "engine/Timeline.h"
#include "session/export/TempoMapExport.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <vector>

namespace spanmark
{
class SegmentEditsAction;
class SegmentSpliceAction;

/** The session: the ordered segments, the selection, and the timeline they form.

    Every operation that changes segment data recomputes the timeline at once and then sends
    an asynchronous change message; several operations in one turn of the message loop reach
    the listeners as one callback.

    Every change to the segments is one step of the undo history (undo(), redo()), which keeps
    what changed rather than copies of the list, and restores the selection as it was. Edits
    given the same undo group join one step; see updateSegment().
*/
class AppState : public juce::ChangeBroadcaster
{
public:
    /** Starts with one default segment, timeline resolved. Sends no change message. */
    AppState();
    ~AppState() override;

    /** The segments in timeline order; never empty. */
    const std::vector<SegmentData>& getSegments() const noexcept { return segments; }

    /** The index of the selected segment, always within the list. */
    int getSelectedIndex() const noexcept { return selectedIndex; }

    /** The selected segment (the index is clamped into the list). */
    const SegmentData& getSelectedSegment() const;

    /** Selects a segment (clamped); a message is sent only when the selection changes. */
    void setSelectedIndex (int index);

    /** Appends a copy of the LAST segment as a new empty hit point at its end, and selects it. */
    void addSegment();

    /** Removes the selected segment; does nothing while the list holds a single segment. */
    void removeSelectedSegment();

    /** Leaves one zero-length segment: 00:00:00:00 to 00:00:00:00, 4 bars. */
    void clearAll();

    /** Replaces the whole list at once (an empty list gives one default segment), selects the
        first segment, recomputes the timeline and sends a change message. Building a long list
        this way costs one recomputation instead of one per added segment.
    */
    void setSegments (std::vector<SegmentData> newSegments);

    /** Replaces the whole session, as opening a session file does: the segments (an empty list
        gives one default segment) and the selection (clamped into the list), with one
        recomputation of the timeline and one change message.
    */
    void replaceSession (std::vector<SegmentData> newSegments, int newSelectedIndex);

    /** Counts the times the whole list was replaced (replaceSession, clearAll, setSegments, and
        the undo or redo of any of them), so that an edit begun in one session can tell that it
        no longer belongs to the one now shown.
    */
    juce::uint32 getSessionVersion() const noexcept { return sessionVersion; }

    /** Applies an edit to the segment at index; an index outside the list is ignored.

        The edit must not call back into this AppState: it works on a reference into the list.
        An empty function changes nothing, but the timeline is still recomputed and announced.

        An edit is one step of the undo history. Edits of one segment with the same non-zero
        undoGroup, one after another, join one step (the keystrokes typed into a field, an arrow
        held down) until closeUndoGroup() or any other change. An edit that changes no input
        leaves the history alone.
    */
    void updateSegment (int index, const std::function<void (SegmentData&)>& edit, int undoGroup = 0);

    /** Renames the segment at index with tidySegmentName (newName). A name that is empty once
        tidied is refused: nothing changes and false is returned, as for an index outside the list.
    */
    bool renameSegment (int index, const juce::String& newName);

    /** Applies an edit to the selected segment, as updateSegment() does. */
    void updateSelectedSegment (const std::function<void (SegmentData&)>& edit, int undoGroup = 0);

    //==============================================================================
    /** Ends the step that edits of the current undo group join: the next edit starts a new one. */
    void closeUndoGroup() noexcept;

    /** Whether there is a step to undo. */
    bool canUndo() const noexcept { return undoManager.canUndo(); }

    /** Whether there is an undone step to redo. */
    bool canRedo() const noexcept { return undoManager.canRedo(); }

    /** Takes back the last step: the segments and the selection return to what they were
        before it, with one recomputation and one change message. False when there is none.
    */
    bool undo();

    /** Makes the last undone step again, selection included. False when there is none. */
    bool redo();

    /** The undo history. Others may record their own actions in the current step (the session
        file that opening a session switches to), which are then undone and redone with it.
    */
    juce::UndoManager& getUndoManager() noexcept { return undoManager; }

    /** The most the undo history holds, in bytes as its actions estimate them. Older steps are
        dropped beyond it; the last step is always kept.
    */
    static constexpr int maxUndoBytes = 64 * 1024 * 1024;

    /** Whether the segment at index starts where the chain before it ends, so that its typed
        start is not used: it is chained, and a segment before it counts in the timeline.
        False for an index outside the list.
    */
    bool startsAtChainEnd (int index) const;

    /** Resolves every segment's start, end and duration along the chain, and the total. */
    void recalculateTimeline();

    /** The sum of the durations of every segment that counts in the timeline. */
    double getTimelineTotalSeconds() const noexcept { return walk.totalSeconds; }

    /** The total as timecode at the selected segment's frame rate. */
    juce::String getTimelineTotalTimecode() const;

    /** The selected segment's resolved duration with three decimals and " s". */
    juce::String getSelectedDurationText() const;

    /** The calculation result of the selected segment, computed afresh. */
    CalcResult calculateSelected() const;

    /** The timeline's hit points, for Find Tempo: the start of the first segment that counts,
        then the end of every segment that counts, in list order, each at its segment's rate and
        at the full precision of the timeline walk. A hit at the same time as the one before it
        (a zero-length segment) is dropped. Grids are Beats; every hit is included.
    */
    std::vector<TempoHit> getTimelineHits() const;

    /** For each hit of getTimelineHits(), the index of the segment it comes from: the anchor is
        the first counting segment's start, every other hit is its segment's end.
    */
    std::vector<int> getTimelineHitSegments() const;

    /** Sets every segment that counts to the tempo and meter, in Bars / Beats mode, so that each
        row shows where its hit lands. One recomputation, one change message. A tempo that is not
        positive and finite changes nothing; the meter is taken as at least 1.
    */
    void applyTempo (double tempo, int beatsPerBar);

    /** The plain-text results of all segments, as Copy Result puts them on the clipboard. */
    juce::String getAllResultsText() const;

    /** The CSV document of the session (records joined by LF). */
    juce::String buildCsv() const;

    /** The tempo map of the session's timeline as a MIDI file, with its notes (TempoMapExport.h). */
    TempoMapMidi buildTempoMapMidi() const;

private:
    std::vector<SegmentData> segments;
    int selectedIndex = 0;
    juce::uint32 sessionVersion = 0; // unsigned: wraps instead of overflowing
    TimelineWalk walk; // where the last recomputation put each segment, and the total

    juce::UndoManager undoManager { maxUndoBytes, 1 };
    int openUndoGroup = 0;
    int openUndoGroupIndex = -1;

    /** Starts a new undo step, unless the edit joins the open group's step. */
    void beginUndoStep (int undoGroup = 0, int index = -1);

    /** Records a change in the undo history and makes it. */
    void performChange (std::unique_ptr<juce::UndoableAction> change);

    /** Replaces count segments from index with the replacement and selects selection (the
        changes undo and redo make), then recomputes and announces.
    */
    void spliceSegments (int index, int count, const std::vector<SegmentData>& replacement, int selection);

    /** Writes segments at their indices and selects selection, then recomputes and announces. */
    void writeSegments (const std::vector<int>& indices, const std::vector<SegmentData>& values, int selection);

    friend class SegmentEditsAction;
    friend class SegmentSpliceAction;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppState)
};

/** The longest name a segment takes, in characters. */
inline constexpr int maxSegmentNameLength = 200;

/** A name as the session stores it: well-formed UTF-8, every line break (CR LF, CR or LF) and tab
    as one space, blanks trimmed at both ends, cut to maxSegmentNameLength characters.
*/
juce::String tidySegmentName (const juce::String& name);

/** Switches a segment between timecode and duration input, as the input-mode button does. Either
    way the segment keeps the span it resolved to: its typed start and end become the resolved
    ones, and its duration their distance.
*/
void toggleDurationInput (SegmentData& segment);

/** True when two segments hold the same input: every field of SegmentData::inputFields() (the
    resolved fields follow from it).
*/
bool sameInput (const SegmentData& a, const SegmentData& b);

/** True when two lists hold the same segments with the same input, in the same order. */
bool sameInput (const std::vector<SegmentData>& a, const std::vector<SegmentData>& b);

} // namespace spanmark
