/*
 * Shows the session's segments as a scrolling list of cards, with the timeline totals and add and
 * remove buttons below, and lets a row's name be edited in place. The component is the list box's
 * model: the list box asks it for the row count, each row's accessible name and the row
 * components, which hold only an index and read their segment from AppState each time they paint.
 * Clicks, the chain toggle, Space, F2 and the buttons only call AppState or start a rename; the
 * list shows their results when refresh() runs again. Renaming uses one overlaid text editor, and
 * renamingRow, -1 when idle, records which row it edits.
 */
#include "ui/main/SegmentListComponent.h"

#include "engine/MusicalMeasures.h"
#include "theme/Theme.h"

namespace spanmark
{
namespace
{
    namespace palette = theme::palette;

    // Takes the alpha as a byte from 0 to 255, so 0x80 is about half opaque; the colour's other
    // channels are kept.
    juce::Colour withAlphaByte (juce::Colour colour, int alpha)
    {
        return colour.withAlpha (static_cast<juce::uint8> (alpha));
    }

    // Turns integer layout numbers into the float rectangle that the drawing calls take.
    juce::Rectangle<float> floatRect (int x, int y, int width, int height)
    {
        return juce::Rectangle<int> (x, y, width, height).toFloat();
    }

    /** How a row shows its segment: amber for a span that ends before it starts (chained or
        not), green for a segment chained to the timeline, purple for a standalone one.
    */
    enum class RowState
    {
        Chained,
        Standalone,
        Negative
    };

    // The three colours of a row's card, passed to theme::drawCard in this order.
    struct CardColours
    {
        juce::Colour top, bottom, outline;
    };

    // In every state a selected card uses higher alphas than an unselected one; a chained outline,
    // for example, is 0xd1 when selected against 0x7a otherwise.
    CardColours rowCardColours (RowState state, bool selected)
    {
        switch (state)
        {
            case RowState::Negative:
                if (selected)
                    return { withAlphaByte (palette::warning.brighter (0.08f), 0xcc),
                             withAlphaByte (palette::warning, 0x61),
                             withAlphaByte (palette::warning, 0xbd) };

                return { withAlphaByte (palette::warning, 0x52),
                         withAlphaByte (palette::warning.darker (0.35f), 0x2e),
                         withAlphaByte (palette::warning, 0x7a) };

            case RowState::Chained:
                if (selected)
                    return { withAlphaByte (palette::accentDeep, 0xd1),
                             withAlphaByte (palette::accentMid, 0x94),
                             withAlphaByte (palette::accent, 0xd1) };

                return { withAlphaByte (palette::accentDeep, 0x6b),
                         withAlphaByte (palette::accentMid, 0x38),
                         withAlphaByte (palette::accent, 0x7a) };

            // Any value not named above is drawn as standalone.
            case RowState::Standalone:
            default:
                if (selected)
                    return { withAlphaByte (palette::standalone, 0xd1),
                             withAlphaByte (palette::standaloneBright, 0x66),
                             withAlphaByte (palette::standaloneBright, 0xc7) };

                return { withAlphaByte (palette::standaloneDeep, 0x75),
                         withAlphaByte (palette::standalone, 0x38),
                         withAlphaByte (palette::standaloneBright, 0x75) };
        }
    }

    // The thin bar at a card's right edge: the same hue as the state's outline, with alpha 0xeb
    // when selected and 0x94 otherwise.
    juce::Colour accentBarColour (RowState state, bool selected)
    {
        const auto base = state == RowState::Negative  ? palette::warning
                          : state == RowState::Chained ? palette::accent
                                                       : palette::standaloneBright;

        return withAlphaByte (base, selected ? 0xeb : 0x94);
    }

    //==============================================================================
    /** The small button on a row that chains its segment to the timeline or makes it
        standalone. It shows the state it is given and never toggles itself: a click only runs
        onClick, and the new state arrives with the next refresh.
    */
    class ChainToggleButton final : public juce::Button
    {
    public:
        ChainToggleButton()
            : juce::Button ("Chain Toggle")
        {
            setClickingTogglesState (false);

            // Its tooltip, which says whether the segment is chained, is read out as help.
            setTitle ("Chain to timeline");
        }

        // Called on every rebind of the row, so the button always matches the segment the row is
        // bound to.
        void setChained (bool shouldBeChained)
        {
            chained = shouldBeChained;
            repaint();
        }

