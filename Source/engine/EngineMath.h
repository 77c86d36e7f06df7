#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

/*  Internal helpers of the timing engine: rounding rules and conversions from double to integer
    that never overflow. Not part of the engine's interface.
*/
namespace spanmark::detail
{

/** Rounds to the nearest integer, halves to even, whatever the floating-point rounding mode. */
inline double roundHalfEven (double x) noexcept
{
    const auto rounded = std::round (x); // halves away from zero

    if (std::abs (x - std::trunc (x)) == 0.5)
        return 2.0 * std::round (x * 0.5);

    return rounded;
}

/** Converts an integral-valued double to int, saturating at the int range; NaN gives 0. */
inline int saturatingInt (double x) noexcept
{
    if (! (x == x))
        return 0;

    if (x >= static_cast<double> (std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();

    if (x <= static_cast<double> (std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();

    return static_cast<int> (x);
}

/** Converts an integral-valued double to int64_t, saturating at the int64_t range; NaN gives 0. */
inline std::int64_t saturatingInt64 (double x) noexcept
{
    // 2^63 is exact in double; every double below it converts without overflow.
    constexpr double limit = 9223372036854775808.0;

    if (! (x == x))
        return 0;

    if (x >= limit)
        return std::numeric_limits<std::int64_t>::max();

    if (x <= -limit)
        return std::numeric_limits<std::int64_t>::min();

    return static_cast<std::int64_t> (x);
}

/** Clamps an int64_t into the int range. */
inline int clampToInt (std::int64_t x) noexcept
{
    if (x > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();

    if (x < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();

    return static_cast<int> (x);
}

/** A finite value as it is, a non-finite one (NaN or infinity) as 0. */
inline double finiteOrZero (double x) noexcept
{
    return std::isfinite (x) ? x : 0.0;
}

} // namespace spanmark::detail
