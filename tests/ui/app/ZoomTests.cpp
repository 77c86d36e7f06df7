/*
 * Tests the zoom steps and how the main component applies them. It covers stepping and rounding to
 * the fixed list of percentages, the starting zoom taken from the desktop's font resolution, and
 * the zoom commands driving the process-wide desktop scale factor. It also covers keeping a chosen
 * zoom in the settings file between runs and refitting the window on each step. Tests that change
 * the scale hold a DesktopScaleReset so that later tests start at 100 %, and tests that need a
 * real window skip when there is no display.
 */
#include "AlertTestSupport.h"
#include "MainComponentControls.h"
#include "TestHelpers.h"
#include "ui/app/MainWindow.h"
#include "ui/app/WindowContentViewport.h"
#include "ui/app/WindowFitting.h"
#include "ui/app/Zoom.h"
#include "ui/commands/AppCommands.h"
#include "ui/main/MainComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace spanmark
{
namespace
{
    /** Puts the desktop back at 100 % however the test ends: the scale is the whole process's. */
    struct DesktopScaleReset
    {
        DesktopScaleReset() = default;

        // Runs on every exit from the test's scope, including an assertion that returns early, so
        // no other test inherits a changed scale.
        ~DesktopScaleReset()
        {
            juce::Desktop::getInstance().setGlobalScaleFactor (1.0f);
        }

        JUCE_DECLARE_NON_COPYABLE (DesktopScaleReset)
    };

    struct ScratchFolder
    {
        ScratchFolder()
        {
            folder.createDirectory();
        }

        ~ScratchFolder()
        {
            folder.deleteRecursively();
        }

        // getNonexistentChildFile picks a name that is not yet taken, so a folder left by another
        // run is never reused; the destructor deletes the folder with everything in it.
        juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("spanmark_zoom", {}, false);

        JUCE_DECLARE_NON_COPYABLE (ScratchFolder)
    };

    // Asks the command table to fill in the command's info and reads its disabled flag, the same
    // state a menu would show.
    bool isEnabled (MainComponent& main, juce::CommandID id)
    {
        juce::ApplicationCommandInfo info (id);
        main.getCommandTable().getCommandInfo (id, info);
        return (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
    }

    //==============================================================================
    TEST (Zoom, StepsRunFrom75To200AndStopAtTheEnds)
    {
        // The loop ends only when zoomStepIn reaches largestZoom, and it collects each step on the
        // way up from 75.
        std::vector<int> in { 75 };
        for (auto zoom = 75; zoom < largestZoom;)
            in.push_back (zoom = zoomStepIn (zoom));

        EXPECT_EQ (in, (std::vector<int> { 75, 90, 100, 110, 125, 150, 175, 200 }));
        EXPECT_EQ (zoomStepIn (200), 200);
        EXPECT_EQ (zoomStepOut (75), 75);
        EXPECT_EQ (zoomStepOut (100), 90);
        EXPECT_EQ (zoomStepOut (200), 175);

        // Rounding to the nearest step: a value exactly halfway goes to the smaller step, values
        // beyond either end clamp to 75 or 200, and zero, negatives, NaN and infinity fall back to
        // 100, unlike the very large but finite 1.0e12.
        const struct
        {
            double percent;
            int step;
        } nearest[] = {
            { 100.0, 100 },
            { 104.9, 100 },
            { 105.0, 100 }, // halfway: the smaller
            { 105.1, 110 },
            { 160.0, 150 },
            { 10.0, 75 },
            { 1.0e12, 200 },
            { 0.0, 100 },
            { -150.0, 100 },
            { std::numeric_limits<double>::quiet_NaN(), 100 },
            { std::numeric_limits<double>::infinity(), 100 },
        };

        for (const auto& c : nearest)
            EXPECT_EQ (nearestZoomStep (c.percent), c.step) << c.percent;
    }

    TEST (Zoom, TheDesktopsFontResolutionGivesTheStartingZoom)
    {
        // The expected zoom is the resolution over 96, as a percentage, snapped to a step. For
        // example, 144 gives 150, and 288 would be 300, so it is clamped to 200. A missing or zero
        // resolution gives 100.
        const struct
        {
            std::optional<double> dpi;
            int zoom;
        } cases[] = {
            { std::nullopt, 100 },
            { 96.0, 100 },
            { 192.0, 200 }, // Xft/DPI 196608
            { 144.0, 150 },
            { 120.0, 125 },
            { 72.0, 75 },
            { 288.0, 200 },
            { 0.0, 100 },
        };

        for (const auto& c : cases)
            EXPECT_EQ (zoomForDesktopDpi (c.dpi), c.zoom) << c.dpi.value_or (-1.0);
    }

    TEST (Zoom, TheCommandsStepTheDesktopScaleAndAreDisabledAtTheLimits)
    {
        DesktopScaleReset reset;
        MainComponent main;
        // The desktop's own zoom, which actualSize returns to; the last step expects whatever this
        // value is.
        const auto desktop = main.getDesktopZoom();
        auto refits = 0;
        main.onZoomChanged = [&refits]
        { ++refits; };

        // Starts from a known 100 % and clears any refit this setZoom caused, so the count below
        // covers only the command steps.
        main.setZoom (100);
        refits = 0;
        auto& table = main.getCommandTable();

        const struct
        {
            commands::Id command;
            int zoom;
        } steps[] = {
            { commands::zoomIn, 110 },
            { commands::zoomIn, 125 },
            { commands::zoomIn, 150 },
            { commands::zoomIn, 175 },
            { commands::zoomIn, 200 },
            { commands::zoomIn, 200 }, // disabled: nothing happens
            { commands::zoomOut, 175 },
            { commands::actualSize, desktop },
        };

        auto expectedRefits = 0;

        for (const auto& step : steps)
        {
            const auto before = main.getZoom();
            table.invoke (step.command);
            // A step counts one refit when the zoom moved. actualSize counts one even when the
            // zoom already equals the desktop's. The second zoomIn at 200 changes nothing, so it
            // adds none.
            expectedRefits += main.getZoom() != before || step.command == commands::actualSize ? 1 : 0;

            EXPECT_EQ (main.getZoom(), step.zoom) << step.command;
            // The zoom is applied as the global scale factor, so 175 % must read back as 1.75.
            EXPECT_FLOAT_EQ (juce::Desktop::getInstance().getGlobalScaleFactor(), (float) step.zoom / 100.0f);
            EXPECT_EQ (refits, expectedRefits);
        }

        // Checks each limit in turn: zoomIn is off only at 200, zoomOut only at 75, and actualSize
        // only at the desktop's zoom.
        for (auto zoom : { 75, 200, desktop })
        {
            main.setZoom (zoom);
            EXPECT_EQ (isEnabled (main, commands::zoomIn), zoom < 200) << zoom;
            EXPECT_EQ (isEnabled (main, commands::zoomOut), zoom > 75) << zoom;
            EXPECT_EQ (isEnabled (main, commands::actualSize), zoom != desktop) << zoom;
        }

        // Invoking the disabled zoomOut at 75 must leave the zoom where it is.
        main.setZoom (75);
        table.invoke (commands::zoomOut);
        EXPECT_EQ (main.getZoom(), 75);
    }

    TEST (Zoom, IsKeptWithTheRecentListForTheNextRun)
    {
        DesktopScaleReset reset;
        ScratchFolder scratch;
        // The settings file the main component writes in the scratch folder; the test reads it as
        // raw text to see whether the zoom key is present.
        const auto settings = scratch.folder.getChildFile ("Spanmark.settings");

        {
            MainComponent main (scratch.folder);
            EXPECT_EQ (main.getZoom(), main.getDesktopZoom());
            main.getCommandTable().invoke (commands::zoomOut);
            main.getCommandTable().invoke (commands::zoomOut);
        }

        // The scoped main component is gone by here, so anything it wrote when destroyed is
        // already in the file. The expected zoom, two steps out from the desktop's, is worked out
        // with a separate main component.
        const auto chosen = zoomStepOut (zoomStepOut (MainComponent().getDesktopZoom()));
        EXPECT_TRUE (settings.loadFileAsString().contains ("zoomPercent"));

        {
            MainComponent main (scratch.folder);
            EXPECT_EQ (main.getZoom(), chosen);

            // Back at the desktop's own zoom nothing is kept: the desktop decides again.
            main.getCommandTable().invoke (commands::actualSize);
            EXPECT_FALSE (settings.loadFileAsString().contains ("zoomPercent"));
        }

        // A zoom edited by hand becomes the nearest step; one that is no number is ignored.
        const struct
        {
            const char* value;
            int zoom;
        } edited[] = { { "160", 150 }, { "9999", 200 }, { "ninety", 0 }, { "-90", 0 }, { "", 0 } };

        // An expected zoom of 0 marks a value that must be ignored, in which case the desktop zoom
        // is expected instead. By contrast, 160 rounds to 150 and 9999 clamps to 200.
        for (const auto& c : edited)
        {
            juce::PropertiesFile::Options options;
            // Writes the value straight into the same settings file, as a hand edit would, before
            // a new main component reads it.
            juce::PropertiesFile file (settings, options);
            file.setValue ("zoomPercent", juce::String (c.value));
            ASSERT_TRUE (file.save());

            MainComponent main (scratch.folder);
            EXPECT_EQ (main.getZoom(), c.zoom > 0 ? c.zoom : main.getDesktopZoom()) << c.value;
        }
    }

    TEST (Zoom, ShortcutsThatAreCharactersZoomFromAFocusedEditorWithoutTyping)
    {
        if (! test::hasDisplay())
            GTEST_SKIP() << "no display to put a window on";

        DesktopScaleReset reset;
        MainComponent main;
        main.setZoom (100);
        test::MainComponentControls controls (main);
        main.setVisible (true);
        // Putting the component on the desktop gives it a peer, and the key presses below are
        // delivered through that peer.
        main.addToDesktop (0);

        controls.tempoEditor.grabKeyboardFocus();
        ASSERT_TRUE (controls.tempoEditor.hasKeyboardFocus (false));
        const auto text = controls.tempoEditor.getText();

        // As the window system delivers them: with the character the key would type.
        const auto command = juce::ModifierKeys::commandModifier;
        // '=' with the command modifier zooms in from 100 to 110. The two '-' presses then step
        // down through 100 to 90, and the editor's text must have taken none of these characters.
        main.getPeer()->handleKeyPress (juce::KeyPress ('=', command, '='));
        EXPECT_EQ (main.getZoom(), 110);
        main.getPeer()->handleKeyPress (juce::KeyPress ('-', command, '-'));
        main.getPeer()->handleKeyPress (juce::KeyPress ('-', command, '-'));
        EXPECT_EQ (main.getZoom(), 90);
        EXPECT_EQ (controls.tempoEditor.getText(), text);

        // A character that is no shortcut is still the editor's; plain typing too.
        main.getPeer()->handleKeyPress (juce::KeyPress ('7', command, '7'));
        main.getPeer()->handleKeyPress (juce::KeyPress ('8', 0, '8'));
        EXPECT_TRUE (controls.tempoEditor.getText().endsWith ("8"));
        EXPECT_EQ (main.getZoom(), 90);

        main.removeFromDesktop();
    }

    //==============================================================================
    TEST (Zoom, TheWindowAt200PercentFitsA1920By1080ScreenAndScrolls)
    {
        DesktopScaleReset reset;

        // At 200 % a 1920 x 1080 screen is 960 x 540 logical pixels.
        auto owned = std::make_unique<MainComponent>();
        auto* main = owned.get();
        main->setZoom (200);
        // The viewport keeps the main component at least at the minimum content size and scrolls
        // it when the window is smaller.
        WindowContentViewport content (std::move (owned), minimumContentWidth, minimumContentHeight);

        juce::DocumentWindow window ("Spanmark", juce::Colours::black, juce::DocumentWindow::allButtons, false);
        window.setUsingNativeTitleBar (true);
        window.setContentNonOwned (&content, false);
        window.setMenuBar (&main->getCommandTable());

        const auto border = window.getContentComponentBorder();
        // 960 x 540 less 48 on each axis gives 912 x 492, which is below the minimum content size,
        // so both scroll bars are expected.
        const auto geometry = fitWindowToUserArea ({ 0, 0, 960, 540 }, border);
        EXPECT_EQ (geometry.width, 912);
        EXPECT_EQ (geometry.height, 492);
        window.setSize (geometry.width, geometry.height);

        // The main component keeps its minimum size and scrolls inside the window.
        EXPECT_EQ (main->getWidth(), minimumContentWidth);
        EXPECT_EQ (main->getHeight(), minimumContentHeight);
        EXPECT_TRUE (content.canScrollHorizontally());
        EXPECT_TRUE (content.canScrollVertically());

        // The snapshot is taken at scale 2, so 912 x 492 becomes 1824 x 984 and every coordinate
        // read below is doubled.
        const auto image = window.createComponentSnapshot (window.getLocalBounds(), true, 2.0f);
        test::writePng (image, "main_window_200_percent");
        ASSERT_EQ (image.getWidth(), 1824);
        ASSERT_EQ (image.getHeight(), 984);

        // Everything at twice the size: the accent strip under the header sits 2 x (bar + 90)
        // down, and the menu bar's "File" is drawn in its 48 physical pixels.
        const auto barHeight = border.getTop();
        // The pixel at the strip's doubled position, 2 x (bar height + 90), must have green
        // exceeding red by more than 25.
        const auto strip = image.getPixelAt (200, 2 * (barHeight + 90));
        EXPECT_GT ((int) strip.getGreen() - (int) strip.getRed(), 25);

        // Counts pixels brighter than 0.3 in the left 100 columns of the doubled bar height, where
        // the first menu name is drawn.
        auto lightInBar = 0;
        for (auto y = 0; y < 2 * barHeight; ++y)
            for (auto x = 0; x < 100; ++x)
                lightInBar += image.getPixelAt (x, y).getBrightness() > 0.3f ? 1 : 0;

        EXPECT_GT (lightInBar, 40);

        // Detaches the menu bar model and the non-owned content before the locals unwind, so the
        // window is left pointing at neither.
        window.setMenuBar (nullptr);
        window.clearContentComponent();
    }
} // namespace
} // namespace spanmark

namespace spanmark
{
namespace
{
    TEST (Zoom, EveryStepFitsTheWindowAgainAndDropsTheScrollBarsWhenTheContentFits)
    {
        if (! test::hasDisplay())
            GTEST_SKIP() << "no display to put a window on";

        DesktopScaleReset reset;
        auto owned = std::make_unique<MainComponent>();
        auto* main = owned.get();
        // After setContentOwned the window owns the viewport; the raw pointers to the viewport and
        // the main component are kept only for the checks.
        auto content = std::make_unique<WindowContentViewport> (std::move (owned), minimumContentWidth, minimumContentHeight);
        auto* viewport = content.get();

        MainWindow window ("Spanmark");
        window.setUsingNativeTitleBar (true);
        window.setContentOwned (content.release(), false);
        window.setMenuBar (&main->getCommandTable());
        window.addToDesktop();
        window.setVisible (true);
        // Each zoom change refits the window to the screen, which is the path under test.
        main->onZoomChanged = [&window]
        { window.fitToScreen(); };

        const auto scrolls = [&]
        {
            // Lets queued refit and layout messages run before the scroll bars are read.
            test::dispatchPendingMessages();
            return viewport->getHorizontalScrollBar().isVisible() || viewport->getVerticalScrollBar().isVisible();
        };

        main->setZoom (100);
        EXPECT_FALSE (scrolls());

        const auto userArea = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;

        for (auto percent : { 200, 100, 175, 100, 200, 75, 100 })
        {
            SCOPED_TRACE (percent);
            main->setZoom (percent);
            // The content fits when the user area, in logical pixels at this zoom, holds the
            // minimum content size plus 48 on each axis, plus the title and menu border
            // vertically. For example, a 1920-wide area at 200 % leaves 960 logical pixels.
            const auto fits = userArea.getWidth() * 100 / percent >= minimumContentWidth + 48
                              && userArea.getHeight() * 100 / percent >= minimumContentHeight + 48 + window.getContentComponentBorder().getTopAndBottom();
            EXPECT_EQ (scrolls(), ! fits) << window.getBounds().toString();
        }

        // Clears the callback, which captures the window by reference, before the window is torn
        // down.
        main->onZoomChanged = nullptr;
        window.setMenuBar (nullptr);
        window.clearContentComponent();
    }
} // namespace
} // namespace spanmark
