#pragma once

#include "engine/Timeline.h"

#include <juce_core/juce_core.h>

namespace spanmark
{

/** The largest tempo a user can type or step to, in BPM. */
inline constexpr double maxTypedTempoBpm = 10000.0;

/** The most bars, and beats in a bar, a user can type or step to. */
inline constexpr int maxTypedWholeNumber = 100000;

/** Reads a whole number the way the number editors do: the text trimmed at both ends, then
    atoi's rule (an optional sign and the leading digits; 0 when there are none). Unlike atoi it
    never overflows: values beyond the int range saturate at INT_MIN or INT_MAX.
*/
int readWholeNumber (const juce::String& text);

/** Reads a decimal number the way the decimal editors do: the trimmed text, 0 when empty, else
    juce::String::getDoubleValue. A ',' reads as the decimal point, so "97,5" is 97.5 (a
    composer whose system writes decimal commas types one). A digit string too long for a double
    saturates at the largest finite double instead of reading as infinity, so the value can
    always be written back as text.
*/
double readDecimalNumber (const juce::String& text);

/** What a decimal editor stores from its text: readDecimalNumber, at most maximum. */
double readTypedDecimal (const juce::String& text, double maximum);

/** What a whole-number editor stores from its text: readWholeNumber, clamped to minimum and
    maximum.
*/
int readTypedWholeNumber (const juce::String& text, int minimum, int maximum);

} // namespace spanmark
