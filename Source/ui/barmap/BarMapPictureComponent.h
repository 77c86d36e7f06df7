#pragma once

#include "engine/BarMap.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace spanmark
{
/** The cue as a picture across the width: each segment's span shaded in turn, the bar lines
    (taller where a meter change starts), beat ticks where there is room, and the hits as
    markers with their names. The bar under the mouse shows its number and timecode; a click
    picks a bar; the scroll wheel zooms around the mouse, a sideways scroll pans.
*/
class BarMapPictureComponent final : public juce::Component
{
public:
    BarMapPictureComponent();
    ~BarMapPictureComponent() override;

    /** Shows a bar map (which must outlive the picture or be replaced first) at full width. */
    void setBars (const std::vector<BarRow>& bars);

    /** Marks a bar as selected (-1: none), bringing it into view when it lies outside. */
    void setSelectedBar (int index);

    /** The selected bar, or -1. */
    int getSelectedBar() const noexcept { return selected; }

    /** The bar that starts at or before the x position (clamped to the map), or -1 when empty. */
    int barAt (float x) const;

    /** The x position of a time (seconds from the first hit) in the current view. */
    float xForSeconds (double seconds) const;

    /** The stretch of time shown, in seconds from the first hit. */
    juce::Range<double> getVisibleRange() const noexcept { return visible; }

    /** Zooms by a factor (above 1: in) keeping the time under x where it is. */
    void zoomAround (float x, double factor);

    /** Called with a bar's index when the picture is clicked. */
    std::function<void (int)> onBarClicked;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void mouseMagnify (const juce::MouseEvent& event, float scaleFactor) override;

private:
    struct Hit
    {
        double seconds = 0.0;
        juce::String name;
    };

    juce::Rectangle<float> getStrip() const;
    double secondsForX (float x) const;
    double barEnd (size_t index) const;
    void showRange (juce::Range<double> range);

    const std::vector<BarRow>* rows = nullptr;
    std::vector<Hit> hits;
    juce::Range<double> whole { 0.0, 1.0 };
    juce::Range<double> visible { 0.0, 1.0 };
    int selected = -1;
    int hovered = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BarMapPictureComponent)
};
} // namespace spanmark
