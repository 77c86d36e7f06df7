#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace spanmark
{

/** One entry of the frame-rate table. */
struct FrameRate
{
    juce::String label;     /**< The text shown to the user and stored in a segment. */
    double fps = 24.0;      /**< Frames per second for non-drop conversions. */
    bool dropFrame = false; /**< SMPTE drop-frame numbering, ';' before the frame field. */
};

/** The four fields of a timecode label. Parsed fields are never negative. */
struct TimecodeFields
{
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int frames = 0;
};

/** The eleven frame rates, "23.976" to "60", in the order of the frame-rate chooser. */
const std::vector<FrameRate>& getFrameRates();

/** The entry whose label equals the given one exactly; the "24" entry when none does. */
FrameRate findFrameRate (const juce::String& label);

/** The rate's fps rounded to the nearest integer (halves to even), at least 1. */
int nominalFrameCount (const FrameRate& rate);

/** Keeps digits, ':' and ';'; eight bare digits become HH:MM:SS:FF. */
juce::String sanitiseTimecodeText (const juce::String& typed);

/** Reads loosely typed timecode; never fails (text without digits reads as all zeros). */
TimecodeFields parseTimecodeFields (const juce::String& text);

/** Timecode text at a rate, in seconds. */
double timecodeToSeconds (const juce::String& text, const FrameRate& rate);

/** HH:MM:SS:FF, or HH:MM:SS;FF for drop-frame; negative fields are written as "00". */
juce::String formatTimecodeFields (const TimecodeFields& fields, bool dropFrame);

/** A time in seconds as a timecode label at the rate; negative times give all-zero fields. */
juce::String secondsToTimecode (double seconds, const FrameRate& rate);

/** Carries overflowing fields at the rate's nominal frame count. */
TimecodeFields normaliseTimecodeFields (const TimecodeFields& fields, const FrameRate& rate);

/** Parses, carries and writes a timecode text at the rate. */
juce::String normaliseTimecode (const juce::String& text, const FrameRate& rate);

} // namespace spanmark
