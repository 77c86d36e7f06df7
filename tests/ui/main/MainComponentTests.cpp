/*
 * Tests the main window: its child controls and their order, the labels and starting values, the
 * layout at the default and smallest sizes and at very short heights, the result viewport's scroll
 * bar, painting, and repaint areas. Each test builds a fresh MainComponent and finds controls by
 * position in test::controlsOf, using the Child enum as the index. Because the enum mirrors that
 * order, adding or moving a control means updating the enum, the boundsCases table and every test
 * that names the control.
 */
#include "MainComponentControls.h"
#include "TestHelpers.h"
#include "engine/Timecode.h"
#include "ui/main/MainComponent.h"

#include <gtest/gtest.h>

namespace spanmark
{
namespace
{
    /** The main component's controls in the order they are added (test::controlsOf: panel by
        panel, the segment list as one control), which is also their z-order (the arrow buttons
        must lie above the editors they sit on). The tooltip window is left out: it keeps itself
        on top of its siblings.
    */
    enum Child
    {
        // The first child; its value 0 is the index into childrenOf, and each following entry
        // counts up by one.
        logo,
        title,
        subtitle,
        timeDifferenceCaption,
        timeDifference,
        segmentList,
        inputModeLabel,
        startLabel,
        endLabel,
        durationLabel,
        fpsLabel,
        startEditor,
        endEditor,
        durationEditor,
        fpsCombo,
        inputModeButton,
        timeSignatureLabel,
        tempoLabel,
        barsLabel,
        numeratorEditor,
        tempoEditor,
        barsEditor,
        tempoUp,
        tempoDown,
        barsUp,
        barsDown,
        denominatorCombo,
        modeSelector,
        resultViewport,
        clearAllButton,
        copyResultButton,
        exportCsvButton,
        helpButton,
        musicalModeButton,
        keepingNotice,
        // Not a control but the count of controls. HasItsChildrenInOrder and
        // PlacesEveryChildAtTheDefaultSize compare the control list and the bounds table against
        // it.
        numChildren
    };

    // Calls test::controlsOf anew each time, so indexes always reflect the component's current
    // children.
    juce::Array<juce::Component*> childrenOf (const MainComponent& main)
    {
        return test::controlsOf (main);
    }

    /** A child's bounds in the main component's coordinates. */
    juce::Rectangle<int> boundsOf (const MainComponent& main, Child which)
    {
        // Indexing with an enum value past the list is not checked here; the count assertions in
        // the tests guard against that.
        return test::boundsInMain (main, *childrenOf (main)[(int) which]);
    }

    // Looks up a child by its enum slot and casts it to the type the test expects.
    template <typename ComponentType>
    ComponentType& child (const MainComponent& main, Child which)
    {
        auto* component = dynamic_cast<ComponentType*> (childrenOf (main)[(int) which]);
        // Records a readable failure before the throw, so the test log names the slot whose type
        // did not match.
        EXPECT_NE (component, nullptr) << "child " << (int) which << " has an unexpected type";

        // Throws instead of returning a null reference; googletest catches the exception and fails
        // only this test.
        if (component == nullptr)
            throw std::runtime_error ("unexpected child type");

        return *component;
    }

    //==============================================================================
    TEST (MainComponent, HasItsChildrenInOrderWithOneHiddenTooltipWindow)
    {
        MainComponent main;
        // Checked first, because every later lookup by Child index depends on the count being
        // right.
        ASSERT_EQ (childrenOf (main).size(), (int) numChildren);

        int tooltipWindows = 0;

        // Iterates the real children rather than controlsOf, so the tooltip window that the enum
        // leaves out is counted here.
        for (auto* c : main.getChildren())
        {
            if (dynamic_cast<juce::TooltipWindow*> (c) != nullptr)
            {
                ++tooltipWindows;
                EXPECT_FALSE (c->isVisible());
            }
            else
            {
                // The notice shows only while the recovery copy cannot be written.
                EXPECT_EQ (c->isVisible(), c != &main.getKeepingNotice());
            }
        }

        EXPECT_EQ (tooltipWindows, 1);

        // Component names, not button texts; the musical-mode button's name differs from its shown
        // text "Musical Mode".
        const std::pair<Child, const char*> buttons[] = {
            { tempoUp, "Tempo Up" },
            { tempoDown, "Tempo Down" },
            { barsUp, "Bars Up" },
            { barsDown, "Bars Down" },
            { inputModeButton, "Switch to Duration" },
            { clearAllButton, "Clear All" },
            { copyResultButton, "Copy Result" },
            { exportCsvButton, "Export CSV" },
            { helpButton, "Help" },
            { musicalModeButton, "Switch to Musical Mode" },
        };

        for (const auto& [which, name] : buttons)
            EXPECT_EQ (child<juce::Button> (main, which).getName(), name);

        // The four small steppers must be ArrowButtons, not plain buttons with a name.
        for (auto which : { tempoUp, tempoDown, barsUp, barsDown })
            EXPECT_NE (dynamic_cast<juce::ArrowButton*> (&child<juce::Button> (main, which)), nullptr);

        // Called only for the type check inside child; a mismatch throws and fails the test.
        child<SegmentListComponent> (main, segmentList);
        child<ModeSelectorComponent> (main, modeSelector);
        auto& viewport = child<juce::Viewport> (main, resultViewport);
        // The viewport's child must be the result box, because the scroll tests cast it without
        // checking.
        EXPECT_NE (dynamic_cast<ResultBoxComponent*> (viewport.getViewedComponent()), nullptr);
    }

