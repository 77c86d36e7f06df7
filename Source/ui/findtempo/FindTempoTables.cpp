/*
 * Backs the Find Tempo window's two tables, both read from the owning FindTempoComponent. The free
 * helpers style a table, add its columns, name a grid and word a candidate's score.
 * CandidatesModel draws one text row per candidate: selecting a row highlights that candidate, and
 * Return applies the highlighted one. HitsModel draws one row per hit, reading owner.hits and the
 * parallel owner.hitNames. It puts a combo box and two toggles in the Grid, Required and Included
 * cells, and these write back through setHitGrid, setHitRequired and setHitIncluded. Both models
 * paint their row backgrounds with the same paintRow.
 */
#include "ui/findtempo/FindTempoTables.h"

#include "engine/Timecode.h"
#include "theme/Theme.h"

namespace spanmark
{
namespace palette = theme::palette;
using namespace findTempoTables;

namespace
{
    // Selected rows get the accent tint, odd rows the raised panel colour, and even rows keep the
    // table's background, so unselected rows alternate. Every row ends with a one-pixel border
    // line along its bottom edge.
    void paintRow (juce::Graphics& g, int width, int height, int row, bool selected)
    {
        // An alpha of 150 out of 255 lets some of the panel show through the selection.
        if (selected)
            g.fillAll (palette::accentDeep.withAlpha ((juce::uint8) 150));
        else if (row % 2 == 1)
            g.fillAll (palette::panelRaised);

        g.setColour (palette::border);
        g.fillRect (0, height - 1, width, 1);
    }
} // namespace

//==============================================================================
juce::String findTempoTables::scoreTooltip (const TempoCandidate& candidate)
{
    // The score is shown signed, while the distance uses its absolute value with "below" or
    // "above". For example, a score of -1.5 with 12.34 expected by chance reads "Score -1.5: the
    // hits caught are 1.5 standard deviations below the 12.3 …".
    const auto score = juce::String (candidate.score, 1);
    const auto distance = juce::String (std::abs (candidate.score), 1);
    return "Score " + score + ": the hits caught are " + distance + " standard deviations " + (candidate.score < 0.0 ? "below" : "above") + " the "
           + juce::String (candidate.expectedByChance, 1) + " that a grid this dense would catch from randomly placed hits.";
}

juce::String findTempoTables::gridName (HitGrid grid)
{
    // The value is clamped to 0..3, so a HitGrid outside the four entries of gridNames maps to the
    // first or last name instead of indexing past the array.
    return gridNames[juce::jlimit (0, 3, static_cast<int> (grid))];
}

void findTempoTables::styleTable (juce::TableListBox& table)
{
    table.setColour (juce::ListBox::backgroundColourId, palette::panel);
    table.setColour (juce::ListBox::outlineColourId, palette::outline);
    table.setOutlineThickness (1);
    table.setRowHeight (26);
    table.setWantsKeyboardFocus (true);
    table.setHasFocusOutline (true);

    auto& header = table.getHeader();
    header.setColour (juce::TableHeaderComponent::backgroundColourId, palette::panelRaised);
    header.setColour (juce::TableHeaderComponent::textColourId, palette::textSecondary);
    header.setColour (juce::TableHeaderComponent::outlineColourId, palette::border);
    header.setColour (juce::TableHeaderComponent::highlightColourId, palette::panelHighlight);
}

void findTempoTables::addCandidateColumns (juce::TableHeaderComponent& header)
{
    // Only the visible flag is set, so users can't resize, drag or sort these columns. The
    // arguments after each name are the column id from CandidateColumn, the width, the minimum
    // width, and -1 for no maximum.
    const auto flags = juce::TableHeaderComponent::visible;
    header.addColumn ("#", rankColumn, 36, 30, -1, flags);
    header.addColumn ("Tempo", tempoColumn, 86, 60, -1, flags);
    header.addColumn ("Click", clickColumn, 64, 50, -1, flags);
    header.addColumn ("Hits", hitsColumn, 120, 80, -1, flags);
    header.addColumn ("By chance", chanceColumn, 84, 60, -1, flags);
    header.addColumn ("RMS", rmsColumn, 60, 50, -1, flags);

    // The table shares its width out among its columns instead of scrolling sideways.
    header.setStretchToFitActive (true);
}

void findTempoTables::addHitColumns (juce::TableHeaderComponent& header)
{
    // These ids come from HitColumn, which starts at 1 because JUCE reserves column id 0.
    const auto flags = juce::TableHeaderComponent::visible;
    header.addColumn ("Hit", nameColumn, 100, 60, -1, flags);
    header.addColumn ("Timecode", timecodeColumn, 108, 90, -1, flags);
    header.addColumn ("Grid", gridColumn, 122, 90, -1, flags);
    header.addColumn ("Required", requiredColumn, 68, 60, -1, flags);
    header.addColumn ("Included", includedColumn, 68, 60, -1, flags);
    header.addColumn ("Lands", landsColumn, 124, 90, -1, flags);
    header.addColumn ("Frames off", framesOffColumn, 80, 70, -1, flags);
    header.addColumn ("Result", resultColumn, 68, 60, -1, flags);

    // The table shares its width out among its columns instead of scrolling sideways.
    header.setStretchToFitActive (true);
}

//==============================================================================
FindTempoComponent::CandidatesModel::CandidatesModel (FindTempoComponent& o)
    : owner (o)
{
}

int FindTempoComponent::CandidatesModel::getNumRows()
{
    // The row count follows owner.candidates directly, so the table must be told to update
    // whenever that vector changes.
    return static_cast<int> (owner.candidates.size());
}

void FindTempoComponent::CandidatesModel::paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected)
{
    paintRow (g, width, height, row, selected);
}

