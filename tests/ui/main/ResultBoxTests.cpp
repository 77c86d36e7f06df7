#include "UiTestSupport.h"
#include "ui/main/ResultBoxComponent.h"

#include <gtest/gtest.h>

namespace spanmark
{
namespace
{
    using test::columnsWithPixels;
    using test::countPixels;

    FitStrategy strategy (const juce::String& title, int numLines)
    {
        FitStrategy s;
        s.title = title;
        s.summary = "8 bars at 120.00 BPM";

        for (int i = 1; i <= numLines; ++i)
            s.lines.add ("Detail line " + juce::String (i));

        return s;
    }

    /** A Perfect Fit result whose two strategies hold 1 and 2 detail lines. */
    CalcResult perfectFit (const juce::String& subtitle = "Target 10.000 s")
    {
        CalcResult r;
        r.isPerfectFit = true;
        r.subtitle = subtitle;
        r.strategies = { strategy ("Keep Tempo", 1), strategy ("Tempo Options", 2) };
        return r;
    }

    CalcResult ordinary (int numLines)
    {
        CalcResult r;
        r.headline = "5 bars 0 beats";

        for (int i = 1; i <= numLines; ++i)
            r.lines.add ("Line " + juce::String (i) + " of the details");

        return r;
    }

    // Text colours over the dark cards: any channel this bright is text, not card.
    bool isPrimaryText (juce::Colour c) { return c.getRed() > 0xd0 && c.getGreen() > 0xd0 && c.getBlue() > 0xd0; }
    bool isText (juce::Colour c) { return c.getGreen() > 0x60; }

    /** Paints a box of the given size showing a result, saves it as an artefact and returns it. */
    juce::Image paintBox (const CalcResult& result, int width, int height, const juce::String& artefactName)
    {
        test::TestTheme theme;
        ResultBoxComponent box;
        test::ScopedLookAndFeel lookAndFeel (box, theme.lookAndFeel);
        box.setResult (result);
        box.setSize (width, height);

        auto image = test::snapshotOnBackground (box);
        test::writePng (image, artefactName);
        return image;
    }

    //==============================================================================
    TEST (ResultBoxPreferredHeight, FollowsTheResultAndTheWidth)
    {
        struct Case
        {
            const char* what;
            CalcResult result;
            int width;
            int expected;
        };

        CalcResult noStrategies;
        noStrategies.isPerfectFit = true;
        noStrategies.subtitle = "Target 10.000 s";

        CalcResult oneStrategy = perfectFit();
        oneStrategy.strategies = { strategy ("Keep Tempo", 3) };

        const Case cases[] = {
            { "empty result", CalcResult(), 700, 250 },
            { "ordinary result, ten lines, narrow", ordinary (10), 300, 250 },
            { "Perfect Fit without strategies", noStrategies, 900, 170 },
            { "stacked cards at 700 (content 622)", perfectFit(), 700, 318 },
            { "side by side at 900 (content 822)", perfectFit(), 900, 208 },
            { "narrow box computes with content 242", perfectFit(), 300, 374 },
            { "320 is the narrowest width used", perfectFit(), 320, 374 },
            { "content 679 stacks", perfectFit(), 757, 318 },
            { "content 680 goes side by side", perfectFit(), 758, 208 },
            { "side by side, base 92 from content 834", perfectFit(), 912, 196 },
            { "one strategy stays in one column", oneStrategy, 1200, 50 + 152 + 14 },
        };

        for (const auto& c : cases)
        {
            ResultBoxComponent box;
            box.setResult (c.result);
            EXPECT_EQ (box.getPreferredHeight (c.width), c.expected) << c.what;
        }
    }

