/*
 * Paints the result box as a rounded card with a sheen and an accent bar, the "RESULT" title, and
 * then either a headline over detail lines or a Perfect Fit header over strategy cards. paint()
 * either paints straight into the context or blits an image it keeps. It redraws that image
 * through paintBox() when the size or the physical pixel scale changes, or when setResult has
 * dropped it. getPreferredHeight and strategyCardBounds use the same static helpers
 * (usesSingleColumn, strategyCardHeight), so the height asked for and the cards drawn follow the
 * same thresholds. describe() supplies the text value that the accessibility handler reports.
 */
#include "ui/main/ResultBoxComponent.h"

#include "theme/Theme.h"

#include <cmath>

namespace spanmark
{
namespace
{
    namespace palette = theme::palette;

    /** Where the content starts: the margins plus the room kept for the accent bar. */
    constexpr int contentX = 48;
    constexpr int contentY = 20;

    /** The Perfect Fit header's free space starts this far right of the content's left edge,
        beyond the "RESULT" title.
    */
    constexpr int headerOffset = 134;

    // Corner radius and outline width of the outer card; strategy cards use their own 11 and 1.
    constexpr float cardCornerSize = 14.0f;
    constexpr float cardOutlineThickness = 1.1f;

    // Alpha is given as a byte from 0 to 255 rather than a float: 250 is nearly opaque, 173 about
    // two thirds.
    juce::Colour withAlphaByte (juce::Colour colour, int alpha)
    {
        return colour.withAlpha (static_cast<juce::uint8> (alpha));
    }

    // The rectangle is built from ints and then converted, so each text box starts on a whole
    // unit.
    juce::Rectangle<float> floatRect (int x, int y, int width, int height)
    {
        return juce::Rectangle<int> (x, y, width, height).toFloat();
    }

    /** The box's result as a screen reader reads it: its value is the text on display. */
    class ResultAccessibilityHandler final : public juce::AccessibilityHandler
    {
    public:
        // There are no actions, and only the text value interface; it reads the box's current
        // result at every query, so no copy of the text has to be kept in step.
        explicit ResultAccessibilityHandler (ResultBoxComponent& box)
            : juce::AccessibilityHandler (box,
                                          juce::AccessibilityRole::staticText,
                                          {},
                                          { std::make_unique<ResultText> (box) })
        {
        }

        juce::String getTitle() const override { return "Result"; }

    private:
        class ResultText final : public juce::AccessibilityTextValueInterface
        {
        public:
            explicit ResultText (const ResultBoxComponent& b)
                : box (b)
            {
            }

            // Read-only: setValueAsString discards whatever a client sends.
            bool isReadOnly() const override { return true; }
            juce::String getCurrentValueAsString() const override { return ResultBoxComponent::describe (box.getResult()); }
            void setValueAsString (const juce::String&) override {}

