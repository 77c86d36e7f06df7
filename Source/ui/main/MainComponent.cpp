#include "ui/main/MainComponent.h"

#include "engine/Timecode.h"
#include "theme/Theme.h"
#include "ui/app/WindowFitting.h"
#include "ui/app/Zoom.h"

#include <array>

namespace spanmark
{
namespace palette = theme::palette;

namespace
{
    /** Where every child sits, and the slabs the backdrop draws its cards on, for one size. */
    struct Layout
    {
        juce::Rectangle<int> logo, title, subtitle, timeDifferenceCaption, timeDifferenceValue;
        juce::Rectangle<int> segmentList;

        /** The working area right of the list, before any row is taken from it. */
        juce::Rectangle<int> content;

        juce::Rectangle<int> inputModeLabel, inputModeButton;

        juce::Rectangle<int> timingSlab;
        std::array<juce::Rectangle<int>, 4> timingLabels, timingControls;

        juce::Rectangle<int> modeSlab, modeSelector;

        juce::Rectangle<int> musicalSlab;
        juce::Rectangle<int> timeSignatureLabel, numeratorEditor, denominatorCombo;
        juce::Rectangle<int> tempoLabel, tempoEditor, tempoUp, tempoDown;
        juce::Rectangle<int> barsLabel, barsEditor, barsUp, barsDown;

        juce::Rectangle<int> buttonSlab;
        juce::Rectangle<int> clearAll, copyResult, exportCsv, help, musicalMode;

        juce::Rectangle<int> resultViewport;
    };

    constexpr int headerHeight = 104;
    constexpr int segmentListWidth = 250;
    constexpr int timingSlabHeight = 96;
    constexpr int modeSlabHeight = 92;
    constexpr int musicalSlabHeight = 96;
    constexpr int buttonSlabHeight = 64;
    constexpr int sheenHeight = 240;

    /** A musical-row column with a number editor and the two arrows over its right end. */
    void layOutSteppedColumn (juce::Rectangle<int> column,
                              juce::Rectangle<int>& label,
                              juce::Rectangle<int>& editor,
                              juce::Rectangle<int>& up,
                              juce::Rectangle<int>& down)
    {
        label = column.removeFromTop (20);
        auto controlRow = column.removeFromTop (44);
        editor = controlRow;

        auto arrows = controlRow.removeFromRight (20).reduced (2, 4);
        up = arrows.removeFromTop (arrows.getHeight() / 2);
        down = arrows;
    }

