#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <type_traits>

/*  JSON written as the session file needs it.

    Writing is done directly rather than through juce::JSON::toString, which keeps only 15 to 16
    significant digits of a double and writes characters beyond the Basic Multilingual Plane as
    \u escapes of surrogates that its own parser does not join again. Reading is simdjson's
    (SessionFile.cpp).
*/
namespace spanmark::json
{

//==============================================================================
/** Appends a double in the fewest digits that read back to the same bits. It always carries
    a '.' or an exponent, so that it reads as a double: plain notation for magnitudes from 0.1
    to below 1e16, otherwise d.ddd followed by an exponent.
    A NaN or an infinity is written as 0.
*/
void appendNumber (std::string& out, double value);

/** Appends an integer in decimal. */
void appendNumber (std::string& out, int value);

/** Appends a JSON string: UTF-8 as it is (made well-formed first), with quotes, backslashes and
    control characters escaped.
*/
void appendString (std::string& out, const juce::String& text);

/** Appends one member of an object, "key": value, after ", " unless it is the first. The value
    is a bool, a juce::String, an int or a double.
*/
template <typename Value>
void appendMember (std::string& out, const char* key, const Value& value, bool first = false)
{
    if (! first)
        out += ", ";

    out += '"';
    out += key;
    out += "\": ";

    if constexpr (std::is_same_v<Value, bool>)
        out += value ? "true" : "false";
    else if constexpr (std::is_same_v<Value, juce::String>)
        appendString (out, value);
    else
        appendNumber (out, value);
}

} // namespace spanmark::json
