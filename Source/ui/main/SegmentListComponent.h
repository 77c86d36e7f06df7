#pragma once

#include "session/model/AppState.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace spanmark
{
/** The panel that lists every segment of the session as a card, with its chain toggle, the
    timeline total and the Add Hit Point and Remove buttons.

    It keeps no data of its own: rows and totals are read from the AppState, and every change
    goes through the AppState's operations. It does not listen to the AppState; its owner calls
    refresh() after each change message.
*/
class SegmentListComponent final : public juce::Component
    , public juce::ListBoxModel
{
public:
    /** Builds the panel for a session that must outlive it. */
    explicit SegmentListComponent (AppState& state);
    ~SegmentListComponent() override;

    /** Brings the rows, the selected row, the totals and the Remove button up to date. */
    void refresh();

    void resized() override;

    /** The Add Hit Point button, whose click the owner may route through its own command. */
    juce::Button& getAddButton() noexcept { return addButton; }

    /** The Remove button, whose click the owner may route through its own command. */
    juce::Button& getRemoveButton() noexcept { return removeButton; }

    //==============================================================================
    /** The number of segments. */
    int getNumRows() override;

    /** Draws nothing: each row's component draws the whole row. */
    void paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected) override;

    /** What a screen reader says for a row: the segment's name, its times and whether it is
        chained, for example "Segment 1, 00:00:00:00 to 00:00:10:00, 10.000 s, chained to the
        timeline".
    */
    juce::String getNameForRow (int rowNumber) override;

    /** Binds a row component (reused when possible) to the segment of the row. */
    juce::Component* refreshComponentForRow (int rowNumber, bool isRowSelected, juce::Component* existingComponentToUpdate) override;

    /** Hands a row selected in the list (by keyboard, for example) to the session. */
    void selectedRowsChanged (int lastRowSelected) override;

    //==============================================================================
    /** Opens the name editor over a row's name (a double-click on the name, or F2). Return or
        leaving the editor keeps the typed name, Escape cancels; a name that is empty once tidied
        is refused and the old name stays.
    */
    void startRenaming (int row);

    /** Whether the name editor is open. */
    bool isRenaming() const noexcept { return renamingRow >= 0; }

    /** F2 renames the selected row; Space chains or unchains it. */
    bool keyPressed (const juce::KeyPress& key) override;

    /** Calls prepare with every row component, those shown now and each one the list makes
        later, before it is shown (the main component gives each row its cached image).
    */
    void setRowPreparer (std::function<void (juce::Component&)> prepare);

private:
    void finishRenaming (bool keepTypedName);

    AppState& appState;

    juce::Label titleLabel { "titleLabel", "Segments" };
    juce::ListBox listBox { "listBox" };
    juce::Label totalCaptionLabel { "totalCaptionLabel" };
    juce::Label totalTimecodeLabel { "totalTimecodeLabel" };
    juce::Label totalSecondsLabel { "totalSecondsLabel" };
    juce::TextButton addButton { "Add Hit Point" };
    juce::TextButton removeButton { "Remove" };
    juce::TextEditor nameEditor { "nameEditor" };
    int renamingRow = -1;
    std::function<void (juce::Component&)> prepareRow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SegmentListComponent)
};
} // namespace spanmark
