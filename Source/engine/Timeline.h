#pragma once

#include "engine/FindTempo.h"
#include "engine/SegmentData.h"

#include <vector>

namespace spanmark
{

/** The longest duration a user can type: 2^31 hours, whose label is the engine's last label
    (2147483647:59:59 and the last frame). The timeline also holds a longer duration here, which
    keeps every start, end and total finite however many segments are chained.
*/
inline constexpr double maxTypedDurationSeconds = 2147483648.0 * 3600.0;

/** Where the chain walk put each segment, at full precision, and the total it adds up to. */
struct TimelineWalk
{
    std::vector<double> starts; /**< Per segment: its resolved start, in seconds. */
    std::vector<double> ends; /**< Per segment: its resolved end, in seconds. */
    double totalSeconds = 0.0; /**< The sum of the durations of the segments that count. */
};

/** Walks the chain: resolves every segment's start, end and duration (and writes them into the
    segment's resolved fields), and adds up the durations of the segments that count.

    A chained segment starts where the chain before it ends once a segment before it counts;
    otherwise at its typed start. A duration input spans that long from its start (not a number
    or negative counts as 0, longer than maxTypedDurationSeconds as that); a timecode input ends
    at its typed end, and is a negative span when that end lies before its start.
*/
TimelineWalk resolveTimeline (std::vector<SegmentData>& segments);

/** Whether a segment's span is negative: timecode input, and its end lies before its resolved
    start (resolvedDuration < 0, however little). Such a span never counts in the timeline; the
    segment list and the time-difference read-out show it in the warning colour.
*/
bool hasNegativeSpan (const SegmentData& segment);

/** Whether a segment counts in the timeline: chained, and not a negative span. */
bool countsInTimeline (const SegmentData& segment);

/** Whether the segment at index starts where the chain before it ends, so that its typed start
    is not used: it is chained, and a segment before it counts in the timeline. False for an
    index outside the list.
*/
bool startsAtChainEnd (const std::vector<SegmentData>& segments, int index);

/** One hit point of the timeline and the segment it comes from. */
struct TimelineHit
{
    TempoHit hit; /**< Its time and its segment's rate; grid Beats, included. */
    int segmentIndex = 0; /**< The anchor comes from its segment's start, every other hit from its segment's end. */
};

/** The timeline's hit points: the start of the first segment that counts, then the end of every
    segment that counts, in list order, at the full precision of the walk. A hit at the same time
    as the one before it (a zero-length segment) is dropped. The walk is resolveTimeline's for
    these segments.
*/
std::vector<TimelineHit> timelineHits (const std::vector<SegmentData>& segments, const TimelineWalk& walk);

} // namespace spanmark
