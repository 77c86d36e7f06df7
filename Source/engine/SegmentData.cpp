/*
 * Gives each calculation mode its display name; a value outside the four enumerators falls through
 * the switch to the empty text.
 */
#include "engine/SegmentData.h"

namespace spanmark
{

juce::String calcModeName (CalcMode mode)
{
    switch (mode)
    {
        case CalcMode::BarsBeats:
            return "Bars / Beats";
        case CalcMode::Tempo:
            return "Tempo";
        case CalcMode::Duration:
            return "Duration";
        case CalcMode::PerfectFit:
            return "Perfect Fit";
    }

    return {};
}

} // namespace spanmark
