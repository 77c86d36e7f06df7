/*
 * Connects the segment editor fields to AppState. Each bound editor writes its typed value into
 * the segment it was filled from as the user types, and commits a normalised value on Return or
 * when it loses focus. A refresh is bracketed by beginRefresh and endRefresh, during which
 * showInEditor fills the editors while their change callbacks return at once, so filling an editor
 * never writes back to the session. shownSegmentIndex, shownSegmentCount and shownSessionVersion
 * record what the editors show, and edits are dropped once rows were removed or the session was
 * replaced.
 */
#include "ui/main/SegmentEditing.h"

#include "engine/NumberText.h"
#include "engine/Timecode.h"
#include "session/model/InputParsing.h"

#include <utility>

namespace spanmark
{
// Three decimals: the text a committed decimal editor shows.
juce::String decimalText (double value)
{
    return formatFixed (value, 3);
}

//==============================================================================
SegmentEditing::SegmentEditing (AppState& state)
    : appState (state)
{
}

void SegmentEditing::beginRefresh()
{
    // Another session or another segment: the focused editor shows it too, and what was typed
    // into it belonged to the one shown before (its keystrokes already went there).
    const auto sameSegment = showsSelectedSegment() && appState.getSessionVersion() == shownSessionVersion;

    shownSegmentIndex = appState.getSelectedIndex();
    shownSegmentCount = appState.getSegments().size();
    shownSessionVersion = appState.getSessionVersion();
    refreshing = true;
    // A pending rewriteFocusedEditor request is used up here. evenWhenFocused then lets
    // showInEditor overwrite the focused editor too, and clearing editedEditor means a later
    // Return or focus loss commits nothing.
    evenWhenFocused = std::exchange (rewriteFocusedEditor, false) || ! sameSegment;

    if (evenWhenFocused)
        editedEditor = nullptr;
}

void SegmentEditing::endRefresh() noexcept
{
    refreshing = false;
}

void SegmentEditing::showInEditor (juce::TextEditor& editor, const juce::String& text) const
{
    // Passing false to setText sends no change message, and the refreshing flag covers callbacks
    // as well.
    if (evenWhenFocused || ! editor.hasKeyboardFocus (true))
        editor.setText (text, false);
}

//==============================================================================
void SegmentEditing::bindTimecodeEditor (StepperTextEditor& editor, FieldEditor which, juce::String SegmentData::*field)
{
    editor.onTextChange = [this, &editor, which, field]
    {
        if (refreshing || ! showsASegment())
            return;

        // Only the editor marked here commits on Return or focus loss; an editor that was
        // refreshed in between has lost the mark.
        editedEditor = &editor;
        updateShownSegment ([field, text = sanitiseTimecodeText (editor.getText())] (SegmentData& segment)
                            { segment.*field = text; },
                            which);
    };

    editor.onReturnKey = [this, &editor, which, field]
    {
        if (! refreshing && showsASegment() && editedEditor == &editor)
            commitTimecodeEditor (editor, which, field);
    };

    // Losing focus commits exactly as Return does.
    editor.onFocusLost = editor.onReturnKey;
}

void SegmentEditing::bindDecimalEditor (StepperTextEditor& editor, FieldEditor which, double SegmentData::*field, double maximum)
{
    editor.onTextChange = [this, &editor, which, field, maximum]
    {
        if (refreshing || ! showsASegment())
            return;

        editedEditor = &editor;
        const auto text = editor.getText().trim();

        // A lone decimal point (or comma) is the start of a number, not a 0.
        if (text == "." || text == ",")
            return;

        updateShownSegment ([field, value = readTypedDecimal (text, maximum)] (SegmentData& segment)
                            { segment.*field = value; },
                            which);
    };

    editor.onReturnKey = [this, &editor, which, field, maximum]
    {
        if (! refreshing && showsASegment() && editedEditor == &editor)
            commitDecimalEditor (editor, which, field, maximum);
    };

    editor.onFocusLost = editor.onReturnKey;
}

void SegmentEditing::bindIntegerEditor (StepperTextEditor& editor, FieldEditor which, int SegmentData::*field, int minimum, int maximum)
{
    editor.onTextChange = [this, &editor, which, field, minimum, maximum]
    {
        if (refreshing || ! showsASegment())
            return;

        editedEditor = &editor;
        updateShownSegment ([field, value = readTypedWholeNumber (editor.getText(), minimum, maximum)] (SegmentData& segment)
                            { segment.*field = value; },
                            which);
    };

    editor.onReturnKey = [this, &editor, which, field, minimum, maximum]
    {
        if (! refreshing && showsASegment() && editedEditor == &editor)
            commitIntegerEditor (editor, which, field, minimum, maximum);
    };

    editor.onFocusLost = editor.onReturnKey;
}

// Completing an edit ends its undo step, and the field's own undo history with it: from then on
// Ctrl+Z takes back session steps.
void SegmentEditing::commitTimecodeEditor (StepperTextEditor& editor, FieldEditor which, juce::String SegmentData::*field)
{
    // The timecode is normalised at the frame rate named by the shown segment.
    const auto rate = findFrameRate (shownSegment().frameRateLabel);
    const auto text = normaliseTimecode (editor.getText(), rate);

    updateShownSegment ([field, text] (SegmentData& segment)
                        { segment.*field = text; },
                        which);
    // The final value is written first so it joins the same undo group, and only then is the group
    // closed.
    appState.closeUndoGroup();
    editedEditor = nullptr;
    editor.setCommittedText (text);
}

void SegmentEditing::commitDecimalEditor (StepperTextEditor& editor, FieldEditor which, double SegmentData::*field, double maximum)
{
    const auto value = readTypedDecimal (editor.getText(), maximum);

    updateShownSegment ([field, value] (SegmentData& segment)
                        { segment.*field = value; },
                        which);
    appState.closeUndoGroup();
    editedEditor = nullptr;
    editor.setCommittedText (decimalText (value));
}

void SegmentEditing::commitIntegerEditor (StepperTextEditor& editor, FieldEditor which, int SegmentData::*field, int minimum, int maximum)
{
    const auto value = readTypedWholeNumber (editor.getText(), minimum, maximum);

    updateShownSegment ([field, value] (SegmentData& segment)
                        { segment.*field = value; },
                        which);
    appState.closeUndoGroup();
    editedEditor = nullptr;
    editor.setCommittedText (juce::String (value));
}

//==============================================================================
bool SegmentEditing::showsSelectedSegment() const
{
    return appState.getSelectedIndex() == shownSegmentIndex && appState.getSegments().size() == shownSegmentCount;
}

bool SegmentEditing::showsASegment() const
{
    // Rows are only ever appended or removed: while none was removed, the segment the editors
    // were filled from is still at its index. After a removal it may be gone, and after the
    // session was replaced it is gone.
    return appState.getSegments().size() >= shownSegmentCount && appState.getSessionVersion() == shownSessionVersion;
}

const SegmentData& SegmentEditing::shownSegment() const
{
    // The index is clamped into the rows, so an index past the end reads the last segment.
    return appState.getSegments()[juce::jlimit<size_t> (0, appState.getSegments().size() - 1, (size_t) shownSegmentIndex)];
}

void SegmentEditing::updateShownSegment (const std::function<void (SegmentData&)>& edit, FieldEditor which)
{
    // Edits made after rows were removed or the session was replaced are dropped here.
    if (showsASegment())
        appState.updateSegment (shownSegmentIndex, edit, undoGroupOf (which));
}

void SegmentEditing::catchUpWithSelection()
{
    // AppState's pending messages are dispatched only when the selection or the row count differs
    // from what the editors show.
    if (! showsSelectedSegment())
        appState.dispatchPendingMessages();
}
} // namespace spanmark