    TEST (MainComponent, LabelsShowTheirTexts)
    {
        MainComponent main;

        // The title and captions are upper case in their text, not only in how they are drawn.
        const std::pair<Child, const char*> labels[] = {
            { title, "SPANMARK" },
            { subtitle, "FILM SCORING TIMECODE & TEMPO CALCULATOR" },
            { timeDifferenceCaption, "TIME DIFFERENCE" },
            { inputModeLabel, "INPUT MODE" },
            { startLabel, "START TIMECODE" },
            { endLabel, "END TIMECODE" },
            { durationLabel, "DURATION (SECONDS)" },
            { fpsLabel, "FPS" },
            { timeSignatureLabel, "TIME SIGNATURE" },
            { tempoLabel, "TEMPO (BPM)" },
            { barsLabel, "BARS" },
        };

        for (const auto& [which, text] : labels)
            EXPECT_EQ (child<juce::Label> (main, which).getText(), text);
    }

    //==============================================================================
    struct BoundsCase
    {
        // Which control the row describes.
        Child which;
        // Bounds in main-window coordinates at the default 1280 x 860 size.
        juce::Rectangle<int> at1280x860;
        // Bounds at the smallest size, 1100 x 680, which is 180 pixels narrower and 180 pixels
        // shorter.
        juce::Rectangle<int> at1100x680;
    };

    // Shows how the 180 spare pixels are shared: the title and the result box widen by all 180
    // (580 to 760, 786 to 966); the four timecode columns gain 45 each (178 to 223); the three
    // musical columns gain 60 each (218 to 278). In height only the segment list (568 to 748) and
    // the result viewport (122 to 302) grow, and the button row moves down by 180 (606 to 786).
    const BoundsCase boundsCases[] = {
        { logo, { 28, 22, 228, 54 }, { 28, 22, 228, 54 } },
        { title, { 282, 20, 760, 34 }, { 282, 20, 580, 34 } },
        { subtitle, { 282, 54, 760, 22 }, { 282, 54, 580, 22 } },
        { timeDifferenceCaption, { 1042, 25, 210, 16 }, { 862, 25, 210, 16 } },
        { timeDifference, { 1042, 45, 210, 34 }, { 862, 45, 210, 34 } },
        { segmentList, { 14, 108, 250, 748 }, { 14, 108, 250, 568 } },
        { inputModeLabel, { 292, 126, 110, 30 }, { 292, 126, 110, 30 } },
        { inputModeButton, { 402, 126, 156, 30 }, { 402, 126, 156, 30 } },
        { startLabel, { 292, 182, 223, 20 }, { 292, 182, 178, 20 } },
        { startEditor, { 292, 202, 223, 44 }, { 292, 202, 178, 44 } },
        { endLabel, { 533, 182, 223, 20 }, { 488, 182, 178, 20 } },
        { endEditor, { 533, 202, 223, 44 }, { 488, 202, 178, 44 } },
        { durationLabel, { 774, 182, 223, 20 }, { 684, 182, 178, 20 } },
        { durationEditor, { 774, 202, 223, 44 }, { 684, 202, 178, 44 } },
        { fpsLabel, { 1015, 182, 223, 20 }, { 880, 182, 178, 20 } },
        { fpsCombo, { 1015, 202, 223, 44 }, { 880, 202, 178, 44 } },
        { modeSelector, { 294, 278, 942, 60 }, { 294, 278, 762, 60 } },
        { timeSignatureLabel, { 298, 370, 278, 20 }, { 298, 370, 218, 20 } },
        { numeratorEditor, { 298, 390, 131, 44 }, { 298, 390, 101, 44 } },
        { denominatorCombo, { 445, 390, 131, 44 }, { 415, 390, 101, 44 } },
        { tempoLabel, { 626, 370, 278, 20 }, { 566, 370, 218, 20 } },
        { tempoEditor, { 626, 390, 278, 44 }, { 566, 390, 218, 44 } },
        { tempoUp, { 886, 394, 16, 18 }, { 766, 394, 16, 18 } },
        { tempoDown, { 886, 412, 16, 18 }, { 766, 412, 16, 18 } },
        { barsLabel, { 954, 370, 278, 20 }, { 834, 370, 218, 20 } },
        { barsEditor, { 954, 390, 278, 44 }, { 834, 390, 218, 44 } },
        { barsUp, { 1214, 394, 16, 18 }, { 1034, 394, 16, 18 } },
        { barsDown, { 1214, 412, 16, 18 }, { 1034, 412, 16, 18 } },
        { resultViewport, { 282, 462, 966, 302 }, { 282, 462, 786, 122 } },
        { clearAllButton, { 282, 786, 118, 44 }, { 282, 606, 118, 44 } },
        { copyResultButton, { 416, 786, 118, 44 }, { 416, 606, 118, 44 } },
        { exportCsvButton, { 550, 786, 118, 44 }, { 550, 606, 118, 44 } },
        { helpButton, { 684, 786, 118, 44 }, { 684, 606, 118, 44 } },
        { musicalModeButton, { 1104, 786, 144, 44 }, { 924, 606, 144, 44 } },
        { keepingNotice, { 28, 0, 1224, 20 }, { 28, 0, 1044, 20 } },
    };

