/*
 * Shows a bar-by-bar table built from the app state's segments, with a picture of the bars above
 * it and copy, export and close buttons. refresh() rebuilds rows, shows either the empty label or
 * every other child, and restores the selection. The table (through getNumRows, paintCell and
 * cellText) and the picture both read rows. selectBar() and selectedRowsChanged() keep the two
 * selections in step from either side. Following the app state is turned on through
 * setFollowing(); copying and exporting both derive their text from the same rows.
 */
#include "ui/barmap/BarMapComponent.h"

#include "session/export/BarMapExport.h"
#include "theme/Theme.h"
#include "ui/document/SaveTargets.h"
#include "ui/export/BarMapExportFlow.h"

namespace spanmark
{
namespace palette = theme::palette;

namespace
{
    // Column IDs start at 1, because JUCE's table header does not accept 0 as a column ID.
    enum Column
    {
        barColumn = 1,
        meterColumn,
        tempoColumn,
        clickColumn,
        timecodeColumn,
        feetFramesColumn,
        hitsColumn
    };

    // The picture keeps this height; the table takes what is left.
    constexpr int pictureHeight = 170;
} // namespace

// Shown instead of everything else whenever rows is empty.
const char* const BarMapComponent::emptyText = "The timeline has no hit points to lay out in bars.";

//==============================================================================
BarMapComponent::BarMapComponent (AppState& state, std::function<juce::String()> sessionName)
    : appState (state)
    , getSessionName (std::move (sessionName))
{
    setTitle ("Bar Map");
    setOpaque (true);
    setWantsKeyboardFocus (true);

    table.setColour (juce::ListBox::backgroundColourId, palette::panel);
    table.setColour (juce::ListBox::outlineColourId, palette::outline);
    table.setOutlineThickness (1);
    table.setRowHeight (24);
    table.setWantsKeyboardFocus (true);
    table.setHasFocusOutline (true);
    // Vertical scroll bar only; stretch-to-fit keeps the columns within the table's width.
    table.getViewport()->setScrollBarsShown (true, false);

    auto& header = table.getHeader();
    header.setColour (juce::TableHeaderComponent::backgroundColourId, palette::panelRaised);
    header.setColour (juce::TableHeaderComponent::textColourId, palette::textSecondary);
    header.setColour (juce::TableHeaderComponent::outlineColourId, palette::border);
    header.setColour (juce::TableHeaderComponent::highlightColourId, palette::panelHighlight);

    const auto columnFlags = juce::TableHeaderComponent::visible;
    // Arguments are name, ID, width, minimum width, and -1 for no maximum.
    header.addColumn ("Bar", barColumn, 60, 44, -1, columnFlags);
    header.addColumn ("Meter", meterColumn, 60, 50, -1, columnFlags);
    header.addColumn ("Tempo", tempoColumn, 84, 70, -1, columnFlags);
    header.addColumn ("Click", clickColumn, 64, 50, -1, columnFlags);
    header.addColumn ("Timecode", timecodeColumn, 116, 100, -1, columnFlags);
    header.addColumn ("Feet+Frames", feetFramesColumn, 100, 84, -1, columnFlags);
    header.addColumn ("Hits", hitsColumn, 360, 100, -1, columnFlags);
    header.setStretchToFitActive (true);

    emptyLabel.setText (emptyText, juce::dontSendNotification);
    emptyLabel.setJustificationType (juce::Justification::centred);
    emptyLabel.setColour (juce::Label::textColourId, palette::textSecondary);
    emptyLabel.setFont (theme::sansFont (16.0f, juce::Font::plain));

    struct Titled
    {
        juce::Component& component;
        const char* title;
        const char* id;
    };

    const Titled titled[] = {
        { table, "Bars", "bars" },
        { copyButton, "Copy", "copy" },
        { exportButton, "Export", "export" },
        { closeButton, "Close", "close" },
    };

    auto order = 0;

    for (const auto& t : titled)
    {
        t.component.setTitle (t.title);
        t.component.setComponentID (t.id);
        // Tab moves from the table to Copy, Export and Close in that order; the picture takes no
        // focus.
        t.component.setExplicitFocusOrder (++order);
    }

    picture.setComponentID ("picture");
    picture.setWantsKeyboardFocus (false);
    // A click on the picture selects the same row in the table.
    picture.onBarClicked = [this] (int bar)
    { selectBar (bar); };

    copyButton.onClick = [this]
    { copyToClipboard(); };
    exportButton.onClick = [this]
    { exportWithDialog(); };
    closeButton.onClick = [this]
    {
        if (onClose != nullptr)
            onClose();
    };

    // Added hidden; refresh() decides whether the empty label or the rest becomes visible.
    for (auto* child : std::initializer_list<juce::Component*> { &picture, &table, &copyButton, &exportButton, &closeButton, &emptyLabel })
        addChildComponent (child);

    setSize (1100, 720);
}

BarMapComponent::~BarMapComponent()
{
    // Covers the case where the component is still following the app state.
    appState.removeChangeListener (this);
    // Clears the model before the members go, so the table makes no more calls into this
    // component's row methods.
    table.setModel (nullptr);
}

//==============================================================================
void BarMapComponent::setFollowing (bool shouldFollow)
{
    // A repeated call with the same value does nothing, so the listener is never added twice.
    if (shouldFollow == following)
        return;

    following = shouldFollow;

    if (following)
    {
        appState.addChangeListener (this);
        // Catches up with changes made while not following.
        refresh();
    }
    else
    {
        appState.removeChangeListener (this);
    }
}

void BarMapComponent::refresh()
{
    // -1 when there were no rows; the jmax below turns that into the first row.
    const auto previous = getSelectedBar();
    rows = buildBarMap (appState.getSegments());

    const auto empty = rows.empty();
    emptyLabel.setVisible (empty);

    for (auto* child : std::initializer_list<juce::Component*> { &picture, &table, &copyButton, &exportButton, &closeButton })
        child->setVisible (! empty);

    picture.setBars (rows);
    table.updateContent();

    // The same index is selected again, clamped to the new count: with bar 12 selected and a new
    // map of 8 rows, row 7 is selected.
    if (! empty)
        selectBar (juce::jmax (0, previous));

    repaint();
}

void BarMapComponent::selectBar (int index)
{
    if (rows.empty())
        return;

    index = juce::jlimit (0, static_cast<int> (rows.size()) - 1, index);

    // selectRow scrolls the row into view and replaces any other selection; skipping it when the
    // row is already selected avoids redundant re-selection.
    if (table.getSelectedRow() != index)
        table.selectRow (index, false, true);

    // The picture is set every time, even when the table already had the row, since refresh() has
    // just given the picture new bars.
    picture.setSelectedBar (index);
}

int BarMapComponent::getSelectedBar() const
{
    // -1 when there are no rows; otherwise the table's own selection, which may also be -1.
    return rows.empty() ? -1 : table.getSelectedRow();
}

juce::String BarMapComponent::getCopyText() const
{
    return buildBarMapTabText (rows);
}

void BarMapComponent::copyToClipboard() const
{
    juce::SystemClipboard::copyTextToClipboard (getCopyText());
}

void BarMapComponent::exportWithDialog()
{
    const auto startFile = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("spanmark_bar_map.csv");

    // Replacing a chooser whose dialog is still open closes that dialog; its callback never runs.
    chooser = std::make_unique<juce::FileChooser> ("Export Bar Map", startFile, "*.csv;*.html;*.htm", true);

    const auto chooserFlags = juce::FileBrowserComponent::saveMode
                              | juce::FileBrowserComponent::canSelectFiles
                              | juce::FileBrowserComponent::warnAboutOverwriting;

    // The SafePointer lets the callback return early if the component is deleted while the dialog
    // is open.
    chooser->launchAsync (chooserFlags,
                          [safeThis = juce::Component::SafePointer<BarMapComponent> (this)] (const juce::FileChooser& fileChooser)
                          {
                              if (safeThis == nullptr)
                                  return;

                              // The result is taken before the chooser is released.
                              const auto chosen = fileChooser.getResult();
                              safeThis->chooser.reset();

                              // An empty File means the dialog was cancelled.
                              if (chosen == juce::File())
                                  return;

                              // The page keeps an .html or .htm name; anything else becomes a CSV file, and a
                              // file the added extension would replace is asked about first.
                              const auto name = safeThis->getSessionName != nullptr ? safeThis->getSessionName() : juce::String();
                              const auto extensions = isBarMapHtmlFile (chosen) ? juce::String (".html;.htm") : juce::String (".csv");

                              // rows and the name are copied into the callback, so the write does
                              // not depend on this component still existing when it happens.
                              writeToSaveTarget (chosen,
                                                 extensions,
                                                 [rows = safeThis->rows, name] (const juce::File& target)
                                                 { finishBarMapExport (target, rows, name, showBarMapExportFailure); });
                          });
}

//==============================================================================
void BarMapComponent::paint (juce::Graphics& g)
{
    g.fillAll (palette::background);
}

void BarMapComponent::resized()
{
    // The empty label covers the whole inset area; the other children are hidden whenever it
    // shows.
    auto bounds = getLocalBounds().reduced (16);
    emptyLabel.setBounds (bounds);

    picture.setBounds (bounds.removeFromTop (pictureHeight));
    bounds.removeFromTop (10);

    // A 44-pixel strip inset 4 pixels top and bottom: Copy and Export sit on the left, Close on
    // the right.
    auto buttons = bounds.removeFromBottom (44).reduced (0, 4);
    copyButton.setBounds (buttons.removeFromLeft (110));
    buttons.removeFromLeft (10);
    exportButton.setBounds (buttons.removeFromLeft (110));
    closeButton.setBounds (buttons.removeFromRight (110));
    bounds.removeFromBottom (8);

    // The table gets whatever height remains between the picture and the buttons.
    table.setBounds (bounds);
}

bool BarMapComponent::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        if (onClose != nullptr)
            onClose();

