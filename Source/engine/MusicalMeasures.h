#pragma once

#include "engine/SegmentData.h"
#include "engine/Timecode.h"

/*  Musical measures: the three direct calculation modes, the Musical Mode
    rendering and the small text helpers.

    Numbers are written with formatFixed (NumberText.h). Non-finite inputs never reach a text:
    a tempo or a resolvedDuration that is NaN or infinite counts as 0 (resolvedDuration also
    when negative), and every double that becomes an integer saturates at the integer's range.
*/
namespace spanmark
{

/** The headline and detail lines of one of the direct calculation modes. */
struct ModeText
{
    juce::String headline;
    juce::StringArray lines;
};

/** The numbers every calculation reads from a segment, made safe. */
struct SpanInputs
{
    double seconds = 0.0; /**< resolvedDuration; 0 when negative, NaN or infinite. */
    double tempo = 0.0; /**< tempoBpm; 0 when NaN or infinite. */
    int beatsPerBar = 1; /**< timeSigNumerator, at least 1. */
};

SpanInputs spanInputs (const SegmentData& segment);

/** Beats split into bars, whole beats and a fraction of a beat (Musical Mode).

    bars = floor (beats / beatsPerBar + 0.000001), so that a bar count at most a millionth of a
    bar short of a whole number counts as that number (as Perfect Fit does); rest = beats − bars ×
    beatsPerBar, at least 0; wholeBeats = floor (rest + 0.000001); fraction = rest − wholeBeats,
    at least 0. Counts saturate at the int range.
*/
struct MusicalSplit
{
    int bars = 0;
    int wholeBeats = 0;
    double fraction = 0.0;
};

MusicalSplit musicalSplit (double beats, int beatsPerBar);

//==============================================================================
/** How many bars and beats fill the segment's span at its tempo (musical headline included). */
ModeText calculateBarsBeats (const SegmentData& segment);

/** The tempo that fits the segment's bars into its span. */
ModeText calculateTempo (const SegmentData& segment);

/** The number behind calculateTempo: the tempo, in the segment's beats per minute, at which its
    bars fill its span exactly; 0 when the span is not above 0 s.
*/
double tempoForBars (const SegmentData& segment);

/** How long the segment's bars last at its tempo, as timecode. */
ModeText calculateDuration (const SegmentData& segment);

//==============================================================================
/** A fraction of a beat as a note value plus a small remainder in seconds and frames,
    such as "+ 8th + 0.050s (approx 1 frame)"; empty below a thousandth of a beat (and for NaN).
    Frames are counted at the rate's fps (29.97 for "29.97 DF").

    The note is named by its real length in the time signature's lower number: half a beat is
    an "8th" in 4, a "16th" in 8 and a "quarter" in 2 (v beats of a 1/D note are v × 4 / D
    quarter notes). Lower numbers other than 1, 2, 4, 8, 16 and 32 are named as in 4.
*/
juce::String noteValueText (double fraction, double tempo, const FrameRate& rate, int timeSigDenominator = 4);

/** "1 beat", "3 beats" or "2.500 beats"; negative values (and NaN) count as 0. */
juce::String beatsText (double beats);

/** Seconds with three decimals followed by " s". */
juce::String secondsText (double seconds);

} // namespace spanmark
