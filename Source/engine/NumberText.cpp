/*
 * Writes a double in fixed notation with a chosen number of decimals, either into a caller's
 * buffer through writeFixed or as a juce::String through formatFixed.
 */
#include "engine/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace spanmark
{

char* writeFixed (char* dest, double value, int decimals) noexcept
{
    decimals = std::clamp (decimals, 0, maxFixedDecimals);

    if (std::isnan (value))
        value = 0.0;
    else if (std::isinf (value))
        value = std::copysign (std::numeric_limits<double>::max(), value);

    // std::to_chars with a precision is printf's "%.*f" in the "C" locale: correctly rounded.
    const auto result = std::to_chars (dest, dest + maxFixedChars, value, std::chars_format::fixed, decimals);
    auto* end = result.ptr;

    // A negative value that rounds to all zeros, such as -0.0001 with 3 decimals written as
    // "-0.000", is shifted left one character to drop its sign.
    if (*dest == '-' && std::all_of (dest + 1, end, [] (char c)
                                     { return c == '0' || c == '.'; }))
    {
        std::move (dest + 1, end, dest);
        --end;
    }

    return end;
}

juce::String formatFixed (double value, int decimals)
{
    char text[maxFixedChars];
    const auto* end = writeFixed (text, value, decimals);
    // writeFixed adds no terminator, so the length is passed explicitly.
    return juce::String (text, static_cast<size_t> (end - text));
}

} // namespace spanmark