    // Checks every MainPanel: it is transparent, lets clicks in its empty space pass through to
    // the window, and fully contains its controls.
    TEST (MainComponentPanels, PaintNothingAndLeaveTheClicksBetweenTheirControlsToTheWindow)
    {
        MainComponent main;
        // Finds the controls by name for the checks after the loop.
        test::MainComponentControls controls (main);
        int panels = 0;

        for (auto* child : main.getChildren())
        {
            // Children that are not panels, such as the header labels and the tooltip window, are
            // skipped.
            auto* panel = dynamic_cast<MainPanel*> (child);

            if (panel == nullptr)
                continue;

            ++panels;
            SCOPED_TRACE (panel->getBounds().toString());
            EXPECT_FALSE (panel->isOpaque());

            // The initial values are the opposite of what is expected, so the assertions show that
            // the call overwrote both.
            bool clicksOnPanel = true, clicksOnControls = false;
            panel->getInterceptsMouseClicks (clicksOnPanel, clicksOnControls);
            EXPECT_FALSE (clicksOnPanel);
            EXPECT_TRUE (clicksOnControls);

            // Cleared to fully transparent, so any pixel the panel's paint draws gives a nonzero
            // alpha.
            juce::Image image (juce::Image::ARGB, panel->getWidth(), panel->getHeight(), true);
            {
                juce::Graphics g (image);
                panel->paint (g);
            }

            // Checks every third pixel in each direction, which keeps the loop cheap while still
            // catching any fill or border. ASSERT stops at the first painted pixel instead of
            // reporting thousands.
            for (int y = 0; y < image.getHeight(); y += 3)
                for (int x = 0; x < image.getWidth(); x += 3)
                    ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;

            // Nothing of a control is cut off by its panel.
            for (auto* control : panel->getChildren())
                EXPECT_TRUE (panel->getLocalBounds().contains (control->getBounds())) << control->getBounds().toString();
        }

        // The window has five panels; a change to the panel structure must update this count.
        EXPECT_EQ (panels, 5);

        // The result's focus ring, 3 pixels outside the viewport, is not cut off either.
        const auto& viewport = controls.resultViewport;
        // expanded (3) grows the viewport by 3 pixels on every side; the parent panel must still
        // contain that larger rectangle.
        EXPECT_TRUE (viewport.getParentComponent()->getLocalBounds().contains (viewport.getBounds().expanded (3)));

        // Beside the input-mode switch and below the header's text, a click is the window's (a
        // component that is not visible takes no clicks at all).
        main.setVisible (true);
        // (1000, 140) lies to the right of the input-mode switch, which ends at x 558, and on its
        // row (y 126 to 156), so only the window is under it.
        EXPECT_EQ (main.getComponentAt (1000, 140), &main);
        EXPECT_EQ (main.getComponentAt (700, 96), &main);
        // The control itself still takes clicks, so the panel above lets clicks reach its
        // controls.
        EXPECT_EQ (main.getComponentAt (test::boundsInMain (main, controls.inputModeButton).getCentre()), &controls.inputModeButton);
    }

