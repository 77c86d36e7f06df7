#pragma once

#include "engine/FindTempo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace spanmark
{
/** The picture of one Find Tempo candidate: the cue from its first hit to its last as a
    horizontal strip, with the candidate's bar lines and beat ticks drawn to scale and every hit
    as a marker at its own time, green when caught and red when missed, its frames off beside it.
    Clicking a marker calls onHitClicked with the hit's index.
*/
class FindTempoPictureComponent final : public juce::Component
{
public:
    FindTempoPictureComponent();
    ~FindTempoPictureComponent() override;

    /** Shows a candidate for the hits (the landings are the candidate's); a candidate with no
        landings shows the hits alone. anchorIndex is the hit the grid is measured from.
    */
    void setPicture (const std::vector<TempoHit>& hits,
                     const TempoCandidate& candidate,
                     size_t anchorIndex,
                     int beatsPerBar,
                     int firstHitBeat);

    /** Marks the hit whose row is selected (-1 for none). */
    void setSelectedHit (int hitIndex);

    /** The strip the cue is drawn in. */
    juce::Rectangle<float> getStripBounds() const;

    /** The x coordinate of a time on the strip. */
    float xForTime (double seconds) const;

    /** The index of the hit whose marker lies at a point, or -1. */
    int hitAt (juce::Point<float> position) const;

    /** Called with a hit's index when its marker is clicked. */
    std::function<void (int)> onHitClicked;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;

private:
    std::vector<TempoHit> hits;
    TempoCandidate candidate;
    size_t anchorIndex = 0;
    int beatsPerBar = 4;
    int firstHitBeat = 1;
    int selectedHit = -1;
    double firstTime = 0.0;
    double lastTime = 1.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FindTempoPictureComponent)
};
} // namespace spanmark