    TEST (ResultBoxCards, SwitchToTwoColumnsAtContentWidth680)
    {
        struct Case
        {
            int contentWidth;
            int numStrategies;
            bool single;
        };

        const Case cases[] = { { 680, 2, false }, { 679, 2, true }, { 680, 3, false }, { 2000, 1, true }, { 2000, 0, true } };

        for (const auto& c : cases)
            EXPECT_EQ (ResultBoxComponent::usesSingleColumn (c.contentWidth, c.numStrategies), c.single)
                << c.contentWidth << " px, " << c.numStrategies << " strategies";
    }

    TEST (ResultBoxCards, HeightsStepDownAsCardsWiden)
    {
        struct Case
        {
            int width;
            int summary;
            int cardWithTwoLines;
        };

        const Case cases[] = { { 0, 70, 160 }, { 319, 70, 160 }, { 320, 54, 144 }, { 409, 54, 144 }, { 410, 42, 132 }, { 1000, 42, 132 } };

        for (const auto& c : cases)
        {
            EXPECT_EQ (ResultBoxComponent::summaryHeight (c.width), c.summary) << c.width;
            EXPECT_EQ (ResultBoxComponent::strategyCardHeight (c.width, strategy ("Keep Tempo", 2)), c.cardWithTwoLines) << c.width;
        }
    }

    TEST (ResultBoxCards, TargetLineTakesAtLeast160PixelsWhenThereIsRoom)
    {
        struct Case
        {
            int contentWidth;
            int textWidth;
            int expected;
        };

        const Case cases[] = {
            { 622, 100, 260 }, // short text still gets 260
            { 822, 382, 400 }, // long text gets its width plus 18
            { 622, 500, 311 }, // at most half the content width
            { 300, 100, 160 }, // at least 160 while the header space allows
            { 250, 100, 116 }, // but never more than the header space
            { 100, 100, 0 }, // no header space at all
        };

        for (const auto& c : cases)
            EXPECT_EQ (ResultBoxComponent::targetLineWidth (c.contentWidth, c.textWidth), c.expected)
                << c.contentWidth << " / " << c.textWidth;
    }

    TEST (ResultBoxCards, SideBySideCardsShareTheContentWidthWithA12PixelGap)
    {
        const auto strategies = perfectFit().strategies;

        const auto at680 = ResultBoxComponent::strategyCardBounds ({ 48, 48, 680, 10 }, strategies);
        ASSERT_EQ (at680.size(), 2u);
        EXPECT_EQ (at680[0], juce::Rectangle<int> (48, 48, 334, 124));
        EXPECT_EQ (at680[1], juce::Rectangle<int> (394, 48, 334, 144));

        // An odd width gives the right card the spare pixel; both heights use the column width
        // (409, below the 410 threshold) even though the right card is 410 wide.
        const auto at831 = ResultBoxComponent::strategyCardBounds ({ 48, 48, 831, 0 }, strategies);
        ASSERT_EQ (at831.size(), 2u);
        EXPECT_EQ (at831[0], juce::Rectangle<int> (48, 48, 409, 124));
        EXPECT_EQ (at831[1], juce::Rectangle<int> (469, 48, 410, 144));

        auto three = strategies;
        three.push_back (strategy ("Third", 0));
        EXPECT_EQ (ResultBoxComponent::strategyCardBounds ({ 48, 48, 900, 500 }, three).size(), 2u);
    }

    TEST (ResultBoxCards, StackedCardsAreCutToTheHeightLeft)
    {
        const auto strategies = perfectFit().strategies;

        const auto roomy = ResultBoxComponent::strategyCardBounds ({ 48, 48, 679, 1000 }, strategies);
        ASSERT_EQ (roomy.size(), 2u);
        EXPECT_EQ (roomy[0], juce::Rectangle<int> (48, 48, 679, 112));
        EXPECT_EQ (roomy[1], juce::Rectangle<int> (48, 172, 679, 132));

        // A box of its preferred height at 700 wide: 318 - 40 margins - 22 title - 6 gap.
        const auto exact = ResultBoxComponent::strategyCardBounds ({ 48, 48, 622, 250 }, strategies);
        EXPECT_EQ (exact[1], juce::Rectangle<int> (48, 172, 622, 126));

        const auto cramped = ResultBoxComponent::strategyCardBounds ({ 48, 48, 622, 115 }, strategies);
        EXPECT_EQ (cramped[0].getHeight(), 112);
        EXPECT_EQ (cramped[1], juce::Rectangle<int> (48, 163, 622, 0));
    }

