/*
 * Turns one segment's span, tempo and time signature into the texts of the Bars / Beats, Tempo and
 * Duration modes, plus the note-value, beat and seconds texts. Every calculation reads its numbers
 * through spanInputs first. Bars / Beats converts the span to beats, splits them with musicalSplit
 * and, in musical mode, names the leftover fraction of a beat through appendNoteValue. The detail
 * functions write into a caller's TextBuilder, which the mode functions clear and reuse for each
 * line, while the free text functions at the end wrap each one in a fresh builder.
 */
#include "engine/MusicalMeasures.h"

#include "engine/EngineMath.h"
#include "engine/TextBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace spanmark
{
namespace
{
    using detail::TextBuilder;

    /** Below a bar (or beat) count by at most this much counts as the whole number, so a span a
        floating-point hair below a whole bar is not shown as "0 Bars + 4.00 Beats".
    */
    constexpr double wholeTolerance = 0.000001;

    /** The note values a fraction of a beat is matched against, in search order. */
    constexpr double noteValues[] = { 0.75, 0.5, 0.25, 0.125 };

    /** The names of the note values, in the order of noteValues, for one lower number of the
        time signature: v beats of a 1/D note last v × 4 / D quarter notes.
    */
    struct NoteNames
    {
        int denominator;
        const char* names[std::size (noteValues)];
    };

    // Example: half a beat in 8 is 0.5 × 4 / 8 = 0.25 quarter notes, hence "16th". Each row's
    // names must stay in noteValues order, because appendNoteValue indexes both arrays by the same
    // position.
    constexpr NoteNames noteNameTable[] = {
        { 1, { "dotted half", "half", "quarter", "8th" } },
        { 2, { "dotted quarter", "quarter", "8th", "16th" } },
        { 4, { "dotted 8th", "8th", "16th", "32nd" } },
        { 8, { "dotted 16th", "16th", "32nd", "64th" } },
        { 16, { "dotted 32nd", "32nd", "64th", "128th" } },
        { 32, { "dotted 64th", "64th", "128th", "256th" } },
    };

    /** The names for a denominator; one outside the table is named as in 4. */
    const NoteNames& noteNamesFor (int denominator) noexcept
    {
        for (const auto& row : noteNameTable)
            if (row.denominator == denominator)
                return row;

        return noteNameTable[2];
    }

    double beatsInSpan (const SpanInputs& in) noexcept
    {
        // Beats = BPM × seconds / 60: 120 BPM over 10 s gives 20 beats.
        return in.tempo * in.seconds / 60.0;
    }

    std::int64_t totalBeatsOf (const SegmentData& segment, const SpanInputs& in) noexcept
    {
        // Both factors are ints: their product always fits 64 bits.
        return static_cast<std::int64_t> (in.beatsPerBar) * segment.bars;
    }

    void addTimeSignature (TextBuilder& text, const SegmentData& segment)
    {
        text.add (segment.timeSigNumerator).add ('/').add (segment.timeSigDenominator);
    }
} // namespace

//==============================================================================
namespace detail
{
    bool appendNoteValue (TextBuilder& text, double fraction, double tempo, const FrameRate& rate, int timeSigDenominator, bool blankBefore)
    {
        // The test is negated so that a NaN fraction, which fails every comparison, also returns
        // false with nothing written.
        if (! (fraction >= 0.001))
            return false;

        const char* note = nullptr;
        auto noteValue = 0.0;

        // Takes the largest note value not above the fraction: 0.6 skips 0.75 and stops at 0.5.
        // Below 0.125 no note is chosen, and the whole fraction becomes leftover.
        for (size_t i = 0; i < std::size (noteValues); ++i)
        {
            if (noteValues[i] <= fraction)
            {
                note = noteNamesFor (timeSigDenominator).names[i];
                noteValue = noteValues[i];
                break;
            }
        }

        tempo = finiteOrZero (tempo);
        // This is the part of the fraction the note doesn't cover, in seconds: a fraction of 0.6
        // at 120 BPM leaves 0.1 beat × 60 / 120 = 0.05 s. A zero tempo gives no leftover instead
        // of dividing by zero.
        const auto leftover = tempo != 0.0 ? (fraction - noteValue) * 60.0 / tempo : 0.0;
        const auto hasLeftover = leftover > 0.001;

        // Returning false here leaves the text untouched, not even the leading blank.
        if (note == nullptr && ! hasLeftover)
            return false;

        if (blankBefore)
            text.add (' ');

        if (note != nullptr)
            text.add ("+ ").add (note);

        if (hasLeftover)
        {
            // At 24 fps a 0.05 s leftover is 1.2 frames and becomes 1, which picks the singular "
            // frame)".
            const auto frames = saturatingInt64 (roundHalfEven (leftover * rate.fps));

            if (note != nullptr)
                text.add (' ');

            text.add ("+ ").addFixed (leftover, 3).add ("s (approx ").add (frames);
            text.add (frames == 1 ? " frame)" : " frames)");
        }

        return true;
    }

    void appendBeats (TextBuilder& text, double beats)
    {
        beats = beats > 0.0 ? beats : 0.0; // NaN too

        const auto nearest = saturatingInt64 (std::round (beats)); // halves away from zero

        // A value within a thousandth of a whole number is written as that integer: 2.9996 gives
        // "3 beats", while 2.5 gives "2.500 beats".
        if (std::abs (beats - static_cast<double> (nearest)) < 0.001)
            text.add (nearest).add (nearest == 1 ? " beat" : " beats");
        else
            text.addFixed (beats, 3).add (" beats");
    }

    void appendSeconds (TextBuilder& text, double seconds)
    {
        text.addFixed (seconds, 3).add (" s");
    }
} // namespace detail

//==============================================================================
SpanInputs spanInputs (const SegmentData& segment)
{
    const auto d = segment.resolvedDuration;

    // A negative span becomes 0, and a numerator of 0 or below becomes 1, so later divisions by
    // beatsPerBar never divide by zero.
    return { std::isfinite (d) && d > 0.0 ? d : 0.0,
             detail::finiteOrZero (segment.tempoBpm),
             std::max (1, segment.timeSigNumerator) };
}

MusicalSplit musicalSplit (double beats, int beatsPerBar)
{
    beatsPerBar = std::max (1, beatsPerBar);

    MusicalSplit split;
    // Adding the tolerance before flooring lets 15.9999999 beats in 4 make 4 bars (3.999999975 +
    // 0.000001 floors to 4). The rest then clamps from −0.0000001 to 0.
    split.bars = detail::saturatingInt (std::floor (beats / beatsPerBar + wholeTolerance));

    const auto rest = std::max (0.0, beats - static_cast<double> (split.bars) * beatsPerBar);
    split.wholeBeats = detail::saturatingInt (std::floor (rest + wholeTolerance));
    // Example: 10.6 beats in 4 give 2 bars, a rest of 2.6, 2 whole beats and a fraction of about
    // 0.6.
    split.fraction = std::max (0.0, rest - split.wholeBeats);
    return split;
}

//==============================================================================
ModeText calculateBarsBeats (const SegmentData& segment)
{
    const auto in = spanInputs (segment);
    const auto beats = beatsInSpan (in);
    const auto split = musicalSplit (beats, in.beatsPerBar);

    TextBuilder text;

    if (segment.musicalMode)
    {
        text.add (split.bars).add (" Bars + ").add (split.wholeBeats).add (split.wholeBeats == 1 ? " Beat" : " Beats");
        // The return value is not needed: when the fraction names nothing, the headline simply
        // ends after the beat count.
        detail::appendNoteValue (text, split.fraction, in.tempo, findFrameRate (segment.frameRateLabel), segment.timeSigDenominator, true);
    }
    else
    {
        // The plain split shares the musical one's bars; its remainder is rest as one number.
        const auto remainder = std::max (0.0, beats - static_cast<double> (split.bars) * in.beatsPerBar);
        // At 120 BPM over 10 s in 4/4 this reads "5 Bars + 0.00 Beats".
        text.add (split.bars).add (" Bars + ").addFixed (remainder, 2).add (" Beats");
    }

    ModeText result;
    result.headline = text.toString();

    text.clear();
    text.add ("Total Beats: ").addFixed (beats, 2);
    result.lines.add (text.toString());

    text.clear();
    text.add ("Duration: ");
    detail::appendSeconds (text, in.seconds);
    result.lines.add (text.toString());

    text.clear();
    text.add ("Time Signature: ");
    addTimeSignature (text, segment);
    result.lines.add (text.toString());

    return result;
}

double tempoForBars (const SegmentData& segment)
{
    const auto in = spanInputs (segment);

    // spanInputs already made seconds finite and not negative, so this only catches a zero span.
    if (! (in.seconds > 0.0))
        return 0.0;

    // 8 bars of 4 beats over 10 s give 32 × 60 / 10 = 192 BPM.
    return static_cast<double> (totalBeatsOf (segment, in)) * 60.0 / in.seconds;
}

ModeText calculateTempo (const SegmentData& segment)
{
    const auto in = spanInputs (segment);
    ModeText result;

    if (! (in.seconds > 0.0))
    {
        // These are built once on first use and reused for every zero-span answer.
        static const juce::String zeroHeadline ("0 BPM"), zeroLine ("Duration is zero");
        result.headline = zeroHeadline;
        result.lines.add (zeroLine);
        return result;
    }

    const auto bpm = tempoForBars (segment);

    TextBuilder text;
    text.addFixed (bpm, 3).add (" BPM");
    result.headline = text.toString();

    text.clear();
    text.add ("Exact BPM: ").addFixed (bpm, 4);
    result.lines.add (text.toString());

    text.clear();
    text.add ("Rounded: ").addFixed (detail::roundHalfEven (bpm), 0).add (" BPM");
    result.lines.add (text.toString());

    return result;
}

ModeText calculateDuration (const SegmentData& segment)
{
    const auto in = spanInputs (segment);
    const auto rate = findFrameRate (segment.frameRateLabel);
    const auto totalBeats = totalBeatsOf (segment, in);
    // This is the inverse of tempoForBars: 32 beats at 120 BPM last 16 s. A tempo of 0 gives 0 s
    // rather than a division by zero.
    const auto seconds = in.tempo != 0.0 ? static_cast<double> (totalBeats) * 60.0 / in.tempo : 0.0;

    ModeText result;
    result.headline = secondsToTimecode (seconds, rate);

    TextBuilder text;
    text.add ("Seconds: ");
    detail::appendSeconds (text, seconds);
    result.lines.add (text.toString());

    text.clear();
    text.add ("Total Beats: ").add (totalBeats);
    result.lines.add (text.toString());

    text.clear();
    text.add ("At ").add (rate.label).add (" FPS");
    result.lines.add (text.toString());

    return result;
}

//==============================================================================
juce::String noteValueText (double fraction, double tempo, const FrameRate& rate, int timeSigDenominator)
{
    TextBuilder text;
    // blankBefore is false, so the text starts at "+ " without a leading space. The text is empty
    // when appendNoteValue writes nothing.
    detail::appendNoteValue (text, fraction, tempo, rate, timeSigDenominator, false);
    return text.toString();
}

juce::String beatsText (double beats)
{
    TextBuilder text;
    detail::appendBeats (text, beats);
    return text.toString();
}

juce::String secondsText (double seconds)
{
    TextBuilder text;
    detail::appendSeconds (text, seconds);
    return text.toString();
}

} // namespace spanmark
