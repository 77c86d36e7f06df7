/*
 * Tests the calculation-mode selector: a caption above four mode buttons, each with a tooltip. One
 * button at a time is coloured as selected. Parts gathers the caption and buttons from the
 * selector's children, and selectedButtons reads the selection back from the button colours.
 * Clicks are handled asynchronously, so click tests dispatch pending messages before checking the
 * reported modes and the colours.
 */
#include "TestHelpers.h"
#include "UiTestSupport.h"

#include "theme/Palette.h"
#include "ui/main/ModeSelectorComponent.h"

#include <gtest/gtest.h>

#include <optional>

namespace spanmark
{
namespace
{
    namespace palette = theme::palette;

    // Texts of the buttons in child order, which is also the order of the modes they report.
    const char* const buttonTexts[] = { "Bars / Beats", "Tempo", "Duration", "Perfect Fit" };

    /** The selector's caption and buttons, found among its children. */
    struct Parts
    {
        // Takes the last Label as the caption and every TextButton in child order; other children
        // are ignored.
        explicit Parts (ModeSelectorComponent& selector)
        {
            for (auto* child : selector.getChildren())
            {
                if (auto* label = dynamic_cast<juce::Label*> (child))
                    caption = label;
                else if (auto* button = dynamic_cast<juce::TextButton*> (child))
                    buttons.push_back (button);
            }
        }

        juce::Label* caption = nullptr;
        std::vector<juce::TextButton*> buttons;
    };

    /** The index of every button drawn as selected. */
    std::vector<int> selectedButtons (const Parts& parts)
    {
        std::vector<int> selected;

        // A button counts as selected when its body colour is accentMid; this is the only sign of
        // selection that the tests read.
        for (size_t i = 0; i < parts.buttons.size(); ++i)
            if (parts.buttons[i]->findColour (juce::TextButton::buttonColourId) == palette::accentMid)
                selected.push_back ((int) i);

        return selected;
    }

