#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace spanmark
{
/** What every panel of the main window is: a group of controls the main component places from
    its layout (MainLayout), with nothing of its own to show or to click.

    A panel paints nothing and is not opaque (the main component paints the backdrop under it);
    a click on it between its controls goes to the main component, as if the panel were not
    there; accessibility clients see its controls, not the panel.
*/
class MainPanel : public juce::Component
{
public:
    MainPanel();
    ~MainPanel() override;

    /** Screen readers skip the panel and read its controls as the window's. */
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

protected:
    /** Places a control at an area given in the main component's coordinates (the panel's own
        bounds must be set first).
    */
    void place (juce::Component& control, juce::Rectangle<int> areaInMain);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainPanel)
};
} // namespace spanmark
