#include "ui/main/OverBackdropImage.h"

namespace spanmark
{

OverBackdropImage::OverBackdropImage (juce::Component& ownerToUse, juce::Component& backdropOwnerToUse, MainBackdrop& backdropToUse)
    : owner (ownerToUse)
    , backdropOwner (backdropOwnerToUse)
    , backdrop (backdropToUse)
{
}

void OverBackdropImage::install (juce::Component& owner, juce::Component& backdropOwner, MainBackdrop& backdrop)
{
    owner.setOpaque (true);
    owner.setCachedComponentImage (new OverBackdropImage (owner, backdropOwner, backdrop));
}

void OverBackdropImage::paintBackdropAndOwner (juce::Graphics& g)
{
    {
        // The backdrop in the owner's coordinates: it paints only within the owner's clip.
        const juce::Graphics::ScopedSaveState saved (g);
        g.setOrigin (owner.getLocalPoint (&backdropOwner, juce::Point<int>()));
        backdrop.paint (g, backdropOwner.getLocalBounds());
    }

    owner.paintEntireComponent (g, true);
}

void OverBackdropImage::paint (juce::Graphics& g)
{
    const auto bounds = owner.getLocalBounds();

    if (bounds.isEmpty())
        return;

    const auto physicalScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto scale = juce::roundToInt (physicalScale);

    // Between device pixels an image would be drawn resampled: paint straight there instead.
    if (scale < 1 || scale > 4 || std::abs (physicalScale - (float) scale) > 1.0e-4f)
    {
        paintBackdropAndOwner (g);
        return;
    }

    const auto area = backdropOwner.getLocalArea (&owner, bounds);

    if (! valid || area != imageArea || (float) scale != imageScale || backdrop.getNumImagesDrawn() != imageBackdropVersion)
    {
        if (image.getWidth() != bounds.getWidth() * scale || image.getHeight() != bounds.getHeight() * scale)
            image = juce::Image (juce::Image::RGB, bounds.getWidth() * scale, bounds.getHeight() * scale, true);

        {
            juce::Graphics imageGraphics (image);
            imageGraphics.addTransform (juce::AffineTransform::scale ((float) scale));
            paintBackdropAndOwner (imageGraphics);
        }

        // Read after painting: the backdrop may have drawn its image anew for a new size.
        valid = true;
        imageArea = area;
        imageScale = (float) scale;
        imageBackdropVersion = backdrop.getNumImagesDrawn();
        ++numImagesDrawn;
    }

    // One image pixel to a device pixel: the context copies it without resampling.
    const juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (1.0f);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / (float) scale));
}

bool OverBackdropImage::invalidateAll()
{
    valid = false;
    return true;
}

bool OverBackdropImage::invalidate (const juce::Rectangle<int>&)
{
    valid = false;
    return true;
}

void OverBackdropImage::releaseResources()
{
    image = {};
    valid = false;
}

} // namespace spanmark
