#pragma once

#include "ui/findtempo/FindTempoComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace spanmark
{
/** What the Find Tempo window's two tables share: the names of the grids, the columns, and
    their look. The tables' models are FindTempoComponent::CandidatesModel and
    FindTempoComponent::HitsModel, below.
*/
namespace findTempoTables
{
    /** The grids' names, in HitGrid's order. */
    inline const char* const gridNames[] = { "Bars", "Beats", "Half beats", "Quarter beats" };

    /** The candidate's score in one sentence: how far its catch is above what chance catches. */
    juce::String scoreTooltip (const TempoCandidate& candidate);

    /** The name of a grid. */
    juce::String gridName (HitGrid grid);

    /** The columns of the candidates table. */
    enum CandidateColumn
    {
        rankColumn = 1,
        tempoColumn,
        clickColumn,
        hitsColumn,
        chanceColumn,
        rmsColumn
    };

    /** The columns of the hits table. */
    enum HitColumn
    {
        nameColumn = 1,
        timecodeColumn,
        gridColumn,
        requiredColumn,
        includedColumn,
        landsColumn,
        framesOffColumn,
        resultColumn
    };

    /** The look of both tables: the panel colours, rows 26 high, and the focus ring while the
        table has the keyboard focus.
    */
    void styleTable (juce::TableListBox& table);

    /** Adds the candidates table's columns (#, Tempo, Click, Hits, By chance, RMS), sharing the table's width
        out among them.
    */
    void addCandidateColumns (juce::TableHeaderComponent& header);

    /** Adds the hits table's columns (Hit, Timecode, Grid, Required, Included, Lands, Frames off,
        Result), sharing the table's width out among them.
    */
    void addHitColumns (juce::TableHeaderComponent& header);
} // namespace findTempoTables

//==============================================================================
/** The candidate tempos, one row each: a row selected highlights the candidate, Return applies it. */
class FindTempoComponent::CandidatesModel final : public juce::TableListBoxModel
{
public:
    explicit CandidatesModel (FindTempoComponent& owner);

    int getNumRows() override;
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics& g, int row, int column, int width, int height, bool selected) override;
    void selectedRowsChanged (int lastRowSelected) override;
    void returnKeyPressed (int row) override;
    juce::String getCellTooltip (int row, int column) override;

private:
    juce::String cellText (int row, int column) const;

    FindTempoComponent& owner;
};

//==============================================================================
/** The hits of the highlighted candidate, with each hit's grid, required and included controls. */
class FindTempoComponent::HitsModel final : public juce::TableListBoxModel
{
public:
    explicit HitsModel (FindTempoComponent& owner);

    int getNumRows() override;
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics& g, int row, int column, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell (int row, int column, bool selected, juce::Component* existing) override;
    void selectedRowsChanged (int lastRowSelected) override;
    juce::String getCellTooltip (int row, int column) override;

private:
    juce::String cellText (size_t index, int column) const;

    FindTempoComponent& owner;
};
} // namespace spanmark