void FindTempoComponent::CandidatesModel::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool)
{
    // Rows outside the current candidates draw nothing, and this check guards the indexing done in
    // cellText.
    if (row < 0 || row >= getNumRows())
        return;

    g.setColour (palette::textPrimary);
    g.setFont (theme::monoFont (14.0f, juce::Font::plain));
    // The Hits column is left-aligned and the numeric columns right-aligned, all inset 6 px on
    // each side. The final true lets too-long text end in an ellipsis.
    g.drawText (cellText (row, column), 6, 0, width - 12, height, column == hitsColumn ? juce::Justification::centredLeft : juce::Justification::centredRight, true);
}

juce::String FindTempoComponent::CandidatesModel::cellText (int row, int column) const
{
    const auto& candidate = owner.candidates[static_cast<size_t> (row)];

    switch (column)
    {
        case rankColumn:
            // The rank comes from the row position, so the order of owner.candidates is the
            // ranking.
            return juce::String (row + 1);
        case tempoColumn:
            return juce::String (candidate.tempo, 3);
        case clickColumn:
            return owner.clickText (candidate.tempo);
        case hitsColumn:
            return owner.hitsText (candidate);
        case chanceColumn:
            return juce::String (candidate.expectedByChance, 1);
        case rmsColumn:
            return juce::String (candidate.rmsFramesOff, 2);
        default:
            return {};
    }
}

void FindTempoComponent::CandidatesModel::selectedRowsChanged (int lastRowSelected)
{
    // A deselection (-1) and a reselection of the candidate already highlighted are both ignored,
    // so highlightCandidate runs only on a real change.
    if (lastRowSelected >= 0 && lastRowSelected != owner.highlighted)
        owner.highlightCandidate (lastRowSelected);
}

void FindTempoComponent::CandidatesModel::returnKeyPressed (int)
{
    // The row argument is ignored: Return applies whatever candidate is highlighted, which the
    // selection has already set.
    owner.applyHighlighted();
}

juce::String FindTempoComponent::CandidatesModel::getCellTooltip (int row, int column)
{
    if (row < 0 || row >= getNumRows())
        return {};

    // The rank and the chance columns explain the score the rows are ranked by.
    if (column == rankColumn || column == chanceColumn)
        return scoreTooltip (owner.candidates[static_cast<size_t> (row)]);

    // Every other column's tooltip repeats its full cell text, which helps when paintCell has cut
    // it short with an ellipsis.
    return cellText (row, column);
}

//==============================================================================
FindTempoComponent::HitsModel::HitsModel (FindTempoComponent& o)
    : owner (o)
{
}

int FindTempoComponent::HitsModel::getNumRows()
{
    // Rows follow owner.hits, and hitNames is indexed with the same row, so the two must stay the
    // same length.
    return static_cast<int> (owner.hits.size());
}

void FindTempoComponent::HitsModel::paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected)
{
    paintRow (g, width, height, row, selected);
}

void FindTempoComponent::HitsModel::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool)
{
    if (row < 0 || row >= getNumRows())
        return;

    const auto index = static_cast<size_t> (row);
    auto colour = palette::textPrimary;

    // Only the Result and Frames off cells are coloured by outcome: "Caught" and "Missed" get
    // their own colours and any other result text is muted.
    if (column == resultColumn || column == framesOffColumn)
    {
        const auto text = owner.resultText (index);
        colour = text == "Caught" ? palette::hitCaught : (text == "Missed" ? palette::hitMissed : palette::textMuted);
    }

    g.setColour (colour);
    // Hit names use the sans font, and all other columns use the mono font so digits line up.
    g.setFont (column == nameColumn ? theme::sansFont (14.0f, juce::Font::plain) : theme::monoFont (14.0f, juce::Font::plain));
    g.drawText (cellText (index, column), 6, 0, width - 12, height, column == framesOffColumn ? juce::Justification::centredRight : juce::Justification::centredLeft, true);
}

