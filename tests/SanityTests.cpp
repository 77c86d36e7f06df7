/*
 * Checks that each calculation mode maps to its display name, and that a value outside the
 * enumeration maps to an empty string.
 */
#include "engine/SegmentData.h"

#include <gtest/gtest.h>

namespace spanmark
{
namespace
{
    TEST (CalcModeNames, AreTheDisplayNamesAndEmptyForUnknownValues)
    {
        EXPECT_EQ (calcModeName (CalcMode::BarsBeats), "Bars / Beats");
        EXPECT_EQ (calcModeName (CalcMode::Tempo), "Tempo");
        EXPECT_EQ (calcModeName (CalcMode::Duration), "Duration");
        EXPECT_EQ (calcModeName (CalcMode::PerfectFit), "Perfect Fit");
        EXPECT_EQ (calcModeName (static_cast<CalcMode> (7)), "");
    }
}
}