    //==============================================================================
    TEST (ResultBoxPainting, EmptyBoxWaitsForInput)
    {
        const auto image = paintBox (CalcResult(), 700, 250, "ResultBox_empty");

        // "Waiting for input..." in the headline row, bright primary text.
        EXPECT_GT (countPixels (image, { 48, 42, 622, 52 }, isPrimaryText), 100);

        // The accent bar is green at its top and present for the empty result too.
        const auto bar = image.getPixelAt (20, 24);
        EXPECT_GT (bar.getGreen(), bar.getRed() + 40);
        EXPECT_GT (bar.getGreen(), 0x70);

        // The outer card is lighter than the window behind it.
        EXPECT_GT (image.getPixelAt (600, 200).getBrightness(), image.getPixelAt (600, 249).getBrightness());
    }

    TEST (ResultBoxPainting, DetailLinesStopWhereTheBoxEnds)
    {
        const auto image = paintBox (ordinary (10), 700, 250, "ResultBox_tenLines");

        // Lines start at y 104, 22 apart: five full lines, then 16 pixels of the sixth.
        EXPECT_GT (countPixels (image, { 48, 192, 600, 22 }, isText), 20);
        EXPECT_GT (countPixels (image, { 48, 214, 600, 16 }, isText), 20);
        EXPECT_EQ (countPixels (image, { 48, 231, 600, 15 }, isText), 0);
    }

    TEST (ResultBoxPainting, CaptionIsCentredInTheHeaderSpaceLeftByTheTargetLine)
    {
        // Width 700: content 622, header space 488 from x 182 to 670.
        const auto noTarget = paintBox (perfectFit (""), 700, 318, "ResultBox_perfectFitNoTarget");
        const auto caption = columnsWithPixels (noTarget, { 182, 20, 488, 22 }, isText);
        ASSERT_FALSE (caption.isEmpty());
        EXPECT_NEAR ((caption.getStart() + caption.getEnd()) / 2.0, 182 + 488 / 2.0, 3.0);

        // A short target line takes 260 pixels at the right, right-aligned; the caption is
        // centred in the 228 pixels left of it.
        const auto withTarget = paintBox (perfectFit ("Target 10.000 s"), 700, 318, "ResultBox_perfectFitStacked");
        const auto shiftedCaption = columnsWithPixels (withTarget, { 182, 20, 228, 22 }, isText);
        ASSERT_FALSE (shiftedCaption.isEmpty());
        EXPECT_NEAR ((shiftedCaption.getStart() + shiftedCaption.getEnd()) / 2.0, 182 + 228 / 2.0, 3.0);

        const auto target = columnsWithPixels (withTarget, { 410, 20, 260, 22 }, isText);
        ASSERT_FALSE (target.isEmpty());
        EXPECT_NEAR (target.getEnd(), 669, 3);
        EXPECT_GT (target.getStart(), 410 + 60);
    }

    TEST (ResultBoxPainting, CardsStandSideBySideFromContentWidth680)
    {
        // The right card's caption row (y 60 to 74, from x 409) holds "TEMPO OPTIONS" only
        // when the cards stand side by side.
        const juce::Rectangle<int> rightCaption { 409, 60, 280, 14 };

        ResultBoxComponent box;
        box.setResult (perfectFit());

        const auto wide = paintBox (perfectFit(), 758, box.getPreferredHeight (758), "ResultBox_perfectFitTwoColumns");
        EXPECT_GT (countPixels (wide, rightCaption, isText), 20);

        const auto narrow = paintBox (perfectFit(), 757, box.getPreferredHeight (757), "ResultBox_perfectFit679");
        EXPECT_EQ (countPixels (narrow, rightCaption, isText), 0);
    }

