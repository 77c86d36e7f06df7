#pragma once

#include "ui/main/MainComponent.h"
#include "ui/main/MainPanel.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace spanmark::test
{
/** The main component's controls in the order it adds them: panel by panel, each panel's
    controls in the order the panel adds them (which is also their z-order), and a child that is
    not a panel (the segment list) as one control. The tooltip window is left out.
*/
inline juce::Array<juce::Component*> controlsOf (const MainComponent& main)
{
    juce::Array<juce::Component*> controls;

    for (auto* child : main.getChildren())
    {
        if (dynamic_cast<juce::TooltipWindow*> (child) != nullptr)
            continue;

        if (dynamic_cast<MainPanel*> (child) != nullptr)
            controls.addArray (child->getChildren());
        else
            controls.add (child);
    }

    return controls;
}

/** Where a control lies in the main component's coordinates (its own bounds are its panel's). */
inline juce::Rectangle<int> boundsInMain (const MainComponent& main, const juce::Component& control)
{
    return main.getLocalArea (control.getParentComponent(), control.getBounds());
}

/** The main component's controls, found by their place in controlsOf, so that tests can drive
    them as a user would.
*/
struct MainComponentControls
{
    explicit MainComponentControls (MainComponent& mainComponent)
        : main (mainComponent)
    {
    }

    MainComponent& main;

    // The header panel.
    juce::Label& timeDifference = at<juce::Label> (4);

    juce::Component& segmentList = at<juce::Component> (5);

    // The timing panel.
    juce::Label& startLabel = at<juce::Label> (7);
    juce::Label& endLabel = at<juce::Label> (8);
    juce::Label& durationLabel = at<juce::Label> (9);
    juce::Label& fpsLabel = at<juce::Label> (10);
    juce::TextEditor& startEditor = at<juce::TextEditor> (11);
    juce::TextEditor& endEditor = at<juce::TextEditor> (12);
    juce::TextEditor& durationEditor = at<juce::TextEditor> (13);
    juce::ComboBox& fpsCombo = at<juce::ComboBox> (14);
    juce::Button& inputModeButton = at<juce::Button> (15);

    // The musical panel.
    juce::Label& timeSignatureLabel = at<juce::Label> (16);
    juce::Label& tempoLabel = at<juce::Label> (17);
    juce::Label& barsLabel = at<juce::Label> (18);
    juce::TextEditor& numeratorEditor = at<juce::TextEditor> (19);
    juce::TextEditor& tempoEditor = at<juce::TextEditor> (20);
    juce::TextEditor& barsEditor = at<juce::TextEditor> (21);
    juce::Button& tempoUp = at<juce::Button> (22);
    juce::Button& tempoDown = at<juce::Button> (23);
    juce::Button& barsUp = at<juce::Button> (24);
    juce::Button& barsDown = at<juce::Button> (25);
    juce::ComboBox& denominatorCombo = at<juce::ComboBox> (26);
    juce::Component& modeSelector = at<juce::Component> (27);

    // The result panel.
    juce::Viewport& resultViewport = at<juce::Viewport> (28);

    // The command panel.
    juce::Button& clearAllButton = at<juce::Button> (29);
    juce::Button& copyResultButton = at<juce::Button> (30);
    juce::Button& exportCsvButton = at<juce::Button> (31);
    juce::Button& helpButton = at<juce::Button> (32);
    juce::Button& musicalModeButton = at<juce::Button> (33);

    /** The segment the controls act on. */
    const SegmentData& selected() const { return main.getAppState().getSelectedSegment(); }

    /** The result the window shows. */
    const CalcResult& shownResult() const
    {
        auto* box = dynamic_cast<ResultBoxComponent*> (resultViewport.getViewedComponent());

        if (box == nullptr)
            throw std::runtime_error ("the result viewport shows no result box");

        return box->getResult();
    }

    /** Where a control lies in the main component's coordinates. */
    juce::Rectangle<int> boundsInMain (const juce::Component& control) const
    {
        return test::boundsInMain (main, control);
    }

private:
    template <typename ComponentType>
    ComponentType& at (int index)
    {
        if (auto* component = dynamic_cast<ComponentType*> (controlsOf (main)[index]))
            return *component;

        ADD_FAILURE() << "the main component's control " << index << " is not of the expected type";
        throw std::runtime_error ("unexpected control");
    }
};
} // namespace spanmark::test
