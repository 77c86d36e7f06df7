#pragma once

#include <juce_graphics/juce_graphics.h>

namespace spanmark
{

/** Paints the main component's backdrop for a component of the given size (bounds at the
    origin), one layer over another with JUCE's own fills: the background gradient, the accent
    glow in the top left corner, the sheen over the top, the section cards (theme::drawCard), the
    divider above the command buttons and the accent strip under the header.

    It depends on the size alone and uses no font, so it may paint into an image on any thread.
*/
void paintMainBackdrop (juce::Graphics& g, juce::Rectangle<int> bounds);

/** The main component's backdrop, drawn once into an image for each size and display scale and
    blitted at every paint.

    The image has the resolution of the device the context paints to (the context's physical
    pixel scale: a zoomed or HiDPI window gets a sharp image); it is drawn again only when the
    component's size or that scale changes.
*/
class MainBackdrop final
{
public:
    MainBackdrop() = default;

    /** Blits the backdrop of a component whose local bounds are given, first drawing the image
        when the size or the context's scale differs from those it was drawn for.
    */
    void paint (juce::Graphics& g, juce::Rectangle<int> bounds);

    /** An opaque image of the backdrop at the given size, with scale device pixels to a unit:
        what paint() blits. Uses no font: safe on any thread.
    */
    static juce::Image drawImage (juce::Rectangle<int> bounds, float scale);

    /** Starts drawing the image for a component of the given bounds at the given scale on a
        worker thread. The next paint() of any MainBackdrop at that size and scale takes it
        (waiting for the worker if it has not finished) instead of drawing its own: the app calls
        it at start-up, so that the first frame's image is drawn while the window is being made.
        Call it on the message thread; a later call replaces an image not yet taken.
    */
    static void drawInAdvance (juce::Rectangle<int> bounds, float scale);

    /** The image paint() blits; invalid before the first paint. */
    const juce::Image& getImage() const noexcept { return image; }

    /** How many times paint() has drawn the image, or taken one drawn in advance (for tests). */
    int getNumImagesDrawn() const noexcept { return numImagesDrawn; }

private:
    juce::Image image;
    juce::Rectangle<int> imageBounds;
    float imageScale = 0.0f;
    int numImagesDrawn = 0;

    JUCE_DECLARE_NON_COPYABLE (MainBackdrop)
};

} // namespace spanmark
