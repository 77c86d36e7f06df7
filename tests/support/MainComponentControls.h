#pragma once

#include "ui/main/MainComponent.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace spanmark::test
{
/** The main component's controls, found by the order in which the component adds its children
    (the tooltip window left out), so that tests can drive them as a user would.
*/
struct MainComponentControls
{
    explicit MainComponentControls (MainComponent& mainComponent)
        : main (mainComponent)
    {
    }

    MainComponent& main;

    juce::Label& timeDifference = at<juce::Label> (4);
    juce::Label& startLabel = at<juce::Label> (6);
    juce::Label& endLabel = at<juce::Label> (7);
    juce::Label& durationLabel = at<juce::Label> (8);
    juce::Label& fpsLabel = at<juce::Label> (9);
    juce::Label& timeSignatureLabel = at<juce::Label> (10);
    juce::Label& tempoLabel = at<juce::Label> (11);
    juce::Label& barsLabel = at<juce::Label> (12);
    juce::TextEditor& startEditor = at<juce::TextEditor> (13);
    juce::TextEditor& endEditor = at<juce::TextEditor> (14);
    juce::TextEditor& durationEditor = at<juce::TextEditor> (15);
    juce::TextEditor& numeratorEditor = at<juce::TextEditor> (16);
    juce::TextEditor& tempoEditor = at<juce::TextEditor> (17);
    juce::TextEditor& barsEditor = at<juce::TextEditor> (18);
    juce::Button& tempoUp = at<juce::Button> (19);
    juce::Button& tempoDown = at<juce::Button> (20);
    juce::Button& barsUp = at<juce::Button> (21);
    juce::Button& barsDown = at<juce::Button> (22);
    juce::ComboBox& fpsCombo = at<juce::ComboBox> (23);
    juce::ComboBox& denominatorCombo = at<juce::ComboBox> (24);
    juce::Button& inputModeButton = at<juce::Button> (25);
    juce::Component& segmentList = at<juce::Component> (26);
    juce::Component& modeSelector = at<juce::Component> (27);
    juce::Viewport& resultViewport = at<juce::Viewport> (28);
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

private:
    template <typename ComponentType>
    ComponentType& at (int index)
    {
        juce::Array<juce::Component*> children;

        for (auto* child : main.getChildren())
            if (dynamic_cast<juce::TooltipWindow*> (child) == nullptr)
                children.add (child);

        if (auto* component = dynamic_cast<ComponentType*> (children[index]))
            return *component;

        ADD_FAILURE() << "the main component's child " << index << " is not of the expected type";
        throw std::runtime_error ("unexpected child");
    }
};
} // namespace spanmark::test