        void paintButton (juce::Graphics& g, bool highlighted, bool down) override
        {
            const auto w = static_cast<float> (getWidth());
            const auto h = static_cast<float> (getHeight());

            const auto base = chained ? palette::accentMid : palette::standalone;
            // Hovering raises the fill alpha slightly in both states; a press brightens the top
            // colour by 0.08 instead of 0.02.
            const auto fillAlpha = chained ? (highlighted ? 0x3d : 0x2e) : (highlighted ? 0x33 : 0x24);

            // Inset by half a pixel so that the one-pixel outline stays inside the bounds; the
            // size is clamped at zero for a button smaller than a pixel.
            theme::drawCard (g,
                             { 0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f) },
                             withAlphaByte (base.brighter (down ? 0.08f : 0.02f), fillAlpha),
                             withAlphaByte (base.darker (0.18f), fillAlpha),
                             chained ? withAlphaByte (palette::accent, 0x8c) : withAlphaByte (palette::standaloneBright, 0x73),
                             6.0f,
                             1.0f);

            g.setColour (chained ? palette::textPrimary : withAlphaByte (palette::textSecondary, 0xeb));

            // Two slanted chain links, each turned about its own centre.
            const auto centreX = 5.5f + juce::jmax (0.0f, w - 11.0f) / 2.0f;
            const auto centreY = 5.5f + juce::jmax (0.0f, h - 11.0f) / 2.0f;
            const auto top = centreY - 5.25f;
            const juce::PathStrokeType stroke (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

            // The links start at centreX - 7 and centreX - 0.5 and are each 7.5 wide, so they
            // overlap by one pixel; at centreX 12 they span 5 to 12.5 and 11.5 to 19.
            for (const auto left : { centreX - 7.0f, centreX - 0.5f })
            {
                juce::Path link;
                link.addRoundedRectangle (left, top, 7.5f, 10.5f, 3.4f);
                // The pivot is the link's own centre, half its 7.5 by 10.5 size from its top left
                // corner, so both links tilt in place by the same angle.
                link.applyTransform (juce::AffineTransform::rotation (-0.72f, left + 3.75f, top + 5.25f));
                g.strokePath (link, stroke);
            }
        }

    private:
        bool chained = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChainToggleButton)
    };

    //==============================================================================
    /** A row's name: the hit at its end, after the hit at its start when that has a name. */
    juce::String rowName (const SegmentData& segment)
    {
        // The separator is given as UTF-8 bytes and read with fromUTF8; a start name "A" and a
        // name "B" give A, the separator, then B.
        return segment.startName.isEmpty() ? segment.name : segment.startName + juce::String::fromUTF8 (" \xe2\x86\x92 ") + segment.name;
    }

    /** A row's tooltip: where the segment starts and ends. */
    juce::String rowTooltip (const SegmentData& segment)
    {
        // A segment entered by duration is described by its length, not by an end hit.
        if (segment.durationInput)
            return "Starts at " + segment.resolvedStart + ", lasts " + secondsText (segment.resolvedDuration);

        // The start hit's name is added in parentheses only when it has one.
        const auto start = segment.startName.isEmpty() ? juce::String() : " (" + segment.startName + ")";
        return "Starts at " + segment.resolvedStart + start + ", ends at " + segment.resolvedEnd + " (" + segment.name + ")";
    }

