/*
 * Lets tests snapshot a component to a PNG and record painting without drawing it. PaintRecorder
 * keeps one current state (transform, device-space clip rectangle, fill, font) plus a stack for
 * save/restore. Each fill is stored with its bounds mapped to device coordinates, and each glyph
 * with the current font and fill colour.
 */
#include "TestHelpers.h"

namespace spanmark::test
{
juce::Image snapshot (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

juce::File writePng (const juce::Image& image, const juce::String& name)
{
    const juce::File folder (SPANMARK_TEST_OUTPUT_DIR);
    folder.createDirectory();

    auto file = folder.getChildFile (name + ".png");
    // FileOutputStream appends to an existing file, so the old file is removed first to keep stale
    // bytes out of the PNG.
    file.deleteFile();

    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;

    // On a failed open nothing is written, but the file is still returned.
    if (stream.openedOk())
        png.writeImageToStream (image, stream);

    return file;
}

//==============================================================================
PaintRecorder::PaintRecorder (juce::Rectangle<int> area)
{
    state.clip = area;
}

std::vector<PaintRecorder::Fill> PaintRecorder::fillsInColour (juce::Colour colour) const
{
    std::vector<Fill> result;

    for (const auto& fill : fills)
        if (fill.fillType.isColour() && fill.fillType.colour == colour)
            result.push_back (fill);

    return result;
}

void PaintRecorder::setOrigin (juce::Point<int> origin)
{
    // The translation is applied before the existing transform: with origin (10, 5), a local (0,
    // 0) maps to device (10, 5).
    state.transform = juce::AffineTransform::translation (origin).followedBy (state.transform);
}

void PaintRecorder::addTransform (const juce::AffineTransform& transform)
{
    state.transform = transform.followedBy (state.transform);
}

juce::Rectangle<int> PaintRecorder::toDevice (juce::Rectangle<int> area) const
{
    return area.toFloat().transformedBy (state.transform).getSmallestIntegerContainer();
}

bool PaintRecorder::clipToRectangle (const juce::Rectangle<int>& area)
{
    // The clip is held in device coordinates and can only shrink until restoreState.
    state.clip = state.clip.getIntersection (toDevice (area));
    return ! state.clip.isEmpty();
}

bool PaintRecorder::clipToRectangleList (const juce::RectangleList<int>& list)
{
    // Only the list's bounding box is used, so the clip may cover gaps between its rectangles.
    return clipToRectangle (list.getBounds());
}

void PaintRecorder::clipToPath (const juce::Path& path, const juce::AffineTransform& transform)
{
    const auto bounds = path.getBoundsTransformed (transform.followedBy (state.transform));
    state.clip = state.clip.getIntersection (bounds.getSmallestIntegerContainer());
}

bool PaintRecorder::clipRegionIntersects (const juce::Rectangle<int>& area)
{
    return state.clip.intersects (toDevice (area));
}

juce::Rectangle<int> PaintRecorder::getClipBounds() const
{
    // Maps the device clip back into the current local coordinates through the inverted transform.
    return state.clip.toFloat().transformedBy (state.transform.inverted()).getSmallestIntegerContainer();
}

void PaintRecorder::restoreState()
{
    // A restore without a matching save leaves the state unchanged.
    if (! savedStates.empty())
    {
        state = savedStates.back();
        savedStates.pop_back();
    }
}

void PaintRecorder::record (juce::Rectangle<float> localBounds)
{
    fills.push_back ({ state.fillType, localBounds.transformedBy (state.transform) });
}

void PaintRecorder::fillPath (const juce::Path& path, const juce::AffineTransform& transform)
{
    fills.push_back ({ state.fillType, path.getBoundsTransformed (transform.followedBy (state.transform)) });
}

void PaintRecorder::drawLine (const juce::Line<float>& line)
{
    // A horizontal line gives a zero-height rectangle spanning its ends.
    record (juce::Rectangle<float> (line.getStart(), line.getEnd()));
}

void PaintRecorder::drawGlyph (int glyphNumber, const juce::AffineTransform&)
{
    // Only the solid colour of the fill is kept; the glyph's position is dropped.
    glyphs.push_back ({ state.font, glyphNumber, state.fillType.colour });
}
} // namespace spanmark::test