        private:
            const ResultBoxComponent& box;
        };
    };
}

//==============================================================================
ResultBoxComponent::ResultBoxComponent() = default;
ResultBoxComponent::~ResultBoxComponent() = default;

// Clearing the image is what makes paint() redraw it for the new result; its bounds and scale
// checks alone would not notice that the content changed. When there is no accessibility handler,
// no event is sent.
void ResultBoxComponent::setResult (CalcResult newResult)
{
    result = std::move (newResult);
    image = {};
    repaint();

    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent (juce::AccessibilityEvent::valueChanged);
}

// Example: a result with an empty headline, subtitle "T", no lines and one strategy with title A,
// summary B and lines C and D gives "T\nA\nB\nC\nD"; the empty headline is removed before the
// join.
juce::String ResultBoxComponent::describe (const CalcResult& result)
{
    juce::StringArray parts { result.headline, result.subtitle };
    parts.addArray (result.lines);

    for (const auto& strategy : result.strategies)
    {
        parts.add (strategy.title);
        parts.add (strategy.summary);
        parts.addArray (strategy.lines);
    }

    parts.removeEmptyStrings();
    return parts.joinIntoString ("\n");
}

std::unique_ptr<juce::AccessibilityHandler> ResultBoxComponent::createAccessibilityHandler()
{
    return std::make_unique<ResultAccessibilityHandler> (*this);
}

// Example: at width 1000 the content width is 922. Two strategies fit side by side, 922 - 14 = 908
// is at least 820 so the base is 92, and a strategy with 3 lines is 92 + 60 = 152 tall, giving 152
// + 64 = 216.
int ResultBoxComponent::getPreferredHeight (int width) const
{
    if (! result.isPerfectFit)
        return 250;

    const auto& strategies = result.strategies;

    // A Perfect Fit result with no strategies needs only the title and header rows.
    if (strategies.empty())
        return 170;

    // Widths below 320 are measured as 320, so the preferred height stops growing for narrower
    // boxes; 78 matches paintBox's width - 60 - 18.
    const auto contentWidth = juce::jmax (width, 320) - 78;
    const auto numStrategies = static_cast<int> (strategies.size());

    if (usesSingleColumn (contentWidth, numStrategies))
    {
        // 50 for the title and header, 10 per gap between cards and 14 below: two cards of 2 lines
        // each at content width 400 give 50 + 10 + 14 + 2 × (104 + 40) = 362.
        auto height = 50 + 10 * (numStrategies - 1) + 14;

        for (const auto& strategy : strategies)
            height += strategyCardHeight (contentWidth, strategy);

        return height;
    }

    // Side by side, only the tallest card counts. The base steps at content widths of 834 and 654
    // (820 and 640 after the 14 taken off).
    const auto base = contentWidth - 14 >= 820 ? 92 : (contentWidth - 14 >= 640 ? 104 : 120);
    auto tallest = 0;

    for (const auto& strategy : strategies)
        tallest = juce::jmax (tallest, base + 20 * strategy.lines.size());

    return tallest + 64;
}

//==============================================================================
juce::Rectangle<float> ResultBoxComponent::getCardBounds() const noexcept
{
    // The card is inset 2 units at top and bottom, so it is 4 shorter than the box; a box under 4
    // tall gets a card of height 0.
    return { 0.0f, 2.0f, static_cast<float> (juce::jmax (getWidth(), 0)), static_cast<float> (juce::jmax (getHeight() - 4, 0)) };
}

void ResultBoxComponent::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();

    if (bounds.isEmpty())
        return;

    // Device pixels per unit: 2 on a double-density display, 1.25 at 125 % zoom.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    // At a zoom of a fraction of a pixel per unit the box may lie between device pixels,
    // where an image of it would be drawn half a pixel off: it paints itself straight there.
    // Inside a cached image of its own (the main window keeps the box in one, over the
    // backdrop), that image already holds it: a second one would only cost its memory and a
    // blend for every new result.
    if (scale != std::round (scale) || getCachedComponentImage() != nullptr)
    {
        paintBox (g);
        return;
    }

    // getLocalBounds always starts at 0,0, so only a size change makes the bounds differ. Example:
    // a 400 × 250 box at scale 2 gets an 800 × 500 image, cleared to transparent; jmax keeps both
    // sides at least 1 pixel.
    if (! image.isValid() || bounds != imageBounds || scale != imageScale)
    {
        image = juce::Image (juce::Image::ARGB,
                             juce::jmax (1, juce::roundToInt ((float) bounds.getWidth() * scale)),
                             juce::jmax (1, juce::roundToInt ((float) bounds.getHeight() * scale)),
                             true);
        juce::Graphics imageGraphics (image);
        // The transform lets paintBox work in component units while writing device pixels.
        imageGraphics.addTransform (juce::AffineTransform::scale (scale));
        paintBox (imageGraphics);

        imageBounds = bounds;
        imageScale = scale;
        ++numImagesDrawn;
    }

    // One image pixel to a device pixel: the context blits it without resampling.
    const juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (1.0f);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    // Opacity 1 keeps a fill opacity left in the context from fading the image, and the saved
    // state restores it afterwards. Scaling by 1 / scale undoes the image's scale: at 2, the 800
    // image pixels cover 400 units, which are 800 device pixels again.
    g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale));
}

