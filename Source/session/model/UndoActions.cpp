/*
 * Two undo steps over AppState: one rewrites segments in place at given indices, the other
 * replaces a run of segments with another. Both strip resolved texts when made, apply their change
 * through AppState's writeSegments or spliceSegments together with the selection to restore, and
 * report an approximate size that the undo manager can weigh its history by. Only in-place edits
 * of a single segment merge with the next such edit.
 */
#include "session/model/UndoActions.h"

#include "session/model/AppState.h"

#include <limits>
#include <tuple>
#include <type_traits>

namespace spanmark
{

namespace
{
    /** Segments as the undo history keeps them: their input. The resolved texts are dropped (the
        timeline walk writes them again) so that they take no memory there.
    */
    std::vector<SegmentData> inputOnly (std::vector<SegmentData> list)
    {
        for (auto& segment : list)
        {
            segment.resolvedStart = {};
            segment.resolvedEnd = {};
        }

        return list;
    }

    /** Roughly the bytes a kept segment takes, its texts included. */
    int approximateBytes (const std::vector<SegmentData>& list)
    {
        constexpr size_t textOverhead = 24; // a juce::String's shared block: header and allocation
        // capacity, not size, so unused slots that still take memory are counted.
        size_t bytes = list.capacity() * sizeof (SegmentData);

        const auto textBytes = [] (const auto& field) -> size_t
        {
            // Only juce::String input fields add heap bytes; the others are already in sizeof
            // (SegmentData).
            if constexpr (std::is_same_v<std::decay_t<decltype (field)>, juce::String>)
                return field.getNumBytesAsUTF8() + textOverhead;
            else
                return 0;
        };

        for (const auto& s : list)
            bytes += std::apply ([&textBytes] (const auto&... fields)
                                 { return (textBytes (fields) + ...); },
                                 s.inputFields());

        // The cap keeps two such values plus the small remaining terms of getSizeInUnits below
        // INT_MAX.
        return (int) juce::jmin (bytes, (size_t) std::numeric_limits<int>::max() / 4);
    }
} // namespace

//==============================================================================
SegmentEditsAction::SegmentEditsAction (AppState& s, std::vector<int> at, std::vector<SegmentData> old, std::vector<SegmentData> made, int selectionBeforeChange, int selectionAfterChange)
    : state (s)
    , indices (std::move (at))
    , before (inputOnly (std::move (old)))
    , after (inputOnly (std::move (made)))
    , selectionBefore (selectionBeforeChange)
    , selectionAfter (selectionAfterChange)
{
}

bool SegmentEditsAction::perform()
{
    state.writeSegments (indices, after, selectionAfter);
    return true;
}

bool SegmentEditsAction::undo()
{
    state.writeSegments (indices, before, selectionBefore);
    return true;
}

int SegmentEditsAction::getSizeInUnits()
{
    return (int) sizeof (*this) + (int) (indices.capacity() * sizeof (int)) + approximateBytes (before) + approximateBytes (after);
}

juce::UndoableAction* SegmentEditsAction::createCoalescedAction (juce::UndoableAction* next)
{
    auto* nextEdit = dynamic_cast<SegmentEditsAction*> (next);

    // Only one-segment edits to the same index of the same AppState merge; typing "1", "12", "120"
    // in one field becomes a single step from the input before "1" to "120".
    if (nextEdit == nullptr || &nextEdit->state != &state || indices.size() != 1 || nextEdit->indices != indices)
        return nullptr;

    // The merged step keeps this step's old input and selection and the next step's new ones.
    return new SegmentEditsAction (state, indices, before, nextEdit->after, selectionBefore, nextEdit->selectionAfter);
}

//==============================================================================
SegmentSpliceAction::SegmentSpliceAction (AppState& s, int at, std::vector<SegmentData> old, std::vector<SegmentData> made, int selectionBeforeChange, int selectionAfterChange)
    : state (s)
    , index (at)
    , removed (inputOnly (std::move (old)))
    , inserted (inputOnly (std::move (made)))
    , selectionBefore (selectionBeforeChange)
    , selectionAfter (selectionAfterChange)
{
}

bool SegmentSpliceAction::perform()
{
    // Adding one segment at 3 has removed empty and inserted of size 1; undo then removes one
    // segment at 3 and inserts nothing.
    state.spliceSegments (index, (int) removed.size(), inserted, selectionAfter);
    return true;
}

bool SegmentSpliceAction::undo()
{
    state.spliceSegments (index, (int) inserted.size(), removed, selectionBefore);
    return true;
}

int SegmentSpliceAction::getSizeInUnits()
{
    return (int) sizeof (*this) + approximateBytes (removed) + approximateBytes (inserted);
}

} // namespace spanmark
