#include "ui/WindowFitting.h"

#include <gtest/gtest.h>

namespace spanmark
{
namespace
{
    struct FitCase
    {
        juce::Rectangle<int> userArea;
        int width, height, minimumHeight;
    };

    TEST (WindowFitting, FitsTheWindowIntoTheDisplaysUserArea)
    {
        const FitCase cases[] = {
            { { 0, 0, 1920, 1040 }, 1280, 920, 860 },
            { { 0, 0, 1366, 728 }, 1280, 680, 680 },
            { { 0, 0, 1024, 768 }, 1100, 720, 720 }, // never narrower than 1100, even on a narrow screen
            { { 0, 0, 2560, 1400 }, 1280, 920, 860 },
            { { 0, 0, 1328, 968 }, 1280, 920, 860 }, // exactly room for 1280 x 920 with the margins
            { { 0, 0, 1327, 967 }, 1279, 919, 860 },
            { { 0, 0, 1200, 908 }, 1152, 860, 860 },
            { { 1920, 24, 1920, 1056 }, 1280, 920, 860 }, // a second monitor: only the size counts
            { { 0, 0, 30, 20 }, 1100, 0, 0 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.userArea.toString());
            const auto geometry = fitWindowToUserArea (c.userArea);
            EXPECT_EQ (geometry.width, c.width);
            EXPECT_EQ (geometry.height, c.height);
            EXPECT_EQ (geometry.minimumHeight, c.minimumHeight);

            // A short screen lowers the minimum height, never the minimum width or the maximum size.
            EXPECT_EQ (geometry.minimumWidth, 1100);
            EXPECT_EQ (geometry.maximumWidth, 1800);
            EXPECT_EQ (geometry.maximumHeight, 1600);
        }
    }

    TEST (WindowFitting, WithoutADisplayTheWindowKeepsTheContentSizeAndLimits)
    {
        const auto geometry = getDefaultWindowGeometry();
        EXPECT_EQ (geometry.width, 1280);
        EXPECT_EQ (geometry.height, 860);
        EXPECT_EQ (geometry.minimumWidth, 1100);
        EXPECT_EQ (geometry.minimumHeight, 860);
        EXPECT_EQ (geometry.maximumWidth, 1800);
        EXPECT_EQ (geometry.maximumHeight, 1600);
    }
} // namespace
} // namespace spanmark
