#pragma once

#include "engine/SegmentData.h"

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

/*  The steps of AppState's undo history. Each keeps what changed (the segments' input, not
    copies of the whole list) and the selection before and after, and makes its change through
    AppState's private writers, as a friend. Internal to the session model: AppState makes them.
*/
namespace spanmark
{
class AppState;

/** Segments changed in place, each from its old input to its new one. */
class SegmentEditsAction final : public juce::UndoableAction
{
public:
    SegmentEditsAction (AppState& s, std::vector<int> at, std::vector<SegmentData> old, std::vector<SegmentData> made, int selectionBeforeChange, int selectionAfterChange);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override;

    /** Successive edits of one segment in the same step become one edit, from the first old
        input to the last new one.
    */
    juce::UndoableAction* createCoalescedAction (juce::UndoableAction* next) override;

private:
    AppState& state;
    std::vector<int> indices;
    std::vector<SegmentData> before, after;
    int selectionBefore, selectionAfter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SegmentEditsAction)
};

/** A run of segments replaced by another (adding, removing, clearing, a whole new list). */
class SegmentSpliceAction final : public juce::UndoableAction
{
public:
    SegmentSpliceAction (AppState& s, int at, std::vector<SegmentData> old, std::vector<SegmentData> made, int selectionBeforeChange, int selectionAfterChange);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override;

private:
    AppState& state;
    int index;
    std::vector<SegmentData> removed, inserted;
    int selectionBefore, selectionAfter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SegmentSpliceAction)
};

} // namespace spanmark
