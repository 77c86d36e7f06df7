#pragma once

#include "engine/SegmentData.h"

#include <vector>

namespace spanmark
{

/** One way of fitting whole bars to a span: "Keep Tempo" or "Tempo Options". */
struct FitStrategy
{
    juce::String title;
    juce::String summary;
    juce::StringArray lines;
};

/** The Perfect Fit answer for one segment. */
struct PerfectFitAnswer
{
    juce::String targetLine; /**< "Target 10.000 s  |  Current Tempo ..." */
    std::vector<FitStrategy> strategies; /**< Always "Keep Tempo" then "Tempo Options". */
};

/** Computes both Perfect Fit strategies (musical ending bar included); never fails.

    Inputs are read as in MusicalMeasures.h (spanInputs): a tempo of 0 gives 0 full bars and
    options computed from the span alone; a span of 0 s gives options at 0.000 BPM. Bar counts
    saturate at the int range (so the faster option can read 2147483648 bars), and numbers are
    written with formatFixed, so no text holds "nan" or "inf".
*/
PerfectFitAnswer calculatePerfectFit (const SegmentData& segment);

/** The number behind the first "Tempo Options" answer: the tempo, in the segment's beats per
    minute, at which the nearest whole number of bars (at least 1) fills its span exactly; 0 for
    a span of 0 s.
*/
double nearestWholeBarsTempo (const SegmentData& segment);

} // namespace spanmark
