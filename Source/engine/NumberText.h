#pragma once

#include <juce_core/juce_core.h>

/*  Number texts.

    "A number with n decimals" is fixed notation with exactly n digits after a '.', correctly
    rounded (an exact binary tie rounds to even, as printf does), no thousands separators, in
    no locale. juce::String (double, n) of JUCE 7 is not used: it truncates values of more than
    48 characters (1e300 comes out as 48 wrong digits and no decimals), writes "nan", "inf" and
    "-0.000", and is about ten times slower.
*/
namespace spanmark
{

/** The most decimals formatFixed writes; more are clamped to it. */
inline constexpr int maxFixedDecimals = 20;

/** The most characters formatFixed writes: sign, 309 integer digits, '.', the decimals. */
inline constexpr int maxFixedChars = 1 + 309 + 1 + maxFixedDecimals;

/** Writes a number with the given count of decimals (0 to maxFixedDecimals), e.g. 20.6 with 2
    is "20.60", 10 with 3 is "10.000", 0.125 with 2 is "0.12", 2.5 with 0 is "2".

    - Huge values are written in full (1e300 with 3 decimals has 301 integer digits).
    - A '-' is written only when a non-zero digit follows: -0.0 and -0.0001 with 3 decimals
      are both "0.000".
    - NaN is written as 0, and +/-infinity as +/-the largest finite double (a 309-digit number),
      so no text ever holds "nan" or "inf".
*/
juce::String formatFixed (double value, int decimals);

/** The same text as formatFixed, written into dest (at least maxFixedChars bytes, no
    terminator added); returns the end of what was written.
*/
char* writeFixed (char* dest, double value, int decimals) noexcept;

} // namespace spanmark