void ResultBoxComponent::paintBox (juce::Graphics& g) const
{
    const auto width = juce::jmax (getWidth(), 0);
    const auto height = juce::jmax (getHeight() - 4, 0);
    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (height);

    theme::drawCardDirectly (g,
                             getCardBounds(),
                             withAlphaByte (palette::resultTop, 250),
                             withAlphaByte (palette::resultBottom, 250),
                             withAlphaByte (palette::outline, 173),
                             cardCornerSize,
                             cardOutlineThickness);

    // A faint sheen over the top of the card, fading out within 62 pixels.
    const auto sheenWidth = juce::jmax (w - 4.0f, 0.0f);
    const auto sheenHeight = juce::jmax (h - 4.0f, 0.0f);

    if (sheenWidth > 0.0f && sheenHeight > 0.0f)
    {
        const auto centreX = sheenWidth / 2.0f + 2.0f;
        // Example: a box 250 tall has h = 246 and a sheen 242 tall, so the fade ends at 62 + 4 =
        // 66 and the clip keeps the top 67 rows.
        const auto fadeEnd = juce::jmin (sheenHeight, 62.0f) + 4.0f;

        // Below the end of the fade the gradient is fully transparent; leaving those rows out
        // of the fill changes no pixel and saves most of a pass over the box.
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (0, 0, width, static_cast<int> (std::ceil (fadeEnd)) + 1);
        g.setGradientFill (juce::ColourGradient (withAlphaByte (palette::white, 11),
                                                 centreX,
                                                 4.0f,
                                                 palette::transparent,
                                                 centreX,
                                                 fadeEnd,
                                                 false));
        g.fillRoundedRectangle (2.0f, 4.0f, sheenWidth, sheenHeight, 12.0f);
    }

    // The accent bar down the left side; a box too short for it gets none.
    const auto barHeight = h - 28.0f;

    if (barHeight > 0.0f)
    {
        g.setGradientFill (juce::ColourGradient (withAlphaByte (palette::accent, 242),
                                                 20.0f,
                                                 16.0f,
                                                 withAlphaByte (palette::accentDeep, 61),
                                                 20.0f,
                                                 16.0f + barHeight,
                                                 false));
        g.fillRoundedRectangle (18.0f, 16.0f, 4.0f, barHeight, 2.0f);
    }

    // The content width is the box width less 78, the same amount getPreferredHeight takes off,
    // and 36 of the card's height is kept for the top and bottom margins. Each row below takes the
    // smaller of its own height and what is left, so a box too short for its content cuts rows off
    // rather than drawing past the card.
    const auto contentWidth = juce::jmax (juce::jmax (width - 60, 0) - 18, 0);
    const auto contentHeight = juce::jmax (height - 36, 0);
    const auto titleHeight = juce::jmin (22, contentHeight);

    g.setColour (palette::textPrimary);
    g.setFont (theme::sansFont (14.0f, juce::Font::bold));
    g.drawText ("RESULT",
                floatRect (contentX, contentY, juce::jmin (contentWidth, 120), titleHeight),
                juce::Justification::centredLeft,
                false);

    const auto remaining = contentHeight - titleHeight;

    // The Perfect Fit header is placed from contentY itself, so it gets the title height; the
    // ordinary layout gets the row where its headline starts.
    if (result.isPerfectFit)
        paintPerfectFit (g, contentWidth, titleHeight, remaining);
    else
        paintOrdinary (g, contentWidth, contentY + titleHeight, remaining);
}

void ResultBoxComponent::resized()
{
}

void ResultBoxComponent::paintOrdinary (juce::Graphics& g, int contentWidth, int rowTop, int remaining) const
{
    // What is left never goes below zero: every height and gap is capped by it before it is
    // subtracted.
    const auto headlineHeight = juce::jmin (52, remaining);
    remaining -= headlineHeight;

    g.setColour (palette::textPrimary);
    g.setFont (theme::monoFont (34.0f, juce::Font::bold));
    g.drawFittedText (result.headline.isEmpty() ? juce::String ("Waiting for input...") : result.headline,
                      contentX,
                      rowTop,
                      contentWidth,
                      headlineHeight,
                      juce::Justification::centredLeft,
                      1,
                      0.0f);

    const auto gap = juce::jmin (10, remaining);
    remaining -= gap;
    auto y = rowTop + headlineHeight + gap;

    g.setColour (withAlphaByte (palette::textSecondary, 235));
    g.setFont (theme::monoFont (14.5f, juce::Font::plain));

    // Lines that find no room are left out: the box keeps its height.
    for (const auto& line : result.lines)
    {
        if (remaining <= 0)
            break;

        const auto lineHeight = juce::jmin (22, remaining);
        g.drawFittedText (line, contentX, y, contentWidth, lineHeight, juce::Justification::centredLeft, 1, 0.0f);
        y += lineHeight;
        remaining -= lineHeight;
    }
}

