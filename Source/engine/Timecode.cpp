#include "engine/Timecode.h"

#include "engine/EngineMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace spanmark
{
namespace
{
    using detail::roundHalfEven;
    using detail::saturatingInt;
    using detail::saturatingInt64;

    constexpr auto maxInt = std::numeric_limits<int>::max();

    /** Times at or beyond this (2^31 hours) are written as the last label, see secondsToTimecode. */
    constexpr double saturationSeconds = 2147483648.0 * 3600.0;

    /** The fps the conversions use: the rate's own when it lies in [minFps, maxFps]. */
    constexpr double minFps = 1.0;
    constexpr double maxFps = 1000.0;

    double usableFps (const FrameRate& rate) noexcept
    {
        if (! (rate.fps >= minFps)) // also NaN
            return minFps;

        return std::min (rate.fps, maxFps);
    }

    /** k: the frame numbers skipped at the start of a minute in drop-frame counting. */
    int dropFrameSkip (int nominal) noexcept
    {
        return nominal == 30 ? 2 : 4;
    }

    /** The real rate of drop-frame counting: n × 1000 / 1001, in real arithmetic. */
    double dropFrameRealRate (int nominal) noexcept
    {
        return static_cast<double> (nominal) * 1000.0 / 1001.0;
    }

    TimecodeFields lastLabel (int nominal) noexcept
    {
        return { maxInt, 59, 59, nominal - 1 };
    }

    /** Splits a count of labels (frames of a nominal-rate clock) into fields; total >= 0.
        A count whose hours do not fit an int gives the last label.
    */
    TimecodeFields splitLabelCount (std::int64_t total, int nominal) noexcept
    {
        const auto n = static_cast<std::int64_t> (nominal);
        const auto perHour = 3600 * n;
        const auto perMinute = 60 * n;
        const auto hours = total / perHour;

        if (hours > maxInt)
            return lastLabel (nominal);

        return { static_cast<int> (hours),
                 static_cast<int> ((total % perHour) / perMinute),
                 static_cast<int> ((total % perMinute) / n),
                 static_cast<int> (total % n) };
    }

    /** Splits whole seconds plus a frame field (already below the nominal count). */
    TimecodeFields splitWholeSeconds (std::int64_t wholeSeconds, int frames, int nominal) noexcept
    {
        const auto hours = wholeSeconds / 3600;

        if (hours > maxInt)
            return lastLabel (nominal);

        return { static_cast<int> (hours),
                 static_cast<int> ((wholeSeconds % 3600) / 60),
                 static_cast<int> (wholeSeconds % 60),
                 frames };
    }

    bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }
    bool isSeparator (char c) noexcept { return c == ':' || c == ';'; }
    bool isKept (char c) noexcept { return isDigit (c) || isSeparator (c); }

    /** Appends a decimal digit to a field value, saturating at the int maximum. */
    void appendDigit (int& field, char digit) noexcept
    {
        const auto value = static_cast<std::int64_t> (field) * 10 + (digit - '0');
        field = value > maxInt ? maxInt : static_cast<int> (value);
    }

    int& fieldAt (TimecodeFields& fields, int index) noexcept
    {
        switch (index)
        {
            case 0:
                return fields.hours;
            case 1:
                return fields.minutes;
            case 2:
                return fields.seconds;
            default:
                return fields.frames;
        }
    }

    /** Writes a field zero-padded to two digits (negative as "00"); returns the end. */
    char* writeField (char* dest, int value) noexcept
    {
        if (value < 0)
            value = 0;

        char digits[12];
        auto count = 0;

        do
        {
            digits[count++] = static_cast<char> ('0' + value % 10);
            value /= 10;
        } while (value > 0);

        if (count < 2)
            *dest++ = '0';

        while (count > 0)
            *dest++ = digits[--count];

        return dest;
    }

    TimecodeFields secondsToFields (double seconds, const FrameRate& rate) noexcept
    {
        const auto nominal = nominalFrameCount (rate);

        if (! (seconds > 0.0)) // negative, zero or NaN
            return {};

        if (rate.countsVideoFrames && ! rate.dropFrame)
        {
            // Video-frame labels run 1.001 times slower than wall-clock ones, so the last label
            // lies beyond saturationSeconds; twice that still gives a frame count that fits in
            // 64 bits, and splitLabelCount saturates it.
            const auto clamped = std::min (seconds, 2.0 * saturationSeconds);
            return splitLabelCount (saturatingInt64 (roundHalfEven (dropFrameRealRate (nominal) * clamped)), nominal);
        }

        seconds = std::min (seconds, saturationSeconds);

        if (rate.dropFrame)
        {
            const auto k = static_cast<std::int64_t> (dropFrameSkip (nominal));
            const auto n = static_cast<std::int64_t> (nominal);
            const auto frameCount = saturatingInt64 (roundHalfEven (dropFrameRealRate (nominal) * seconds));

            if (frameCount < 0)
                return {};

            const auto framesPer10Minutes = 600 * n - 9 * k;
            const auto framesPerMinute = 60 * n - k;
            const auto tens = frameCount / framesPer10Minutes;
            const auto rest = frameCount % framesPer10Minutes;
            auto labels = frameCount + 9 * k * tens;

            if (rest > k)
                labels += k * ((rest - k) / framesPerMinute);

            return splitLabelCount (labels, nominal);
        }

        const auto fps = usableFps (rate);

        if (fps == std::floor (fps))
            return splitLabelCount (saturatingInt64 (roundHalfEven (fps * seconds)), nominal);

        // A fractional rate: the wall-clock seconds, then the frames of the started second, so
        // that every label reads back to itself (timecodeToSeconds reads frames at 1/fps s).
        const auto whole = std::floor (seconds);
        auto frames = saturatingInt (roundHalfEven ((seconds - whole) * fps));
        auto wholeSeconds = saturatingInt64 (whole);

        if (frames >= nominal)
        {
            frames = 0;
            ++wholeSeconds;
        }

        return splitWholeSeconds (wholeSeconds, frames, nominal);
    }
} // namespace