    TEST (ResultBoxPainting, EngineResultsAtTheMainWindowSize)
    {
        // The result viewport of a 1280 x 860 window is 966 x 302.
        SegmentData segment;
        segment.mode = CalcMode::BarsBeats;
        const auto barsBeats = paintBox (calculate (segment), 966, 302, "ResultBox_engineBarsBeats");
        EXPECT_GT (countPixels (barsBeats, { 48, 42, 888, 52 }, isPrimaryText), 100);

        segment.mode = CalcMode::PerfectFit;
        const auto result = calculate (segment);
        ASSERT_TRUE (result.isPerfectFit);
        ASSERT_EQ (result.strategies.size(), 2u);

        ResultBoxComponent box;
        box.setResult (result);

        // Side by side at 966: the right card starts at x 498, its caption row at y 60.
        const auto wide = paintBox (result, 966, juce::jmax (302, box.getPreferredHeight (966)), "ResultBox_enginePerfectFit");
        EXPECT_GT (countPixels (wide, { 513, 60, 300, 14 }, isText), 20);

        paintBox (result, 560, box.getPreferredHeight (560), "ResultBox_enginePerfectFitNarrow");
    }

    TEST (ResultBoxPainting, PerfectFitWithoutStrategiesShowsOnlyTheHeader)
    {
        auto result = perfectFit();
        result.strategies.clear();

        const auto image = paintBox (result, 700, 170, "ResultBox_perfectFitNoStrategies");
        EXPECT_GT (countPixels (image, { 182, 20, 488, 22 }, isText), 50);
        EXPECT_EQ (countPixels (image, { 30, 44, 640, 120 }, isText), 0);
    }

    std::unique_ptr<test::PaintRecorder> recordBox (const CalcResult& result, int width, int height)
    {
        ResultBoxComponent box;
        box.setResult (result);
        box.setSize (width, height);

        // Straight into the recorder: paint() would draw the box's image.
        auto recorder = std::make_unique<test::PaintRecorder> (box.getLocalBounds());
        juce::Graphics g (*recorder);
        box.paintBox (g);
        return recorder;
    }

    TEST (ResultBoxPainting, TextsHaveTheirColoursAndFonts)
    {
        // Glyph counts leave out spaces, which draw nothing.
        const auto ordinaryBox = recordBox (ordinary (2), 966, 302);
        EXPECT_EQ (test::countGlyphs (*ordinaryBox, 0xffe5ebe6, 14.0f, true, false), 6); // RESULT
        EXPECT_EQ (test::countGlyphs (*ordinaryBox, 0xffe5ebe6, 34.0f, true, true), 11); // 5 bars 0 beats
        EXPECT_EQ (test::countGlyphs (*ordinaryBox, 0xebb3bfb7, 14.5f, false, true), 2 * 17); // Line n of the details

        const auto emptyBox = recordBox (CalcResult(), 966, 302);
        EXPECT_EQ (test::countGlyphs (*emptyBox, 0xffe5ebe6, 34.0f, true, true), 18); // Waiting for input...

        const auto perfectFitBox = recordBox (perfectFit ("Target 10.000 s"), 966, 302);
        EXPECT_EQ (test::countGlyphs (*perfectFitBox, 0xff8e9b95, 13.0f, true, false), 20); // PERFECT FIT STRATEGIES
        EXPECT_EQ (test::countGlyphs (*perfectFitBox, 0xffb3bfb7, 14.5f, false, true), 13); // Target 10.000 s
        EXPECT_EQ (test::countGlyphs (*perfectFitBox, 0xff8b9992, 11.0f, true, false), 9 + 12); // KEEP TEMPO, TEMPO OPTIONS
        EXPECT_EQ (test::countGlyphs (*perfectFitBox, 0xffe5ebe6, 19.0f, true, true), 2 * 16); // both summaries
        EXPECT_EQ (test::countGlyphs (*perfectFitBox, 0xf0b3bfb7, 13.25f, false, true), 3 * 11); // Detail line n
        EXPECT_EQ (test::countGlyphs (*perfectFitBox, 0xffe5ebe6, 34.0f, true, true), 0); // no headline

        // Cards narrower than 360 take the smaller summary font.
        const auto narrowBox = recordBox (perfectFit(), 400, 400);
        EXPECT_EQ (test::countGlyphs (*narrowBox, 0xffe5ebe6, 17.0f, true, true), 2 * 16);
    }