    //==============================================================================
    /** One visible row of the list: the segment's card with its name, times, accent bar and
        chain toggle. Rows are created and reused by the list box and re-bound with setRow.
    */
    class SegmentRowComponent final : public juce::Component
        , public juce::SettableTooltipClient
    {
    public:
        explicit SegmentRowComponent (AppState& state)
            : appState (state)
        {
            chainToggle.setMouseCursor (juce::MouseCursor::PointingHandCursor);

            // A click on a row should leave the keyboard focus with the list box, so that the
            // cursor keys keep moving the selection; the toggle is a mouse-only control.
            chainToggle.setWantsKeyboardFocus (false);

            chainToggle.onClick = [this]
            { toggleChain(); };
            addAndMakeVisible (chainToggle);
        }

        // Called whenever the list box rebinds this component; for an index outside the session,
        // the toggle and tooltip keep their previous values and paint draws nothing.
        void setRow (int row, bool selected)
        {
            rowIndex = row;
            rowSelected = selected;

            if (const auto* segment = findSegment())
            {
                chainToggle.setChained (segment->chainedToTimeline);
                chainToggle.setTooltip (segment->chainedToTimeline ? "Chained to timeline" : "Standalone segment");
                setTooltip (rowTooltip (*segment));
            }

            repaint();
        }

        /** Called with the row's index when its name is double-clicked. */
        std::function<void (int)> onRenameRequested;

        /** Where the name is drawn, in the row's coordinates. */
        juce::Rectangle<int> getNameArea() const
        {
            // Uses the same numbers as paint: x 16, y 11, width minus 72 clamped at zero, height
            // at most 20; a 300 by 60 row gives 228 by 20.
            return { 16, 11, juce::jmax (0, juce::jmax (0, getWidth() - 32) - 40), juce::jmin (20, juce::jmax (0, getHeight() - 22)) };
        }

        void mouseDoubleClick (const juce::MouseEvent& event) override
        {
            // The area is grown by 4 pixels on each side so that a double-click just beside the
            // text still renames.
            if (rowIndex >= 0 && getNameArea().expanded (4).contains (event.getPosition()) && onRenameRequested != nullptr)
                onRenameRequested (rowIndex);
        }

        // The row selects on release and not on press, so a press that ends on the toggle can be
        // told apart.
        void mouseUp (const juce::MouseEvent& event) override
        {
            // The toggle handles its own clicks; a press that started on the row and ends over
            // the toggle does nothing.
            if (chainToggle.getBounds().toFloat().contains (event.position))
                return;

            // rowIndex stays -1 until the first setRow, and such a row selects nothing.
            if (rowIndex >= 0)
                appState.setSelectedIndex (rowIndex);
        }

        void paint (juce::Graphics& g) override
        {
            // The segment is looked up again on each paint, so the card shows the session as it
            // stands without a rebind.
            const auto* segment = findSegment();

            if (segment == nullptr)
                return;

            // A negative span wins over the chain state, as rowCardColours expects.
            const auto negative = hasNegativeSpan (*segment);
            const auto state = negative                     ? RowState::Negative
                               : segment->chainedToTimeline ? RowState::Chained
                                                            : RowState::Standalone;

            const auto width = getWidth();
            const auto height = getHeight();
            // The card is inset 2 pixels on each side of the row.
            const auto cardWidth = juce::jmax (0, width - 4);
            const auto cardHeight = juce::jmax (0, height - 4);

            const auto colours = rowCardColours (state, rowSelected);
            theme::drawCard (g, floatRect (2, 2, cardWidth, cardHeight), colours.top, colours.bottom, colours.outline, 8.0f, 1.0f);

            // The text keeps clear of the right 40 pixels, where the toggle and the bar sit.
            const auto textX = 16;
            // For a 300 by 60 row: textWidth is 228 and textHeight 38, the name takes 20 of it,
            // and the time line takes the remaining 18 from y 31.
            const auto textWidth = juce::jmax (0, juce::jmax (0, width - 32) - 40);
            const auto textHeight = juce::jmax (0, height - 22);
            const auto nameHeight = juce::jmin (20, textHeight);

            g.setColour (palette::textPrimary);
            g.setFont (theme::sansFont (15.0f, juce::Font::plain));
            g.drawText (rowName (*segment), floatRect (textX, 11, textWidth, nameHeight), juce::Justification::centredLeft, false);

            const auto lineY = 11 + nameHeight;
            const auto lineHeight = textHeight - nameHeight;
            const auto durationText = secondsText (segment->resolvedDuration);

            // A segment entered by duration shows only its duration on the second line.
            if (segment->durationInput)
            {
                g.setColour (rowSelected ? withAlphaByte (palette::textPrimary, 0xc7) : palette::textMuted.brighter (0.12f));
                g.setFont (theme::monoFont (13.5f, juce::Font::plain));
                g.drawText (durationText, floatRect (textX, lineY, textWidth, lineHeight), juce::Justification::centredLeft, false);
            }
            else
            {
                // Otherwise the end time takes the left part and the duration is right-aligned in
                // at most 82 pixels; a textWidth of 228 leaves 146 for the end time.
                const auto durationWidth = juce::jmin (82, textWidth);
                const auto startWidth = textWidth - durationWidth;

                g.setColour (rowSelected ? withAlphaByte (palette::textPrimary, 0xd1) : withAlphaByte (palette::textSecondary, 0xf0));
                g.setFont (theme::monoFont (13.25f, juce::Font::plain));
                // The time of the hit the row is named after: its end.
                g.drawFittedText (segment->resolvedEnd, textX, lineY, startWidth, lineHeight, juce::Justification::centredLeft, 1, 0.0f);

                g.setColour (rowSelected ? withAlphaByte (palette::textSecondary, 0xc7) : withAlphaByte (palette::textMuted, 0xeb));
                g.setFont (theme::monoFont (12.5f, juce::Font::plain));
                g.drawText (durationText,
                            floatRect (textX + startWidth, lineY, durationWidth, lineHeight),
                            juce::Justification::centredRight,
                            false);
            }

            // The bar sits 12 pixels inside the card's top and bottom; a 60-pixel row gives a
            // 56-pixel card and a 32-pixel bar from y 14. Rows too short for it draw no bar.
            const auto barHeight = cardHeight - 24;

            if (barHeight > 0)
            {
                g.setColour (accentBarColour (state, rowSelected));
                g.fillRoundedRectangle (static_cast<float> (cardWidth - 5), 14.0f, 3.0f, static_cast<float> (barHeight), 1.5f);
            }
        }

        void resized() override
        {
            // The toggle is 24 by 24, ends 12 pixels from the right edge and is centred
            // vertically, at y 18 in a 60-pixel row.
            chainToggle.setBounds (getWidth() - 36, (getHeight() - 24) / 2, 24, 24);
        }

    private:
        // Returns null for an index outside the session; the pointer refers into the session's
        // list and is used at once, before anything can change it.
        const SegmentData* findSegment() const
        {
            const auto& segments = appState.getSegments();

            if (juce::isPositiveAndBelow (rowIndex, static_cast<int> (segments.size())))
                return &segments[static_cast<size_t> (rowIndex)];

            return nullptr;
        }

        void toggleChain()
        {
            // The row is not selected by this; an index past the end is ignored by the session.
            if (rowIndex >= 0)
                appState.updateSegment (rowIndex, [] (SegmentData& segment)
                                        { segment.chainedToTimeline = ! segment.chainedToTimeline; });
        }

        AppState& appState;
        // The session index this component shows, or -1 before the list box first binds it.
        int rowIndex = -1;
        bool rowSelected = false;
        ChainToggleButton chainToggle;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SegmentRowComponent)
    };
}