//==============================================================================
const std::vector<FrameRate>& getFrameRates()
{
    static const std::vector<FrameRate> rates {
        { "23.976", 23.976, false },
        { "24", 24.0, false },
        { "25", 25.0, false },
        { "29.97", 29.97, false },
        { "29.97 DF", 29.97, true },
        { "30", 30.0, false },
        { "48", 48.0, false },
        { "50", 50.0, false },
        { "59.94", 59.94, false },
        { "59.94 DF", 59.94, true },
        { "60", 60.0, false },
        { "23.976 NDF", 24000.0 / 1001.0, false, true },
        { "29.97 NDF", 30000.0 / 1001.0, false, true },
        { "59.94 NDF", 60000.0 / 1001.0, false, true },
    };

    return rates;
}

FrameRate findFrameRate (const juce::String& label)
{
    const auto& rates = getFrameRates();

    for (const auto& rate : rates)
        if (rate.label == label)
            return rate;

    return rates[1];
}

bool isKnownFrameRate (const juce::String& label)
{
    const auto& rates = getFrameRates();
    return std::any_of (rates.begin(), rates.end(), [&label] (const FrameRate& rate)
                        { return rate.label == label; });
}

int nominalFrameCount (const FrameRate& rate)
{
    return std::max (1, saturatingInt (roundHalfEven (usableFps (rate))));
}

//==============================================================================
juce::String sanitiseTimecodeText (const juce::String& typed)
{
    // JUCE keeps its strings as UTF-8: every byte of a non-ASCII character is 0x80 or above,
    // so filtering bytes drops such characters whole (other Unicode digits included).
    const auto* text = typed.toRawUTF8();
    const auto inputBytes = std::strlen (text);

    juce::HeapBlock<char> kept (inputBytes + 4);
    size_t length = 0;
    auto hasSeparator = false;

    for (const auto* p = text; *p != 0; ++p)
    {
        if (isKept (*p))
        {
            hasSeparator = hasSeparator || isSeparator (*p);
            kept[length++] = *p;
        }
    }

    if (! hasSeparator && length == 8)
    {
        char grouped[12] = { kept[0], kept[1], ':', kept[2], kept[3], ':', kept[4], kept[5], ':', kept[6], kept[7], 0 };
        return juce::String (grouped);
    }

    if (length == inputBytes)
        return typed;

    return juce::String (kept.get(), length);
}