    void expectColours (const juce::TextButton& button, bool selected)
    {
        SCOPED_TRACE (button.getButtonText().toStdString() + (selected ? " selected" : " not selected"));
        // Every colour differs between the selected and unselected states, except the "on" text
        // colour, which is always textPrimary.
        EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId), selected ? palette::accentMid : palette::panelHighlight);
        EXPECT_EQ (button.findColour (juce::TextButton::textColourOffId), selected ? palette::textPrimary : palette::textSecondary);
        EXPECT_EQ (button.findColour (juce::TextButton::textColourOnId), palette::textPrimary);
        EXPECT_EQ (button.findColour (juce::ComboBox::outlineColourId), selected ? palette::accent : palette::border);
    }

    //==============================================================================
    TEST (ModeSelector, HasTheCaptionAndOneButtonPerModeWithBarsBeatsSelected)
    {
        // The callback does nothing, since construction and the initial selection are all that is
        // tested here.
        ModeSelectorComponent selector ([] (CalcMode) {});
        const Parts parts (selector);

        ASSERT_NE (parts.caption, nullptr);
        EXPECT_EQ (parts.caption->getText(), "CALCULATION MODE");
        EXPECT_EQ (parts.caption->findColour (juce::Label::textColourId), palette::textPrimary);
        EXPECT_FLOAT_EQ (parts.caption->getFont().getHeight(), 11.0f);
        EXPECT_TRUE (parts.caption->getFont().isBold());
        EXPECT_EQ (parts.caption->getFont().getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
        EXPECT_TRUE (parts.caption->isVisible());

        // Exactly four buttons, one per mode.
        ASSERT_EQ (parts.buttons.size(), 4u);

        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_EQ (parts.buttons[i]->getButtonText(), buttonTexts[i]);
            EXPECT_EQ (parts.buttons[i]->getName(), buttonTexts[i]);
            EXPECT_TRUE (parts.buttons[i]->isVisible());
            // Only the first button, Bars / Beats, starts selected.
            expectColours (*parts.buttons[i], i == 0);
        }
    }

    TEST (ModeSelector, EachButtonsTooltipSaysWhatItsModeAnswers)
    {
        ModeSelectorComponent selector ([] (CalcMode) {});
        const std::pair<const char*, const char*> tips[] = {
            { "Bars / Beats", "How many bars and beats fill the span at the tempo" },
            { "Tempo", "Which tempo fits the bars exactly into the span" },
            { "Duration", "How long the bars last at the tempo" },
            { "Perfect Fit", "How to fill the span with whole bars" },
        };

        for (const auto& [name, tip] : tips)
        {
            // Finds each button by its component name, which equals its text.
            auto* button = test::findDescendantAs<juce::Button> (selector, name);
            ASSERT_NE (button, nullptr) << name;
            EXPECT_EQ (button->getTooltip(), tip);
        }
    }

    TEST (ModeSelector, LaysOutTheCaptionAndFourEqualButtons)
    {
        struct Case
        {
            int width, height;
            juce::Rectangle<int> caption;
            int buttonY, buttonHeight, buttonWidth;
            int buttonX[4];
        };

        // In the 942-pixel case, three 12-pixel gaps leave 906 pixels, and 906 / 4 rounds down to
        // 226 per button. The buttons start 238 apart, and 2 pixels at the right stay empty. At
        // 100, 64 / 4 gives 16 per button, 28 apart.
        const Case cases[] = {
            // The size the main window gives it.
            { 942, 60, { 0, 0, 942, 18 }, 27, 32, 226, { 0, 238, 476, 714 } },
            { 100, 60, { 0, 0, 100, 18 }, 27, 32, 16, { 0, 28, 56, 84 } },
            // 3 pixels at the right stay empty.
            { 103, 60, { 0, 0, 103, 18 }, 27, 32, 16, { 0, 28, 56, 84 } },
            // Taller: the row stays 36 high; shorter: the row, then the gap, then the caption give way.
            { 942, 90, { 0, 0, 942, 18 }, 27, 34, 226, { 0, 238, 476, 714 } },
            { 942, 40, { 0, 0, 942, 18 }, 27, 12, 226, { 0, 238, 476, 714 } },
            { 942, 22, { 0, 0, 942, 18 }, 23, 0, 226, { 0, 238, 476, 714 } },
            { 942, 10, { 0, 0, 942, 10 }, 11, 0, 226, { 0, 238, 476, 714 } },
            // Narrower than the gaps: buttons shrink to nothing, gaps take what is left.
            { 30, 60, { 0, 0, 30, 18 }, 27, 32, 0, { 0, 12, 24, 30 } },
            { 0, 0, { 0, 0, 0, 0 }, 1, 0, 0, { 0, 0, 0, 0 } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
            ModeSelectorComponent selector ([] (CalcMode) {});
            // Resizing to a different size first forces the layout to run, even when the test size
            // matches the selector's current size.
            selector.setSize (1200, 100);
            selector.setSize (c.width, c.height);
            const Parts parts (selector);

            EXPECT_EQ (parts.caption->getBounds(), c.caption);

            // All four buttons share the same top, height and width; only their x differs.
            for (size_t i = 0; i < 4; ++i)
                EXPECT_EQ (parts.buttons[i]->getBounds(), juce::Rectangle<int> (c.buttonX[i], c.buttonY, c.buttonWidth, c.buttonHeight)) << buttonTexts[i];
        }
    }

    // A click selects the button first, then calls the callback; the callback captures the
    // selection at that moment.
    TEST (ModeSelector, AClickSelectsTheButtonAtOnceThenReportsTheMode)
    {
        std::vector<CalcMode> reported;
        std::optional<std::vector<int>> selectedWhenReported;
        // Parts is created after the selector, because the callback has to exist before the
        // selector can be built; the callback reaches Parts through this pointer.
        std::unique_ptr<Parts> parts;

        auto onModeChanged = [&] (CalcMode mode)
        {
            reported.push_back (mode);
            selectedWhenReported = selectedButtons (*parts);
        };

        ModeSelectorComponent selector (onModeChanged);
        selector.setSize (942, 60);
        parts = std::make_unique<Parts> (selector);

        parts->buttons[1]->triggerClick();
        // triggerClick posts the click as a message, so nothing happens until pending messages are
        // dispatched.
        test::dispatchPendingMessages();

        ASSERT_EQ (reported, std::vector<CalcMode> { CalcMode::Tempo });
        ASSERT_TRUE (selectedWhenReported.has_value());
        // Exactly one button is selected while the callback runs, so the recolouring happens
        // before the report.
        EXPECT_EQ (*selectedWhenReported, std::vector<int> { 1 });

        for (size_t i = 0; i < 4; ++i)
            expectColours (*parts->buttons[i], i == 1);

        // A click on the mode already shown is reported again; every mode reports its own value.
        for (const auto index : { 1, 3, 2, 0 })
            parts->buttons[(size_t) index]->triggerClick();

        test::dispatchPendingMessages();

        // The first Tempo comes from the earlier click. The rest follow the clicks in order 1, 3,
        // 2, 0, and the second Tempo shows that clicking the current mode is reported again.
        const std::vector<CalcMode> expected { CalcMode::Tempo, CalcMode::Tempo, CalcMode::PerfectFit, CalcMode::Duration, CalcMode::BarsBeats };
        EXPECT_EQ (reported, expected);
        EXPECT_EQ (selectedButtons (*parts), std::vector<int> { 0 });
    }

    // setMode changes only the colours and never calls the callback.
    TEST (ModeSelector, SetModeRecoloursWithoutReporting)
    {
        int calls = 0;
        ModeSelectorComponent selector ([&] (CalcMode)
                                        { ++calls; });
        const Parts parts (selector);

        struct Case
        {
            CalcMode mode;
            std::vector<int> selected;
        };

        // Out-of-range values such as 7 and -1 leave no button selected; setting the same mode
        // twice keeps one selected.
        const Case cases[] = {
            { CalcMode::PerfectFit, { 3 } },
            { CalcMode::PerfectFit, { 3 } },
            { CalcMode::Duration, { 2 } },
            { static_cast<CalcMode> (7), {} },
            { static_cast<CalcMode> (-1), {} },
            { CalcMode::BarsBeats, { 0 } },
        };

        for (const auto& c : cases)
        {
            selector.setMode (c.mode);
            EXPECT_EQ (selectedButtons (parts), c.selected) << (int) c.mode;
        }

        // Checks all four colours, not only the body colour, in the no-selection state.
        selector.setMode (static_cast<CalcMode> (7));

        for (auto* button : parts.buttons)
            expectColours (*button, false);

        EXPECT_EQ (calls, 0);
    }

    TEST (ModeSelector, WorksWithoutACallback)
    {
        // A null callback is accepted: clicks still change the selection.
        ModeSelectorComponent selector (nullptr);
        const Parts parts (selector);

        parts.buttons[2]->triggerClick();
        test::dispatchPendingMessages();

        EXPECT_EQ (selectedButtons (parts), std::vector<int> { 2 });
    }

    TEST (ModeSelector, PaintedWithTheThemeTheClickedModeShowsInTheAccentColours)
    {
        // The test theme is set on the parent card; the selector and its buttons use it through
        // the card.
        test::TestTheme theme;
        juce::Component card;
        card.setLookAndFeel (&theme.lookAndFeel);

        ModeSelectorComponent selector ([] (CalcMode) {});
        card.addAndMakeVisible (selector);
        card.setSize (942, 60);
        // The selector fills the 942 x 60 card, the size the main window gives it.
        selector.setBounds (card.getLocalBounds());
        const Parts parts (selector);

        parts.buttons[1]->triggerClick();
        test::dispatchPendingMessages();

        // A triggered click flashes the button down for a moment; show it released.
        parts.buttons[1]->setState (juce::Button::buttonNormal);

        juce::Image image (juce::Image::ARGB, 942, 60, true);
        {
            juce::Graphics g (image);
            // Fills the background first, so that pixels the card leaves transparent show
            // panelRaised rather than nothing.
            g.fillAll (palette::panelRaised);
            card.paintEntireComponent (g, true);
        }
        test::writePng (image, "mode_selector_tempo");

        // Four pixels in from each button's left edge, on the vertical middle: its body colour.
        auto bodyPixel = [&] (size_t index)
        {
            // Samples 4 pixels in from the left edge at mid-height, past the rounded corner and
            // border but clear of the centred text.
            const auto bounds = parts.buttons[index]->getBounds();
            return image.getPixelAt (bounds.getX() + 4, bounds.getCentreY());
        };

        auto closeTo = [] (juce::Colour a, juce::Colour b)
        {
            // Allows 8 per channel, since the theme's shading can shift the body a little from the
            // flat colour.
            return std::abs (a.getRed() - b.getRed()) <= 8 && std::abs (a.getGreen() - b.getGreen()) <= 8
                   && std::abs (a.getBlue() - b.getBlue()) <= 8;
        };

        EXPECT_TRUE (closeTo (bodyPixel (1), palette::accentMid)) << bodyPixel (1).toDisplayString (true);

        for (const size_t index : { 0u, 2u, 3u })
            EXPECT_TRUE (closeTo (bodyPixel (index), palette::panelHighlight)) << buttonTexts[index] << " " << bodyPixel (index).toDisplayString (true);

        // The caption and the button texts are drawn in light colours.
        auto countBright = [&] (juce::Rectangle<int> area)
        {
            // Counts every pixel in the area brighter than 0.6; more than 40 means text was drawn
            // there.
            int count = 0;

            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    if (image.getPixelAt (x, y).getBrightness() > 0.6f)
                        ++count;

            return count;
        };

        EXPECT_GT (countBright (parts.caption->getBounds()), 40);

        for (size_t i = 0; i < 4; ++i)
            EXPECT_GT (countBright (parts.buttons[i]->getBounds()), 40) << buttonTexts[i];

        // Detaches the look-and-feel from the card before the card and the theme are destroyed.
        card.setLookAndFeel (nullptr);
    }
} // namespace
} // namespace spanmark