    TEST (MainComponentLayout, PlacesEveryChildAtTheDefaultSize)
    {
        MainComponent main;
        // A freshly built MainComponent sizes itself to 1280 x 860 with no setSize call.
        ASSERT_EQ (main.getWidth(), 1280);
        ASSERT_EQ (main.getHeight(), 860);
        // The table must have exactly one row per control, so no control can be left without a
        // checked position.
        ASSERT_EQ (std::size (boundsCases), (size_t) numChildren);

        for (const auto& c : boundsCases)
            EXPECT_EQ (boundsOf (main, c.which), c.at1280x860) << "child " << (int) c.which;
    }

    TEST (MainComponentLayout, PlacesEveryChildAtTheSmallestWindowSize)
    {
        MainComponent main;
        // The default-size test checks the other column of the same table.
        main.setSize (1100, 680);

        for (const auto& c : boundsCases)
            EXPECT_EQ (boundsOf (main, c.which), c.at1100x680) << "child " << (int) c.which;
    }

    // As the window gets shorter, the result viewport gives up its height first, then the button
    // row, then the musical row.
    TEST (MainComponentLayout, ShortWindowsShrinkTheResultFirstThenTheRowsFromTheBottom)
    {
        MainComponent main;

        // 558 pixels of fixed rows leave the result viewport nothing.
        main.setSize (1280, 558);
        EXPECT_EQ (child<juce::Viewport> (main, resultViewport).getHeight(), 0);
        // The button row moves up by the viewport's lost 302 pixels: 786 minus 302 gives y 484.
        EXPECT_EQ (boundsOf (main, clearAllButton), juce::Rectangle<int> (282, 484, 118, 44));

        // Then the button row goes, and the musical row loses height.
        main.setSize (1280, 400);
        // At 400 pixels the button row has lost its whole height.
        EXPECT_EQ (child<juce::Button> (main, clearAllButton).getHeight(), 0);
        // The mode selector above keeps its default bounds; only rows below it have shrunk so far.
        EXPECT_EQ (boundsOf (main, modeSelector), juce::Rectangle<int> (294, 278, 942, 60));
        // The time-signature label keeps its position but has no height left.
        EXPECT_EQ (boundsOf (main, timeSignatureLabel), juce::Rectangle<int> (298, 370, 278, 0));

        // Even a zero-size window must give no control a negative width or height.
        main.setSize (0, 0);
        for (auto* c : childrenOf (main))
            EXPECT_TRUE (c->getWidth() >= 0 && c->getHeight() >= 0);
    }

    //==============================================================================
    /** Resizes the component so that its result viewport is the given number of pixels shorter
        than the result box wants to be at the viewport's full width.
    */
    void makeResultTallerThanViewportBy (MainComponent& main, int pixels)
    {
        // Looks up the viewport and the result box the viewport wraps.
        auto& viewport = child<juce::Viewport> (main, resultViewport);
        auto& box = *dynamic_cast<ResultBoxComponent*> (viewport.getViewedComponent());

        // Everything but the viewport is fixed height: 558 pixels.
        const auto preferred = box.getPreferredHeight (viewport.getWidth());
        // Height is 558 fixed pixels plus the box's preferred height minus the requested
        // shortfall. If the preferred height is 302 and pixels is 3, the window is 857 high and
        // the viewport 299.
        main.setSize (1280, 558 + preferred - pixels);
        // ASSERT aborts the calling test if the layout did not give the viewport exactly this
        // height, since the scroll checks would then be meaningless.
        ASSERT_EQ (viewport.getHeight(), preferred - pixels);
    }

    // A result up to 2 pixels taller than the viewport is squeezed to fit, with no scroll bar.
    TEST (MainComponentResultViewport, ShowsNoScrollBarForAResultAtMostTwoPixelsTaller)
    {
        MainComponent main;
        makeResultTallerThanViewportBy (main, 2);

        auto& viewport = child<juce::Viewport> (main, resultViewport);
        auto* box = viewport.getViewedComponent();

        EXPECT_FALSE (viewport.isVerticalScrollBarShown());
        EXPECT_FALSE (viewport.getVerticalScrollBar().isVisible());
        EXPECT_FALSE (viewport.isHorizontalScrollBarShown());
        // The box fills the viewport exactly: it is as wide and, despite wanting 2 more pixels, as
        // high.
        EXPECT_EQ (box->getWidth(), viewport.getWidth());
        EXPECT_EQ (box->getHeight(), viewport.getHeight());
        // The view stays at the top-left corner because nothing scrolls.
        EXPECT_EQ (viewport.getViewPosition(), juce::Point<int>());
    }

