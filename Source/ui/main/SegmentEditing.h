#pragma once

#include "session/model/AppState.h"
#include "ui/main/StepperTextEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace spanmark
{
/** The field editors of the main window. Each is an undo group of its own: everything typed
    into one field until the edit is completed is one step of the undo history.
*/
enum class FieldEditor
{
    Start = 1,
    End,
    Duration,
    Numerator,
    Tempo,
    Bars
};

/** The undo group (AppState::updateSegment) of a field's edits. */
constexpr int undoGroupOf (FieldEditor field) noexcept
{
    return static_cast<int> (field);
}

/** Decimal values are shown and written back with three decimals. */
juce::String decimalText (double value);

//==============================================================================
/** What the main window's panels share to show the session's selected segment and to edit it:
    which segment the controls show, the refresh that copies it into them, and the field
    editors' edits.

    While the window copies the session into its controls (between beginRefresh and
    endRefresh), a control's callback does nothing: the writes must not come back as edits.

    While the user types, the text goes to the segment as it stands, so the result follows every
    keystroke; the editor itself is rewritten only when the edit is completed (Return or focus
    loss), and the refresh leaves a focused editor alone.

    JUCE delivers an editor's text change, Return and focus loss as posted messages. A click
    that takes the focus and selects another row can be handled before them (keys and clicks
    that arrive together are), so an editor's edit goes to the segment the editors show, the
    selected one as of the last refresh, and never to a row selected since then; once the
    session was replaced (opened, new, restored, imported), it is dropped.

    When the refresh shows another segment or another session, it rewrites the focused editor
    too, and that editor no longer holds an edit: Return or leaving it completes only what was
    typed since.
*/
class SegmentEditing final
{
public:
    /** Edits a session that must outlive this. */
    explicit SegmentEditing (AppState& state);

    /** The session edited. */
    AppState& getAppState() noexcept { return appState; }

    //==============================================================================
    /** Starts a refresh: the controls show the selected segment from now on, and their
        callbacks do nothing until endRefresh().
    */
    void beginRefresh();

    /** Ends the refresh begun by beginRefresh(). */
    void endRefresh() noexcept;

    /** Whether the window is copying the session into its controls. */
    bool isRefreshing() const noexcept { return refreshing; }

    /** During a refresh: writes an editor's text from the session unless the user is typing
        into it (after an undo or a redo, always).
    */
    void showInEditor (juce::TextEditor& editor, const juce::String& text) const;

    /** Makes the next refresh rewrite the editor that has the focus too, so that it shows what
        an undo or a redo brought back.
    */
    void rewriteFocusedEditorOnNextRefresh() noexcept { rewriteFocusedEditor = true; }

    //==============================================================================
    /** Makes an editor edit a timecode field of the segment shown; a completed edit is stored
        and shown in full at the segment's frame rate.
    */
    void bindTimecodeEditor (StepperTextEditor& editor, FieldEditor which, juce::String SegmentData::*field);

    /** Makes an editor edit a decimal field (0 to maximum) of the segment shown; a completed
        edit is shown with three decimals.
    */
    void bindDecimalEditor (StepperTextEditor& editor, FieldEditor which, double SegmentData::*field, double maximum);

    /** Makes an editor edit a whole-number field (minimum to maximum) of the segment shown. */
    void bindIntegerEditor (StepperTextEditor& editor, FieldEditor which, int SegmentData::*field, int minimum, int maximum);

    /** For a step, which reads its editor: when the selection moved since the last refresh (a
        row clicked just before the arrow), refreshes first so that the editor shows the
        selected segment.
    */
    void catchUpWithSelection();

private:
    bool showsSelectedSegment() const;
    bool showsASegment() const;
    const SegmentData& shownSegment() const;
    void updateShownSegment (const std::function<void (SegmentData&)>& edit, FieldEditor which);
    void commitTimecodeEditor (StepperTextEditor& editor, FieldEditor which, juce::String SegmentData::*field);
    void commitDecimalEditor (StepperTextEditor& editor, FieldEditor which, double SegmentData::*field, double maximum);
    void commitIntegerEditor (StepperTextEditor& editor, FieldEditor which, int SegmentData::*field, int minimum, int maximum);

    AppState& appState;
    bool refreshing = false;

    // Set by undo and redo: the next refresh also rewrites the editor that has the focus.
    bool rewriteFocusedEditor = false;

    // During a refresh: whether it rewrites the focused editor.
    bool evenWhenFocused = false;

    // The selection, list length and session the controls were last filled from.
    int shownSegmentIndex = 0;
    size_t shownSegmentCount = 0;
    juce::uint32 shownSessionVersion = 0;

    // The editor typed into since it was last written: the only one whose Return or focus
    // loss completes an edit.
    const juce::TextEditor* editedEditor = nullptr;

    JUCE_DECLARE_NON_COPYABLE (SegmentEditing)
};
} // namespace spanmark