//==============================================================================
SegmentListComponent::SegmentListComponent (AppState& state)
    : appState (state)
{
    titleLabel.setText ("Segments", juce::dontSendNotification);
    titleLabel.setColour (juce::Label::textColourId, palette::textMuted);
    titleLabel.setFont (theme::sansFont (11.0f, juce::Font::bold));
    addAndMakeVisible (titleLabel);

    totalCaptionLabel.setColour (juce::Label::textColourId, withAlphaByte (palette::textSecondary, 0xd6));
    totalCaptionLabel.setFont (theme::monoFont (12.5f, juce::Font::plain));
    totalCaptionLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (totalCaptionLabel);

    for (auto* label : { &totalTimecodeLabel, &totalSecondsLabel })
    {
        label->setColour (juce::Label::textColourId, palette::textPrimary);
        label->setFont (theme::monoFont (15.5f, juce::Font::bold));
        label->setJustificationType (juce::Justification::centred);
        addAndMakeVisible (*label);
    }

    // The list box calls back into this component for its rows; the destructor detaches it again.
    listBox.setModel (this);
    listBox.setTitle ("Segments");
    listBox.setDescription ("The hit points; the cursor keys select one for the inputs to edit");
    listBox.setHasFocusOutline (true);
    // The row layout numbers in paint and getNameArea assume this height.
    listBox.setRowHeight (60);
    listBox.setColour (juce::ListBox::outlineColourId, palette::transparent);
    listBox.setColour (juce::ListBox::backgroundColourId, palette::transparent);
    addAndMakeVisible (listBox);

    // The look-and-feel draws a button's outline in the button's ComboBox outline colour.
    addButton.setColour (juce::TextButton::buttonColourId, palette::panelHighlight);
    addButton.setColour (juce::ComboBox::outlineColourId, palette::outline);
    addButton.setDescription ("Adds a hit point after the last one and selects it");
    // The new row appears, selected, when the list is next refreshed.
    addButton.onClick = [this]
    { appState.addSegment(); };
    addAndMakeVisible (addButton);

    removeButton.setColour (juce::TextButton::buttonColourId, palette::fieldBackground);
    removeButton.setColour (juce::ComboBox::outlineColourId, palette::outline);
    removeButton.setTitle ("Remove hit point");
    removeButton.setDescription ("Removes the selected hit point");
    removeButton.onClick = [this]
    { appState.removeSelectedSegment(); };
    addAndMakeVisible (removeButton);

    nameEditor.setTitle ("Hit point name");
    nameEditor.setDescription ("Return keeps the name, Escape cancels");

    // The field look of the window's editors, but any characters, and a name reads from the left.
    theme::styleFieldEditor (nameEditor, {}, 0);
    nameEditor.setJustification (juce::Justification::topLeft);
    nameEditor.setFont (theme::sansFont (15.0f, juce::Font::plain));
    nameEditor.setIndents (6, 3);
    // Return and focus loss keep the typed name; Escape drops it.
    nameEditor.onReturnKey = [this]
    { finishRenaming (true); };
    nameEditor.onEscapeKey = [this]
    { finishRenaming (false); };
    nameEditor.onFocusLost = [this]
    { finishRenaming (true); };
    // Added hidden; startRenaming shows it over the row being renamed.
    addChildComponent (nameEditor);

    // Fills the list and totals from the session as it stands at construction.
    refresh();
}

