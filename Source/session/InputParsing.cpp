#include "InputParsing.h"

#include <cmath>
#include <limits>

namespace spanmark
{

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
    const auto trimmed = text.trim();

    if (trimmed.isEmpty())
        return 0.0;

    const auto value = trimmed.getDoubleValue();

    if (std::isnan (value))
        return 0.0;

    if (std::isinf (value))
        return value > 0 ? std::numeric_limits<double>::max() : std::numeric_limits<double>::lowest();

    return value;
}

} // namespace spanmark
