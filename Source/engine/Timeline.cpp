#include "Timeline.h"

#include "Timecode.h"

#include <algorithm>

namespace spanmark
{

namespace
{
    /** A typed duration as the timeline uses it: not a number or negative counts as 0, and a
        longer one than a user can type (infinity too) as the longest.
    */
    double usableDuration (double typed) noexcept
    {
        if (! (typed > 0.0))
            return 0.0;

        return juce::jmin (typed, maxTypedDurationSeconds);
    }
} // namespace

bool hasNegativeSpan (const SegmentData& segment)
{
    return ! segment.durationInput && segment.resolvedDuration < 0.0;
}

bool countsInTimeline (const SegmentData& segment)
{
    return segment.chainedToTimeline && ! hasNegativeSpan (segment);
}

TimelineWalk resolveTimeline (std::vector<SegmentData>& segments)
{
    TimelineWalk walk;
    walk.starts.assign (segments.size(), 0.0);
    walk.ends.assign (segments.size(), 0.0);
    auto chainActive = false;
    auto chainEnd = 0.0;

    for (size_t i = 0; i < segments.size(); ++i)
    {
        auto& segment = segments[i];
        const auto rate = findFrameRate (segment.frameRateLabel);
        const auto followsChain = segment.chainedToTimeline && chainActive;
        const auto start = followsChain ? chainEnd : timecodeToSeconds (segment.startTimecode, rate);

        double end, duration;

        if (segment.durationInput)
        {
            duration = usableDuration (segment.durationSeconds);
            end = start + duration;
        }
        else
        {
            // A chained segment keeps its own end: it spans from the previous chained end to it,
            // and comes out negative when that end lies before the chained start.
            end = timecodeToSeconds (segment.endTimecode, rate);
            duration = end - start;
        }

        segment.resolvedStart = secondsToTimecode (start, rate);
        segment.resolvedEnd = secondsToTimecode (end, rate);
        segment.resolvedDuration = duration;
        walk.starts[i] = start;
        walk.ends[i] = end;

        if (countsInTimeline (segment))
        {
            walk.totalSeconds += duration;
            chainActive = true;
            chainEnd = end; // carried in seconds, so segments at different rates chain by time
        }
    }

    return walk;
}

bool startsAtChainEnd (const std::vector<SegmentData>& segments, int index)
{
    if (! juce::isPositiveAndBelow (index, static_cast<int> (segments.size())))
        return false;

    const auto segment = segments.begin() + index;

    // The same test resolveTimeline makes: a chain is active once a segment counts.
    return segment->chainedToTimeline && std::any_of (segments.begin(), segment, [] (const SegmentData& s)
                                                      { return countsInTimeline (s); });
}

std::vector<TimelineHit> timelineHits (const std::vector<SegmentData>& segments, const TimelineWalk& walk)
{
    std::vector<TimelineHit> hits;
    auto haveAnchor = false;
    auto previous = 0.0;

    const auto add = [&] (double seconds, size_t index)
    {
        if (haveAnchor && seconds == previous)
            return;

        haveAnchor = true;
        previous = seconds;

        TimelineHit entry;
        entry.hit.seconds = seconds;
        entry.hit.frameRateLabel = segments[index].frameRateLabel;
        entry.segmentIndex = static_cast<int> (index);
        hits.push_back (entry);
    };

    const auto walked = std::min ({ segments.size(), walk.starts.size(), walk.ends.size() });

    for (size_t i = 0; i < walked; ++i)
    {
        if (! countsInTimeline (segments[i]))
            continue;

        if (! haveAnchor)
            add (walk.starts[i], i);

        add (walk.ends[i], i);
    }

    return hits;
}

} // namespace spanmark
