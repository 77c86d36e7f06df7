#pragma once

#include "SegmentData.h"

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
    juce::String targetLine;               /**< "Target 10.000 s  |  Current Tempo ..." */
    std::vector<FitStrategy> strategies;   /**< Always "Keep Tempo" then "Tempo Options". */
};

/** Computes both Perfect Fit strategies (musical ending bar included); never fails. */
PerfectFitAnswer calculatePerfectFit (const SegmentData& segment);

} // namespace spanmark