    Layout computeLayout (juce::Rectangle<int> bounds)
    {
        Layout layout;

        auto header = bounds.removeFromTop (headerHeight);
        auto inner = header.reduced (28, 20);

        layout.logo = inner.removeFromLeft (236).withTrimmedTop (2).withTrimmedBottom (8).withTrimmedRight (8);
        auto right = inner.removeFromRight (210);
        inner.removeFromLeft (18);
        layout.title = inner.removeFromTop (34);
        layout.subtitle = inner.removeFromTop (22);

        // Caption (16), gap (4) and value (34) are centred in the block, never above its top.
        const auto block = right.reduced (0, 2);
        const auto offset = juce::jmax (0, (block.getHeight() - 54) / 2);
        layout.timeDifferenceCaption = { right.getX(), block.getY() + offset, right.getWidth(), 16 };
        layout.timeDifferenceValue = { right.getX(), block.getY() + offset + 20, right.getWidth(), 34 };

        auto body = bounds.reduced (14, 4);
        layout.segmentList = body.removeFromLeft (segmentListWidth);

        auto content = body.reduced (18, 16);
        layout.content = content;

        auto inputModeRow = content.removeFromTop (34).reduced (10, 2);
        layout.inputModeLabel = inputModeRow.removeFromLeft (110);
        layout.inputModeButton = inputModeRow.removeFromLeft (156);
        content.removeFromTop (8);

        layout.timingSlab = content.removeFromTop (timingSlabHeight);
        auto timingRow = layout.timingSlab.reduced (10, 16);
        const auto timingColumnWidth = (timingRow.getWidth() - 54) / 4;

        for (size_t i = 0; i < 4; ++i)
        {
            auto column = i < 3 ? timingRow.removeFromLeft (timingColumnWidth) : timingRow;

            if (i < 3)
                timingRow.removeFromLeft (18);

            layout.timingLabels[i] = column.removeFromTop (20);
            layout.timingControls[i] = column.removeFromTop (44);
        }

        layout.modeSlab = content.removeFromTop (modeSlabHeight);
        layout.modeSelector = layout.modeSlab.reduced (12, 16);

        layout.musicalSlab = content.removeFromTop (musicalSlabHeight);
        auto musicalRow = layout.musicalSlab;
        const auto musicalColumnWidth = (musicalRow.getWidth() - 36) / 3;
        auto signatureColumn = musicalRow.removeFromLeft (musicalColumnWidth).reduced (16);
        musicalRow.removeFromLeft (18);
        auto tempoColumn = musicalRow.removeFromLeft (musicalColumnWidth).reduced (16);
        musicalRow.removeFromLeft (18);
        auto barsColumn = musicalRow.reduced (16);

        layout.timeSignatureLabel = signatureColumn.removeFromTop (20);
        auto signatureRow = signatureColumn.removeFromTop (44);
        layout.numeratorEditor = signatureRow.removeFromLeft ((signatureRow.getWidth() - 16) / 2);
        signatureRow.removeFromLeft (16);
        layout.denominatorCombo = signatureRow;

        layOutSteppedColumn (tempoColumn, layout.tempoLabel, layout.tempoEditor, layout.tempoUp, layout.tempoDown);
        layOutSteppedColumn (barsColumn, layout.barsLabel, layout.barsEditor, layout.barsUp, layout.barsDown);

        layout.buttonSlab = content.removeFromBottom (buttonSlabHeight);
        auto buttonRow = layout.buttonSlab.reduced (0, 10);
        auto leftButtons = buttonRow.removeFromLeft (520);
        layout.clearAll = leftButtons.removeFromLeft (118);
        leftButtons.removeFromLeft (16);
        layout.copyResult = leftButtons.removeFromLeft (118);
        leftButtons.removeFromLeft (16);
        layout.exportCsv = leftButtons.removeFromLeft (118);
        leftButtons.removeFromLeft (16);
        layout.help = leftButtons.removeFromLeft (118);
        layout.musicalMode = buttonRow.removeFromRight (144);

        layout.resultViewport = content.reduced (0, 12);
        return layout;
    }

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
    juce::Rectangle<float> rowCardBounds (const Layout& layout, juce::Rectangle<int> slab)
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
            , layout (computeLayout (boundsToUse))
            , background (palette::backgroundTop, 0.0f, palette::background, (float) boundsToUse.getHeight())
            , sheen (palette::white.withAlpha ((juce::uint8) 9), 0.0f, palette::transparent, (float) sheenHeight)
        {
            const auto width = bounds.getWidth();
            const auto height = bounds.getHeight();
            const auto header = juce::jmin (headerHeight, height);
            headerCardHeight = juce::jmax (0, header - 24);

            cards[0] = { juce::Rectangle<int> (14, 12, juce::jmax (0, width - 28), headerCardHeight).toFloat(),
                         palette::panelRaised.withAlpha ((juce::uint8) 245),
                         palette::panel.withAlpha ((juce::uint8) 240),
                         palette::outline.withAlpha ((juce::uint8) 217),
                         13.0f };

            cards[1] = { juce::Rectangle<int> (14, header + 4, juce::jmin (segmentListWidth, juce::jmax (0, width - 28)), juce::jmax (0, height - header - 8)).toFloat(),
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
        Layout layout;
        VerticalGradientRows background, sheen;
        int headerCardHeight = 0;
        std::array<BackdropCard, numCards> cards;
    };
} // namespace

//==============================================================================
MainComponent::MainComponent (const juce::File& appDataFolder)
    : sessionController (appState, appDataFolder)
    , desktopZoom (zoomForDesktopDpi (readDesktopDpi()))
    , zoom (sessionController.getRememberedZoom() > 0 ? sessionController.getRememberedZoom() : desktopZoom)
{
    installTheme();

    logoComponent.setImage (logoImage,
                            juce::RectanglePlacement::xLeft
                                | juce::RectanglePlacement::yMid
                                | juce::RectanglePlacement::onlyReduceInSize);
    addAndMakeVisible (logoComponent);

    appTitleLabel.setText ("SPANMARK", juce::dontSendNotification);
    appTitleLabel.setColour (juce::Label::textColourId, palette::textPrimary);
    appTitleLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (appTitleLabel);

    appSubtitleLabel.setText ("FILM SCORING TIMECODE & TEMPO CALCULATOR", juce::dontSendNotification);
    appSubtitleLabel.setColour (juce::Label::textColourId, palette::textPrimary);
    appSubtitleLabel.setFont (theme::sansFont (14.0f, juce::Font::bold));
    appSubtitleLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (appSubtitleLabel);

    theme::styleSectionLabel (timeDifferenceCaption, "TIME DIFFERENCE");
    timeDifferenceCaption.setJustificationType (juce::Justification::centred);
    timeDifferenceLabel.setColour (juce::Label::textColourId, palette::textPrimary);
    timeDifferenceLabel.setFont (theme::monoFont (26.0f, juce::Font::bold));
    timeDifferenceLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (timeDifferenceCaption);
    addAndMakeVisible (timeDifferenceLabel);

    for (auto* label : { &inputModeLabel, &startLabel, &endLabel, &durationLabel, &fpsLabel, &timeSignatureLabel, &tempoLabel, &barsLabel })
        addAndMakeVisible (label);

    theme::styleSectionLabel (inputModeLabel, "INPUT MODE");
    theme::styleSectionLabel (startLabel, "START TIMECODE");
    theme::styleSectionLabel (endLabel, "END TIMECODE");
    theme::styleSectionLabel (durationLabel, "DURATION (SECONDS)");
    theme::styleSectionLabel (fpsLabel, "FPS");
    theme::styleSectionLabel (timeSignatureLabel, "TIME SIGNATURE");
    theme::styleSectionLabel (tempoLabel, "TEMPO (BPM)");
    theme::styleSectionLabel (barsLabel, "BARS");

    struct EditorSetup
    {
        juce::TextEditor& editor;
        const char* allowedCharacters;
        const char* placeholder;
        float fontHeight;
        int rightBorder;
    };

    // The tempo and bars editors keep their text clear of the arrows over their right end.
    const EditorSetup editorSetups[] = {
        { startEditor, "0123456789:;", "00:00:00:00", 22.0f, 10 },
        { endEditor, "0123456789:;", "00:00:10:00", 22.0f, 10 },
        { durationEditor, "0123456789.,", "0.000", 21.0f, 10 },
        { numeratorEditor, "0123456789", "4", 19.0f, 10 },
        { tempoEditor, "0123456789.,", "120.000", 21.0f, 32 },
        { barsEditor, "0123456789", "8", 19.0f, 32 },
    };

    for (const auto& setup : editorSetups)
    {
        styleInputEditor (setup.editor, setup.allowedCharacters);
        setup.editor.setTextToShowWhenEmpty (setup.placeholder, palette::textMuted);

        const auto font = theme::monoFont (setup.fontHeight, juce::Font::plain);
        setup.editor.setFont (font);
        setup.editor.applyFontToAllText (font);
        setup.editor.setBorder (juce::BorderSize<int> (1, 10, 1, setup.rightBorder));
    }

    for (const auto& setup : editorSetups)
        addAndMakeVisible (setup.editor);

    // Added after the editors, so each pair lies on top of its editor's right end.
    for (auto* button : { &tempoUpButton, &tempoDownButton, &barsUpButton, &barsDownButton })
    {
        styleStepButton (*button);
        addAndMakeVisible (button);
    }

    fpsCombo.setJustificationType (juce::Justification::centred);
    denominatorCombo.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (fpsCombo);
    addAndMakeVisible (denominatorCombo);

    addAndMakeVisible (inputModeButton);
    inputModeButton.setColour (juce::TextButton::buttonColourId, palette::panel);
    inputModeButton.setColour (juce::ComboBox::outlineColourId, palette::outline);

    for (const auto& rate : getFrameRates())
        fpsCombo.addItem (rate.label, fpsCombo.getNumItems() + 1);

    fpsCombo.setTooltip ("NDF: timecode as editors and DAWs count it; 23.976, 29.97, 59.94: wall-clock seconds + frames");

    int denominatorId = 0;

    for (auto* denominator : { "1", "2", "4", "8", "16", "32" })
        denominatorCombo.addItem (denominator, ++denominatorId);

    installCallbacks();

    addAndMakeVisible (segmentList);
    addAndMakeVisible (modeSelector);

    resultViewport.setViewedComponent (&resultBox, false);
    resultViewport.setScrollBarsShown (true, false, true, false);
    resultViewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);
    addAndMakeVisible (resultViewport);

