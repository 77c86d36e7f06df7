/*
 * Checks the theme layer: the embedded Inter and JetBrains Mono typefaces and the logo, how fonts
 * resolve while an EmbeddedTheme exists, the palette colours given to JUCE colour ids, the font
 * sizes the look-and-feel picks for buttons, combo boxes and labels, and the custom painters for
 * buttons, combo boxes, text editors and cards. Some tests paint through a test::PaintRecorder, so
 * they can inspect the glyphs and fills a paint call produces. Others rasterise into juce::Image
 * and measure pixels with countPixels and channelDistance. An EmbeddedTheme changes the
 * process-wide default LookAndFeel and font resolution while it lives, so each test builds its own
 * theme (often via test::TestTheme, which holds embeddedTheme and lookAndFeel) and lets it go out
 * of scope at the end.
 */
#include "TestHelpers.h"

#include "theme/Theme.h"

#include <gtest/gtest.h>

namespace spanmark
{
namespace
{
    namespace palette = theme::palette;

    /** The largest difference of the four channels. */
    int channelDistance (juce::Colour a, juce::Colour b)
    {
        // Gives the largest absolute per-channel difference, from 0 to 255, so one number can
        // serve as a colour tolerance. For example, ARGB (255,10,20,30) against (250,12,15,30)
        // gives max(5,2,5,0) = 5.
        return juce::jmax (std::abs (a.getRed() - b.getRed()),
                           std::abs (a.getGreen() - b.getGreen()),
                           std::abs (a.getBlue() - b.getBlue()),
                           std::abs (a.getAlpha() - b.getAlpha()));
    }

    // Visits the half-open rectangle row by row, from getY() up to but not including getBottom(),
    // so an empty area gives 0. Callers pass areas that lie inside the image.
    int countPixels (const juce::Image& image, juce::Rectangle<int> area, std::function<bool (juce::Colour)> matches)
    {
        int count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (matches (image.getPixelAt (x, y)))
                    ++count;

        return count;
    }

    void paintWithRecorder (juce::Component& component, test::PaintRecorder& recorder)
    {
        // The Graphics wraps the recorder as its low-level context, so every draw call the
        // component makes lands in the recorder instead of being rasterised.
        juce::Graphics g (recorder);
        // The true argument makes JUCE paint the component at full opacity whatever its alpha, so
        // the recorded colours match the look-and-feel's own values.
        component.paintEntireComponent (g, true);
    }

    //==============================================================================
    TEST (EmbeddedTheme, CreatesInterJetBrainsMonoAndTheLogoFromTheEmbeddedData)
    {
        theme::EmbeddedTheme embedded;

        const auto inter = embedded.getInterTypeface();
        const auto mono = embedded.getJetBrainsMonoTypeface();
        ASSERT_NE (inter, nullptr);
        ASSERT_NE (mono, nullptr);
        EXPECT_EQ (inter->getName(), "Inter");
        EXPECT_EQ (mono->getName(), "JetBrains Mono");
        // Asking for "Regular" confirms the mono face loaded is the regular weight, not some other
        // style of the family.
        EXPECT_EQ (mono->getStyle(), "Regular");

        const auto logo = embedded.getLogoImage();
        ASSERT_TRUE (logo.isValid());
        EXPECT_EQ (logo.getWidth(), 1600);
        EXPECT_EQ (logo.getHeight(), 118);
        EXPECT_TRUE (logo.hasAlphaChannel());
        // A transparent top-left corner shows the logo keeps its alpha background instead of being
        // flattened onto a colour.
        EXPECT_EQ (logo.getPixelAt (0, 0).getAlpha(), 0);

        // Light artwork on transparency: a good share of pixels is opaque, and every clearly
        // visible pixel is near white.
        const auto all = logo.getBounds();
        const auto opaque = countPixels (logo, all, [] (juce::Colour c)
                                         { return c.getAlpha() == 255; });
        const auto darkVisible = countPixels (logo, all, [] (juce::Colour c)
                                              { return c.getAlpha() >= 64 && c.getBrightness() < 0.9f; });
        // 1600 * 118 / 20 = 9440, so more than 5% of the 188800 pixels must be fully opaque.
        EXPECT_GT (opaque, 1600 * 118 / 20);
        // A pixel counts as dark and visible only with alpha of at least 64 and brightness below
        // 0.9. A single such pixel fails the test.
        EXPECT_EQ (darkVisible, 0);
    }

    // startLoading is static and runs before any EmbeddedTheme exists. Font measuring then happens
    // on this thread while the load is still going, and the later instance must still hand back
    // complete typefaces and the full-size logo.
    TEST (EmbeddedTheme, TakesTheLogoStartLoadingDecodedWhileFontsWereInUse)
    {
        // As at start-up: the worker runs while the message thread makes and measures text.
        theme::EmbeddedTheme::startLoading();
        // Measuring a default sans string makes the font system work at the same time as the load.
        const auto width = juce::Font (juce::Font::getDefaultSansSerifFontName(), 15.0f, juce::Font::plain).getStringWidthFloat ("Spanmark");

        theme::EmbeddedTheme embedded;
        EXPECT_GE (width, 0.0f);
        ASSERT_NE (embedded.getInterTypeface(), nullptr);
        ASSERT_NE (embedded.getJetBrainsMonoTypeface(), nullptr);
        EXPECT_EQ (embedded.getLogoImage().getWidth(), 1600);
        EXPECT_EQ (embedded.getLogoImage().getHeight(), 118);
    }

