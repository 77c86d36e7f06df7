#pragma once

#include "ui/main/MainLayout.h"
#include "ui/main/MainPanel.h"
#include "ui/main/ResultBoxComponent.h"

namespace spanmark
{
/** The result of the main window: the selected segment's calculation result in a viewport that
    scrolls it when it does not fit.
*/
class ResultPanel final : public MainPanel
{
public:
    ResultPanel();
    ~ResultPanel() override;

    /** Takes its area and places the viewport in it, from the main layout, then fits the result
        to the viewport (updateViewport).
    */
    void setLayout (const MainLayout& layout);

    /** Shows a new result. The caller fits it to the viewport afterwards (updateViewport). */
    void showResult (CalcResult result);

    /** Gives the result box the viewport's width (less the scroll bar when the result needs one)
        and its preferred height, and shows the vertical scroll bar only when the result is more
        than 2 pixels taller than the viewport. Tab reaches the viewport only while it scrolls.
    */
    void updateViewport();

    /** The viewport the result scrolls in. */
    juce::Viewport& getViewport() noexcept { return viewport; }

    /** The box that paints the result, inside the viewport. */
    ResultBoxComponent& getResultBox() noexcept { return resultBox; }

private:
    juce::Viewport viewport;
    ResultBoxComponent resultBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResultPanel)
};
} // namespace spanmark
