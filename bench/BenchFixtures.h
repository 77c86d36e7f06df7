#pragma once

#include "engine/SegmentData.h"

#include <vector>

namespace spanmark::bench
{

/** The cue list every benchmark works on: a long session as a composer might build it.

    It has every frame rate, every mode, musical mode on a third of the segments, 3/4, 4/4, 5/4
    and 7/8 meters, chained and standalone segments (some chained ones end before the previous
    one, so their span is negative), timecode and duration input, and a few names that need
    quoting in CSV. The resolved fields are filled in as the session's timeline fills them.
*/
std::vector<SegmentData> makeCueList (int count);

/** The same cue list with every segment asking one question, with or without musical mode. */
std::vector<SegmentData> makeCueList (int count, CalcMode mode, bool musical);

/** A long chained timeline of hit points at mixed rates, meters and modes, as AppState
    resolves it; every segment counts. The tempo map and the bar map are measured on it.
*/
std::vector<SegmentData> makeTimeline (int count);

} // namespace spanmark::bench
