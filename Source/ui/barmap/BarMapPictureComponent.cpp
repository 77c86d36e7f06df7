/*
 * Draws a bar map as a horizontal strip and turns mouse input into hover, bar clicks, panning and
 * zooming. setBars keeps a pointer to the caller's bars and copies every bar's hits into one flat
 * list of times and names. The whole range runs from 0 to the later of the last bar's end and the
 * last hit. The visible range is the part of it shown, and it changes only through showRange.
 * xForSeconds and secondsForX map between time and strip pixels through the visible range, so
 * barAt, paint and the mouse handlers all follow the current zoom.
 */
#include "ui/barmap/BarMapPictureComponent.h"

#include "theme/Theme.h"

#include <algorithm>
#include <cmath>

namespace spanmark
{
namespace palette = theme::palette;

namespace
{
    constexpr float sideMargin = 16.0f;
    constexpr float stripTop = 34.0f;
    constexpr float stripBottom = 26.0f;

    /** Fewer pixels than this between two lines and only every so many are drawn. */
    constexpr float densestSpacing = 5.0f;

    /** The shortest stretch the picture zooms in to. */
    constexpr double shortestView = 0.25;
} // namespace

BarMapPictureComponent::BarMapPictureComponent()
{
    setTitle ("Bar map picture");
    setDescription ("The cue as a strip: the segments shaded in turn, the bar lines and beats, and the hits as markers. Click a bar to select it; the scroll wheel zooms.");
    setOpaque (true);
}

BarMapPictureComponent::~BarMapPictureComponent() = default;

void BarMapPictureComponent::setBars (const std::vector<BarRow>& bars)
{
    rows = &bars;
    // The hits are collected in bar order, and paint's binary searches rely on them coming out in
    // time order.
    hits.clear();

    for (const auto& row : bars)
        for (const auto& hit : row.hits)
            hits.push_back ({ hit.seconds, hit.name });

    auto end = 1.0;

    if (! bars.empty())
        end = std::max ({ barEnd (bars.size() - 1), hits.empty() ? 0.0 : hits.back().seconds, 0.001 });

    whole = { 0.0, end };
    visible = whole;
    // Only clamps downward: with an empty map this gives jmin(selected, -1) = -1, so no bar stays
    // selected.
    selected = juce::jmin (selected, static_cast<int> (bars.size()) - 1);
    hovered = -1;
    repaint();
}

double BarMapPictureComponent::barEnd (size_t index) const
{
    const auto& bars = *rows;

    if (index + 1 < bars.size())
        return bars[index + 1].startSeconds;

    // The last bar: as long as its beats last at its tempo.
    const auto& last = bars[index];
    // A tempo that is not positive or not finite falls back to half a second per beat. For
    // example, 4 beats at 120 bpm give a last bar of 2.0 s.
    const auto beat = last.tempoBpm > 0.0 && std::isfinite (last.tempoBpm) ? 60.0 / last.tempoBpm : 0.5;
    return last.startSeconds + last.beats * beat;
}

void BarMapPictureComponent::setSelectedBar (int index)
{
    if (rows == nullptr || rows->empty())
        index = -1;
    else
        index = juce::jlimit (-1, static_cast<int> (rows->size()) - 1, index);

    selected = index;

    if (index >= 0)
    {
        const auto start = (*rows)[static_cast<size_t> (index)].startSeconds;
        const auto end = barEnd (static_cast<size_t> (index));

        // Centres a bar that is not fully in view. With a 10 s view and a bar from 4 to 6, the
        // view starts at 4 - (10 - 2) / 2 = 0, so it shows 0 to 10. showRange then pushes the
        // range back inside whole.
        if (start < visible.getStart() || end > visible.getEnd())
            showRange (visible.movedToStartAt (start - (visible.getLength() - (end - start)) * 0.5));
    }

    repaint();
}

juce::Rectangle<float> BarMapPictureComponent::getStrip() const
{
    auto bounds = getLocalBounds().toFloat().reduced (sideMargin, 0.0f);
    bounds.removeFromTop (stripTop);
    bounds.removeFromBottom (stripBottom);
    // The height is kept at least 1 px so a very short component still gives a usable strip.
    return bounds.withHeight (juce::jmax (1.0f, bounds.getHeight()));
}

float BarMapPictureComponent::xForSeconds (double seconds) const
{
    const auto strip = getStrip();
    // For example, with a view of 0 to 10 s and a strip from x 16 that is 800 px wide, 5 s maps to
    // 16 + 0.5 * 800 = 416.
    return strip.getX() + static_cast<float> ((seconds - visible.getStart()) / visible.getLength()) * strip.getWidth();
}

double BarMapPictureComponent::secondsForX (float x) const
{
    const auto strip = getStrip();
    // The width is floored at 1 px to avoid dividing by zero when the component has no width.
    return visible.getStart() + static_cast<double> ((x - strip.getX()) / juce::jmax (1.0f, strip.getWidth())) * visible.getLength();
}

int BarMapPictureComponent::barAt (float x) const
{
    if (rows == nullptr || rows->empty())
        return -1;

    const auto seconds = secondsForX (x);
    // The search finds the first bar that starts after the time, and the one before it contains
    // that time. With starts 0, 2 and 4, a time of 3 s gives 1. Times before the first bar clamp
    // to 0, and times past the end give the last bar.
    const auto after = std::upper_bound (rows->begin(), rows->end(), seconds, [] (double s, const BarRow& row)
                                         { return s < row.startSeconds; });
    return juce::jmax (0, static_cast<int> (after - rows->begin()) - 1);
}

void BarMapPictureComponent::showRange (juce::Range<double> range)
{
    // The length is held between the shorter of 0.25 s and the whole cue, and the whole cue.
    // constrainRange then shifts the range so it lies inside whole.
    const auto length = juce::jlimit (std::min (shortestView, whole.getLength()), whole.getLength(), range.getLength());
    visible = whole.constrainRange (range.withLength (length));
    repaint();
}

void BarMapPictureComponent::zoomAround (float x, double factor)
{
    // The negated test also rejects NaN, so only positive finite factors zoom.
    if (! (factor > 0.0) || ! std::isfinite (factor))
        return;

    const auto pinned = secondsForX (x);
    const auto length = visible.getLength() / factor;
    // share is the fraction of the view that lies left of the pinned time, and the new range keeps
    // it. With a view of 0 to 10, a pinned time of 8 s and a factor of 2, the range becomes 4 to
    // 9. A clamp at either edge can still move the pinned time.
    const auto share = (pinned - visible.getStart()) / visible.getLength();
    showRange ({ pinned - share * length, pinned - share * length + length });
}

//==============================================================================
void BarMapPictureComponent::paint (juce::Graphics& g)
{
    g.fillAll (palette::panel);
    const auto strip = getStrip();

    g.setColour (palette::fieldBackground);
    g.fillRect (strip);

    if (rows == nullptr || rows->empty())
        return;

    const auto& bars = *rows;
    const auto firstVisible = static_cast<size_t> (juce::jmax (0, barAt (strip.getX())));
    const auto lastVisible = static_cast<size_t> (juce::jmax (0, barAt (strip.getRight())));

    // The segments: the spans between hits, shaded in turn.
    {
        const auto from = std::upper_bound (hits.begin(), hits.end(), visible.getStart(), [] (double s, const Hit& h)
                                            { return s < h.seconds; });
        // The search steps back one hit so that a segment crossing the left edge of the view is
        // still shaded.
        auto index = juce::jmax<long> (0, static_cast<long> (from - hits.begin()) - 1);
        auto lastX = -1.0f;

        for (; static_cast<size_t> (index) + 1 < hits.size(); ++index)
        {
            const auto left = xForSeconds (hits[static_cast<size_t> (index)].seconds);
            const auto right = xForSeconds (hits[static_cast<size_t> (index) + 1].seconds);

            if (left > strip.getRight())
                break;

            // A segment ending less than a pixel past the last one drawn is skipped, so dense hits
            // do not draw many sub-pixel rectangles.
            if (right - lastX < 1.0f)
                continue;

            lastX = right;
            g.setColour (index % 2 == 0 ? palette::accentDeep.withAlpha (0.55f) : palette::standaloneDeep.withAlpha (0.55f));
            g.fillRect (juce::Rectangle<float>::leftTopRightBottom (juce::jmax (left, strip.getX()), strip.getY(), juce::jmin (right, strip.getRight()), strip.getBottom()));
        }
    }

    // The selected bar.
    if (selected >= 0)
    {
        const auto left = xForSeconds (bars[static_cast<size_t> (selected)].startSeconds);
        const auto right = xForSeconds (barEnd (static_cast<size_t> (selected)));
        g.setColour (palette::accent.withAlpha (0.35f));
        // The selected bar is drawn at least 2 px wide so even a very short bar stays visible.
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (juce::jmax (left, strip.getX()), strip.getY(), juce::jmin (juce::jmax (right, left + 2.0f), strip.getRight()), strip.getBottom()));
    }

