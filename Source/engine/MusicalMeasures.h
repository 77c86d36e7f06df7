#pragma once

#include "SegmentData.h"
#include "Timecode.h"

namespace spanmark
{

/** The headline and detail lines of one of the direct calculation modes. */
struct ModeText
{
    juce::String headline;
    juce::StringArray lines;
};

/** How many bars and beats fill the segment's span at its tempo (musical headline included). */
ModeText calculateBarsBeats (const SegmentData& segment);

/** The tempo that fits the segment's bars into its span. */
ModeText calculateTempo (const SegmentData& segment);

/** How long the segment's bars last at its tempo, as timecode. */
ModeText calculateDuration (const SegmentData& segment);

/** A fraction of a beat as a note value plus a small remainder in seconds and frames,
    such as "+ 8th + 0.050s (approx 1 frame)"; empty below a thousandth of a beat.
*/
juce::String noteValueText (double fraction, double tempo, const FrameRate& rate);

/** "1 beat", "3 beats" or "2.500 beats"; negative values count as 0. */
juce::String beatsText (double beats);

/** Seconds with three decimals followed by " s". */
juce::String secondsText (double seconds);

} // namespace spanmark
