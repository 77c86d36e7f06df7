#pragma once

#include "ui/main/MainBackdrop.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace spanmark
{

/** A cached image for a component that sits over the main backdrop: the backdrop beneath the
    component with the component (and its children) painted over it, in one opaque image.

    The component is made opaque, so its ancestors skip the area it covers, and a repaint blits
    one opaque image where it would otherwise blit the backdrop and then blend the component's
    own translucent pixels over it. Nothing may paint between the backdrop and the component
    (the ancestors in between must leave that area transparent).

    The image is drawn anew when the component repaints, moves relative to the backdrop's owner
    (a scrolled list, a new layout), or the backdrop's image changes; at a display scale of a
    fraction of a pixel per unit it paints the backdrop and the component straight into the
    context instead. Install it with install() on the message thread.
*/
class OverBackdropImage final : public juce::CachedComponentImage
{
public:
    /** backdropOwner is the component whose local bounds the backdrop is painted for; it must
        be an ancestor of owner and outlive it, as must backdrop. */
    OverBackdropImage (juce::Component& owner, juce::Component& backdropOwner, MainBackdrop& backdrop);

    /** Gives the component an image of this kind and makes it opaque. */
    static void install (juce::Component& owner, juce::Component& backdropOwner, MainBackdrop& backdrop);

    void paint (juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override;

    /** How many times paint() has drawn the image (for tests). */
    int getNumImagesDrawn() const noexcept { return numImagesDrawn; }

private:
    /** The backdrop beneath the component, then the component: what the image holds. */
    void paintBackdropAndOwner (juce::Graphics& g);

    juce::Component& owner;
    juce::Component& backdropOwner;
    MainBackdrop& backdrop;

    juce::Image image;
    bool valid = false;
    juce::Rectangle<int> imageArea; // the component's bounds in the backdrop owner's space
    float imageScale = 0.0f;
    int imageBackdropVersion = -1;
    int numImagesDrawn = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OverBackdropImage)
};

} // namespace spanmark
