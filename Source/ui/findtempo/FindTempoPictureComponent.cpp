/*
 * Draws one tempo candidate as a strip spanning the finite hit times, with bar lines, beat ticks
 * and a marker per hit, and turns clicks back into hit indices. setPicture copies the hits and
 * candidate and works out firstTime and lastTime. xForTime then maps seconds to whole-pixel
 * columns inside the strip from getStripBounds. paint and hitAt both go through xForTime, so drawn
 * markers and click targets line up. The grid is measured from the anchor hit, which sits on beat
 * firstHitBeat of bar 1.
 */
#include "ui/findtempo/FindTempoPictureComponent.h"

#include "theme/Theme.h"

#include <cmath>

namespace spanmark
{
namespace palette = theme::palette;

namespace
{
    // Margins in pixels: the top one leaves room for marker heads and the bottom one for the
    // frames-off labels.
    constexpr float stripTop = 22.0f;
    constexpr float stripBottomMargin = 22.0f;
    constexpr float sideMargin = 24.0f;
    constexpr float markerSideWidth = 1.0f; // pixels each side of the marker's own column
    // A click further than this many pixels from every marker selects no hit.
    constexpr float clickReach = 7.0f;

    /** Fewer pixels than this between two lines and they are not drawn one by one. */
    constexpr float densestSpacing = 4.0f;
}

FindTempoPictureComponent::FindTempoPictureComponent()
{
    setTitle ("Candidate picture");
    setDescription ("The cue as a strip with the candidate's bar lines and beats, and each hit as a marker: green when caught, red when missed.");
}

FindTempoPictureComponent::~FindTempoPictureComponent() = default;

void FindTempoPictureComponent::setPicture (const std::vector<TempoHit>& newHits,
                                            const TempoCandidate& newCandidate,
                                            size_t newAnchorIndex,
                                            int newBeatsPerBar,
                                            int newFirstHitBeat)
{
    hits = newHits;
    candidate = newCandidate;
    anchorIndex = newAnchorIndex;
    // beatsPerBar is at least 1 so that the clamp below and the bar arithmetic in paint have a
    // valid range.
    beatsPerBar = juce::jmax (1, newBeatsPerBar);
    firstHitBeat = juce::jlimit (1, beatsPerBar, newFirstHitBeat);

    // The span is 0 to 1 when no hit has a finite time; otherwise the first finite hit seeds both
    // ends through `any`, so the defaults never widen it.
    firstTime = 0.0;
    lastTime = 1.0;
    auto any = false;

    for (const auto& hit : hits)
    {
        if (! std::isfinite (hit.seconds))
            continue;

        firstTime = any ? juce::jmin (firstTime, hit.seconds) : hit.seconds;
        lastTime = any ? juce::jmax (lastTime, hit.seconds) : hit.seconds;
        any = true;
    }

    // A single hit, or hits that all share one time, give a zero span; widening it to one second
    // keeps the division in xForTime nonzero. Example: one hit at 5.0 s gives a span of 5 to 6,
    // with the marker at the strip's left edge.
    if (! (lastTime > firstTime))
        lastTime = firstTime + 1.0;

    repaint();
}

void FindTempoPictureComponent::setSelectedHit (int hitIndex)
{
    if (selectedHit != hitIndex)
    {
        selectedHit = hitIndex;
        repaint();
    }
}

juce::Rectangle<float> FindTempoPictureComponent::getStripBounds() const
{
    auto bounds = getLocalBounds().toFloat().reduced (sideMargin, 0.0f);
    bounds.removeFromTop (stripTop);
    bounds.removeFromBottom (stripBottomMargin);
    // The height is clamped to zero when the component is shorter than the two margins together.
    return bounds.withHeight (juce::jmax (0.0f, bounds.getHeight()));
}

float FindTempoPictureComponent::xForTime (double seconds) const
{
    // Whole pixels, so that lines and markers at the same time cover the same column exactly.
    const auto strip = getStripBounds();
    // Example: span 2 to 6 s, a strip at x 24 that is 400 px wide, and 3 s give 0.25, so x is 124;
    // times outside the span stick to the strip's edges.
    const auto proportion = (seconds - firstTime) / (lastTime - firstTime);
    return std::round (strip.getX() + (float) juce::jlimit (0.0, 1.0, proportion) * strip.getWidth());
}

int FindTempoPictureComponent::hitAt (juce::Point<float> position) const
{
    auto best = -1;
    auto bestDistance = clickReach;

    // Finds the nearest marker within clickReach; because of `<=`, the later hit wins a tie.
    for (size_t i = 0; i < hits.size(); ++i)
    {
        if (! std::isfinite (hits[i].seconds))
            continue;

        const auto distance = std::abs (position.x - xForTime (hits[i].seconds));

        if (distance <= bestDistance)
        {
            best = (int) i;
            bestDistance = distance;
        }
    }

    return best;
}

void FindTempoPictureComponent::mouseDown (const juce::MouseEvent& event)
{
    const auto hit = hitAt (event.position);

    if (hit >= 0 && onHitClicked != nullptr)
        onHitClicked (hit);
}

void FindTempoPictureComponent::paint (juce::Graphics& g)
{
    const auto strip = getStripBounds();
    theme::drawCard (g, getLocalBounds().toFloat().reduced (2.0f), palette::panelRaised, palette::panel, palette::border, 10.0f, 1.0f);

    g.setColour (palette::fieldBackground);
    g.fillRect (strip);

    const auto tempo = candidate.tempo;
    // Without a positive finite tempo, a valid anchor and landings, only the markers are drawn,
    // and all of them muted.
    const auto hasGrid = tempo > 0.0 && std::isfinite (tempo) && anchorIndex < hits.size() && ! candidate.landings.empty();

    if (hasGrid)
    {
        // Beat positions counted from bar 1, beat 1, as the search measures them.
        const auto anchorTime = hits[anchorIndex].seconds;
        const auto secondsPerBeat = 60.0 / tempo;
        // Zero-based beats, with the anchor on beat firstHitBeat - 1. Example: 120 BPM is 0.5 s a
        // beat, so with firstHitBeat 3 a time 1 s after the anchor is beat 4, which is bar 2, beat
        // 1 in 4/4.
        const auto beatAt = [&] (double seconds)
        { return (double) (firstHitBeat - 1) + (seconds - anchorTime) / secondsPerBeat; };
        const auto firstBeat = std::ceil (beatAt (firstTime));
        const auto lastBeat = std::floor (beatAt (lastTime));
        const auto pixelsPerBeat = strip.getWidth() / (float) ((lastTime - firstTime) / secondsPerBeat);
        const auto pixelsPerBar = pixelsPerBeat * (float) beatsPerBar;

        // Skips the grid entirely rather than loop over a hundred thousand beats or more.
        if (lastBeat - firstBeat < 100000.0)
        {
            // With bars closer than the densest spacing, every n-th bar line is drawn instead.
            const auto barStride = pixelsPerBar >= densestSpacing ? 1.0 : std::ceil (densestSpacing / pixelsPerBar);

            for (auto beat = firstBeat; beat <= lastBeat; beat += 1.0)
            {
                const auto x = xForTime (anchorTime + (beat - (double) (firstHitBeat - 1)) * secondsPerBeat);
                // floor puts beats before bar 1 into negative bars; the bar's number is drawn as
                // barIndex + 1.
                const auto barIndex = std::floor (beat / beatsPerBar);
                const auto isBarLine = beat == barIndex * beatsPerBar;

                if (isBarLine && std::fmod (barIndex, barStride) == 0.0)
                {
                    g.setColour (palette::textSecondary.withAlpha ((juce::uint8) 150));
                    g.fillRect (juce::Rectangle<float> (x, strip.getY(), 1.0f, strip.getHeight()));

                    // Bar numbers are drawn only when the drawn bar lines are at least 28 px
                    // apart.
                    if (pixelsPerBar * (float) barStride >= 28.0f)
                    {
                        g.setColour (palette::textMuted);
                        g.setFont (theme::monoFont (11.0f, juce::Font::plain));
                        g.drawText (juce::String ((juce::int64) barIndex + 1), juce::Rectangle<float> (x + 2.0f, strip.getY() + 1.0f, 40.0f, 12.0f), juce::Justification::centredLeft, false);
                    }
                }
                else if (! isBarLine && pixelsPerBeat >= densestSpacing)
                {
                    g.setColour (palette::textMuted.withAlpha ((juce::uint8) 120));
                    g.fillRect (juce::Rectangle<float> (x, strip.getBottom() - strip.getHeight() * 0.3f, 1.0f, strip.getHeight() * 0.3f));
                }
            }
        }
    }

    g.setColour (palette::outline);
    g.drawRect (strip, 1.0f);

    for (size_t i = 0; i < hits.size(); ++i)
    {
        if (! std::isfinite (hits[i].seconds))
            continue;

        const auto x = xForTime (hits[i].seconds);
        // A hit without a landing uses a default HitLanding.
        const auto landing = i < candidate.landings.size() ? candidate.landings[i] : HitLanding {};
        // Ignored hits, and every hit when there is no grid, are muted whatever their landing
        // says.
        const auto counted = hits[i].included && hasGrid;
        const auto colour = ! counted ? palette::textMuted : (landing.caught ? palette::hitCaught : palette::hitMissed);

        if ((int) i == selectedHit)
        {
            g.setColour (palette::textPrimary.withAlpha ((juce::uint8) 60));
            g.fillRect (juce::Rectangle<float> (x - 5.0f, strip.getY() - 14.0f, 10.0f, strip.getHeight() + 28.0f));
        }

        g.setColour (colour);
        // The marker is three pixels wide, centred on column x, so it covers a grid line at the
        // same time exactly.
        g.fillRect (juce::Rectangle<float> (x - markerSideWidth, strip.getY() - 6.0f, 2.0f * markerSideWidth + 1.0f, strip.getHeight() + 6.0f));

        juce::Path head;
        head.addTriangle (x - 4.5f, strip.getY() - 12.0f, x + 5.5f, strip.getY() - 12.0f, x + 0.5f, strip.getY() - 5.0f);
        g.fillPath (head);

        // The anchor gets no frames-off label, since the grid is measured from it.
        if (counted && i != anchorIndex)
        {
            const auto text = (landing.framesOff >= 0.0 ? "+" : "") + juce::String (landing.framesOff, 2);
            g.setFont (theme::monoFont (11.0f, juce::Font::plain));
            // Right of the marker, or left of it near the strip's right end.
            const auto rightOfMarker = x + 64.0f <= (float) getWidth();
            const juce::Rectangle<float> area (rightOfMarker ? x + 4.0f : x - 64.0f, strip.getBottom() + 3.0f, 60.0f, 14.0f);
            g.drawText (text, area, rightOfMarker ? juce::Justification::centredLeft : juce::Justification::centredRight, false);
        }
    }
}
} // namespace spanmark