    // One pixel more than the tolerance: the vertical scroll bar appears and the box gets narrower
    // to make room for it.
    TEST (MainComponentResultViewport, ScrollsAResultThreePixelsTallerInANarrowedBox)
    {
        MainComponent main;
        makeResultTallerThanViewportBy (main, 3);

        auto& viewport = child<juce::Viewport> (main, resultViewport);
        auto& box = *dynamic_cast<ResultBoxComponent*> (viewport.getViewedComponent());
        // The box's width once the vertical scroll bar takes its thickness from the viewport.
        const auto narrowed = viewport.getWidth() - viewport.getScrollBarThickness();

        EXPECT_TRUE (viewport.isVerticalScrollBarShown());
        EXPECT_TRUE (viewport.getVerticalScrollBar().isVisible());
        EXPECT_FALSE (viewport.isHorizontalScrollBarShown());
        EXPECT_GT (viewport.getScrollBarThickness(), 0);
        EXPECT_EQ (box.getWidth(), narrowed);
        // The box's height is its preferred height at the narrower width, not the viewport height,
        // so the extra part scrolls.
        EXPECT_EQ (box.getHeight(), box.getPreferredHeight (narrowed));

        // Growing the window again takes the scroll bar away and refills the viewport.
        main.setSize (1280, 860);
        // Makes sure the default-size result fits within the 2-pixel tolerance, so the checks
        // below are testing the tolerance.
        ASSERT_LE (box.getPreferredHeight (966), 302 + 2);
        EXPECT_FALSE (viewport.isVerticalScrollBarShown());
        // The box is again exactly the full 966 x 302 viewport.
        EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (0, 0, 966, 302));
    }

    //==============================================================================
    TEST (MainComponentConstruction, ShowsTheFirstSegment)
    {
        MainComponent main;
        EXPECT_EQ (main.getWidth(), 1280);
        EXPECT_EQ (main.getHeight(), 860);

        // Values of the first segment as shown on start: a 10-second span, 4/4 at 120 BPM, 8 bars.
        const std::pair<Child, const char*> editors[] = {
            { startEditor, "00:00:00:00" },
            { endEditor, "00:00:10:00" },
            { durationEditor, "10.000" },
            { numeratorEditor, "4" },
            { tempoEditor, "120.000" },
            { barsEditor, "8" },
        };

        for (const auto& [which, text] : editors)
            EXPECT_EQ (child<juce::TextEditor> (main, which).getText(), text);

        EXPECT_EQ (child<juce::ComboBox> (main, fpsCombo).getText(), "24");
        // Item IDs start at 1, so ID 2 is the second frame rate, "24".
        EXPECT_EQ (child<juce::ComboBox> (main, fpsCombo).getSelectedId(), 2);
        EXPECT_EQ (child<juce::ComboBox> (main, denominatorCombo).getText(), "4");
        // ID 3 is the third denominator in 1, 2, 4, ..., which is "4".
        EXPECT_EQ (child<juce::ComboBox> (main, denominatorCombo).getSelectedId(), 3);
        EXPECT_EQ (child<juce::Label> (main, timeDifference).getText(), "10.000 s");
        EXPECT_EQ (child<juce::Button> (main, inputModeButton).getButtonText(), "SWITCH TO DURATION");
        EXPECT_EQ (child<juce::Button> (main, musicalModeButton).getButtonText(), "Musical Mode");

        // Bars / Beats computes the bars: the bars input is dimmed, the tempo input is not; with
        // timecode input the duration editor is dimmed too.
        EXPECT_FALSE (child<juce::TextEditor> (main, barsEditor).isEnabled());
        // The bars stepper is disabled along with its editor.
        EXPECT_FALSE (child<juce::Button> (main, barsUp).isEnabled());
        EXPECT_TRUE (child<juce::TextEditor> (main, tempoEditor).isEnabled());
        EXPECT_TRUE (child<juce::TextEditor> (main, startEditor).isEnabled());
        EXPECT_FALSE (child<juce::TextEditor> (main, durationEditor).isEnabled());
    }

