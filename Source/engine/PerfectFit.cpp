#include "engine/PerfectFit.h"

#include "engine/EngineMath.h"
#include "engine/MusicalMeasures.h"
#include "engine/TextBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace spanmark
{
namespace
{
    using detail::TextBuilder;

    /** A bar count as an int64_t: saturated at the int range, so that +1 can never overflow. */
    std::int64_t barCount (double wholeValue) noexcept
    {
        return detail::saturatingInt (wholeValue);
    }

    /** The tempo that makes a number of bars fill the span exactly; 0 for an empty span. */
    double bpmFor (std::int64_t bars, const SpanInputs& in) noexcept
    {
        if (! (in.seconds > 0.0))
            return 0.0;

        // bars is at most 2^31 and beatsPerBar below 2^31: the product fits 64 bits.
        return static_cast<double> (bars * in.beatsPerBar) * 60.0 / in.seconds;
    }

    /** The whole bar count nearest to the bars that fit the span (halves away from zero), at least 1. */
    std::int64_t nearestBarsOf (double exactBars) noexcept
    {
        return std::max<std::int64_t> (1, barCount (std::round (exactBars)));
    }

    void addOption (TextBuilder& text, std::int64_t bars, const SpanInputs& in)
    {
        text.add (bars).add (" bars at ").addFixed (bpmFor (bars, in), 3).add (" BPM");
    }
} // namespace

PerfectFitAnswer calculatePerfectFit (const SegmentData& segment)
{
    static const juce::String keepTempoTitle ("Keep Tempo"), tempoOptionsTitle ("Tempo Options"),
        noAdjustmentLine ("No ending bar adjustment needed");

    const auto in = spanInputs (segment);
    const auto beats = in.tempo * in.seconds / 60.0;
    const auto exactBars = beats / in.beatsPerBar;

    const auto fullBars = std::max<std::int64_t> (0, barCount (std::floor (exactBars + 0.000001)));
    const auto leftover = std::max (0.0, beats - static_cast<double> (fullBars) * in.beatsPerBar);
    const auto needsEndingBar = ! (leftover < 0.001);

    const auto nearestBars = nearestBarsOf (exactBars);
    auto slowerBars = std::max<std::int64_t> (1, barCount (std::floor (exactBars)));
    auto fasterBars = std::max<std::int64_t> (1, barCount (std::ceil (exactBars)));

    if (slowerBars == nearestBars)
        slowerBars = std::max<std::int64_t> (1, nearestBars - 1);

    if (fasterBars == nearestBars)
        fasterBars = nearestBars + 1;

    if (slowerBars == fasterBars)
        fasterBars = slowerBars + 1;

    PerfectFitAnswer answer;
    TextBuilder text;

    text.add ("Target ");
    detail::appendSeconds (text, in.seconds);
    text.add ("  |  Current Tempo ").addFixed (in.tempo, 3).add (" BPM  |  ");
    text.add (segment.timeSigNumerator).add ('/').add (segment.timeSigDenominator);
    answer.targetLine = text.toString();

    answer.strategies.resize (2);

    // Strategy 1: keep the tempo, full bars plus a shaped ending bar.
    auto& keep = answer.strategies[0];
    keep.title = keepTempoTitle;

    text.clear();
    text.add (fullBars).add (needsEndingBar ? " full bars + a shaped ending bar" : " full bars at the current tempo");
    keep.summary = text.toString();

    if (! needsEndingBar)
    {
        keep.lines.add (noAdjustmentLine);
    }
    else
    {
        text.clear();
        text.add ("Ending bar: ");

        if (segment.musicalMode)
        {
            const auto split = musicalSplit (beats, in.beatsPerBar);
            text.add (split.wholeBeats).add (split.wholeBeats == 1 ? " beat" : " beats");
            detail::appendNoteValue (text, split.fraction, in.tempo, findFrameRate (segment.frameRateLabel), segment.timeSigDenominator, true);
        }
        else
        {
            detail::appendBeats (text, leftover);
        }

        keep.lines.add (text.toString());
    }

    // Strategy 2: change the tempo to the nearest whole bar count, with a slower and a faster option.
    auto& options = answer.strategies[1];
    options.title = tempoOptionsTitle;

    text.clear();
    addOption (text, nearestBars, in);
    options.summary = text.toString();

    text.clear();
    text.add ("Slower: ");
    addOption (text, slowerBars, in);
    options.lines.add (text.toString());

    text.clear();
    text.add ("Faster: ");
    addOption (text, fasterBars, in);
    options.lines.add (text.toString());

    return answer;
}

double nearestWholeBarsTempo (const SegmentData& segment)
{
    const auto in = spanInputs (segment);
    return bpmFor (nearestBarsOf (in.tempo * in.seconds / 60.0 / in.beatsPerBar), in);
}

} // namespace spanmark
