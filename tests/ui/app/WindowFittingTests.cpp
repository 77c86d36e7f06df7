/*
 * Checks fitWindowToUserArea and getDefaultWindowGeometry against tables of user areas, comparing
 * every field of the returned geometry: the fitted size, the minimum size and the fixed maximum.
 * Each case runs under a trace that names its user area, so a failure points at the screen it came
 * from. An optional border around the content raises the minimum and maximum heights but leaves
 * the fitted width and height as they are without it.
 */
#include "ui/app/WindowFitting.h"

#include <gtest/gtest.h>

namespace spanmark
{
namespace
{
    // One expected result: the user area passed in, and the width, height and minimum size the
    // geometry must report for it.
    struct FitCase
    {
        juce::Rectangle<int> userArea;
        int width, height, minimumWidth, minimumHeight;
    };

    TEST (WindowFitting, FitsTheWindowIntoTheDisplaysUserArea)
    {
        // Most expected sizes are the user area less 48 on each axis, capped at 1280 x 920, so
        // 1327 x 967 gives 1279 x 919. Below the 976 x 684 minimum the minimum shrinks to match,
        // so 975 x 683 gives 927 x 635 for both the size and the minimum.
        const FitCase cases[] = {
            { { 0, 0, 1920, 1040 }, 1280, 920, 976, 684 },
            { { 0, 0, 1366, 728 }, 1280, 684, 976, 684 }, // the minimum height takes the margins
            { { 0, 0, 1024, 768 }, 976, 720, 976, 684 }, // just the minimum width within the margins
            { { 0, 0, 800, 600 }, 752, 552, 752, 552 }, // too small for the minimum: the content scrolls
            { { 0, 0, 640, 480 }, 592, 432, 592, 432 },
            { { 0, 0, 2560, 1400 }, 1280, 920, 976, 684 },
            { { 0, 0, 1328, 968 }, 1280, 920, 976, 684 }, // exactly room for 1280 x 920 with the margins
            { { 0, 0, 1327, 967 }, 1279, 919, 976, 684 },
            { { 0, 0, 1200, 908 }, 1152, 860, 976, 684 },
            { { 0, 0, 976, 684 }, 976, 684, 976, 684 }, // exactly room for the minimum
            { { 0, 0, 975, 683 }, 927, 635, 927, 635 },
            { { 1920, 24, 1920, 1056 }, 1280, 920, 976, 684 }, // a second monitor: only the size counts
            { { 0, 0, 30, 20 }, 30, 20, 30, 20 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.userArea.toString());
            const auto geometry = fitWindowToUserArea (c.userArea);
            EXPECT_EQ (geometry.width, c.width);
            EXPECT_EQ (geometry.height, c.height);
            EXPECT_EQ (geometry.minimumWidth, c.minimumWidth);
            EXPECT_EQ (geometry.minimumHeight, c.minimumHeight);
            EXPECT_EQ (geometry.maximumWidth, 1800);
            EXPECT_EQ (geometry.maximumHeight, 1600);

            // Never larger than the user area.
            EXPECT_LE (geometry.width, c.userArea.getWidth());
            // These two checks hold for every case, including 30 x 20, where the whole area is the
            // expected size.
            EXPECT_LE (geometry.height, c.userArea.getHeight());
        }
    }

    TEST (WindowFitting, ABorderAroundTheContentKeepsTheWindowSizeAndRaisesTheLimits)
    {
        // A 24-pixel menu bar above the main component.
        const juce::BorderSize<int> menuBar (24, 0, 0, 0);

        // With the 24-pixel top border the minimum height grows from 684 to 708 and the maximum
        // height from 1600 to 1624, while the fitted width and height match the borderless cases.
        const FitCase cases[] = {
            { { 0, 0, 1920, 1040 }, 1280, 920, 976, 708 },
            { { 0, 0, 1024, 768 }, 976, 720, 976, 708 },
            { { 0, 0, 800, 600 }, 752, 552, 752, 552 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.userArea.toString());
            const auto geometry = fitWindowToUserArea (c.userArea, menuBar);
            EXPECT_EQ (geometry.width, c.width);
            EXPECT_EQ (geometry.height, c.height);
            EXPECT_EQ (geometry.minimumWidth, c.minimumWidth);
            EXPECT_EQ (geometry.minimumHeight, c.minimumHeight);
            EXPECT_EQ (geometry.maximumWidth, 1800);
            EXPECT_EQ (geometry.maximumHeight, 1624);
        }

        // Without a user area the default size of 1280 x 860 is kept even with the border, and
        // only the limits grow.
        const auto unfitted = getDefaultWindowGeometry (menuBar);
        EXPECT_EQ (unfitted.width, 1280);
        EXPECT_EQ (unfitted.height, 860);
        EXPECT_EQ (unfitted.minimumHeight, 708);
    }

    TEST (WindowFitting, WithoutADisplayTheWindowKeepsTheContentSizeAndLimits)
    {
        const auto geometry = getDefaultWindowGeometry();
        EXPECT_EQ (geometry.width, 1280);
        EXPECT_EQ (geometry.height, 860);
        EXPECT_EQ (geometry.minimumWidth, 976);
        EXPECT_EQ (geometry.minimumHeight, 684);
        EXPECT_EQ (geometry.maximumWidth, 1800);
        EXPECT_EQ (geometry.maximumHeight, 1600);
    }
} // namespace
} // namespace spanmark
