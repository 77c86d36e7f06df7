#include "ui/main/MainBackdrop.h"

#include "theme/Theme.h"
#include "ui/main/MainLayout.h"

#include <array>

namespace spanmark
{
namespace palette = theme::palette;

namespace
{
    constexpr int sheenHeight = 240;

    /** The colour of each row of a vertical linear gradient from topColour at y = topY to
        bottomColour at y = bottomY (clamped beyond them), taken at the row's centre.

        Filled as bands of solid colour (theme::fillRowBands), the rows are within one level of
        the renderer's own gradient fill, at a fraction of its per-pixel cost for a window-sized area.
    */
    class VerticalGradientRows
    {
    public:
        VerticalGradientRows (juce::Colour topColour, float topY, juce::Colour bottomColour, float bottomY)
            : gradient (topColour, 0.0f, topY, bottomColour, 0.0f, bottomY, false)
            , top (topY)
            , span (bottomY - topY)
        {
        }

        juce::Colour colourOfRow (int y) const
        {
            const auto position = span > 0.0f ? ((float) y + 0.5f - top) / span : 1.0f;
            return gradient.getColourAtPosition ((double) juce::jlimit (0.0f, 1.0f, position));
        }

    private:
        juce::ColourGradient gradient;
        float top, span;
    };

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

    /** One of the backdrop's section cards, as theme::drawCard takes it. */
    struct BackdropCard
    {
        juce::Rectangle<float> bounds;
        juce::Colour top, bottom, outline;
        float cornerSize;
    };

    /** The main component's backdrop for one size: the background gradient, the accent glow in
        the top left corner, the sheen over the top, the section cards, the divider and the
        accent strip.
    */
    struct Backdrop
    {
        explicit Backdrop (juce::Rectangle<int> boundsToUse)
            : glowArea (glowBounds.getSmallestIntegerContainer().getIntersection (boundsToUse))
            , bounds (boundsToUse)
            , layout (computeMainLayout (boundsToUse))
            , background (palette::backgroundTop, 0.0f, palette::background, (float) boundsToUse.getHeight())
            , sheen (palette::white.withAlpha ((juce::uint8) 9), 0.0f, palette::transparent, (float) sheenHeight)
        {
            const auto width = bounds.getWidth();
            const auto height = bounds.getHeight();
            const auto header = juce::jmin (MainLayout::headerHeight, height);
            headerCardHeight = juce::jmax (0, header - 24);

            cards[0] = { juce::Rectangle<int> (14, 12, juce::jmax (0, width - 28), headerCardHeight).toFloat(),
                         palette::panelRaised.withAlpha ((juce::uint8) 245),
                         palette::panel.withAlpha ((juce::uint8) 240),
                         palette::outline.withAlpha ((juce::uint8) 217),
                         13.0f };

            cards[1] = { juce::Rectangle<int> (14, header + 4, juce::jmin (MainLayout::segmentListWidth, juce::jmax (0, width - 28)), juce::jmax (0, height - header - 8)).toFloat(),
                         palette::panel.withAlpha ((juce::uint8) 214),
                         palette::panelRaised.withAlpha ((juce::uint8) 235),
                         palette::outline.withAlpha ((juce::uint8) 184),
                         13.0f };

            cards[2] = { rowCardBounds (layout, layout.timingSlab),
                         palette::panel.withAlpha ((juce::uint8) 122),
                         palette::panelRaised.withAlpha ((juce::uint8) 153),
                         palette::border.withAlpha ((juce::uint8) 107),
                         11.0f };

            cards[3] = { rowCardBounds (layout, layout.modeSlab),
                         palette::panel.withAlpha ((juce::uint8) 102),
                         palette::panelRaised.withAlpha ((juce::uint8) 148),
                         palette::border.withAlpha ((juce::uint8) 97),
                         11.0f };

            cards[4] = { rowCardBounds (layout, layout.musicalSlab),
                         palette::panelHighlight.withAlpha ((juce::uint8) 168),
                         palette::panelRaised.withAlpha ((juce::uint8) 199),
                         palette::outline.withAlpha ((juce::uint8) 122),
                         13.0f };
        }

        /** Paints the background, glow, sheen and cards one layer over another. */
        void paintLayers (juce::Graphics& g) const
        {
            theme::fillRowBands (g, bounds, [this] (int y)
                                 { return background.colourOfRow (y); });

            g.setGradientFill (juce::ColourGradient (palette::accentDeep.withAlpha ((juce::uint8) 41), 140.0f, 0.0f, palette::transparent, 380.0f, 260.0f, true));
            g.fillRect (glowBounds);

            // The sheen has faded out completely below y 240.
            theme::fillRowBands (g, bounds.withHeight (juce::jmin (bounds.getHeight(), sheenHeight)), [this] (int y)
                                 { return sheen.colourOfRow (y); });

            for (const auto& card : cards)
                theme::drawCard (g, card.bounds, card.top, card.bottom, card.outline, card.cornerSize, 1.0f);
        }