    TEST (ResultBoxPainting, StrategyTitleIsShownInCapitals)
    {
        test::TestTheme theme;

        auto paintCard = [] (const juce::String& title)
        {
            auto image = test::backgroundImage (420, 160);
            juce::Graphics g (image);
            auto s = strategy (title, 1);
            ResultBoxComponent::drawStrategyCard (g, { 10, 10, 400, 112 }, s);
            return image;
        };

        EXPECT_TRUE (test::sameImages (paintCard ("Keep Tempo"), paintCard ("KEEP TEMPO")));
        EXPECT_FALSE (test::sameImages (paintCard ("Keep Tempo"), paintCard ("")));
    }

    TEST (ResultBoxPainting, CardWithNoHeightLeftIsInvisible)
    {
        test::TestTheme theme;
        auto image = test::backgroundImage (420, 160);
        const auto blank = image.createCopy();

        {
            juce::Graphics g (image);
            ResultBoxComponent::drawStrategyCard (g, { 10, 50, 400, 0 }, strategy ("Keep Tempo", 2));
        }

        EXPECT_TRUE (test::sameImages (image, blank));
    }

    TEST (ResultBoxPainting, DrawsItsImageAgainOnlyForANewResultSizeOrScale)
    {
        test::TestTheme theme;
        ResultBoxComponent box;
        box.setResult (ordinary (2));
        box.setSize (966, 302);

        const auto paintAt = [&box] (float scale)
        { return box.createComponentSnapshot (box.getLocalBounds(), true, scale); };

        paintAt (1.0f);
        paintAt (1.0f);
        EXPECT_EQ (box.getNumImagesDrawn(), 1);

        box.setResult (perfectFit());
        paintAt (1.0f);
        paintAt (1.0f);
        EXPECT_EQ (box.getNumImagesDrawn(), 2);

        box.setSize (700, 302);
        const auto cached = paintAt (1.0f);
        EXPECT_EQ (box.getNumImagesDrawn(), 3);

        // The image holds the box as it paints straight into a context.
        juce::Image straight (juce::Image::ARGB, 700, 302, true);
        {
            juce::Graphics g (straight);
            box.paintBox (g);
        }

        EXPECT_TRUE (test::sameImages (cached, straight));

        paintAt (2.0f);
        paintAt (2.0f);
        EXPECT_EQ (box.getNumImagesDrawn(), 4);

        // Between device pixels the box paints straight, without an image.
        paintAt (1.25f);
        EXPECT_EQ (box.getNumImagesDrawn(), 4);
    }

    TEST (ResultBoxPainting, TinyBoxesPaintWithoutTrouble)
    {
        for (const auto& size : { juce::Point<int> (0, 0), juce::Point<int> (1, 3), juce::Point<int> (40, 20), juce::Point<int> (90, 60) })
        {
            ResultBoxComponent box;
            box.setResult (perfectFit());
            box.setSize (size.x, size.y);

            juce::Image image (juce::Image::ARGB, 100, 100, true);
            juce::Graphics g (image);
            box.paintEntireComponent (g, false);
        }
    }
}
} // namespace spanmark
