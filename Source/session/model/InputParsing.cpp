#include "session/model/InputParsing.h"

#include <cmath>
#include <limits>

namespace spanmark
{

namespace
{
    /** Exponents with more digits than this read as infinity or zero whatever the digits are. */
    constexpr int maxExponentDigits = 5;

    /** juce::String::getDoubleValue gathers an exponent's digits in an int with no bound, so a
        text such as 1e2130847483648 overflowed it. A longer exponent is shortened to five nines,
        which reads the same: infinity, or zero when the exponent is negative. The scan follows
        the reader's own order: sign, digits with one '.', then 'e' or 'E', sign, digits.
    */
    juce::String withBoundedExponent (const juce::String& text)
    {
        auto p = text.getCharPointer();

        if (*p == '-' || *p == '+')
            ++p;

        for (auto pointSeen = false; p.isDigit() || (*p == '.' && ! pointSeen); ++p)
            pointSeen = pointSeen || *p == '.';

        if (*p != 'e' && *p != 'E')
            return text;

        ++p;

        if (*p == '-' || *p == '+')
            ++p;

        while (*p == '0') // leading zeros do not count, as in the reader
            ++p;

        const auto digitsStart = p;
        auto digits = 0;

        for (; p.isDigit(); ++p)
            ++digits;

        if (digits <= maxExponentDigits)
            return text;

        return juce::String (text.getCharPointer(), digitsStart) + juce::String::repeatedString ("9", maxExponentDigits)
               + juce::String (p);
    }
} // namespace

int readWholeNumber (const juce::String& text)
{
    // The trimmed copy must outlive the pointer into it.
    const auto trimmed = text.trim();
    auto p = trimmed.getCharPointer();
    bool negative = false;

    if (*p == '-' || *p == '+')
    {
        negative = (*p == '-');
        ++p;
    }

    // Accumulate as a negative number: its range reaches INT_MIN, which a positive one can't.
    constexpr auto limit = std::numeric_limits<int>::min();
    int value = 0;

    for (; *p >= '0' && *p <= '9'; ++p)
    {
        const auto digit = (int) (*p - '0');

        if (value < (limit + digit) / 10)
            return negative ? limit : std::numeric_limits<int>::max();

        value = value * 10 - digit;
    }

    if (negative)
        return value;

    return value == limit ? std::numeric_limits<int>::max() : -value;
}

double readDecimalNumber (const juce::String& text)
{
    const auto trimmed = text.trim().replaceCharacter (',', '.');

    if (trimmed.isEmpty())
        return 0.0;

    const auto value = withBoundedExponent (trimmed).getDoubleValue();

    if (std::isnan (value))
        return 0.0;

    if (std::isinf (value))
        return value > 0 ? std::numeric_limits<double>::max() : std::numeric_limits<double>::lowest();

    return value;
}

double readTypedDecimal (const juce::String& text, double maximum)
{
    return juce::jmin (readDecimalNumber (text), maximum);
}

int readTypedWholeNumber (const juce::String& text, int minimum, int maximum)
{
    return juce::jlimit (minimum, maximum, readWholeNumber (text));
}

} // namespace spanmark