    // Bar lines, beat ticks where there is room, and the bar numbers that fit.
    const auto barSpacing = strip.getWidth() / static_cast<float> (juce::jmax<size_t> (1, lastVisible - firstVisible + 1));
    // For example, bars 2 px apart give ceil(5 / 2) = 3, so only every third bar index gets a
    // line. Meter changes are drawn anyway.
    const auto every = barSpacing >= densestSpacing ? size_t { 1 } : static_cast<size_t> (std::ceil (densestSpacing / barSpacing));
    // Bar numbers in round steps (1, 2, 5, 10, 20, 50, ...) at least 36 pixels apart.
    auto numberEvery = 1;

    // The steps alternate ×2, ×2.5 and ×2, giving 2, 5, 10, 20, 50, 100 and so on. Bars 8 px apart
    // stop at 5 (40 px). The cap stops the loop when the spacing is tiny.
    for (auto step = 0; static_cast<float> (numberEvery) * barSpacing < 36.0f && numberEvery < 100000000; ++step)
        numberEvery = (step % 3 == 1 ? 5 : 2) * numberEvery / (step % 3 == 1 ? 2 : 1);

    g.setFont (theme::monoFont (12.0f, juce::Font::plain));

    // Lines closer than densestSpacing and labels that would overlap the one before are left
    // out, so a long cue draws only what can be seen.
    auto lastLine = strip.getX() - 1000.0f;
    auto lastLabelEnd = strip.getX() - 1000.0f;
    // Label widths are estimated from the width of "0" times the number of characters, which
    // relies on the font being monospaced.
    const auto labelCharWidth = static_cast<float> (theme::compat::getStringWidthInt (g.getCurrentFont(), "0"));

