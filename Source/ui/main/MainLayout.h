#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace spanmark
{

/** Where every panel of the main component and every control in them sits (in the main
    component's coordinates), and the slabs the backdrop draws its cards on, for one size.
*/
struct MainLayout
{
    /** The panels: the header band across the top, and the rows of the column right of the
        segment list (input mode and timing; mode selector and musical row; result; command
        buttons). Each row is the column's full width, so a focus ring drawn 3 pixels around a
        control stays inside its panel.
    */
    juce::Rectangle<int> headerPanel, timingPanel, musicalPanel, resultPanel, commandPanel;

    juce::Rectangle<int> logo, title, subtitle, timeDifferenceCaption, timeDifferenceValue;
    juce::Rectangle<int> segmentList;

    /** The working area right of the list, before any row is taken from it. */
    juce::Rectangle<int> content;

    juce::Rectangle<int> inputModeLabel, inputModeButton;

    juce::Rectangle<int> timingSlab;
    std::array<juce::Rectangle<int>, 4> timingLabels, timingControls;

    juce::Rectangle<int> modeSlab, modeSelector;

    juce::Rectangle<int> musicalSlab;
    juce::Rectangle<int> timeSignatureLabel, numeratorEditor, denominatorCombo;
    juce::Rectangle<int> tempoLabel, tempoEditor, tempoUp, tempoDown;
    juce::Rectangle<int> barsLabel, barsEditor, barsUp, barsDown;

    juce::Rectangle<int> buttonSlab;
    juce::Rectangle<int> clearAll, copyResult, exportCsv, help, musicalMode;

    juce::Rectangle<int> resultViewport;

    /** The fixed sizes the layout is built from. */
    static constexpr int headerHeight = 104;
    static constexpr int segmentListWidth = 250;
    static constexpr int timingSlabHeight = 96;
    static constexpr int modeSlabHeight = 92;
    static constexpr int musicalSlabHeight = 96;
    static constexpr int buttonSlabHeight = 64;
};

/** The main component's layout for its bounds: the header band across the top, the segment list
    down the left, and right of it the input-mode row, the timing row, the mode selector, the
    musical row, the result and the command buttons.
*/
MainLayout computeMainLayout (juce::Rectangle<int> bounds);

} // namespace spanmark