TimecodeFields parseTimecodeFields (const juce::String& text)
{
    const auto* p = text.toRawUTF8();
    TimecodeFields fields;

    auto digitCount = 0;
    auto hasSeparator = false;

    for (const auto* c = p; *c != 0; ++c)
    {
        if (isSeparator (*c))
        {
            hasSeparator = true;
            break;
        }

        if (isDigit (*c))
            digitCount = std::min (digitCount + 1, maxInt - 1);
    }

    if (hasSeparator)
    {
        // Left-aligned pieces: hours, minutes, seconds, frames; later pieces are ignored.
        auto piece = 0;

        for (const auto* c = p; *c != 0 && piece < 4; ++c)
        {
            if (isSeparator (*c))
                ++piece;
            else if (isDigit (*c))
                appendDigit (fieldAt (fields, piece), *c);
        }

        return fields;
    }

    // Bare digits, right-aligned in pairs: frames, seconds, minutes, then all the rest as hours.
    auto fromEnd = digitCount;

    for (const auto* c = p; *c != 0; ++c)
    {
        if (! isDigit (*c))
            continue;

        --fromEnd;
        const auto pair = fromEnd / 2;
        appendDigit (fieldAt (fields, pair >= 3 ? 0 : 3 - pair), *c);
    }

    return fields;
}

double timecodeToSeconds (const juce::String& text, const FrameRate& rate)
{
    const auto fields = parseTimecodeFields (text);

    // 64-bit totals: fields of up to 2^31 - 1 cannot overflow them.
    const auto totalMinutes = static_cast<std::int64_t> (fields.hours) * 60 + fields.minutes;
    const auto totalSeconds = totalMinutes * 60 + fields.seconds;

    if (rate.dropFrame)
    {
        const auto nominal = nominalFrameCount (rate);
        const auto k = static_cast<std::int64_t> (dropFrameSkip (nominal));
        const auto frameNumber = totalSeconds * nominal + fields.frames - (totalMinutes - totalMinutes / 10) * k;

        return static_cast<double> (frameNumber) / dropFrameRealRate (nominal);
    }

    if (rate.countsVideoFrames)
    {
        // The drop-frame rule with nothing skipped: a frame number of 1001 / (n × 1000) s each.
        const auto nominal = nominalFrameCount (rate);
        const auto frameNumber = totalSeconds * nominal + fields.frames;

        return static_cast<double> (frameNumber) / dropFrameRealRate (nominal);
    }

    const auto fps = usableFps (rate);
    return (static_cast<double> (totalSeconds) * fps + fields.frames) / fps;
}

juce::String formatTimecodeFields (const TimecodeFields& fields, bool dropFrame)
{
    char text[64];
    auto* end = writeField (text, fields.hours);
    *end++ = ':';
    end = writeField (end, fields.minutes);
    *end++ = ':';
    end = writeField (end, fields.seconds);
    *end++ = dropFrame ? ';' : ':';
    end = writeField (end, fields.frames);

    return juce::String (text, static_cast<size_t> (end - text));
}

juce::String secondsToTimecode (double seconds, const FrameRate& rate)
{
    return formatTimecodeFields (secondsToFields (seconds, rate), rate.dropFrame);
}

TimecodeFields normaliseTimecodeFields (const TimecodeFields& fields, const FrameRate& rate)
{
    const auto nominal = nominalFrameCount (rate);
    const auto clamped = [] (int value)
    { return static_cast<std::int64_t> (std::max (value, 0)); };

    const auto wholeSeconds = clamped (fields.hours) * 3600 + clamped (fields.minutes) * 60 + clamped (fields.seconds);
    return splitLabelCount (wholeSeconds * nominal + clamped (fields.frames), nominal);
}

juce::String normaliseTimecode (const juce::String& text, const FrameRate& rate)
{
    return formatTimecodeFields (normaliseTimecodeFields (parseTimecodeFields (text), rate), rate.dropFrame);
}

} // namespace spanmark