SegmentListComponent::~SegmentListComponent()
{
    // Detached before the members are destroyed, so the list box stops calling this model.
    listBox.setModel (nullptr);
}

void SegmentListComponent::refresh()
{
    // Makes the list box ask getNumRows again and rebind its visible row components.
    listBox.updateContent();

    // Selecting the row hands the index back through selectedRowsChanged; the session ignores
    // it because it is already selected.
    listBox.selectRow (appState.getSelectedIndex(), false, true);

    totalCaptionLabel.setText ("TIMELINE TOTAL", juce::dontSendNotification);
    totalTimecodeLabel.setText (appState.getTimelineTotalTimecode(), juce::dontSendNotification);
    totalSecondsLabel.setText (secondsText (appState.getTimelineTotalSeconds()), juce::dontSendNotification);

    // With one segment or none the button is disabled, so it can never remove the last segment.
    removeButton.setEnabled (appState.getSegments().size() > 1);

    // A rename whose row no longer exists is cancelled; renaming row 3 of a list that shrank to 3
    // rows drops the typed name.
    if (renamingRow >= getNumRows())
        finishRenaming (false);
}

void SegmentListComponent::resized()
{
    // 16 pixels of margin at the sides, 18 at the top and bottom.
    auto area = getLocalBounds().reduced (16, 18);

    titleLabel.setBounds (area.removeFromTop (18));
    area.removeFromTop (12);

    // The totals and buttons keep their 126 pixels; the list gets the rest.
    auto bottom = area.removeFromBottom (126);
    listBox.setBounds (area);

    totalCaptionLabel.setBounds (bottom.removeFromTop (18));

    auto totalsRow = bottom.removeFromTop (28);
    // Two equal columns with a 12-pixel gap between them, each at least 40 wide; a 268-pixel row
    // gives 128 each.
    const auto half = juce::jmax (40, (totalsRow.getWidth() - 12) / 2);
    totalTimecodeLabel.setBounds (totalsRow.removeFromLeft (half));
    totalsRow.removeFromLeft (12);
    totalSecondsLabel.setBounds (totalsRow.removeFromLeft (half));

    bottom.removeFromTop (12);
    addButton.setBounds (bottom.removeFromTop (36));
    bottom.removeFromTop (10);
    removeButton.setBounds (bottom.removeFromTop (36));
}

//==============================================================================
int SegmentListComponent::getNumRows()
{
    return static_cast<int> (appState.getSegments().size());
}

// Rows are drawn by their own components, so the list box paints nothing here.
void SegmentListComponent::paintListBoxItem (int, juce::Graphics&, int, int, bool)
{
}

// The accessible name, for example the row name, start to end, duration and chain state, separated
// by commas; segments entered by duration leave out start and end.
juce::String SegmentListComponent::getNameForRow (int rowNumber)
{
    const auto& segments = appState.getSegments();

    if (! juce::isPositiveAndBelow (rowNumber, static_cast<int> (segments.size())))
        return {};

    const auto& segment = segments[static_cast<size_t> (rowNumber)];
    auto name = rowName (segment) + ", ";

    if (! segment.durationInput)
        name << segment.resolvedStart << " to " << segment.resolvedEnd << ", ";

    return name + secondsText (segment.resolvedDuration) + ", "
           + (segment.chainedToTimeline ? "chained to the timeline" : "standalone");
}