        /** Paints the same as paintLayers where the glow does not reach, filling each pixel once
            where nothing but rows of one colour lie on top of each other: the background with
            the sheen blended in, and inside each card the background, sheen, shadow and body
            blended into one opaque colour per row, the way the renderer blends them. Those rows
            are left out where the children paint every pixel anyway (covered).

            Only for a context whose units are device pixels.
        */
        void paintFlat (juce::Graphics& g, const juce::RectangleList<int>& covered) const
        {
            std::array<juce::RectangleList<int>, numCards> interiors;

            for (size_t i = 0; i < numCards; ++i)
                interiors[i] = theme::cardInterior (cards[i].bounds, cards[i].cornerSize, 1.0f);

            {
                const juce::Graphics::ScopedSaveState saved (g);

                for (const auto& interior : interiors)
                    for (const auto& area : interior)
                        g.excludeClipRegion (area);

                for (const auto& area : covered)
                    g.excludeClipRegion (area);

                theme::fillRowBands (g, bounds, [this] (int y)
                                     { return juce::Colour (backgroundPixel (y)); });
            }

            for (const auto& card : cards)
                theme::drawCardRim (g, card.bounds, card.top, card.bottom, card.outline, card.cornerSize, 1.0f);

            const juce::Graphics::ScopedSaveState saved (g);

            for (const auto& area : covered)
                g.excludeClipRegion (area);

            for (size_t i = 0; i < numCards; ++i)
            {
                const theme::CardBodyRows rows (cards[i].bounds, cards[i].top, cards[i].bottom);

                const auto colourOfRow = [this, &rows] (int y)
                {
                    auto pixel = backgroundPixel (y);
                    pixel.blend (theme::cardShadow.getPixelARGB());
                    pixel.blend (rows.pixelOfRow (y));
                    return juce::Colour (pixel);
                };

                for (const auto& area : interiors[i])
                    theme::fillRowBands (g, area, colourOfRow);
            }
        }

        /** The divider above the command buttons and the accent strip under the header. */
        void paintDividerAndStrip (juce::Graphics& g) const
        {
            // The divider above the command buttons: one crisp row of pixels.
            g.setColour (palette::border.withAlpha ((juce::uint8) 140));
            g.drawHorizontalLine (layout.buttonSlab.getY() + 2,
                                  (float) layout.content.getX() + 4.0f,
                                  (float) layout.content.getRight() - 4.0f);

            // The accent strip: the header card's bottom 2 pixels, inset 22 from its sides, at most 220 wide.
            const auto stripHeight = juce::jmin (headerCardHeight, 2);
            const juce::Rectangle<int> strip (36, 12 + headerCardHeight - stripHeight, juce::jmax (0, bounds.getWidth() - 72), stripHeight);

            g.setGradientFill (juce::ColourGradient (palette::accent.withAlpha ((juce::uint8) 140),
                                                     (float) strip.getX(),
                                                     (float) strip.getY(),
                                                     palette::accentDeep.withAlpha ((juce::uint8) 20),
                                                     (float) strip.getX(),
                                                     (float) strip.getBottom(),
                                                     false));
            g.fillRoundedRectangle (strip.withWidth (juce::jmin (strip.getWidth(), 220)).toFloat(), 1.5f);
        }

        /** The background row with the sheen over it, as the renderer blends them. */
        juce::PixelARGB backgroundPixel (int y) const
        {
            auto pixel = background.colourOfRow (y).getPixelARGB();

            if (y < sheenHeight)
                pixel.blend (sheen.colourOfRow (y).getPixelARGB());

            return pixel;
        }

        static constexpr size_t numCards = 5;

        /** Where the glow's fill lands: the top left corner, 470 x 270. */
        const juce::Rectangle<float> glowBounds { -50.0f, -90.0f, 520.0f, 360.0f };
        const juce::Rectangle<int> glowArea;

        juce::Rectangle<int> bounds;
        MainLayout layout;
        VerticalGradientRows background, sheen;
        int headerCardHeight = 0;
        std::array<BackdropCard, numCards> cards;
    };
} // namespace

void paintMainBackdrop (juce::Graphics& g,
                        juce::Rectangle<int> bounds,
                        const std::function<juce::RectangleList<int>()>& coveredByChildren)
{
    const Backdrop backdrop (bounds);

    if (! theme::paintsAtDevicePixels (g))
    {
        backdrop.paintLayers (g);
    }
    else
    {
        // Where a child paints every pixel opaquely, the backdrop's rows would be painted over.
        const auto covered = coveredByChildren();

        // The glow's corner is painted layer by layer; everywhere else no pixel is filled twice
        // under the cards' interiors (see Backdrop::paintFlat).
        {
            const juce::Graphics::ScopedSaveState saved (g);

            if (g.reduceClipRegion (backdrop.glowArea))
                backdrop.paintLayers (g);
        }

        const juce::Graphics::ScopedSaveState saved (g);
        g.excludeClipRegion (backdrop.glowArea);

        if (! g.isClipEmpty())
            backdrop.paintFlat (g, covered);
    }

    backdrop.paintDividerAndStrip (g);
}

} // namespace spanmark
