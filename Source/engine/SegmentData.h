#pragma once

#include <juce_core/juce_core.h>

namespace spanmark
{

/** The question a segment asks. Values are fixed: the mode selector and the CSV rely on them. */
enum class CalcMode : int
{
    BarsBeats = 0,
    Tempo = 1,
    Duration = 2,
    PerfectFit = 3
};

/** "Bars / Beats", "Tempo", "Duration" or "Perfect Fit"; an empty text for any other value. */
juce::String calcModeName (CalcMode mode);

/** One span of picture (a hit point) and the musical question asked about it.

    The resolved fields are written by the session's timeline recomputation; everything else
    is input, changed only through the session.
*/
struct SegmentData
{
    int id = 1;
    juce::String name { "Segment 1" };
    juce::String startTimecode { "00:00:00:00" };
    juce::String endTimecode { "00:00:10:00" }; /**< Ignored while durationInput is set. */
    juce::String frameRateLabel { "24" };
    int timeSigNumerator = 4; /**< Used as at least 1 by every calculation. */
    int timeSigDenominator = 4; /**< Displayed only. */
    double tempoBpm = 120.0;
    int bars = 8;
    CalcMode mode = CalcMode::BarsBeats;
    bool durationInput = false;
    bool musicalMode = false;
    bool chainedToTimeline = true;
    double durationSeconds = 10.0; /**< Used while durationInput is set. */
    juce::String resolvedStart { "00:00:00:00" };
    juce::String resolvedEnd { "00:00:10:00" };
    double resolvedDuration = 10.0; /**< Negative when the end lies before the chained start. */
};

} // namespace spanmark