juce::Component* SegmentListComponent::refreshComponentForRow (int rowNumber, bool isRowSelected, juce::Component* existingComponentToUpdate)
{
    // Only a row component made here can be reused; any other is replaced.
    auto* row = dynamic_cast<SegmentRowComponent*> (existingComponentToUpdate);

    if (row == nullptr)
    {
        // The list box hands over ownership of a component we cannot reuse.
        delete existingComponentToUpdate;
        row = new SegmentRowComponent (appState);

        // Rows created after setRowPreparer get the same preparation as the rows that existed when
        // it was set.
        if (prepareRow != nullptr)
            prepareRow (*row);
    }

    row->setRow (rowNumber, isRowSelected);
    // Set again on every rebind, so a reused row always reports its current index.
    row->onRenameRequested = [this] (int rowToRename)
    { startRenaming (rowToRename); };
    return row;
}

void SegmentListComponent::selectedRowsChanged (int lastRowSelected)
{
    // A cleared selection (-1) is not a choice of the user.
    if (lastRowSelected >= 0)
        appState.setSelectedIndex (lastRowSelected);
}

// Applies the preparer at once to the row components that exist; refreshComponentForRow applies it
// to rows created later.
void SegmentListComponent::setRowPreparer (std::function<void (juce::Component&)> prepare)
{
    prepareRow = std::move (prepare);

    if (prepareRow != nullptr)
        for (int row = 0; row < getNumRows(); ++row)
            if (auto* component = listBox.getComponentForRowNumber (row))
                prepareRow (*component);
}

//==============================================================================
void SegmentListComponent::startRenaming (int row)
{
    // A row outside the session starts no rename.
    if (! juce::isPositiveAndBelow (row, getNumRows()))
        return;

    // The renamed row is also selected, so the field editors show the same segment.
    appState.setSelectedIndex (row);
    listBox.scrollToEnsureRowIsOnscreen (row);

    const auto rowBounds = listBox.getRowPosition (row, true) + listBox.getPosition();
    // Matches getNameArea: row width minus 72 and 20 high; the row's position is moved into this
    // component's coordinates through the list box's position.
    const auto nameArea = juce::Rectangle<int> (16, 11, juce::jmax (0, rowBounds.getWidth() - 72), 20);

    renamingRow = row;
    nameEditor.setText (appState.getSegments()[static_cast<size_t> (row)].name, false);
    // The editor is larger than the name area so that its indents line the text up with the drawn
    // name.
    nameEditor.setBounds (nameArea.translated (rowBounds.getX(), rowBounds.getY()).expanded (6, 4));
    nameEditor.setVisible (true);
    nameEditor.grabKeyboardFocus();
    // The whole name is selected, so typing replaces it.
    nameEditor.selectAll();
}

void SegmentListComponent::finishRenaming (bool keepTypedName)
{
    // Guards the repeated call that comes from focus loss while the editor is being hidden.
    if (renamingRow < 0)
        return;

    // Cleared first: hiding the editor takes its focus away, which calls back here.
    const auto row = renamingRow;
    renamingRow = -1;

    const auto typed = nameEditor.getText();
    nameEditor.setVisible (false);

    // The typed text is only read here; Escape leaves the session's name unchanged.
    if (keepTypedName)
        appState.renameSegment (row, typed);

    // Gives the keyboard focus back to the list so that the cursor keys keep moving the selection,
    // but only when the component is on screen.
    if (isShowing())
        listBox.grabKeyboardFocus();
}

bool SegmentListComponent::keyPressed (const juce::KeyPress& key)
{
    // While the name editor is open, this component handles no keys.
    if (isRenaming())
        return false;

    if (key == juce::KeyPress (juce::KeyPress::F2Key))
    {
        // startRenaming ignores an index outside the session.
        startRenaming (appState.getSelectedIndex());
        return true;
    }

    if (key == juce::KeyPress (juce::KeyPress::spaceKey))
    {
        // Space toggles the selected segment's chain state, the same change a click on its toggle
        // makes.
        appState.updateSelectedSegment ([] (SegmentData& segment)
                                        { segment.chainedToTimeline = ! segment.chainedToTimeline; });
        return true;
    }

    // Other keys are passed on.
    return false;
}
} // namespace spanmark
