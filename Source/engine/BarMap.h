#pragma once

#include "engine/SegmentData.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

/*  The bar map: the timeline's tempo map read back as bars, for a click book. It counts the
    bars of the tempo map's own layout (engine/TempoMapLayout.h), so both always agree.
*/
namespace spanmark
{

/** A hit point in its bar. */
struct HitInBar
{
    juce::String name; /**< "Start" for the first hit, otherwise the name of the segment it ends. */
    double seconds = 0.0; /**< From the first hit. */
    double beat = 1.0; /**< 1-based position in the bar, e.g. 3.5. */
};

/** One bar of the map. Tempo, rate, timecode and click are those in force at the bar's start. */
struct BarRow
{
    int bar = 1;
    int numerator = 4;
    int denominator = 4;
    double beats = 4.0; /**< This bar's length in beats: the numerator, as bars are whole. */
    double tempoBpm = 120.0; /**< In the bar's own beats per minute. */
    double startSeconds = 0.0; /**< From the first hit. */
    juce::String frameRateLabel; /**< The rate of the segment the bar starts in. */
    juce::String timecode; /**< The bar's start at that rate. */
    juce::String feetFrames; /**< 35 mm, 16 frames to the foot, from the first hit: "0+00", "12+07". */
    juce::String frameClick; /**< Frames per beat at that rate, in eighths: "12-2" is 12 2/8 frames. */
    std::vector<HitInBar> hits; /**< The hits that fall in [start, next bar's start). */
};

/** The bars of the segments that count in the timeline (segments resolved by the timeline walk).

    Bar 1 starts at the first hit; bars follow one another at the tempo in force, and a change
    of tempo at a hit does not start a bar. A new meter takes effect at the first bar line at or
    after the start of the segment that brings it, so every bar is whole. The map ends with the
    bar that holds the last hit; a hit exactly on a bar line is in the bar it starts (beat 1).
    Zero-length segments add nothing. Feet+frames count whole frames (the nearest) at the first
    counted segment's rate from the first hit. No segment counts: no bars.
*/
std::vector<BarRow> buildBarMap (const std::vector<SegmentData>& segments);

/** A whole number of frames as feet+frames of 35 mm film, 16 frames to the foot: 199 is
    "12+07"; a negative count counts as 0.
*/
juce::String feetFramesText (std::int64_t frames);

} // namespace spanmark