    for (auto i = firstVisible; i <= lastVisible && i < bars.size(); ++i)
    {
        const auto& row = bars[i];
        const auto meterChange = i == 0 || row.numerator != bars[i - 1].numerator || row.denominator != bars[i - 1].denominator;

        // The thinning goes by position in the vector, not by bar number.
        if (! meterChange && (i % every) != 0)
            continue;

        const auto x = xForSeconds (row.startSeconds);

        if (x - lastLine < densestSpacing)
            continue;

        lastLine = x;
        // A meter change line rises 10 px above the strip, into the label row.
        const auto top = meterChange ? strip.getY() - 10.0f : strip.getY();
        g.setColour (meterChange ? palette::textPrimary : palette::textMuted);
        g.fillRect (juce::Rectangle<float> (x - 0.5f, top, 1.0f, strip.getBottom() - top));

        // Beat ticks are drawn only when no bar lines are being skipped, and only when the beats
        // are at least densestSpacing apart.
        if (every == 1 && row.numerator > 1)
        {
            const auto end = barEnd (i);
            const auto beatWidth = (xForSeconds (end) - x) / static_cast<float> (row.numerator);

            if (beatWidth >= densestSpacing)
            {
                g.setColour (palette::outline);

                for (int beat = 1; beat < row.numerator; ++beat)
                    g.fillRect (juce::Rectangle<float> (x + beatWidth * static_cast<float> (beat) - 0.5f, strip.getBottom() - 8.0f, 1.0f, 8.0f));
            }
        }

        // A label needs a bar number that is a multiple of numberEvery, or a meter change. It must
        // also start past the end of the previous label plus that label's 8 px padding.
        if ((row.bar % numberEvery == 0 || meterChange) && x + 3.0f >= lastLabelEnd)
        {
            g.setColour (meterChange ? palette::textPrimary : palette::textSecondary);
            const auto label = juce::String (row.bar) + (meterChange ? " " + juce::String (row.numerator) + "/" + juce::String (row.denominator) : juce::String());
            const auto width = labelCharWidth * static_cast<float> (label.length()) + 2.0f;
            g.drawText (label, juce::Rectangle<float> (x + 3.0f, strip.getY() - 22.0f, width, 14.0f), juce::Justification::centredLeft, false);
            lastLabelEnd = x + 3.0f + width + 8.0f;
        }
    }

