#pragma once

#include "engine/BarMap.h"
#include "session/model/AppState.h"
#include "ui/barmap/BarMapPictureComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace spanmark
{
/** The content of the Bar Map window: the cue as a picture, the table of bars below it (one
    row per bar, drawn only as far as it is seen), and the Copy, Export… and Close buttons. With
    no counted segment it shows one line saying so, and nothing else.

    While it follows the session (setFollowing), every change of the session builds the map
    again; a click on the picture selects that bar in the table and a selected row shows in the
    picture.
*/
class BarMapComponent final : public juce::Component
    , private juce::ChangeListener
    , private juce::TableListBoxModel
{
public:
    /** Builds the content for a session that must outlive it; sessionName gives the session's
        file name for the printable page (empty when unsaved).
    */
    BarMapComponent (AppState& state, std::function<juce::String()> sessionName);
    ~BarMapComponent() override;

    /** The text shown when the timeline has no hit points. */
    static const char* const emptyText;

    /** Starts or stops following the session; starting builds the map from it at once. */
    void setFollowing (bool shouldFollow);

    /** Builds the map again from the session as it is now. */
    void refresh();

    /** The bars shown. */
    const std::vector<BarRow>& getRows() const noexcept { return rows; }

    /** Selects a bar (clamped) in the table and the picture, and scrolls the table to it. */
    void selectBar (int index);

    /** The selected bar, or -1. */
    int getSelectedBar() const;

    /** The table as Copy puts it on the clipboard: tab-separated, with its header. */
    juce::String getCopyText() const;

    /** Puts getCopyText() on the clipboard. */
    void copyToClipboard() const;

    /** Asks for a file and writes the bar map there (CSV, or the printable page for .html). */
    void exportWithDialog();

    /** The picture, the table and the line shown when there is nothing to show. */
    BarMapPictureComponent& getPicture() noexcept { return picture; }
    juce::TableListBox& getTable() noexcept { return table; }
    const juce::Label& getEmptyLabel() const noexcept { return emptyLabel; }

    /** Called when Close (or Escape) asks the window to go. */
    std::function<void()> onClose;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    int getNumRows() override;
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics& g, int row, int column, int width, int height, bool selected) override;
    void selectedRowsChanged (int lastRowSelected) override;
    juce::String getCellTooltip (int row, int column) override;

    juce::String cellText (int row, int column) const;

    AppState& appState;
    std::function<juce::String()> getSessionName;
    std::vector<BarRow> rows;
    bool following = false;

    BarMapPictureComponent picture;
    juce::TableListBox table { "Bars", this };
    juce::TextButton copyButton { "Copy" };
    juce::TextButton exportButton { juce::String (juce::CharPointer_UTF8 ("Export\xe2\x80\xa6")) };
    juce::TextButton closeButton { "Close" };
    juce::Label emptyLabel;
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BarMapComponent)
};
} // namespace spanmark
