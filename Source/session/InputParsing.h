#pragma once

#include <juce_core/juce_core.h>

namespace spanmark
{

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

} // namespace spanmark