    // The hits: a marker each, and the names that fit.
    {
        // The search starts at the first hit at or after the start of the view. Unlike the
        // segments, hits before the view have no marker to draw.
        const auto from = std::lower_bound (hits.begin(), hits.end(), visible.getStart(), [] (const Hit& h, double s)
                                            { return h.seconds < s; });
        auto lastNameEnd = strip.getX() - 1000.0f;
        auto lastMarker = -1000.0f;
        g.setFont (theme::sansFont (12.0f, juce::Font::plain));

        for (auto hit = from; hit != hits.end() && hit->seconds <= visible.getEnd(); ++hit)
        {
            const auto x = xForSeconds (hit->seconds);

            // Markers less than 2 px apart are skipped, and a skipped hit's name is skipped as
            // well.
            if (x - lastMarker < 2.0f)
                continue;

            lastMarker = x;
            g.setColour (palette::hitCaught);
            g.fillRect (juce::Rectangle<float> (x - 1.0f, strip.getY(), 2.0f, strip.getHeight()));
            juce::Path triangle;
            triangle.addTriangle (x - 5.0f, strip.getBottom() + 8.0f, x + 5.0f, strip.getBottom() + 8.0f, x, strip.getBottom());
            g.fillPath (triangle);

            if (x + 6.0f <= lastNameEnd)
                continue;

            const auto width = static_cast<float> (theme::compat::getStringWidthInt (g.getCurrentFont(), hit->name)) + 4.0f;

            // A name is drawn only if it ends within the strip's right edge plus the side margin.
            if (x + 6.0f + width <= strip.getRight() + sideMargin)
            {
                g.setColour (palette::textPrimary);
                g.drawText (hit->name, juce::Rectangle<float> (x + 7.0f, strip.getBottom() + 6.0f, width, 16.0f), juce::Justification::centredLeft, false);
                lastNameEnd = x + 7.0f + width + 6.0f;
            }
        }
    }

    // The bar under the mouse: its number and timecode.
    if (hovered >= 0 && static_cast<size_t> (hovered) < bars.size())
    {
        const auto& row = bars[static_cast<size_t> (hovered)];
        const auto text = "Bar " + juce::String (row.bar) + "  " + row.timecode;
        g.setFont (theme::monoFont (13.0f, juce::Font::plain));
        const auto width = static_cast<float> (theme::compat::getStringWidthInt (g.getCurrentFont(), text)) + 14.0f;
        // The box starts at the bar's line but is clamped so it does not run off either end of the
        // strip. The inner jmax keeps the limits in order when the box is wider than the strip.
        const auto x = juce::jlimit (strip.getX(), juce::jmax (strip.getX(), strip.getRight() - width), xForSeconds (row.startSeconds));
        const juce::Rectangle<float> box (x, 4.0f, width, 20.0f);
        g.setColour (palette::panelHighlight);
        g.fillRoundedRectangle (box, 4.0f);
        g.setColour (palette::outline);
        g.drawRoundedRectangle (box, 4.0f, 1.0f);
        g.setColour (palette::textPrimary);
        g.drawText (text, box, juce::Justification::centred, false);
    }
}

//==============================================================================
void BarMapPictureComponent::mouseMove (const juce::MouseEvent& event)
{
    // The hover area reaches stripTop above and below the strip, so the labels and hit names count
    // too. Outside it no bar is hovered.
    const auto bar = getStrip().expanded (0.0f, stripTop).contains (event.position) ? barAt (event.position.x) : -1;

    if (bar != hovered)
    {
        hovered = bar;
        repaint();
    }
}

void BarMapPictureComponent::mouseExit (const juce::MouseEvent&)
{
    if (hovered >= 0)
    {
        hovered = -1;
        repaint();
    }
}

void BarMapPictureComponent::mouseDown (const juce::MouseEvent& event)
{
    // A click anywhere, even beside the strip, selects the bar at that x, because barAt clamps to
    // the map.
    const auto bar = barAt (event.position.x);

    if (bar >= 0 && onBarClicked != nullptr)
        onBarClicked (bar);
}

void BarMapPictureComponent::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // A sideways scroll pans; an up-and-down one zooms around the mouse.
    if (std::abs (wheel.deltaX) > std::abs (wheel.deltaY))
    {
        // One unit of sideways scroll moves the view by half its length. showRange stops the move
        // at either end of the cue.
        const auto shift = -static_cast<double> (wheel.deltaX) * visible.getLength() * 0.5;
        showRange (visible + shift);
        return;
    }

    // The factor is 2^(2·deltaY): a deltaY of 0.5 doubles the zoom, and a negative deltaY zooms
    // out.
    zoomAround (event.position.x, std::pow (2.0, static_cast<double> (wheel.deltaY) * 2.0));
}

void BarMapPictureComponent::mouseMagnify (const juce::MouseEvent& event, float scaleFactor)
{
    // The trackpad's pinch factor is used directly as the zoom factor.
    zoomAround (event.position.x, static_cast<double> (scaleFactor));
}
} // namespace spanmark