// Example: at content width 922 the header space is 922 - 134 = 788. A subtitle measured at 200
// wants 218, targetLineWidth gives 260, and so the caption takes 528 and the target line the 260
// to its right.
void ResultBoxComponent::paintPerfectFit (juce::Graphics& g, int contentWidth, int titleHeight, int remaining) const
{
    const auto headerX = contentX + headerOffset;
    const auto headerSpace = juce::jmax (contentWidth - headerOffset, 0);
    const auto targetFont = theme::monoFont (14.5f, juce::Font::plain);

    const auto targetWidth = result.subtitle.isEmpty()
                                 ? 0
                                 : targetLineWidth (contentWidth, theme::compat::getStringWidthInt (targetFont, result.subtitle));
    // targetLineWidth never exceeds the header space, so the caption width is never negative.
    const auto captionWidth = headerSpace - targetWidth;

    g.setColour (palette::textMuted.brighter (0.15f));
    g.setFont (theme::sansFont (13.0f, juce::Font::bold));
    g.drawText ("PERFECT FIT STRATEGIES",
                floatRect (headerX, contentY, captionWidth, titleHeight),
                juce::Justification::centred,
                false);

    if (result.subtitle.isNotEmpty())
    {
        g.setColour (palette::textSecondary);
        g.setFont (targetFont);
        g.drawFittedText (result.subtitle,
                          headerX + captionWidth,
                          contentY,
                          targetWidth,
                          titleHeight,
                          juce::Justification::centredRight,
                          1,
                          0.0f);
    }

    // Because the gap is capped by what remains, the card area's height is never negative.
    const auto gap = juce::jmin (6, remaining);
    const auto cardArea = juce::Rectangle<int> (contentX, contentY + titleHeight + gap, contentWidth, remaining - gap);
    const auto cards = strategyCardBounds (cardArea, result.strategies);

    // Side by side there are only two cards however many strategies there are, so the loop follows
    // the cards.
    for (size_t i = 0; i < cards.size(); ++i)
        drawStrategyCard (g, cards[i], result.strategies[i]);
}

//==============================================================================
bool ResultBoxComponent::usesSingleColumn (int contentWidth, int numStrategies) noexcept
{
    return numStrategies < 2 || contentWidth < 680;
}

int ResultBoxComponent::strategyCardHeight (int cardWidth, const FitStrategy& strategy) noexcept
{
    // Example: a card 400 wide with 2 lines is 104 + 40 = 144 tall.
    const auto base = cardWidth < 320 ? 120 : (cardWidth < 410 ? 104 : 92);
    return base + 20 * strategy.lines.size();
}

int ResultBoxComponent::summaryHeight (int cardWidth) noexcept
{
    return cardWidth < 320 ? 70 : (cardWidth < 410 ? 54 : 42);
}

// The target never takes more than the header space, and it leaves the caption 120 of that space
// unless this would shrink the target below 160. Within that, it takes the larger of the text plus
// 18 and 260, capped at the larger of half the content width and 220. Example: at content width
// 300 the space is 166, and the result is min(160, 220) = 160.
int ResultBoxComponent::targetLineWidth (int contentWidth, int textWidth) noexcept
{
    const auto space = juce::jmax (contentWidth - headerOffset, 0);
    const auto wanted = textWidth + 18;

    return juce::jmin (juce::jmin (space, juce::jmax (space - 120, 160)),
                       juce::jmin (juce::jmax (contentWidth / 2, 220), juce::jmax (wanted, 260)));
}

