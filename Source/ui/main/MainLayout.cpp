/*
 * Computes every rectangle of the main window from its bounds by cutting strips off working
 * rectangles in a fixed order: the header band first, then the segment list down the left, then
 * rows taken top-down from the content (input mode, timing, mode selector, musical), with the
 * command buttons cut from the bottom so the result viewport gets whatever height is left. Each
 * removeFrom call shrinks its source, so the order of the cuts decides where each row lands. The
 * panel rectangles are worked out last from the slab edges and span the full width right of the
 * list.
 */
#include "ui/main/MainLayout.h"

namespace spanmark
{

namespace
{
    /** A musical-row column with a number editor and the two arrows over its right end. */
    void layOutSteppedColumn (juce::Rectangle<int> column,
                              juce::Rectangle<int>& label,
                              juce::Rectangle<int>& editor,
                              juce::Rectangle<int>& up,
                              juce::Rectangle<int>& down)
    {
        // Label 20 high, then a 44-high control row. The editor copies the whole row before the
        // arrows are cut, so the arrows overlap the editor's right end instead of narrowing it.
        // With a 44-high row, the arrow strip is 36 high after its 4-pixel insets, split into 18
        // for up and 18 for down.
        label = column.removeFromTop (20);
        auto controlRow = column.removeFromTop (44);
        editor = controlRow;

        auto arrows = controlRow.removeFromRight (20).reduced (2, 4);
        up = arrows.removeFromTop (arrows.getHeight() / 2);
        down = arrows;
    }
} // namespace

MainLayout computeMainLayout (juce::Rectangle<int> bounds)
{
    MainLayout layout;

    auto header = bounds.removeFromTop (MainLayout::headerHeight);
    layout.headerPanel = header;
    auto inner = header.reduced (28, 20);

    // 236 pixels from the left for the logo, inset 2 at the top, 8 at the bottom and 8 on the
    // right; 210 on the right for the time difference; an 18 gap; then title and subtitle in what
    // remains.
    layout.logo = inner.removeFromLeft (236).withTrimmedTop (2).withTrimmedBottom (8).withTrimmedRight (8);
    auto right = inner.removeFromRight (210);
    inner.removeFromLeft (18);
    layout.title = inner.removeFromTop (34);
    layout.subtitle = inner.removeFromTop (22);

    // Caption (16), gap (4) and value (34) are centred in the block, never above its top.
    const auto block = right.reduced (0, 2);
    // With the 104-high header inset by 20, the right block is 64 high, or 60 after the 2-pixel
    // inset, so the offset is (60 - 54) / 2 = 3. The value sits 20 below the caption's top: 16 for
    // the caption plus the 4-pixel gap.
    const auto offset = juce::jmax (0, (block.getHeight() - 54) / 2);
    layout.timeDifferenceCaption = { right.getX(), block.getY() + offset, right.getWidth(), 16 };
    layout.timeDifferenceValue = { right.getX(), block.getY() + offset + 20, right.getWidth(), 34 };

    auto body = bounds.reduced (14, 4);
    layout.segmentList = body.removeFromLeft (MainLayout::segmentListWidth);
    // Kept before the content insets, so the panels computed at the end cover the column's full
    // width, including the margins around the controls.
    const auto rightOfList = body;

    auto content = body.reduced (18, 16);
    layout.content = content;

    auto inputModeRow = content.removeFromTop (34).reduced (10, 2);
    layout.inputModeLabel = inputModeRow.removeFromLeft (110);
    layout.inputModeButton = inputModeRow.removeFromLeft (156);
    content.removeFromTop (8);

    layout.timingSlab = content.removeFromTop (MainLayout::timingSlabHeight);
    auto timingRow = layout.timingSlab.reduced (10, 16);
    // Four columns share the row after three 18-pixel gaps (54). The last column takes the
    // remainder, so rounding leftovers go to it: a 457-wide row gives (457 - 54) / 4 = 100 for the
    // first three and 457 - 354 = 103 for the last.
    const auto timingColumnWidth = (timingRow.getWidth() - 54) / 4;

    for (size_t i = 0; i < 4; ++i)
    {
        auto column = i < 3 ? timingRow.removeFromLeft (timingColumnWidth) : timingRow;

        if (i < 3)
            timingRow.removeFromLeft (18);

        layout.timingLabels[i] = column.removeFromTop (20);
        layout.timingControls[i] = column.removeFromTop (44);
    }

    layout.modeSlab = content.removeFromTop (MainLayout::modeSlabHeight);
    layout.modeSelector = layout.modeSlab.reduced (12, 16);

    layout.musicalSlab = content.removeFromTop (MainLayout::musicalSlabHeight);
    auto musicalRow = layout.musicalSlab;
    // Three columns after two 18-pixel gaps (36), each inset 16 on every side; the bars column
    // takes the remainder.
    const auto musicalColumnWidth = (musicalRow.getWidth() - 36) / 3;
    auto signatureColumn = musicalRow.removeFromLeft (musicalColumnWidth).reduced (16);
    musicalRow.removeFromLeft (18);
    auto tempoColumn = musicalRow.removeFromLeft (musicalColumnWidth).reduced (16);
    musicalRow.removeFromLeft (18);
    auto barsColumn = musicalRow.reduced (16);

    layout.timeSignatureLabel = signatureColumn.removeFromTop (20);
    auto signatureRow = signatureColumn.removeFromTop (44);
    // The numerator takes half the row after a 16-pixel gap; the denominator combo gets what
    // remains, including any odd pixel.
    layout.numeratorEditor = signatureRow.removeFromLeft ((signatureRow.getWidth() - 16) / 2);
    signatureRow.removeFromLeft (16);
    layout.denominatorCombo = signatureRow;

    layOutSteppedColumn (tempoColumn, layout.tempoLabel, layout.tempoEditor, layout.tempoUp, layout.tempoDown);
    layOutSteppedColumn (barsColumn, layout.barsLabel, layout.barsEditor, layout.barsUp, layout.barsDown);

    // Cut from the bottom before the result viewport is set, so the result takes the height left
    // between the musical slab and the buttons.
    layout.buttonSlab = content.removeFromBottom (MainLayout::buttonSlabHeight);
    auto buttonRow = layout.buttonSlab.reduced (0, 10);
    // 520 holds four 118-wide buttons with three 16-pixel gaps (472 + 48). The musical mode button
    // is 144 wide at the row's right end.
    auto leftButtons = buttonRow.removeFromLeft (520);
    layout.clearAll = leftButtons.removeFromLeft (118);
    leftButtons.removeFromLeft (16);
    layout.copyResult = leftButtons.removeFromLeft (118);
    leftButtons.removeFromLeft (16);
    layout.exportCsv = leftButtons.removeFromLeft (118);
    leftButtons.removeFromLeft (16);
    layout.help = leftButtons.removeFromLeft (118);
    layout.musicalMode = buttonRow.removeFromRight (144);

    layout.resultViewport = content.reduced (0, 12);

    // The timing panel runs from the top of the column, so it also holds the input mode row. The
    // musical panel runs from the timing slab's bottom, so it also holds the mode slab. The result
    // panel fills the gap down to the buttons, and the command panel fills the rest.
    layout.timingPanel = rightOfList.withBottom (layout.timingSlab.getBottom());
    layout.musicalPanel = rightOfList.withTop (layout.timingSlab.getBottom()).withBottom (layout.musicalSlab.getBottom());
    layout.resultPanel = rightOfList.withTop (layout.musicalSlab.getBottom()).withBottom (layout.buttonSlab.getY());
    layout.commandPanel = rightOfList.withTop (layout.buttonSlab.getY());
    return layout;
}

} // namespace spanmark