    // The frame-rate combo lists getFrameRates() in order, with IDs from 1. The denominator combo
    // lists the six powers of two from 1 to 32.
    TEST (MainComponentConstruction, CombosListFrameRatesAndDenominatorsWithIdsFromOne)
    {
        MainComponent main;

        auto& fps = child<juce::ComboBox> (main, fpsCombo);
        const auto& rates = getFrameRates();
        // Both counts are asserted first, so the loop can use the combo's index on rates.
        ASSERT_EQ (fps.getNumItems(), 14);
        ASSERT_EQ (rates.size(), (size_t) 14);

        for (int i = 0; i < fps.getNumItems(); ++i)
        {
            EXPECT_EQ (fps.getItemText (i), rates[(size_t) i].label);
            EXPECT_EQ (fps.getItemId (i), i + 1);
        }

        // Spot checks pin the order: the first 11 rates (0 to 10) end at "60", and the three NDF
        // variants come after them.
        EXPECT_EQ (fps.getItemText (0), "23.976");
        EXPECT_EQ (fps.getItemText (10), "60");
        EXPECT_EQ (fps.getItemText (11), "23.976 NDF");
        EXPECT_EQ (fps.getItemText (13), "59.94 NDF");
        EXPECT_EQ (fps.getTooltip(), "NDF: timecode as editors and DAWs count it; 23.976, 29.97, 59.94: wall-clock seconds + frames");

        auto& denominator = child<juce::ComboBox> (main, denominatorCombo);
        const juce::StringArray denominators { "1", "2", "4", "8", "16", "32" };
        ASSERT_EQ (denominator.getNumItems(), denominators.size());

        for (int i = 0; i < denominator.getNumItems(); ++i)
        {
            EXPECT_EQ (denominator.getItemText (i), denominators[i]);
            EXPECT_EQ (denominator.getItemId (i), i + 1);
        }
    }

    // Each editor keeps only the characters that its kind of input allows.
    TEST (MainComponentConstruction, EditorsDropCharactersTheyDoNotAllow)
    {
        struct Case
        {
            Child which;
            const char* typed;
            const char* kept;
            const char* placeholder;
        };

        // For example, the start editor keeps digits, ':' and ';' and drops '.', the space, 'x'
        // and '-', so "01:02;03.04 x-5" becomes "01:02;03045". The numerator and bars editors keep
        // only digits, and the tempo editor keeps digits and a comma but no minus.
        const Case cases[] = {
            { startEditor, "01:02;03.04 x-5", "01:02;03045", "00:00:00:00" },
            { endEditor, "1a:2b;3", "1:2;3", "00:00:10:00" },
            { durationEditor, "12.5:;s,7", "12.5,7", "0.000" }, // a comma is a decimal point
            { numeratorEditor, "7/8.5", "785", "4" },
            { tempoEditor, "-128,5 bpm", "128,5", "120.000" },
            { barsEditor, "+16.0", "160", "8" },
        };

        MainComponent main;

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.typed);
            auto& editor = child<juce::TextEditor> (main, c.which);
            EXPECT_FALSE (editor.isMultiLine());
            // The placeholder is the text shown while the editor is empty.
            EXPECT_EQ (editor.getTextToShowWhenEmpty(), c.placeholder);