    TEST (EmbeddedTheme, ResolvesItsFamiliesOnlyWhileItExistsAndRestoresThePreviousDefault)
    {
        // The address of the default LookAndFeel is compared by identity below to prove it is
        // restored after the outer theme is destroyed.
        auto* const defaultBefore = &juce::LookAndFeel::getDefaultLookAndFeel();
        juce::Typeface::Ptr outerMono;

        {
            theme::EmbeddedTheme outer;
            outerMono = outer.getJetBrainsMonoTypeface();

            {
                theme::EmbeddedTheme inner;
                // With two themes alive, the most recently created one decides what monoFont
                // resolves to.
                EXPECT_EQ (theme::monoFont (14.0f, juce::Font::plain).getTypefacePtr().get(), inner.getJetBrainsMonoTypeface().get());
            }

            // After the inner theme is gone, the default is still not the original, because the
            // outer theme is still alive.
            EXPECT_NE (&juce::LookAndFeel::getDefaultLookAndFeel(), defaultBefore);
            // Destroying the inner theme hands resolution back to the outer one, not to the system
            // fonts.
            EXPECT_EQ (theme::monoFont (14.0f, juce::Font::plain).getTypefacePtr().get(), outerMono.get());
        }

        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), defaultBefore);
        // Once no theme exists, the mono family no longer maps to the outer theme's typeface.
        // outerMono keeps its own reference, so the pointer compared here stays valid.
        EXPECT_NE (theme::monoFont (14.0f, juce::Font::plain).getTypefacePtr().get(), outerMono.get());
    }

    TEST (EmbeddedTheme, GivesTheLookAndFeelInterAsDefaultSansAndJetBrainsMonoAsMonoTypeface)
    {
        theme::EmbeddedTheme embedded;
        theme::AppLookAndFeel lookAndFeel;
        // monoTypeface is a public field that starts null until installInto fills it.
        EXPECT_EQ (lookAndFeel.monoTypeface, nullptr);

        embedded.installInto (lookAndFeel);

        EXPECT_EQ (lookAndFeel.monoTypeface.get(), embedded.getJetBrainsMonoTypeface().get());
        // installInto also routes sans fonts through getTypefaceForFont, so a bold sans request
        // gets the one embedded Inter typeface object.
        EXPECT_EQ (lookAndFeel.getTypefaceForFont (theme::sansFont (12.0f, juce::Font::bold)).get(), embedded.getInterTypeface().get());
    }

    //==============================================================================
    TEST (FontResolution, TheThemeFamiliesResolveToTheEmbeddedTypefacesInEveryStyle)
    {
        test::TestTheme theme;
        const auto inter = theme.embeddedTheme.getInterTypeface();
        const auto mono = theme.embeddedTheme.getJetBrainsMonoTypeface();

        struct Case
        {
            const char* description;
            juce::Font font;
            juce::Typeface::Ptr expected;
        };

        // Plain, bold and boldened requests all expect the same typeface pointer, so bold is not
        // served by a separate object. The cases cover both theme helpers, the JUCE default family
        // names, and an unknown family, which falls back to Inter rather than to a system font.
        const Case cases[] = {
            { "monoFont plain", theme::monoFont (14.0f, juce::Font::plain), mono },
            { "monoFont bold", theme::monoFont (26.0f, juce::Font::bold), mono },
            { "mono typeface, boldened", juce::Font (mono).withHeight (14.0f).boldened(), mono },
            { "default monospaced name", juce::Font (juce::Font::getDefaultMonospacedFontName(), 14.0f, juce::Font::plain), mono },
            { "default sans plain", theme::sansFont (12.0f, juce::Font::plain), inter },
            { "default sans bold", theme::sansFont (12.5f, juce::Font::bold), inter },
            { "default sans boldened", theme::sansFont (12.0f, juce::Font::plain).boldened(), inter },
            { "default font", juce::Font(), inter },
            { "Inter by name, bold", juce::Font ("Inter", 14.0f, juce::Font::bold), inter },
            { "Inter typeface, boldened", juce::Font (inter).boldened(), inter },
            { "unknown family", juce::Font ("No Such Family Anywhere", 14.0f, juce::Font::plain), inter },
        };

        for (const auto& c : cases)
        {
            // SCOPED_TRACE attaches the case's description to any failure inside this iteration.
            SCOPED_TRACE (c.description);
            EXPECT_EQ (c.font.getTypefacePtr().get(), c.expected.get());
        }
    }

    TEST (FontResolution, MonospacedDigitsHaveEqualAdvances)
    {
        test::TestTheme theme;

        // Both ways of getting a mono font are covered: the look-and-feel's getMonoFont at 20 and
        // the free monoFont helper at 26 bold.
        const juce::Font fonts[] = { theme.lookAndFeel.getMonoFont (20.0f), theme::monoFont (26.0f, juce::Font::bold) };

        for (const auto& font : fonts)
        {
            const auto zero = font.getStringWidthFloat ("0");
            // Checking that "0" has a positive width keeps an empty or failed font from passing
            // the equality checks trivially.
            EXPECT_GT (zero, 0.0f);

            for (const char* digit : { "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", ":" })
            {
                SCOPED_TRACE (digit);
                EXPECT_FLOAT_EQ (font.getStringWidthFloat (digit), zero);
            }

            // Both strings have 11 characters in the same layout, so with equal advances the
            // widths must match. This is what keeps timecode readouts from jittering as their
            // digits change.
            EXPECT_FLOAT_EQ (font.getStringWidthFloat ("11:11:11:11"), font.getStringWidthFloat ("00:00:00:00"));
        }
    }

    TEST (FontResolution, TheEmbeddedFontsDrawText)
    {
        test::TestTheme theme;

        struct Line
        {
            juce::Font font;
            const char* text;
        };

        const Line lines[] = {
            { theme::sansFont (24.0f, juce::Font::plain), "Inter plain: Bars / Beats" },
            { theme::sansFont (24.0f, juce::Font::bold), "Inter bold: CALCULATION MODE" },
            { theme::monoFont (24.0f, juce::Font::plain), "JetBrains Mono: 00:01:23:12 120.000" },
        };

        // Three lines at 40 pixels each give a 560 x 120 image. The true argument clears it before
        // painting.
        juce::Image image (juce::Image::ARGB, 560, 40 * (int) std::size (lines), true);

        {
            // The Graphics lives in its own scope, so it is destroyed before the image is saved
            // and read back.
            juce::Graphics g (image);
            g.fillAll (palette::background);
            g.setColour (palette::textPrimary);

            for (size_t i = 0; i < std::size (lines); ++i)
            {
                g.setFont (lines[i].font);
                // Line i fills the band from y = 40 * i to 40 * i + 39, the same band that is
                // counted below.
                g.drawText (lines[i].text, 10, 40 * (int) i, 540, 40, juce::Justification::centredLeft, false);
            }
        }

        test::writePng (image, "fonts_specimen");

        for (size_t i = 0; i < std::size (lines); ++i)
        {
            SCOPED_TRACE (lines[i].text);
            // Pixels brighter than 0.5 count as text ink. This assumes the filled background stays
            // below that brightness.
            const auto inked = countPixels (image, { 0, 40 * (int) i, 560, 40 }, [] (juce::Colour c)
                                            { return c.getBrightness() > 0.5f; });
            EXPECT_GT (inked, 300);
        }
    }

    //==============================================================================
    TEST (AppLookAndFeel, AssignsThePaletteToJuceColourIds)
    {
        // A look-and-feel with no EmbeddedTheme installed is enough here, because colour ids do
        // not depend on typefaces.
        const theme::AppLookAndFeel lookAndFeel;

        struct Case
        {
            int colourId;
            juce::Colour expected;
        };

        const Case cases[] = {
            { juce::ResizableWindow::backgroundColourId, palette::background },
            { juce::TextButton::buttonColourId, palette::panel },
            { juce::TextButton::textColourOffId, palette::textMuted },
            { juce::TextButton::textColourOnId, palette::textPrimary },
            { juce::TextEditor::backgroundColourId, palette::fieldBackground },
            { juce::TextEditor::textColourId, palette::textPrimary },
            { juce::TextEditor::outlineColourId, palette::outline },
            { juce::TextEditor::focusedOutlineColourId, palette::accent },
            { juce::ComboBox::backgroundColourId, palette::fieldBackground },
            { juce::ComboBox::textColourId, palette::textPrimary },
            { juce::ComboBox::outlineColourId, palette::outline },
            { juce::PopupMenu::backgroundColourId, palette::panel },
            { juce::PopupMenu::highlightedBackgroundColourId, palette::accentDeep },
            { juce::PopupMenu::highlightedTextColourId, palette::textPrimary },
            { juce::Label::textColourId, palette::textPrimary },
            { juce::ListBox::backgroundColourId, palette::transparent },
        };

        for (const auto& c : cases)
        {
            // Colour ids are shown in hex in failure messages, the way JUCE defines them.
            SCOPED_TRACE (juce::String::toHexString (c.colourId).toStdString());
            EXPECT_EQ (lookAndFeel.findColour (c.colourId), c.expected);
        }

        // Everything else keeps LookAndFeel_V4's dark scheme.
        EXPECT_EQ (lookAndFeel.findColour (juce::ScrollBar::thumbColourId),
                   juce::LookAndFeel_V4().findColour (juce::ScrollBar::thumbColourId));
    }

    //==============================================================================
    TEST (AppLookAndFeelFonts, TextButtonsDrawPlainInterAtNoMoreThanSeventeen)
    {
        test::TestTheme theme;

        struct Case
        {
            int height;
            float expected;
        };

        // The expected values follow 0.46 times the button height, capped at 17: 30 gives 13.8, 36
        // gives 16.56, and 40 gives 18.4, which is capped to 17, as is 44.
        for (const auto c : { Case { 30, 13.8f }, Case { 36, 16.56f }, Case { 40, 17.0f }, Case { 44, 17.0f } })
        {
            SCOPED_TRACE (c.height);
            juce::TextButton button ("Copy Result");
            button.setLookAndFeel (&theme.lookAndFeel);
            button.setSize (140, c.height);

            // The recorder is bounded by the button, so only what is drawn inside the button is
            // captured.
            test::PaintRecorder recorder (button.getLocalBounds());
            paintWithRecorder (button, recorder);

            ASSERT_FALSE (recorder.glyphs.empty());

            for (const auto& glyph : recorder.glyphs)
            {
                // Every glyph must carry the same height, so a label drawn in two fonts would fail
                // here.
                EXPECT_FLOAT_EQ (glyph.font.getHeight(), c.expected);
                EXPECT_FALSE (glyph.font.isBold());
                EXPECT_EQ (glyph.font.getTypefacePtr().get(), theme.embeddedTheme.getInterTypeface().get());
            }
        }
    }

    TEST (AppLookAndFeelFonts, ComboBoxesUseTheMonospacedFontAndTheirTextIsAtLeastFourteen)
    {
        test::TestTheme theme;

        struct Case
        {
            int height;
            float boxFont;
            float drawnText;
        };

        // The text label is two pixels lower than the box: 0.48 x 38 = 18.24.
        for (const auto c : { Case { 40, 19.0f, 18.24f }, Case { 44, 19.0f, 20.16f }, Case { 20, 9.6f, 14.0f } })
        {
            SCOPED_TRACE (c.height);
            juce::ComboBox box;
            box.setLookAndFeel (&theme.lookAndFeel);
            box.addItem ("24", 1);
            box.setSelectedId (1, juce::dontSendNotification);
            box.setSize (131, c.height);

            // The box font is 0.48 times the height, capped at 19: 40 gives 19.2, capped to 19, 44
            // is also capped to 19, and 20 gives 9.6, which is not raised.
            EXPECT_FLOAT_EQ (theme.lookAndFeel.getComboBoxFont (box).getHeight(), c.boxFont);

            test::PaintRecorder recorder (box.getLocalBounds());
            paintWithRecorder (box, recorder);

            ASSERT_FALSE (recorder.glyphs.empty());

            for (const auto& glyph : recorder.glyphs)
            {
                // The drawn text is sized from the label, which is two pixels shorter than the
                // box. It uses 0.48 per pixel with no 19 cap but a floor of 14: 44 gives 42 × 0.48
                // = 20.16, and 20 gives 18 × 0.48 = 8.64, which is raised to 14.
                EXPECT_FLOAT_EQ (glyph.font.getHeight(), c.drawnText);
                EXPECT_EQ (glyph.font.getTypefacePtr().get(), theme.embeddedTheme.getJetBrainsMonoTypeface().get());
                // The glyphs take palette::textPrimary, which the look-and-feel assigns to
                // ComboBox::textColourId.
                EXPECT_EQ (glyph.colour, palette::textPrimary);
            }
        }
    }

    TEST (AppLookAndFeelFonts, LabelsDrawBoldInterAtTheirOwnHeightButNoSmallerThanTwelveAndAHalf)
    {
        test::TestTheme theme;

        struct Case
        {
            float fontHeight;
            float expected;
        };

        // Expected heights are max(fontHeight, 12.5), so 10 and 11 are raised while 16 and 26 are
        // kept.
        for (const auto c : { Case { 10.0f, 12.5f }, Case { 11.0f, 12.5f }, Case { 16.0f, 16.0f }, Case { 26.0f, 26.0f } })
        {
            SCOPED_TRACE (c.fontHeight);
            juce::Label label ({}, "TEMPO (BPM)");
            label.setLookAndFeel (&theme.lookAndFeel);
            // The label is given a plain mono font, yet the checks below expect bold Inter: the
            // look-and-feel keeps only the height and replaces the family and weight.
            label.setFont (theme::monoFont (c.fontHeight, juce::Font::plain));
            label.setSize (400, 40);

            test::PaintRecorder recorder (label.getLocalBounds());
            paintWithRecorder (label, recorder);

            ASSERT_FALSE (recorder.glyphs.empty());

            for (const auto& glyph : recorder.glyphs)
            {
                EXPECT_FLOAT_EQ (glyph.font.getHeight(), c.expected);
                EXPECT_TRUE (glyph.font.isBold());
                EXPECT_EQ (glyph.font.getTypefacePtr().get(), theme.embeddedTheme.getInterTypeface().get());
            }
        }
    }

    TEST (AppLookAndFeelFonts, PopupMenusAndMonoFontsUseTheMonoTypefaceOrFallBackToTheFamilyName)
    {
        test::TestTheme theme;
        const auto mono = theme.embeddedTheme.getJetBrainsMonoTypeface();

        const auto popup = theme.lookAndFeel.getPopupMenuFont();
        EXPECT_FLOAT_EQ (popup.getHeight(), 15.5f);
        // The popup menu font is a fixed 15.5, whatever the components' sizes, and uses the mono
        // typeface.
        EXPECT_EQ (popup.getTypefacePtr().get(), mono.get());

        const auto withTypeface = theme.lookAndFeel.getMonoFont (21.0f);
        EXPECT_FLOAT_EQ (withTypeface.getHeight(), 21.0f);
        EXPECT_EQ (withTypeface.getTypefaceStyle(), "Regular");
        EXPECT_EQ (withTypeface.getTypefacePtr().get(), mono.get());

        // This look-and-feel never had installInto called, so its monoTypeface is null and
        // getMonoFont has to go by family name.
        const theme::AppLookAndFeel withoutTypeface;
        const auto byName = withoutTypeface.getMonoFont (19.0f);
        EXPECT_EQ (byName.getTypefaceName(), "JetBrains Mono");
        EXPECT_FALSE (byName.isBold());
        EXPECT_FLOAT_EQ (byName.getHeight(), 19.0f);
        // The name resolves to the embedded typeface only because the TestTheme above is still
        // alive.
        EXPECT_EQ (byName.getTypefacePtr().get(), mono.get());
    }

    //==============================================================================
    TEST (AppLookAndFeelPainters, ButtonsGetTheAccentRingOnlyForTheExactAccentFills)
    {
        theme::AppLookAndFeel lookAndFeel;
        juce::TextButton button;
        button.setSize (100, 30);
        // The button reads its border colour from ComboBox::outlineColourId, so setting that id
        // makes the border findable below.
        button.setColour (juce::ComboBox::outlineColourId, palette::border);

        struct Case
        {
            const char* description;
            juce::Colour colour;
            bool highlighted;
            bool down;
            juce::Colour fill;
            int ringAlpha; // 0: no ring
        };

        // One alpha step short of opaque: the ring only appears for an exact ARGB match, so this
        // colour must get none.
        const auto deepNearlyOpaque = palette::accentDeep.withAlpha ((juce::uint8) 0xfe);

        // The fill is brightened by 0.06 when hovered and by 0.12 when pressed, and pressing wins
        // over hovering. Ring alphas are 46 for accentDeep and 71 for accentMid, and
        // palette::accent itself gets no ring.
        const Case cases[] = {
            { "panel", palette::panel, false, false, palette::panel, 0 },
            { "panel hovered", palette::panel, true, false, palette::panel.brighter (0.06f), 0 },
            { "accent itself", palette::accent, false, false, palette::accent, 0 },
            { "accentDeep", palette::accentDeep, false, false, palette::accentDeep, 46 },
            { "accentMid hovered", palette::accentMid, true, false, palette::accentMid.brighter (0.06f), 71 },
            { "accentMid hovered and pressed", palette::accentMid, true, true, palette::accentMid.brighter (0.12f), 71 },
            { "accentDeep pressed, not hovered", palette::accentDeep, false, true, palette::accentDeep.brighter (0.12f), 46 },
            { "accentDeep with alpha 0xfe", deepNearlyOpaque, true, false, deepNearlyOpaque.brighter (0.06f), 0 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.description);
            test::PaintRecorder recorder (button.getLocalBounds());
            juce::Graphics g (recorder);
            lookAndFeel.drawButtonBackground (g, button, c.colour, c.highlighted, c.down);

            // The body is the first gradient fill. The border and the ring are solid colours, so
            // they never match this search.
            const auto body = std::find_if (recorder.fills.begin(), recorder.fills.end(), [] (const auto& f)
                                            { return f.fillType.isGradient(); });
            ASSERT_NE (body, recorder.fills.end());
            EXPECT_EQ (body->fillType.gradient->getColour (0), c.fill.brighter (0.08f));
            // The body gradient runs from the fill brightened by 0.08 at the top to the fill
            // darkened by 0.12 at the bottom.
            EXPECT_EQ (body->fillType.gradient->getColour (1), c.fill.darker (0.12f));

            // Exactly one fill in the border colour means the border is drawn once, with or
            // without a ring.
            EXPECT_EQ (recorder.fillsInColour (palette::border).size(), 1u);

            const auto ring46 = recorder.fillsInColour (palette::accent.withAlpha ((juce::uint8) 46));
            const auto ring71 = recorder.fillsInColour (palette::accent.withAlpha ((juce::uint8) 71));
            EXPECT_EQ (ring46.size(), c.ringAlpha == 46 ? 1u : 0u);
            EXPECT_EQ (ring71.size(), c.ringAlpha == 71 ? 1u : 0u);

            // The ring runs 1.5 pixels inside the button's edges (stroke 1.3 wide).
            for (const auto& ring : c.ringAlpha == 46 ? ring46 : ring71)
            {
                // A 1.3-wide stroke centred 1.5 pixels inside spreads 0.65 each way, so the outer
                // edges lie at 1.5 − 0.65 = 0.85 and 100 − 0.85 = 99.15 across, and 30 − 0.85 =
                // 29.15 down.
                EXPECT_NEAR (ring.bounds.getX(), 0.85f, 0.01f);
                EXPECT_NEAR (ring.bounds.getY(), 0.85f, 0.01f);
                EXPECT_NEAR (ring.bounds.getRight(), 99.15f, 0.01f);
                EXPECT_NEAR (ring.bounds.getBottom(), 29.15f, 0.01f);
            }
        }
    }

    TEST (AppLookAndFeelPainters, TheAccentRingShowsInThePaintedButton)
    {
        theme::AppLookAndFeel lookAndFeel;
        juce::TextButton button;
        button.setSize (100, 30);

        auto paintButton = [&] (juce::Colour colour)
        {
            juce::Image image (juce::Image::ARGB, 100, 30, true);
            juce::Graphics g (image);
            // The panelRaised backdrop is opaque, so the nearly opaque 0xfe body blends to almost
            // the same pixels as the opaque one.
            g.fillAll (palette::panelRaised);
            lookAndFeel.drawButtonBackground (g, button, colour, false, false);
            return image;
        };

        const auto accent = paintButton (palette::accentDeep);
        const auto plain = paintButton (palette::accentDeep.withAlpha ((juce::uint8) 0xfe));

        // Row 1 is where the ring lies; a little inside, the two bodies are nearly the same.
        const auto ringPixel = accent.getPixelAt (50, 1);
        // This button gets no ring, so the only real difference at row 1 from the accent button is
        // the ring itself.
        const auto noRingPixel = plain.getPixelAt (50, 1);
        EXPECT_GT (ringPixel.getGreen() - noRingPixel.getGreen(), 4);
        // Mid-height, away from the ring, the two bodies may differ by at most one level, which is
        // the rounding left by the 0xfe alpha.
        EXPECT_LE (channelDistance (accent.getPixelAt (50, 15), plain.getPixelAt (50, 15)), 1);
    }

    TEST (AppLookAndFeelPainters, ComboBoxesGetACardAndAnArrowTenPixelsFromTheRightEvenWhenEmpty)
    {
        theme::AppLookAndFeel lookAndFeel;
        juce::ComboBox box;
        box.setColour (juce::ComboBox::outlineColourId, palette::warning);

        // textMuted brightened by 0.2
        const juce::Colour arrowColour (0xff93a09a);
        EXPECT_EQ (palette::textMuted.brighter (0.2f), arrowColour);

        struct Case
        {
            int width, height;
        };

        // The 0 x 0 case shows the arrow is still placed when there is no room. Its centre then
        // falls at x = −16.
        for (const auto c : { Case { 131, 44 }, Case { 0, 0 } })
        {
            SCOPED_TRACE (c.width);
            box.setSize (c.width, c.height);
            // The recorder covers −50 to 250 across and −50 to 150 down, so an arrow placed at
            // negative coordinates for the empty box is still captured.
            test::PaintRecorder recorder ({ -50, -50, 300, 200 });
            juce::Graphics g (recorder);
            lookAndFeel.drawComboBox (g, c.width, c.height, true, 0, 0, c.width, c.height, box);

            // At most one outline fill is allowed here, so the empty box may draw none while a
            // sized box draws one.
            EXPECT_LE (recorder.fillsInColour (palette::warning.withAlpha ((juce::uint8) 217)).size(), 1u);

            const auto arrow = recorder.fillsInColour (arrowColour);
            ASSERT_EQ (arrow.size(), 1u);
            // The arrow's centre is 16 pixels in from the right edge: a 131-wide box puts it at
            // 115.
            EXPECT_NEAR (arrow[0].bounds.getCentreX(), (float) c.width - 16.0f, 0.5f);
            // c.height / 2 is integer division: 44 gives 22.5 and 0 gives 0.5, with one pixel of
            // tolerance.
            EXPECT_NEAR (arrow[0].bounds.getCentreY(), (float) (c.height / 2) + 0.5f, 1.0f);
        }

        // The outline takes the box's own outline colour with alpha 217.
        box.setSize (131, 44);
        test::PaintRecorder recorder (box.getLocalBounds());
        juce::Graphics g (recorder);
        // With isButtonDown false, this shows the outline does not depend on the box being
        // pressed.
        lookAndFeel.drawComboBox (g, 131, 44, false, 0, 0, 131, 44, box);
        EXPECT_EQ (recorder.fillsInColour (palette::warning.withAlpha ((juce::uint8) 217)).size(), 1u);
    }

    TEST (AppLookAndFeelPainters, ComboBoxTextIsCentredClearOfTheArrowInTheBoxTextColour)
    {
        theme::AppLookAndFeel lookAndFeel;
        juce::ComboBox box;
        box.setColour (juce::ComboBox::textColourId, palette::warning);
        box.setLookAndFeel (&lookAndFeel);
        box.setSize (131, 44);

        juce::Label* label = nullptr;

        // The last Label among the children is kept, the one the combo box creates for its text.
        for (auto* child : box.getChildren())
            if (auto* l = dynamic_cast<juce::Label*> (child))
                label = l;

        ASSERT_NE (label, nullptr);
        // The label is inset by one pixel on each side and leaves 30 pixels for the arrow: 131 −
        // 30 = 101 wide and 44 − 2 = 42 high.
        EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (1, 1, 101, 42));
        EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::centred));
        EXPECT_EQ (label->findColour (juce::Label::textColourId), palette::warning);

        box.setSize (20, 10);
        // At 20 x 10 the width 20 − 30 would be negative and is clamped to 0, while the height
        // becomes 10 − 2 = 8.
        EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (1, 1, 0, 8));

        // The look-and-feel is cleared here while both objects still exist.
        box.setLookAndFeel (nullptr);
    }

    TEST (AppLookAndFeelPainters, TextEditorsGetACardAndAnOutlineWhateverTheirState)
    {
        theme::AppLookAndFeel lookAndFeel;

        struct Case
        {
            bool enabled;
            bool readOnly;
        };

        // Enabled, disabled and read-only states must all produce the same card and outline.
        for (const auto c : { Case { true, false }, Case { false, false }, Case { true, true } })
        {
            SCOPED_TRACE (juce::String (c.enabled ? "enabled" : "disabled") + (c.readOnly ? ", read-only" : ""));
            juce::TextEditor editor;
            editor.setSize (223, 44);
            editor.setEnabled (c.enabled);
            editor.setReadOnly (c.readOnly);
            editor.setColour (juce::TextEditor::outlineColourId, palette::warning);
            editor.setColour (juce::TextEditor::backgroundColourId, palette::panel);

            test::PaintRecorder recorder (editor.getLocalBounds());
            juce::Graphics g (recorder);
            lookAndFeel.fillTextEditorBackground (g, 223, 44, editor);
            lookAndFeel.drawTextEditorOutline (g, 223, 44, editor);

            const auto body = std::find_if (recorder.fills.begin(), recorder.fills.end(), [] (const auto& f)
                                            { return f.fillType.isGradient(); });
            ASSERT_NE (body, recorder.fills.end());
            // The body gradient runs from the background colour brightened by 0.03 to it darkened
            // by 0.1, so this editor card is flatter than a button's.
            EXPECT_EQ (body->fillType.gradient->getColour (0), palette::panel.brighter (0.03f));
            EXPECT_EQ (body->fillType.gradient->getColour (1), palette::panel.darker (0.1f));
            // The card's outline uses the editor's outline colour at alpha 217, separate from the
            // alpha-140 outline checked below.
            EXPECT_EQ (recorder.fillsInColour (palette::warning.withAlpha ((juce::uint8) 217)).size(), 1u);

            // Not focused: the outline colour at alpha 140, one pixel thick around (0.5, 0.5, 222, 43).
            const auto outline = recorder.fillsInColour (palette::warning.withAlpha ((juce::uint8) 140));
            ASSERT_EQ (outline.size(), 1u);
            // A half-pixel inset plus half of the one-pixel stroke reaches the exact edges: 0.5 −
            // 0.5 = 0 and 0.5 + 222 + 0.5 = 223.
            EXPECT_NEAR (outline[0].bounds.getX(), 0.0f, 0.01f);
            EXPECT_NEAR (outline[0].bounds.getRight(), 223.0f, 0.01f);
            EXPECT_NEAR (outline[0].bounds.getBottom(), 44.0f, 0.01f);
        }
    }

    TEST (AppLookAndFeelPainters, ZeroSizedControlsPaintWithoutError)
    {
        test::TestTheme theme;
        juce::TextButton button ("Help");
        juce::TextEditor editor;
        juce::ComboBox box;
        juce::Label label ({}, "FPS");
        juce::Component* const components[] = { &button, &editor, &box, &label };

        for (auto* component : components)
        {
            // Each control gets the look-and-feel, paints at 0 x 0, and has it cleared again
            // before the next control. The test passes if no painter throws or asserts.
            component->setLookAndFeel (&theme.lookAndFeel);
            component->setSize (0, 0);
            test::PaintRecorder recorder ({ 0, 0, 10, 10 });
            paintWithRecorder (*component, recorder);
            component->setLookAndFeel (nullptr);
        }
    }

    //==============================================================================
    TEST (AppLookAndFeelSnapshots, ASamplerOfThemedControlsShowsTheirColours)
    {
        test::TestTheme theme;

        juce::Component sampler;
        juce::TextButton plainButton ("Export CSV"), accentButton ("Perfect Fit");
        juce::TextEditor editor;
        juce::ComboBox box;
        juce::Label label ({}, "TEMPO (BPM)");

        // Only the parent is given the look-and-feel. JUCE components look theirs up through their
        // parents, so all five children are themed.
        sampler.setLookAndFeel (&theme.lookAndFeel);
        accentButton.setColour (juce::TextButton::buttonColourId, palette::accentMid);
        // As in the button tests, the button's border comes from ComboBox::outlineColourId.
        accentButton.setColour (juce::ComboBox::outlineColourId, palette::accent);
        editor.setFont (theme::monoFont (21.0f, juce::Font::plain));
        editor.setJustification (juce::Justification::centred);
        editor.setText ("120.000", false);
        box.addItem ("29.97 DF", 1);
        box.setSelectedId (1, juce::dontSendNotification);
        label.setFont (theme::sansFont (12.5f, juce::Font::bold));

        for (auto* child : std::initializer_list<juce::Component*> { &plainButton, &accentButton, &editor, &box, &label })
            sampler.addAndMakeVisible (child);

        // Bounds are set after the children are added. Every later check uses these rectangles in
        // sampler coordinates, which equal image coordinates.
        sampler.setSize (520, 140);
        label.setBounds (20, 10, 200, 20);
        editor.setBounds (20, 30, 223, 44);
        box.setBounds (263, 30, 131, 44);
        plainButton.setBounds (20, 90, 118, 44);
        accentButton.setBounds (154, 90, 226, 32);

        juce::Image image (juce::Image::ARGB, sampler.getWidth(), sampler.getHeight(), true);
        {
            juce::Graphics g (image);
            g.fillAll (palette::panelRaised);
            sampler.paintEntireComponent (g, true);
        }
        test::writePng (image, "theme_sampler");

        // Body colours a few pixels in from the left edge, clear of text.
        EXPECT_LE (channelDistance (image.getPixelAt (26, 52), palette::fieldBackground), 6);
        // Point (159, 106) is 5 pixels inside the accent button, which spans 154 to 380 across and
        // 90 to 122 down. The tolerances absorb the body gradient.
        EXPECT_LE (channelDistance (image.getPixelAt (159, 106), palette::accentMid), 10);
        EXPECT_LE (channelDistance (image.getPixelAt (26, 112), palette::panel), 6);

        // The texts are drawn: bright pixels inside the editor, the box and the label.
        const auto bright = [] (juce::Colour c)
        { return c.getBrightness() > 0.6f; };
        // Bright pixels are counted within each child's bounds, which are in sampler coordinates
        // and so line up with the image.
        EXPECT_GT (countPixels (image, editor.getBounds(), bright), 50);
        EXPECT_GT (countPixels (image, box.getBounds(), bright), 30);
        EXPECT_GT (countPixels (image, label.getBounds(), bright), 30);

        // The look-and-feel is cleared before the sampler and the theme go out of scope.
        sampler.setLookAndFeel (nullptr);
    }

    //==============================================================================
    /** A card painted the plain way: shadow, body and outlines each filled in full. */
    void drawCardInLayers (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour top, juce::Colour bottom, juce::Colour outline, float cornerSize, float thickness)
    {
        // This is the reference that drawCard and drawCardDirectly are compared against: each
        // layer is filled in full, one over the other, from the bottom up.
        const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();

        // The shadow comes first and sits 4 pixels lower with a corner one larger, so the body
        // covers it except for a band under the card.
        g.setColour (palette::shadow.withAlpha ((juce::uint8) 0x66));
        g.fillRoundedRectangle (x, y + 4.0f, w, h, cornerSize + 1.0f);
        // The gradient runs vertically along the card's centre line, from top at y to bottom at y
        // + h.
        g.setGradientFill (juce::ColourGradient (top, x + w / 2.0f, y, bottom, x + w / 2.0f, y + h, false));
        g.fillRoundedRectangle (x, y, w, h, cornerSize);
        g.setColour (palette::white.withAlpha ((juce::uint8) 6));
        // The highlight is inset by 0.75, and jmax keeps its size at zero or more. For the empty
        // card this gives 0 x 0 rather than −1.5 x −1.5.
        g.drawRoundedRectangle (x + 0.75f, y + 0.75f, juce::jmax (w - 1.5f, 0.0f), juce::jmax (h - 1.5f, 0.0f), cornerSize, 1.0f);
        g.setColour (outline);
        // The outline is drawn last, so it sits over the body and the highlight.
        g.drawRoundedRectangle (x, y, w, h, cornerSize, thickness);
    }

    /** An image of the window's dark backdrop: a vertical gradient. */
    juce::Image backdropImage()
    {
        // The image is not cleared, but fillAll with the gradient covers every pixel, so no
        // leftover contents show.
        juce::Image image (juce::Image::ARGB, 360, 200, false);
        juce::Graphics g (image);
        // The gradient goes from backgroundTop at y = 0 to background at y = 200, giving each card
        // a non-uniform backdrop to blend over.
        g.setGradientFill (juce::ColourGradient (palette::backgroundTop, 0.0f, 0.0f, palette::background, 0.0f, 200.0f, false));
        g.fillAll();
        return image;
    }

    // Walks a's size and reads b at the same points, so b must be at least as large as a.
    // Identical images give 0.
    int largestDifference (const juce::Image& a, const juce::Image& b)
    {
        int largest = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                largest = juce::jmax (largest, channelDistance (a.getPixelAt (x, y), b.getPixelAt (x, y)));

        return largest;
    }

    struct CardCase
    {
        const char* what;
        juce::Rectangle<float> bounds;
        juce::Colour top, bottom;
        float cornerSize, thickness;
    };

    // The cases cover half-pixel bounds, partly translucent fills with alphas of 250, 122 and 153,
    // fractional bounds, a card 12 high with 7-pixel corners (less than twice the corner size),
    // and a 0 x 0 card.
    const CardCase cardCases[] = {
        { "an opaque control card at half pixels", { 0.5f, 0.5f, 222.0f, 43.0f }, palette::fieldBackground.brighter (0.03f), palette::fieldBackground.darker (0.1f), 7.0f, 1.0f },
        { "the result box's card (alpha 250)", { 0.0f, 2.0f, 330.0f, 160.0f }, palette::resultTop.withAlpha ((juce::uint8) 250), palette::resultBottom.withAlpha ((juce::uint8) 250), 14.0f, 1.1f },
        { "a translucent section card", { 14.0f, 20.0f, 300.0f, 80.0f }, palette::panel.withAlpha ((juce::uint8) 122), palette::panelRaised.withAlpha ((juce::uint8) 153), 11.0f, 1.0f },
        { "a card at fractional bounds", { 3.3f, 7.6f, 101.2f, 57.9f }, palette::panel, palette::panelHighlight, 8.0f, 1.0f },
        { "a card too short for its corners", { 10.0f, 10.0f, 120.0f, 12.0f }, palette::panel, palette::panelRaised, 7.0f, 1.0f },
        { "an empty card", { 10.0f, 10.0f, 0.0f, 0.0f }, palette::panel, palette::panelRaised, 7.0f, 1.0f },
    };

    // Both origins, (0, 0) and (17, 23), are run for every card, so the blitting and the direct
    // painting are checked away from the image corner as well.
    TEST (DrawCard, PaintsTheSamePixelsAsTheShadowBodyAndOutlinesFilledInFullOrWithinALevelFromItsImage)
    {
        // Painted at an offset too, as a child inside a window is.
        for (const auto origin : { juce::Point<int>(), juce::Point<int> (17, 23) })
        {
            for (const auto& c : cardCases)
            {
                SCOPED_TRACE (c.what);
                // Each case starts from fresh backdrops, so cards from earlier cases never
                // accumulate.
                auto expected = backdropImage();
                auto actual = backdropImage();

                {
                    juce::Graphics g (expected);
                    // setOrigin shifts all later drawing, so the card bounds stay the same in both
                    // paths while landing at the offset.
                    g.setOrigin (origin);
                    drawCardInLayers (g, c.bounds, c.top, c.bottom, palette::outline, c.cornerSize, c.thickness);
                }
                {
                    juce::Graphics g (actual);
                    g.setOrigin (origin);
                    theme::drawCard (g, c.bounds, c.top, c.bottom, palette::outline, c.cornerSize, c.thickness);
                }

                // A card the size of a control is blitted from an image drawn earlier (the second
                // origin reuses the first one's), which may round an edge pixel one level apart.
                EXPECT_LE (largestDifference (actual, expected), 1);

                {
                    // actual is rebuilt before the direct painter runs, so the drawCard result is
                    // not left underneath it.
                    actual = backdropImage();
                    juce::Graphics g (actual);
                    g.setOrigin (origin);
                    theme::drawCardDirectly (g, c.bounds, c.top, c.bottom, palette::outline, c.cornerSize, c.thickness);
                }

                // Without an image in between, drawCardDirectly must match the layered reference
                // exactly, with a difference of 0.
                EXPECT_EQ (largestDifference (actual, expected), 0);
            }
        }
    }
} // namespace
} // namespace spanmark
