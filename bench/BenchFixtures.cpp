/*
 * Builds synthetic segment lists for the benchmarks. Each builder fills the typed fields from the
 * loop index with small modular patterns, then passes the list through an AppState and returns
 * that session's segments, so the resolved start, end and duration come from the session's own
 * timeline code. The three-argument makeCueList reuses the mixed list and only overrides two
 * fields.
 */
#include "BenchFixtures.h"

#include "engine/Timecode.h"
#include "session/model/AppState.h"

namespace spanmark::bench
{

std::vector<SegmentData> makeCueList (int count)
{
    // Returning early keeps a negative count from becoming a huge size_t in reserve.
    if (count <= 0)
        return {};

    const auto& rates = getFrameRates();
    std::vector<SegmentData> segments;
    segments.reserve ((size_t) count);

    for (int i = 0; i < count; ++i)
    {
        const auto& rate = rates[(size_t) i % rates.size()];
        const auto startSeconds = 3.0 * i;
        // Starts fall every 3 s while lengths are at least 4 s (i = 0 gives 4.00, i = 6 gives 4 +
        // 1 + 2.22 = 7.22), so every segment runs past the next one's start.
        const auto lengthSeconds = 4.0 + (i % 5) + 0.37 * (i % 7);

        SegmentData s;
        s.id = i + 1;
        // Indices 4, 14, 24 and so on get a name with a comma and quotes.
        s.name = (i % 10 == 4) ? "Cue " + juce::String (i) + ", take \"2\"" : "Hit " + juce::String (i + 1);
        s.frameRateLabel = rate.label;
        s.startTimecode = secondsToTimecode (startSeconds, rate);
        s.endTimecode = secondsToTimecode (startSeconds + lengthSeconds, rate);
        s.chainedToTimeline = (i % 4 != 1);
        s.durationInput = (i % 6 == 5);
        s.durationSeconds = lengthSeconds + 0.25;
        // The mode cycles through the first four CalcMode values in index order.
        s.mode = static_cast<CalcMode> (i % 4);
        s.musicalMode = (i % 3 == 1);
        s.tempoBpm = 72.0 + (i % 61);
        s.timeSigNumerator = 3 + (i % 3);
        s.timeSigDenominator = (i % 8 == 7) ? 8 : 4;
        s.bars = 4 + (i % 13);

        // Denominator 8 forces a 7/8 meter; i = 7 would otherwise give 4/8.
        if (s.timeSigDenominator == 8)
            s.timeSigNumerator = 7;

        segments.push_back (s);
    }

    // The resolved starts, ends and durations, as the session's timeline computes them.
    AppState session;
    session.setSegments (std::move (segments));
    return session.getSegments();
}

std::vector<SegmentData> makeCueList (int count, CalcMode mode, bool musical)
{
    auto segments = makeCueList (count);

    for (auto& s : segments)
    {
        // Set after resolving, so the resolved fields stay as the mixed list produced them.
        s.mode = mode;
        s.musicalMode = musical;
    }

    return segments;
}

std::vector<SegmentData> makeTimeline (int count)
{
    const char* rates[] = { "23.976", "25", "29.97 DF", "59.94 DF" };
    const std::pair<int, int> meters[] = { { 4, 4 }, { 7, 8 }, { 6, 8 }, { 5, 4 }, { 12, 8 }, { 3, 2 } };
    std::vector<SegmentData> segments;
    segments.reserve (static_cast<size_t> (count));
    auto end = 0.0;

    for (int i = 0; i < count; ++i)
    {
        const auto rate = findFrameRate (rates[i % 4]);
        end += 2.0 + (i % 11) * 0.73;

        SegmentData s;
        s.id = i + 1;
        s.name = "Cue " + juce::String (i + 1);
        s.frameRateLabel = rate.label;
        // Every typed start is zero and each typed end grows by 2.0 + (i % 11) × 0.73 s: 2.00,
        // then 4.73, then 8.19.
        s.startTimecode = secondsToTimecode (0.0, rate);
        s.endTimecode = secondsToTimecode (end, rate);
        s.timeSigNumerator = meters[i % 6].first;
        s.timeSigDenominator = meters[i % 6].second;
        s.tempoBpm = 80.0 + (i % 61) * 0.75;
        s.bars = 2 + i % 7;
        s.mode = static_cast<CalcMode> (i % 4);
        segments.push_back (s);
    }

    AppState session;
    session.setSegments (std::move (segments));
    return session.getSegments();
}

} // namespace spanmark::bench
