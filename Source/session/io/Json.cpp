/*
 * Writes JSON numbers and strings into a std::string: a double by taking the shortest scientific
 * form from std::to_chars apart into digits and exponent and laying them out again, a string by
 * making the text well-formed UTF-8 and escaping it byte by byte.
 */
#include "session/io/Json.h"

#include "session/io/TextDecoding.h"

#include <charconv>
#include <cmath>

namespace spanmark::json
{

//==============================================================================
void appendNumber (std::string& out, double value)
{
    if (! std::isfinite (value))
        value = 0.0;

    // The shortest round-trip digits in scientific notation: [-]d[.ddd]e(+|-)xx.
    char scientific[40];
    // The shortest form that reads back exactly has at most 17 digits, so it fits the buffer with
    // room for the terminator.
    const auto end = std::to_chars (scientific, scientific + sizeof (scientific), value, std::chars_format::scientific).ptr;
    *end = 0;

    const char* p = scientific;

    if (*p == '-')
    {
        out += '-';
        ++p;
    }

    char digits[24];
    size_t numDigits = 0;

    for (; *p != 'e'; ++p)
        if (*p != '.')
            digits[numDigits++] = *p;

    ++p; // 'e'
    const auto exponentNegative = *p == '-';
    ++p; // the exponent's sign
    auto exponent = 0;

    for (; *p != 0; ++p)
        exponent = exponent * 10 + (*p - '0');

    if (exponentNegative)
        exponent = -exponent;

    // For example, 1234.5 arrives as 1.2345e+03 and becomes 1234.5, 100 arrives as 1e+02 and
    // becomes 100.0, 0.25 arrives as 2.5e-01 and becomes 0.25, and 1e20 stays 1e20.
    if (exponent >= -1 && exponent <= 15)
    {
        if (exponent == -1)
        {
            out += "0.";
            out.append (digits, numDigits);
            return;
        }

        const auto integerDigits = static_cast<size_t> (exponent) + 1;

        for (size_t i = 0; i < integerDigits; ++i)
            out += i < numDigits ? digits[i] : '0';

        out += '.';

        if (numDigits > integerDigits)
            out.append (digits + integerDigits, numDigits - integerDigits);
        else
            out += '0';

        return;
    }

    out += digits[0];

    if (numDigits > 1)
    {
        out += '.';
        out.append (digits + 1, numDigits - 1);
    }

    out += 'e';
    // std::to_string drops the plus sign and leading zeros, so 1e-05 is written as 1e-5.
    out += std::to_string (exponent);
}

void appendNumber (std::string& out, int value)
{
    out += std::to_string (value);
}

void appendString (std::string& out, const juce::String& text)
{
    const auto wellFormed = makeWellFormed (text);
    out += '"';

    for (const auto* p = wellFormed.toRawUTF8(); *p != 0; ++p)
    {
        const auto c = static_cast<unsigned char> (*p);

        switch (c)
        {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;

            default:
                if (c < 0x20)
                {
                    static constexpr const char* hex = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                }
                else
                {
                    out += static_cast<char> (c);
                }

                break;
        }
    }

    out += '"';
}

} // namespace spanmark::json
