#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/*  Frame rates and timecode text.

    Extreme input: nothing here overflows an integer or converts
    an out-of-range double to an integer; everything saturates.
    - A field read from text saturates at 2147483647 (the int maximum), however many digits it has.
    - Totals of fields (minutes, seconds, frame numbers) are computed in 64 bits, where fields of
      up to 2147483647 cannot overflow, so every parsed text converts to a finite time.
    - Writing: NaN, negative and zero times give all-zero fields. A time whose label would need
      more than 2147483647 hours (about 245,000 years), +infinity included, gives the last
      label, 2147483647:59:59:FF with FF the nominal frame count − 1. normaliseTimecodeFields
      saturates the same way.
    - A FrameRate that is not from the table and whose fps lies outside [1, 1000] (or is NaN) is
      used as if its fps were clamped into that range. The table's rates are all inside it.
*/
namespace spanmark
{

/** One entry of the frame-rate table. */
struct FrameRate
{
    juce::String label; /**< The text shown to the user and stored in a segment. */
    double fps = 24.0; /**< Frames per second of the picture, for wall-clock conversions and frame counts. */
    bool dropFrame = false; /**< SMPTE drop-frame numbering, ';' before the frame field. */

    /** The label counts video frames, as editors and DAWs count non-drop timecode at 23.976,
        29.97 and 59.94: HH:MM:SS:FF is frame number (HH × 3600 + MM × 60 + SS) × n + FF, with
        n the nominal frame count, and each frame lasts 1001 / (n × 1000) s. So an hour of labels
        runs 3603.6 s of picture. When false (and not drop-frame), HH:MM:SS are wall-clock
        seconds and only FF counts frames of 1 / fps s. A drop-frame rate counts video frames
        anyway, by its own numbering; this flag only matters when dropFrame is false.
    */
    bool countsVideoFrames = false;
};

/** The four fields of a timecode label. Parsed fields are never negative. */
struct TimecodeFields
{
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int frames = 0;
};

//==============================================================================
/** The fourteen frame rates in the order of the frame-rate chooser: the eleven wall-clock and
    drop-frame rates "23.976" to "60", then "23.976 NDF", "29.97 NDF" and "59.94 NDF", whose
    labels count video frames. Built once on first use (thread-safe), read-only afterwards.
*/
const std::vector<FrameRate>& getFrameRates();

/** The entry whose label equals the given one exactly; the "24" entry when none does. */
FrameRate findFrameRate (const juce::String& label);

/** True when the label is exactly one of the fourteen. */
bool isKnownFrameRate (const juce::String& label);

/** The rate's fps rounded to the nearest integer (halves to even), at least 1. */
int nominalFrameCount (const FrameRate& rate);

//==============================================================================
/** Keeps digits, ':' and ';'; eight bare digits become HH:MM:SS:FF.
    Only the ASCII digits '0'-'9' are kept; other Unicode digits are dropped like letters.
*/
juce::String sanitiseTimecodeText (const juce::String& typed);

/** Reads loosely typed timecode; never fails (text without digits reads as all zeros).

    Colon-separated text is read left-aligned (hours, minutes, seconds, frames; ';' counts as
    ':'), bare digits right-aligned in pairs (…HH MM SS FF). A field saturates at 2147483647.
*/
TimecodeFields parseTimecodeFields (const juce::String& text);

/** Timecode text at a rate, in seconds.

    Non-drop: (totalSeconds × fps + frames) / fps. Drop-frame (SMPTE): the frame number with
    2 (at 30) or 4 (otherwise) numbers skipped at each minute but every tenth, divided by
    n × 1000 / 1001 (real arithmetic). Video-frame counting ("23.976 NDF" and the like): the
    same with nothing skipped. Fields are taken at face value (00:00:75:40 is fine).
*/
double timecodeToSeconds (const juce::String& text, const FrameRate& rate);

/** HH:MM:SS:FF, or HH:MM:SS;FF for drop-frame; negative fields are written as "00". */
juce::String formatTimecodeFields (const TimecodeFields& fields, bool dropFrame);

/** A time in seconds as a timecode label at the rate; negative times give all-zero fields.

    - Whole-number non-drop rates: the frame count fps × seconds, rounded (halves to even),
      split at fps.
    - Fractional non-drop rates ("23.976", "29.97", "59.94"): the whole seconds, then the frames
      of the started second, (seconds − whole) × fps rounded (halves to even), carried to frame 0
      of the next second when they reach the nominal count. Every label with frames below the
      nominal count reads back to itself through timecodeToSeconds.
    - Drop-frame: the frame count n × 1000 / 1001 × seconds, rounded (halves to even), numbered
      with the SMPTE drop-frame skips; the exact inverse of timecodeToSeconds.
    - Video-frame counting ("23.976 NDF" and the like): the frame count n × 1000 / 1001 × seconds,
      rounded (halves to even), split at n; every label reads back to itself.

    Times beyond the last label (2147483647 hours) and +infinity give that last label; NaN gives
    all-zero fields.
*/
juce::String secondsToTimecode (double seconds, const FrameRate& rate);

/** Carries overflowing fields at the rate's nominal frame count (negative fields count as 0).
    No drop-frame numbering is applied. A result beyond 2147483647 hours gives the last label.
*/
TimecodeFields normaliseTimecodeFields (const TimecodeFields& fields, const FrameRate& rate);

/** Parses, carries and writes a timecode text at the rate (';' before frames at drop-frame). */
juce::String normaliseTimecode (const juce::String& text, const FrameRate& rate);

} // namespace spanmark