juce::String FindTempoComponent::HitsModel::cellText (size_t index, int column) const
{
    switch (column)
    {
        case nameColumn:
            return owner.hitNames[index];
        case timecodeColumn:
            // Each hit's timecode is formatted at the frame rate named on that hit, not at one
            // rate for the whole table.
            return secondsToTimecode (owner.hits[index].seconds, findFrameRate (owner.hits[index].frameRateLabel));
        case landsColumn:
            return owner.landingText (index);
        case framesOffColumn:
            return owner.framesOffText (index);
        case resultColumn:
            return owner.resultText (index);
        // Grid, Required and Included fall through to an empty string. Their cells are drawn by
        // the controls from refreshComponentForCell, and their tooltips are empty.
        default:
            return {};
    }
}

juce::Component* FindTempoComponent::HitsModel::refreshComponentForCell (int row, int column, bool, juce::Component* existing)
{
    // The table owns whatever this returns. Cells without a control therefore delete any component
    // they were handed and return none.
    if (column != gridColumn && column != requiredColumn && column != includedColumn)
    {
        delete existing;
        return nullptr;
    }

    if (row < 0 || row >= getNumRows())
    {
        delete existing;
        return nullptr;
    }

    const auto hitNumber = juce::String (row + 1);

    if (column == gridColumn)
    {
        // An existing combo box is reused as it is. Anything else is deleted and replaced by a new
        // combo box.
        auto* combo = dynamic_cast<juce::ComboBox*> (existing);

        if (combo == nullptr)
        {
            delete existing;
            combo = new juce::ComboBox();
            // Id 1 means the hit has no grid of its own. Ids 2 to 5 stand for grids 0 to 3,
            // because ComboBox ids must be non-zero.
            combo->addItem ("Default", 1);

            for (int i = 0; i < 4; ++i)
                combo->addItem (gridNames[i], i + 2);

            combo->setColour (juce::ComboBox::backgroundColourId, palette::fieldBackground);
            combo->setColour (juce::ComboBox::textColourId, palette::textPrimary);
            combo->setColour (juce::ComboBox::outlineColourId, palette::outline);
            combo->onChange = [this, combo]
            {
                // The hit is read from the "row" property rather than captured, because the table
                // reuses this combo for whichever row it is given next.
                const auto hit = static_cast<int> (combo->getProperties()["row"]);
                const auto id = combo->getSelectedId();
                // For example, id 4 becomes HitGrid 2, "Half beats", while id 1 becomes nullopt.
                owner.setHitGrid (hit, id >= 2 ? std::optional<HitGrid> (static_cast<HitGrid> (id - 2)) : std::nullopt);
            };
        }

        // The row is refreshed on every call, which keeps the reused control's onChange aimed at
        // the right hit.
        combo->getProperties().set ("row", row);
        const auto& own = owner.settingsFor (row).grid;
        // The state is set without notification, so updating the control doesn't call setHitGrid
        // back.
        combo->setSelectedId (own.has_value() ? static_cast<int> (*own) + 2 : 1, juce::dontSendNotification);
        combo->setTitle ("Grid of hit " + hitNumber);
        return combo;
    }

    auto* toggle = dynamic_cast<juce::ToggleButton*> (existing);

    if (toggle == nullptr)
    {
        delete existing;
        toggle = new juce::ToggleButton();
        toggle->setColour (juce::ToggleButton::textColourId, palette::textPrimary);
        toggle->setColour (juce::ToggleButton::tickColourId, palette::accent.brighter (0.4f));
        toggle->setColour (juce::ToggleButton::tickDisabledColourId, palette::textMuted);
        // The captured column decides which setting the click changes, and the hit comes from the
        // "row" property, as with the combo box.
        toggle->onClick = [this, toggle, column]
        {
            const auto hit = static_cast<int> (toggle->getProperties()["row"]);

            if (column == requiredColumn)
                owner.setHitRequired (hit, toggle->getToggleState());
            else
                owner.setHitIncluded (hit, toggle->getToggleState());
        };
    }

    toggle->getProperties().set ("row", row);
    const auto& own = owner.settingsFor (row);
    // As with the combo box, the toggle's state is set quietly so that showing it doesn't write
    // the setting again.
    toggle->setToggleState (column == requiredColumn ? own.required : own.included, juce::dontSendNotification);
    toggle->setTitle ((column == requiredColumn ? "Hit " + hitNumber + " required" : "Hit " + hitNumber + " included"));
    return toggle;
}

void FindTempoComponent::HitsModel::selectedRowsChanged (int lastRowSelected)
{
    // The picture receives the last selected row, including -1 when nothing is selected.
    owner.picture.setSelectedHit (lastRowSelected);
}

juce::String FindTempoComponent::HitsModel::getCellTooltip (int row, int column)
{
    return row >= 0 && row < getNumRows() ? cellText (static_cast<size_t> (row), column) : juce::String();
}
} // namespace spanmark
