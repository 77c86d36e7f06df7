#include "ui/main/MainBackdrop.h"

#include "theme/Theme.h"
#include "ui/main/MainLayout.h"

#include <chrono>
#include <future>

namespace spanmark
{
namespace palette = theme::palette;

namespace
{
    /** A section card behind one of the working area's rows: the content's full width, inset
        8 pixels from the top and bottom of the row's slab.
    */
    juce::Rectangle<float> rowCardBounds (const MainLayout& layout, juce::Rectangle<int> slab)
    {
        return juce::Rectangle<int> (layout.content.getX(),
                                     slab.getY() + 8,
                                     layout.content.getWidth(),
                                     juce::jmax (0, slab.getHeight() - 16))
            .toFloat();
    }

    /** The image drawInAdvance started, with the size and scale it is for (message thread only). */
    struct ImageInAdvance
    {
        juce::Rectangle<int> bounds;
        float scale = 0.0f;
        std::future<juce::Image> image;
    };

    ImageInAdvance& imageInAdvance()
    {
        static ImageInAdvance pending;
        return pending;
    }
} // namespace

void paintMainBackdrop (juce::Graphics& g, juce::Rectangle<int> bounds)
{
    const auto width = bounds.getWidth();
    const auto height = bounds.getHeight();
    const auto layout = computeMainLayout (bounds);

    // The background: a vertical gradient from the top colour down to the window's.
    g.setGradientFill (juce::ColourGradient (palette::backgroundTop, 0.0f, 0.0f, palette::background, 0.0f, (float) height, false));
    g.fillRect (bounds);

    // The accent glow in the top left corner.
    g.setGradientFill (juce::ColourGradient (palette::accentDeep.withAlpha ((juce::uint8) 41), 140.0f, 0.0f, palette::transparent, 380.0f, 260.0f, true));
    g.fillRect (juce::Rectangle<float> (-50.0f, -90.0f, 520.0f, 360.0f));

    // The sheen over the top: faded out completely below y 240.
    constexpr int sheenHeight = 240;
    g.setGradientFill (juce::ColourGradient (palette::white.withAlpha ((juce::uint8) 9), 0.0f, 0.0f, palette::transparent, 0.0f, (float) sheenHeight, false));
    g.fillRect (bounds.withHeight (juce::jmin (height, sheenHeight)));

    // The section cards: the header, the segment list's, and one behind each row of inputs.
    const auto header = juce::jmin (MainLayout::headerHeight, height);
    const auto headerCardHeight = juce::jmax (0, header - 24);

    theme::drawCardDirectly (g,
                             juce::Rectangle<int> (14, 12, juce::jmax (0, width - 28), headerCardHeight).toFloat(),
                             palette::panelRaised.withAlpha ((juce::uint8) 245),
                             palette::panel.withAlpha ((juce::uint8) 240),
                             palette::outline.withAlpha ((juce::uint8) 217),
                             13.0f,
                             1.0f);

    theme::drawCardDirectly (g,
                             juce::Rectangle<int> (14,
                                                   header + 4,
                                                   juce::jmin (MainLayout::segmentListWidth, juce::jmax (0, width - 28)),
                                                   juce::jmax (0, height - header - 8))
                                 .toFloat(),
                             palette::panel.withAlpha ((juce::uint8) 214),
                             palette::panelRaised.withAlpha ((juce::uint8) 235),
                             palette::outline.withAlpha ((juce::uint8) 184),
                             13.0f,
                             1.0f);

    theme::drawCardDirectly (g,
                             rowCardBounds (layout, layout.timingSlab),
                             palette::panel.withAlpha ((juce::uint8) 122),
                             palette::panelRaised.withAlpha ((juce::uint8) 153),
                             palette::border.withAlpha ((juce::uint8) 107),
                             11.0f,
                             1.0f);

    theme::drawCardDirectly (g,
                             rowCardBounds (layout, layout.modeSlab),
                             palette::panel.withAlpha ((juce::uint8) 102),
                             palette::panelRaised.withAlpha ((juce::uint8) 148),
                             palette::border.withAlpha ((juce::uint8) 97),
                             11.0f,
                             1.0f);

    theme::drawCardDirectly (g,
                             rowCardBounds (layout, layout.musicalSlab),
                             palette::panelHighlight.withAlpha ((juce::uint8) 168),
                             palette::panelRaised.withAlpha ((juce::uint8) 199),
                             palette::outline.withAlpha ((juce::uint8) 122),
                             13.0f,
                             1.0f);

    // The divider above the command buttons: one crisp row of pixels.
    g.setColour (palette::border.withAlpha ((juce::uint8) 140));
    g.drawHorizontalLine (layout.buttonSlab.getY() + 2,
                          (float) layout.content.getX() + 4.0f,
                          (float) layout.content.getRight() - 4.0f);

    // The accent strip: the header card's bottom 2 pixels, inset 22 from its sides, at most 220 wide.
    const auto stripHeight = juce::jmin (headerCardHeight, 2);
    const juce::Rectangle<int> strip (36, 12 + headerCardHeight - stripHeight, juce::jmax (0, width - 72), stripHeight);

    g.setGradientFill (juce::ColourGradient (palette::accent.withAlpha ((juce::uint8) 140),
                                             (float) strip.getX(),
                                             (float) strip.getY(),
                                             palette::accentDeep.withAlpha ((juce::uint8) 20),
                                             (float) strip.getX(),
                                             (float) strip.getBottom(),
                                             false));
    g.fillRoundedRectangle (strip.withWidth (juce::jmin (strip.getWidth(), 220)).toFloat(), 1.5f);
}

//==============================================================================
juce::Image MainBackdrop::drawImage (juce::Rectangle<int> bounds, float scale)
{
    // Opaque: the background gradient covers every pixel.
    juce::Image result (juce::Image::RGB,
                        juce::jmax (1, juce::roundToInt ((float) bounds.getWidth() * scale)),
                        juce::jmax (1, juce::roundToInt ((float) bounds.getHeight() * scale)),
                        true);

    juce::Graphics g (result);
    g.addTransform (juce::AffineTransform::translation ((float) -bounds.getX(), (float) -bounds.getY()).scaled (scale));
    paintMainBackdrop (g, bounds);
    return result;
}

void MainBackdrop::drawInAdvance (juce::Rectangle<int> bounds, float scale)
{
    auto& pending = imageInAdvance();
    pending.bounds = bounds;
    pending.scale = scale;

    // Only JUCE's fills, no font: safe off the message thread.
    pending.image = std::async (std::launch::async, [bounds, scale]
                                { return drawImage (bounds, scale); });
}

void MainBackdrop::paint (juce::Graphics& g, juce::Rectangle<int> bounds)
{
    if (bounds.isEmpty())
        return;

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    if (! image.isValid() || bounds != imageBounds || scale != imageScale)
    {
        auto& pending = imageInAdvance();

        if (pending.image.valid() && pending.bounds == bounds && pending.scale == scale)
        {
            image = pending.image.get();
        }
        else
        {
            // One drawn in advance for another size or scale goes once it is done.
            if (pending.image.valid() && pending.image.wait_for (std::chrono::seconds (0)) == std::future_status::ready)
                pending.image = {};

            image = drawImage (bounds, scale);
        }

        imageBounds = bounds;
        imageScale = scale;
        ++numImagesDrawn;
    }

    // One image pixel to a device pixel: the context blits it without resampling.
    const juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (1.0f);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed (image,
                            juce::AffineTransform::scale (1.0f / scale)
                                .translated ((float) bounds.getX(), (float) bounds.getY()));
}

} // namespace spanmark
