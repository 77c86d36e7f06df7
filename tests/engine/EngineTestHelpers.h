#pragma once

#include "engine/SegmentData.h"

#include <limits>
#include <ostream>

namespace spanmark::test
{

inline constexpr auto inf = std::numeric_limits<double>::infinity();
inline constexpr auto nan = std::numeric_limits<double>::quiet_NaN();

/** A segment with a resolved span; everything not given keeps its default. */
struct Span
{
    double seconds = 10.0;
    double tempo = 120.0;
    int numerator = 4;
    int denominator = 4;
    const char* rate = "24";
    int bars = 8;
};

inline SegmentData makeSegment (const Span& span, CalcMode mode, bool musical = false)
{
    SegmentData segment;
    segment.resolvedDuration = span.seconds;
    segment.tempoBpm = span.tempo;
    segment.timeSigNumerator = span.numerator;
    segment.timeSigDenominator = span.denominator;
    segment.frameRateLabel = span.rate;
    segment.bars = span.bars;
    segment.mode = mode;
    segment.musicalMode = musical;
    return segment;
}

/** True when a text holds no "nan" or "inf" in any case. */
inline bool isSaneText (const juce::String& text)
{
    return ! text.containsIgnoreCase ("nan") && ! text.containsIgnoreCase ("inf");
}

} // namespace spanmark::test

namespace juce
{
// Lets GoogleTest print juce::String values in failure messages.
inline void PrintTo (const String& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
} // namespace juce