std::vector<juce::Rectangle<int>> ResultBoxComponent::strategyCardBounds (juce::Rectangle<int> area,
                                                                          const std::vector<FitStrategy>& strategies)
{
    const auto x = area.getX();
    auto y = area.getY();
    const auto width = area.getWidth();
    std::vector<juce::Rectangle<int>> cards;

    if (! usesSingleColumn (width, static_cast<int> (strategies.size())))
    {
        // Both card heights use the column width for their thresholds, even when the right
        // card ends up a pixel narrower.
        const auto column = (width - 12) / 2;
        const auto left = juce::jmin (width, column);
        const auto gap = juce::jmin (12, width - left);

        cards.emplace_back (x, y, left, strategyCardHeight (column, strategies[0]));
        cards.emplace_back (x + left + gap, y, width - left - gap, strategyCardHeight (column, strategies[1]));
        return cards;
    }

    // Each card and each 12 gap is cut to what is left, so cards below the area's bottom get
    // height 0 and drawStrategyCard skips them.
    auto remaining = area.getHeight();

    for (const auto& strategy : strategies)
    {
        const auto height = juce::jmin (strategyCardHeight (width, strategy), remaining);
        cards.emplace_back (x, y, width, height);
        remaining -= height;

        const auto gap = juce::jmin (12, remaining);
        y += height + gap;
        remaining -= gap;
    }

    return cards;
}

void ResultBoxComponent::drawStrategyCard (juce::Graphics& g, juce::Rectangle<int> bounds, const FitStrategy& strategy)
{
    // A card squeezed to nothing must stay invisible; stroking its outline would draw a line.
    if (bounds.isEmpty())
        return;

    theme::drawCardDirectly (g,
                             bounds.toFloat(),
                             withAlphaByte (palette::panelHighlight, 240),
                             withAlphaByte (palette::panel, 235),
                             withAlphaByte (palette::border, 184),
                             11.0f,
                             1.0f);

    const auto cardWidth = bounds.getWidth();
    // Padding inside the card is 15 units at each side and 12 at the top and bottom.
    const auto x = bounds.getX() + 15;
    const auto top = bounds.getY() + 12;
    const auto width = juce::jmax (cardWidth - 30, 0);
    auto remaining = juce::jmax (bounds.getHeight() - 24, 0);

    const auto captionHeight = juce::jmin (14, remaining);
    remaining -= captionHeight;

    g.setColour (palette::textMuted.brighter (0.12f));
    g.setFont (theme::sansFont (11.0f, juce::Font::bold));
    g.drawText (strategy.title.toUpperCase(), floatRect (x, top, width, captionHeight), juce::Justification::centredLeft, false);

    const auto captionGap = juce::jmin (4, remaining);
    remaining -= captionGap;
    const auto summaryTop = top + captionHeight + captionGap;

    // Narrow cards give the summary a smaller font and one more line.
    const auto summaryRows = juce::jmin (summaryHeight (cardWidth), remaining);
    remaining -= summaryRows;

    g.setColour (palette::textPrimary);
    g.setFont (theme::monoFont (cardWidth < 360 ? 17.0f : 19.0f, juce::Font::bold));
    g.drawFittedText (strategy.summary,
                      x,
                      summaryTop,
                      width,
                      summaryRows,
                      juce::Justification::centredLeft,
                      cardWidth < 340 ? 4 : 3,
                      0.0f);

    const auto summaryGap = juce::jmin (1, remaining);
    remaining -= summaryGap;
    auto y = summaryTop + summaryRows + summaryGap;

    g.setColour (withAlphaByte (palette::textSecondary, 240));
    g.setFont (theme::monoFont (13.25f, juce::Font::plain));

    for (const auto& line : strategy.lines)
    {
        if (remaining <= 0)
            break;

        // Detail lines are 20 tall, one per line, matching the 20 per line in strategyCardHeight.
        const auto lineHeight = juce::jmin (20, remaining);
        g.drawFittedText (line, x, y, width, lineHeight, juce::Justification::centredLeft, 1, 0.0f);
        y += lineHeight;
        remaining -= lineHeight;
    }
}
} // namespace spanmark
