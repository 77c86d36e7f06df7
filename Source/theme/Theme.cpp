#include "theme/Theme.h"

namespace spanmark::theme
{
namespace
{
    /** The shadow's colour and how far it sits below the card. */
    const juce::Colour cardShadow = palette::shadow.withAlpha ((juce::uint8) 0x66);
    constexpr float cardShadowOffset = 4.0f;

    /** Every pixel the card touches: its bounds and the shadow below, with room for the outline. */
    juce::Rectangle<int> cardArea (juce::Rectangle<float> bounds)
    {
        return bounds.withBottom (bounds.getBottom() + cardShadowOffset).expanded (2.0f).getSmallestIntegerContainer();
    }

    /** Everything that decides a card's pixels; the bounds are relative to its area's corner. */
    struct CardLook
    {
        juce::Rectangle<float> bounds;
        juce::Colour top, bottom, outline;
        float cornerSize = 0.0f, outlineThickness = 0.0f;

        bool operator== (const CardLook& other) const noexcept
        {
            return bounds == other.bounds && top == other.top && bottom == other.bottom && outline == other.outline
                   && std::equal_to<float>() (cornerSize, other.cornerSize)
                   && std::equal_to<float>() (outlineThickness, other.outlineThickness);
        }
    };

    void paintCard (juce::Graphics& g, juce::Rectangle<float> bounds, const CardLook& look)
    {
        const auto x = bounds.getX();
        const auto y = bounds.getY();
        const auto w = bounds.getWidth();
        const auto h = bounds.getHeight();

        g.setColour (cardShadow);
        g.fillRoundedRectangle (bounds.translated (0.0f, cardShadowOffset), look.cornerSize + 1.0f);

        g.setGradientFill (juce::ColourGradient (look.top, bounds.getCentreX(), y, look.bottom, bounds.getCentreX(), bounds.getBottom(), false));
        g.fillRoundedRectangle (bounds, look.cornerSize);

        g.setColour (palette::white.withAlpha ((juce::uint8) 6));
        g.drawRoundedRectangle (x + 0.75f, y + 0.75f, juce::jmax (w - 1.5f, 0.0f), juce::jmax (h - 1.5f, 0.0f), look.cornerSize, 1.0f);

        g.setColour (look.outline);
        g.drawRoundedRectangle (x, y, w, h, look.cornerSize, look.outlineThickness);
    }

    /** Cards drawn once into images and blitted afterwards: a window paints the same few dozen
        cards (buttons, fields, list rows) on every full repaint, and a blit costs a fraction of
        the shadow, gradient and outlines. Only used on the message thread, at whole-number pixel
        scales, where an image drawn at the card's own sub-pixel offset lands exactly on the
        pixels the card would cover; anything else is drawn directly.
    */
    class CardImageCache final : public juce::DeletedAtShutdown
    {
    public:
        CardImageCache() = default;
        ~CardImageCache() override { clearSingletonInstance(); }

        JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (CardImageCache)

        /** The card's image at this scale, drawn now if it is not held yet; the least recently
            used image makes room when the cache is full. */
        const juce::Image& find (const CardLook& look, int scale, juce::Rectangle<int> area)
        {
            ++uses;

            for (auto& entry : entries)
            {
                if (entry.scale == scale && entry.look == look)
                {
                    entry.lastUse = uses;
                    return entry.image;
                }
            }

            if (entries.size() >= maxEntries)
                entries.erase (std::min_element (entries.begin(), entries.end(), [] (const Entry& a, const Entry& b)
                                                 { return a.lastUse < b.lastUse; }));

            juce::Image image (juce::Image::ARGB, area.getRight() * scale, area.getBottom() * scale, true, juce::SoftwareImageType());

            {
                juce::Graphics ig (image);
                ig.addTransform (juce::AffineTransform::scale ((float) scale));
                paintCard (ig, look.bounds, look);
            }

            entries.push_back ({ look, scale, image, uses });
            return entries.back().image;
        }

