#pragma once

#include "engine/Calculation.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace spanmark
{
/** The panel that shows the calculation result of the selected segment.

    An ordinary result is a large headline ("Waiting for input..." while there is none) over its
    detail lines; a Perfect Fit result is a header with the target line and one card per strategy,
    side by side when the box is wide enough, stacked otherwise. Everything is painted; the box
    has no children and handles no input. Its owner sizes it from getPreferredHeight().

    What it paints depends only on the result and the size, so it is drawn once into an image
    (at the resolution of the device it is painted to) and that image is drawn at every paint
    until the result, the size or the display scale changes. At a scale of a fraction of a
    device pixel per unit (125 % zoom), and when the component has a cached image of its own
    (juce::Component::setCachedComponentImage, as in the main window), it paints straight into
    the context instead.
*/
class ResultBoxComponent final : public juce::Component
{
public:
    ResultBoxComponent();
    ~ResultBoxComponent() override;

    /** Shows a new result and repaints the whole box. */
    void setResult (CalcResult newResult);

    /** The result on display (empty until the first setResult). */
    const CalcResult& getResult() const noexcept { return result; }

    /** The height the box wants at the given width; depends only on the result and the width. */
    int getPreferredHeight (int width) const;

    /** Draws the box's image, first drawing it anew when the result, the size or the context's
        scale has changed since it was drawn (at a fractional scale or inside a cached image of
        the component's own: paintBox).
    */
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Paints the box straight into g, without the image: what paint() draws into its image. */
    void paintBox (juce::Graphics& g) const;

    /** How many times paint() has drawn the box's image (for tests). */
    int getNumImagesDrawn() const noexcept { return numImagesDrawn; }

    /** Accessibility clients read the box as static text titled "Result", whose value is
        describe() of the result on display; setResult tells them when it changes.
    */
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    /** The result as plain text, one line each: headline, Perfect Fit target line, detail
        lines, then each strategy's title, summary and lines; empty parts are left out.
    */
    static juce::String describe (const CalcResult& result);

    //==============================================================================
    /** True when the strategy cards are stacked: fewer than two strategies, or a content
        width below 680 pixels.
    */
    static bool usesSingleColumn (int contentWidth, int numStrategies) noexcept;

    /** The height of a strategy card of the given width: a base of 120, 104 or 92 pixels
        (narrower cards wrap their summary onto more lines) plus 20 per detail line.
    */
    static int strategyCardHeight (int cardWidth, const FitStrategy& strategy) noexcept;

    /** The height of a strategy card's summary at the given card width. */
    static int summaryHeight (int cardWidth) noexcept;

    /** The width the target line takes at the right of the Perfect Fit header, for a box of
        the given content width and a target text of the given measured width (the caller
        passes nothing for an empty target line: it takes no space).
    */
    static int targetLineWidth (int contentWidth, int textWidth) noexcept;

    /** The bounds of the strategy cards that are drawn. The area starts where the cards start,
        is the content width wide, and its height is what is left for stacked cards; side by
        side cards (only the first two are shown) are not limited by it.
    */
    static std::vector<juce::Rectangle<int>> strategyCardBounds (juce::Rectangle<int> area,
                                                                 const std::vector<FitStrategy>& strategies);

    /** Paints one strategy card (caption, summary and detail lines) into the given bounds.
        An empty rectangle paints nothing.
    */
    static void drawStrategyCard (juce::Graphics& g, juce::Rectangle<int> bounds, const FitStrategy& strategy);

private:
    juce::Rectangle<float> getCardBounds() const noexcept;
    void paintOrdinary (juce::Graphics& g, int contentWidth, int rowTop, int remaining) const;
    void paintPerfectFit (juce::Graphics& g, int contentWidth, int titleHeight, int remaining) const;

    CalcResult result;

    // The box as last drawn, with device pixels per unit, for the size it was drawn at.
    juce::Image image;
    float imageScale = 0.0f;
    juce::Rectangle<int> imageBounds;
    int numImagesDrawn = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResultBoxComponent)
};
} // namespace spanmark
