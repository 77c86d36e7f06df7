#pragma once

#include "engine/PerfectFit.h"
#include "engine/SegmentData.h"

#include <vector>

namespace spanmark
{

/** The result of one calculation, as the result box draws it and the CSV summarises it. */
struct CalcResult
{
    juce::String headline; /**< Empty only for an unknown mode. */
    juce::StringArray lines; /**< Detail lines of the direct modes. */
    bool isPerfectFit = false;
    juce::String subtitle; /**< The Perfect Fit target line. */
    std::vector<FitStrategy> strategies; /**< "Keep Tempo" then "Tempo Options" for Perfect Fit. */
};

/** The one entry point of the timing engine: a segment's complete result for its mode.
    An unknown mode gives an empty result; Musical Mode changes only the Bars / Beats headline
    and the first line of "Keep Tempo". Stateless and cheap (about a microsecond): never cached.
*/
CalcResult calculate (const SegmentData& segment);

/** The plain-text results of all segments, in order, as Copy Result puts them on the clipboard.
    One block per segment ("--- name ---", "Result: ..."), blocks separated by an empty line,
    LF line feeds only; an empty list gives an empty text.
*/
juce::String resultsToText (const std::vector<SegmentData>& segments);

} // namespace spanmark