            // Clears the editor without sending a change notification, so the case's typed text
            // goes into an empty editor.
            editor.setText ({}, false);
            // insertTextAtCaret goes through the editor's input filter, the same path as typing.
            editor.insertTextAtCaret (c.typed);
            EXPECT_EQ (editor.getText(), c.kept);
        }
    }

    // Steppers act on press and never take keyboard focus, so the caret stays in the editor being
    // stepped.
    TEST (MainComponentConstruction, ArrowButtonsFireOnMouseDownAndLeaveTheFocusInTheEditor)
    {
        MainComponent main;

        for (auto which : { tempoUp, tempoDown, barsUp, barsDown })
        {
            auto& button = child<juce::Button> (main, which);
            EXPECT_TRUE (button.getTriggeredOnMouseDown());
            EXPECT_FALSE (button.getWantsKeyboardFocus());
        }

        // Keyboard focus needs a window on the desktop, so the rest of the test is skipped on
        // headless machines.
        if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
            GTEST_SKIP() << "no display to put a window on";

        main.setVisible (true);
        // Gives the component a native window so that it can hold keyboard focus.
        main.addToDesktop (0);

        auto& tempo = child<juce::TextEditor> (main, tempoEditor);
        tempo.grabKeyboardFocus();
        // Checks the starting state: the tempo editor, or one of its children, has the focus.
        ASSERT_TRUE (tempo.hasKeyboardFocus (true));

        // A mouse click asks the clicked component for the focus in the same way.
        child<juce::Button> (main, tempoUp).grabKeyboardFocus();
        EXPECT_TRUE (tempo.hasKeyboardFocus (true));

        // Removes the native window before the component is destroyed.
        main.removeFromDesktop();
    }

    //==============================================================================
    bool isNear (juce::Colour actual, juce::Colour expected, int tolerance)
    {
        // Compares only red, green and blue, each within tolerance. Alpha is ignored because
        // snapshots are taken of opaque painting.
        return std::abs ((int) actual.getRed() - (int) expected.getRed()) <= tolerance
               && std::abs ((int) actual.getGreen() - (int) expected.getGreen()) <= tolerance
               && std::abs ((int) actual.getBlue() - (int) expected.getBlue()) <= tolerance;
    }

    int greenOverRed (juce::Colour c)
    {
        // Positive for greenish pixels. The tests use it to detect the green accent and glow
        // against the neutral panels.
        return (int) c.getGreen() - (int) c.getRed();
    }

    // Snapshots the whole window at both checked sizes, saves each as a PNG, and checks a few
    // pixels of the header and the bottom edge.
    TEST (MainComponentPainting, PaintsTheWholeWindowAtBothSizes)
    {
        MainComponent main;

        for (const auto size : { juce::Point<int> (1280, 860), juce::Point<int> (1100, 680) })
        {
            main.setSize (size.x, size.y);
            const auto image = test::snapshot (main);
            ASSERT_EQ (image.getWidth(), size.x);
            ASSERT_EQ (image.getHeight(), size.y);
            // Saves the image under a name that includes its size; the pixel checks do not depend
            // on the saved file.
            test::writePng (image, "main_component_" + juce::String (size.x) + "x" + juce::String (size.y));

            // The accent strip lies along the bottom 2 pixels of the header card, from x 36, at
            // most 220 wide.
            EXPECT_GT (greenOverRed (image.getPixelAt (100, 90)), 25);
            // The header card spans y 12 to 92, so its bottom 2 rows are y 90 and 91. The strip
            // runs from x 36 to at most 256, so x 250 lies on it and x 300 does not. y 88 is above
            // the strip.
            EXPECT_GT (greenOverRed (image.getPixelAt (250, 91)), 10);
            EXPECT_LT (greenOverRed (image.getPixelAt (300, 90)), 10);
            EXPECT_LT (greenOverRed (image.getPixelAt (100, 88)), 10);

            // The bottom edge is the background gradient's lower colour.
            EXPECT_TRUE (isNear (image.getPixelAt (size.x - 10, size.y - 1), theme::palette::background, 2));
        }
    }

    // The onFirstPaint callback runs on the first paint only, and is then cleared.
    TEST (MainComponentPainting, CallsOnFirstPaintOnceWithTheFirstPaint)
    {
        MainComponent main;
        auto calls = 0;
        main.onFirstPaint = [&calls]
        { ++calls; };

        main.setSize (1100, 680);
        // Resizing alone does not paint.
        EXPECT_EQ (calls, 0);

        test::snapshot (main);
        test::snapshot (main);
        // Two snapshots give one call; the callback is reset to nullptr after its one call.
        EXPECT_EQ (calls, 1);
        EXPECT_EQ (main.onFirstPaint, nullptr);
    }

    // Samples pairs of pixels on either side of the header card's left, bottom and top edges.
    TEST (MainComponentPainting, TheHeaderCardCoversTheGlow)
    {
        MainComponent main;
        const auto image = test::snapshot (main);

        // Inside the header card (14, 12, 1252, 80) its near-opaque panel colours hide the green
        // glow of the top-left corner; just outside the card the glow shows.
        const std::pair<juce::Point<int>, juce::Point<int>> insideAndOutside[] = {
            { { 20, 50 }, { 6, 50 } },
            { { 160, 86 }, { 160, 100 } },
            { { 160, 16 }, { 160, 6 } },
        };

        for (const auto& [inside, outside] : insideAndOutside)
        {
            const auto card = image.getPixelAt (inside.x, inside.y);
            const auto backdrop = image.getPixelAt (outside.x, outside.y);
            // Inside the card the colour is the panel colour within 2 per channel.
            EXPECT_TRUE (isNear (card, theme::palette::panel, 2)) << inside.toString() << ": " << card.toString();
            // Outside the card the backdrop must be at least 4 points greener than the card, which
            // shows that the glow is hidden inside the card.
            EXPECT_GE (greenOverRed (backdrop), greenOverRed (card) + 4) << outside.toString() << ": " << backdrop.toString();
        }
    }

    TEST (MainComponentPainting, DrawsAOnePixelDividerAboveTheButtons)
    {
        MainComponent main;
        const auto image = test::snapshot (main);

        // The button slab starts at y 776; the divider is its third pixel row, inset 4 pixels
        // from the content's sides (282 to 1248).
        const auto above = image.getPixelAt (700, 777);
        // Rows 777, 778 and 779 of the slab starting at y 776: the divider is the middle one.
        const auto divider = image.getPixelAt (700, 778);
        const auto below = image.getPixelAt (700, 779);

        // The divider is at least 5 green points above both neighbours, and the neighbours match
        // each other.
        EXPECT_GE (divider.getGreen(), above.getGreen() + 5);
        EXPECT_GE (divider.getGreen(), below.getGreen() + 5);
        EXPECT_TRUE (isNear (above, below, 1));
        // Content starts at x 282; with the 4-pixel inset the divider starts at 286. So x 284
        // shows the plain slab and x 287 shows the divider.
        EXPECT_TRUE (isNear (image.getPixelAt (284, 778), above, 1));
        EXPECT_FALSE (isNear (image.getPixelAt (287, 778), above, 1));
    }

    //==============================================================================
    /** Stands in for a component's cached image to record the areas it is asked to repaint. */
    class RepaintRecorder final : public juce::CachedComponentImage
    {
    public:
        // Keeps a reference to the component only to clip areas to its local bounds; the component
        // must outlive the recorder.
        explicit RepaintRecorder (juce::Component& c)
            : component (c)
        {
        }

        // Draws nothing, since only the invalidations are recorded.
        void paint (juce::Graphics&) override {}
        void releaseResources() override {}

        // A full invalidation is recorded as the component's whole local area.
        bool invalidateAll() override
        {
            dirty.add (component.getLocalBounds());
            return true;
        }

        // Clips the area to the component, so repaints that spill past its edges do not inflate
        // the measured area.
        bool invalidate (const juce::Rectangle<int>& area) override
        {
            dirty.add (area.getIntersection (component.getLocalBounds()));
            return true;
        }

        // Every area invalidated since the last clear. A RectangleList merges overlapping areas.
        juce::RectangleList<int> dirty;

    private:
        juce::Component& component;
    };

    // Records which parts of the window a tempo edit asks to repaint.
    TEST (MainComponentRepaint, ATempoEditRepaintsTheEditorTheResultAndTheListOnly)
    {
        MainComponent main;
        test::MainComponentControls controls (main);
        // Flushes the messages queued during construction, so their repaints are not counted as
        // the edit's.
        main.getAppState().dispatchPendingMessages();

        // Only a visible component passes its children's repaints on.
        main.setVisible (true);
        auto* recorder = new RepaintRecorder (main);
        // The component takes ownership of the recorder; the reset to nullptr at the end deletes
        // it.
        main.setCachedComponentImage (recorder);

        // Installing it asks for a whole repaint.
        recorder->dirty.clear();

        // setText with false sends no notification, so the change handler is called next by hand,
        // as typing would call it.
        controls.tempoEditor.setText ("97", false);
        controls.tempoEditor.onTextChange();
        // Lets the state update queued by the edit reach the result and the segment list before
        // the areas are checked.
        main.getAppState().dispatchPendingMessages();
        // Confirms the edit reached the selected segment, so an empty dirty list would not pass
        // for a minimal repaint.
        ASSERT_EQ (controls.selected().tempoBpm, 97.0);

        const auto& dirty = recorder->dirty;
        // Sums the rectangle areas in 64 bits, since the width times height of large areas can be
        // added many times over.
        juce::int64 area = 0;

        for (const auto& r : dirty)
            area += (juce::int64) r.getWidth() * r.getHeight();

        // What shows the new tempo is repainted...
        EXPECT_TRUE (dirty.containsRectangle (controls.boundsInMain (controls.tempoEditor)));
        const auto viewport = controls.boundsInMain (controls.resultViewport);
        // Uses the view width and height, which leave out any scroll bars, so a scroll bar that is
        // not repainted does not fail the check.
        EXPECT_TRUE (dirty.containsRectangle ({ viewport.getX(), viewport.getY(), controls.resultViewport.getViewWidth(), controls.resultViewport.getViewHeight() }));
        EXPECT_TRUE (dirty.intersectsRectangle (controls.boundsInMain (controls.segmentList)));

        // ...and the rest of the window is left alone.
        EXPECT_LT (area, (juce::int64) main.getWidth() * main.getHeight() / 2);
        // Nothing in the top 100 rows, where the header is, is repainted.
        EXPECT_FALSE (dirty.intersectsRectangle ({ 0, 0, main.getWidth(), 100 }));
        EXPECT_FALSE (dirty.intersectsRectangle (controls.boundsInMain (controls.startEditor)));
        EXPECT_FALSE (dirty.intersectsRectangle (controls.boundsInMain (controls.clearAllButton)));

        main.setCachedComponentImage (nullptr);
    }
} // namespace
} // namespace spanmark