    for (auto* button : { &clearAllButton, &copyResultButton, &exportCsvButton, &helpButton })
    {
        button->setColour (juce::TextButton::buttonColourId, palette::panel);
        button->setColour (juce::ComboBox::outlineColourId, palette::outline);
    }

    musicalModeButton.setColour (juce::TextButton::buttonColourId, palette::panelHighlight);
    musicalModeButton.setColour (juce::ComboBox::outlineColourId, palette::outline);

    for (auto* button : { &clearAllButton, &copyResultButton, &exportCsvButton, &helpButton, &musicalModeButton })
        addAndMakeVisible (button);

    appState.addChangeListener (this);

    setSize (defaultContentWidth, defaultContentHeight);
    refreshFromState();

    setUpKeyboardAndAccessibility();
    installCommands();
}

MainComponent::~MainComponent()
{
    // Hidden first: while the members go, the theme puts the previous default look-and-feel
    // back, and the window that holds this component repaints at once; it must not paint a
    // component whose controls are already gone.
    setVisible (false);

    // The import window uses this component's look-and-feel and session: it goes first.
    delete importWindow.getComponent();
    findTempoWindow.reset();

    if (shortcutTopLevel != nullptr)
        shortcutTopLevel->removeKeyListener (commandTable.getCommandManager().getKeyMappings());

    appState.removeChangeListener (this);
    removeKeyListener (commandTable.getCommandManager().getKeyMappings());
    setLookAndFeel (nullptr);
}

//==============================================================================
void MainComponent::showFindTempo()
{
    if (findTempoWindow == nullptr)
        findTempoWindow = std::make_unique<FindTempoWindow> (appState, appLookAndFeel);

    findTempoWindow->showAndFocus();
}

//==============================================================================
void MainComponent::installTheme()
{
    setLookAndFeel (&appLookAndFeel);
    setOpaque (true);

    interTypeface = embeddedTheme.getInterTypeface();
    jetBrainsMonoTypeface = embeddedTheme.getJetBrainsMonoTypeface();
    embeddedTheme.installInto (appLookAndFeel);

    logoImage = embeddedTheme.getLogoImage();
}

void MainComponent::styleInputEditor (juce::TextEditor& editor, const juce::String& allowedCharacters)
{
    theme::styleFieldEditor (editor, allowedCharacters, 0);
    // A click or Tab into a field selects its whole text, so typing replaces it.
    editor.setSelectAllWhenFocused (true);
}

void MainComponent::styleStepButton (juce::ArrowButton& button)
{
    // Firing on mouse-down without taking the focus lets an editor keep its focus (and the
    // number typed into it) while its arrows are clicked.
    button.setTriggeredOnMouseDown (true);
    button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    button.setWantsKeyboardFocus (false);
}

//==============================================================================
void MainComponent::resized()
{
    const auto layout = computeLayout (getLocalBounds());

    logoComponent.setBounds (layout.logo);
    appTitleLabel.setBounds (layout.title);
    appSubtitleLabel.setBounds (layout.subtitle);
    timeDifferenceCaption.setBounds (layout.timeDifferenceCaption);
    timeDifferenceLabel.setBounds (layout.timeDifferenceValue);

    segmentList.setBounds (layout.segmentList);

    inputModeLabel.setBounds (layout.inputModeLabel);
    inputModeButton.setBounds (layout.inputModeButton);

    const std::array<juce::Label*, 4> timingLabels { &startLabel, &endLabel, &durationLabel, &fpsLabel };
    const std::array<juce::Component*, 4> timingControls { &startEditor, &endEditor, &durationEditor, &fpsCombo };

    for (size_t i = 0; i < timingLabels.size(); ++i)
    {
        timingLabels[i]->setBounds (layout.timingLabels[i]);
        timingControls[i]->setBounds (layout.timingControls[i]);
    }

    modeSelector.setBounds (layout.modeSelector);

    timeSignatureLabel.setBounds (layout.timeSignatureLabel);
    numeratorEditor.setBounds (layout.numeratorEditor);
    denominatorCombo.setBounds (layout.denominatorCombo);
    tempoLabel.setBounds (layout.tempoLabel);
    tempoEditor.setBounds (layout.tempoEditor);
    tempoUpButton.setBounds (layout.tempoUp);
    tempoDownButton.setBounds (layout.tempoDown);
    barsLabel.setBounds (layout.barsLabel);
    barsEditor.setBounds (layout.barsEditor);
    barsUpButton.setBounds (layout.barsUp);
    barsDownButton.setBounds (layout.barsDown);

    clearAllButton.setBounds (layout.clearAll);
    copyResultButton.setBounds (layout.copyResult);
    exportCsvButton.setBounds (layout.exportCsv);
    helpButton.setBounds (layout.help);
    musicalModeButton.setBounds (layout.musicalMode);

    resultViewport.setBounds (layout.resultViewport);

    // Label::setFont repaints only when the font really changes.
    appTitleLabel.setFont (theme::monoFont (25.0f, juce::Font::bold));
    appSubtitleLabel.setFont (theme::sansFont (14.0f, juce::Font::bold));

    updateResultViewport();
}

void MainComponent::updateResultViewport()
{
    // A result up to 2 pixels taller than the viewport is shown whole, without a scroll bar.
    constexpr int scrollTolerance = 2;

    const auto width = juce::jmax (1, resultViewport.getWidth());
    const auto height = juce::jmax (1, resultViewport.getHeight());

    auto contentWidth = width;

    if (resultBox.getPreferredHeight (width) > height + scrollTolerance)
        contentWidth = juce::jmax (1, width - resultViewport.getScrollBarThickness());

    const auto needed = resultBox.getPreferredHeight (contentWidth);
    const auto scrolling = needed > height + scrollTolerance;

    resultViewport.setScrollBarsShown (scrolling, false, scrolling, false);
    resultBox.setSize (contentWidth, scrolling ? needed : resultViewport.getHeight());

    if (! scrolling)
        resultViewport.setViewPosition (0, 0);

    // Tab reaches the result only when there is something to scroll with the keys.
    resultViewport.setWantsKeyboardFocus (scrolling);
}

//==============================================================================
juce::RectangleList<int> MainComponent::getAreaCoveredByChildren()
{
    juce::RectangleList<int> covered;

    for (auto* child : std::initializer_list<juce::Component*> { &inputModeButton, &startEditor, &endEditor, &durationEditor, &fpsCombo, &numeratorEditor, &denominatorCombo, &tempoEditor, &barsEditor, &clearAllButton, &copyResultButton, &exportCsvButton, &helpButton, &musicalModeButton })
    {
        if (child->isVisible())
        {
            auto area = theme::AppLookAndFeel::getOpaqueArea (*child);
            area.offsetAll (child->getPosition());
            covered.add (area);
        }
    }

    if (resultViewport.isVisible() && resultViewport.getAlpha() >= 1.0f && resultBox.getAlpha() >= 1.0f)
    {
        // Only what the viewport shows of the box.
        auto area = resultBox.getOpaqueArea();
        area.offsetAll (getLocalPoint (&resultBox, juce::Point<int>()));
        area.clipTo (getLocalArea (&resultViewport, juce::Rectangle<int> (resultViewport.getViewWidth(), resultViewport.getViewHeight())));
        covered.add (area);
    }

    return covered;
}

void MainComponent::paint (juce::Graphics& g)
{
    const Backdrop backdrop (getLocalBounds());

    if (! theme::paintsAtDevicePixels (g))
    {
        backdrop.paintLayers (g);
    }
    else
    {
        // Where a child paints every pixel opaquely, the backdrop's rows would be painted over.
        const auto covered = getAreaCoveredByChildren();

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