    private:
        struct Entry
        {
            CardLook look;
            int scale = 1;
            juce::Image image;
            juce::uint32 lastUse = 0;
        };

        static constexpr size_t maxEntries = 96;

        std::vector<Entry> entries;
        juce::uint32 uses = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CardImageCache)
    };

    JUCE_IMPLEMENT_SINGLETON (CardImageCache)

    bool drawCachedCard (juce::Graphics& g, const CardLook& look, juce::Point<int> areaPosition)
    {
        const auto physicalScale = g.getInternalContext().getPhysicalPixelScaleFactor();
        const auto scale = juce::roundToInt (physicalScale);

        if (scale < 1 || scale > 4 || std::abs (physicalScale - (float) scale) > 1.0e-4f)
            return false;

        if (! juce::MessageManager::existsAndIsCurrentThread()
            || dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext()) == nullptr)
            return false;

        // The look's bounds are relative to the area's corner, so its area starts at the origin.
        // Only control-sized cards are kept: large ones belong to callers that cache their own image.
        const auto area = cardArea (look.bounds);

        if (area.isEmpty() || area.getRight() > 1024 || area.getBottom() > 256)
            return false;

        const auto& image = CardImageCache::getInstance()->find (look, scale, area);

        g.drawImageTransformed (image,
                                juce::AffineTransform::scale (1.0f / (float) scale)
                                    .translated ((float) areaPosition.x, (float) areaPosition.y));
        return true;
    }

    /** The card within a clip reduced to it (the renderer builds each shape's coverage over the
        whole clip, so a small clip keeps that work to the card's size), from the image cache
        when mayBlit and the context allows it.
    */
    void drawCardClipped (juce::Graphics& g, juce::Rectangle<float> bounds, const CardLook& look, bool mayBlit)
    {
        {
            const juce::Graphics::ScopedSaveState saved (g);
            const auto area = cardArea (bounds);

            if (g.reduceClipRegion (area))
            {
                auto relative = look;
                relative.bounds = bounds - area.getPosition().toFloat();

                if (! (mayBlit && drawCachedCard (g, relative, area.getPosition())))
                    paintCard (g, bounds, relative);
            }
        }

        g.setColour (look.outline);
    }
} // namespace

void drawCard (juce::Graphics& g,
               juce::Rectangle<float> bounds,
               juce::Colour top,
               juce::Colour bottom,
               juce::Colour outlineColour,
               float cornerSize,
               float outlineThickness)
{
    drawCardClipped (g, bounds, { bounds, top, bottom, outlineColour, cornerSize, outlineThickness }, true);
}

void drawCardDirectly (juce::Graphics& g,
                       juce::Rectangle<float> bounds,
                       juce::Colour top,
                       juce::Colour bottom,
                       juce::Colour outlineColour,
                       float cornerSize,
                       float outlineThickness)
{
    drawCardClipped (g, bounds, { bounds, top, bottom, outlineColour, cornerSize, outlineThickness }, false);
}

//==============================================================================
void styleSectionLabel (juce::Label& label, const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, palette::textPrimary);
    label.setFont (sansFont (12.5f, juce::Font::bold));
}

void styleFieldEditor (juce::TextEditor& editor, const juce::String& allowedCharacters, int maxLength)
{
    editor.setColour (juce::TextEditor::backgroundColourId, palette::fieldBackground);
    editor.setColour (juce::TextEditor::outlineColourId, palette::outline);
    editor.setColour (juce::TextEditor::focusedOutlineColourId, palette::accent);
    editor.setColour (juce::TextEditor::textColourId, palette::textPrimary);
    editor.setColour (juce::TextEditor::highlightColourId, palette::accentDeep.withAlpha ((juce::uint8) 107));
    editor.setColour (juce::TextEditor::highlightedTextColourId, palette::textPrimary);
    editor.setJustification (juce::Justification::centred);
    editor.setInputRestrictions (maxLength, allowedCharacters);
}

} // namespace spanmark::theme