        // The key is consumed even without an onClose handler.
        return true;
    }

    // Other keys go on to the parent.
    return false;
}

void BarMapComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Ignores broadcasts from other sources, and any that arrive after following stops.
    if (source == &appState && following)
        refresh();
}

//==============================================================================
int BarMapComponent::getNumRows()
{
    return static_cast<int> (rows.size());
}

void BarMapComponent::paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected)
{
    // Selected rows get the accent colour; unselected odd rows are striped.
    if (selected)
        g.fillAll (palette::accentDeep.withAlpha ((juce::uint8) 150));
    else if (row % 2 == 1)
        g.fillAll (palette::panelRaised);

    g.setColour (palette::border);
    // A 1-pixel separator along the bottom of every row.
    g.fillRect (0, height - 1, width, 1);
}

void BarMapComponent::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool)
{
    // cellText indexes rows without checking, so a row outside them is skipped here.
    if (row < 0 || row >= getNumRows())
        return;

    // Text columns are left-aligned and numeric ones right-aligned; every column but Hits uses the
    // monospaced font, so digits line up.
    const auto left = column == meterColumn || column == clickColumn || column == timecodeColumn || column == hitsColumn;
    g.setColour (palette::textPrimary);
    g.setFont (column == hitsColumn ? theme::sansFont (14.0f, juce::Font::plain) : theme::monoFont (14.0f, juce::Font::plain));
    // Inset 6 pixels on each side; the final true ends text that is too long with an ellipsis.
    g.drawText (cellText (row, column), 6, 0, width - 12, height, left ? juce::Justification::centredLeft : juce::Justification::centredRight, true);
}

juce::String BarMapComponent::cellText (int row, int column) const
{
    // The caller must pass a row inside rows.
    const auto& bar = rows[static_cast<size_t> (row)];

    switch (column)
    {
        case barColumn:
            return juce::String (bar.bar);
        case meterColumn:
            return barMapMeterText (bar);
        case tempoColumn:
            return barMapTempoText (bar);
        case clickColumn:
            return bar.frameClick;
        case timecodeColumn:
            return bar.timecode;
        case feetFramesColumn:
            return bar.feetFrames;
        case hitsColumn:
            return barMapHitsText (bar);
        default:
            return {};
    }
}

void BarMapComponent::selectedRowsChanged (int lastRowSelected)
{
    // -1 means the selection was cleared; the picture then keeps its last bar.
    if (lastRowSelected >= 0)
        picture.setSelectedBar (lastRowSelected);
}

juce::String BarMapComponent::getCellTooltip (int row, int column)
{
    // The tooltip repeats the full cell text, which helps where the cell cuts it short.
    return row >= 0 && row < getNumRows() ? cellText (row, column) : juce::String();
}
} // namespace spanmark
