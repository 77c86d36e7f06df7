#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

/** The entry point every fuzz target defines; libFuzzer (or the replay driver) calls it once per input. */
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size);

/*  Turning a fuzzer's bytes into what a person could type or click. */
namespace spanmark::fuzz
{

/** Text as a keyboard can produce it: the bytes read as UTF-8 when they are valid UTF-8,
    otherwise byte by byte as Latin-1 characters. NUL characters are dropped (an editor never
    holds one).
*/
inline juce::String textFromBytes (const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return {};

    const auto* chars = reinterpret_cast<const char*> (data);

    if (juce::CharPointer_UTF8::isValidString (chars, static_cast<int> (size))
        && std::memchr (data, 0, size) == nullptr)
        return juce::String::fromUTF8 (chars, static_cast<int> (size));

    juce::String text;
    text.preallocateBytes (size * 2);

    for (size_t i = 0; i < size; ++i)
        if (data[i] != 0)
            text += juce::String::charToString (static_cast<juce::juce_wchar> (data[i]));

    return text;
}

/** Reads values from the fuzzer's bytes front to back; an exhausted input reads as zeros. */
class FuzzInput final
{
public:
    FuzzInput (const std::uint8_t* bytes, size_t count) noexcept
        : data (bytes)
        , size (count) {}

    bool isExhausted() const noexcept { return position >= size; }

    std::uint8_t byte() noexcept { return isExhausted() ? 0 : data[position++]; }

    bool flag() noexcept { return (byte() & 1) != 0; }

    /** A number below count (count > 0). */
    int below (int count) noexcept { return static_cast<int> (byte() % static_cast<unsigned> (count)); }

    /** An int: small values and the extremes often, otherwise any 32-bit pattern. */
    int integer() noexcept
    {
        static constexpr int specials[] = { 0, 1, -1, 2, 4, 7, 8, 16, 60, 1000, 65536, std::numeric_limits<int>::max(), std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::min(), std::numeric_limits<int>::min() + 1 };
        const auto selector = byte();

        if (selector < 128)
            return specials[selector % std::size (specials)];

        return static_cast<int> (raw<std::uint32_t>());
    }

    /** A double: NaN, infinities, huge, tiny and ordinary values often, otherwise any 64-bit pattern. */
    double number() noexcept
    {
        using limits = std::numeric_limits<double>;
        static constexpr double specials[] = { 0.0, -0.0, 1.0, -1.0, 0.5, 10.0, 120.0, 1.0e-9, limits::quiet_NaN(), -limits::quiet_NaN(), limits::infinity(), -limits::infinity(), limits::max(), limits::lowest(), limits::min(), limits::denorm_min(), 1.0e300, -1.0e300, 2147483648.0 * 3600.0, 9223372036854775808.0, 4294967296.0, 0.0005, 0.9995, 59.9999999 };
        const auto selector = byte();

        if (selector < 96)
            return specials[selector % std::size (specials)];

        if (selector < 160)
            return static_cast<double> (byte()) + static_cast<double> (byte()) / 256.0;

        return raw<double>();
    }

    /** A text of up to maxBytes bytes; its length is the next byte. */
    juce::String text (size_t maxBytes = 255)
    {
        const auto wanted = static_cast<size_t> (byte()); // read before the remaining count is taken
        const auto length = juce::jmin (wanted, maxBytes, size - juce::jmin (position, size));
        const auto result = textFromBytes (data + position, length);
        position += length;
        return result;
    }

    /** Everything not read yet, as text. */
    juce::String rest()
    {
        const auto start = juce::jmin (position, size);
        position = size;
        return textFromBytes (data + start, size - start);
    }

private:
    template <typename Value>
    Value raw() noexcept
    {
        std::uint8_t bytes[sizeof (Value)] = {};

        for (auto& b : bytes)
            b = byte();

        Value value;
        std::memcpy (&value, bytes, sizeof (Value));
        return value;
    }

    const std::uint8_t* data;
    size_t size;
    size_t position = 0;
};

/** Stops the fuzz run with a message when a property does not hold; libFuzzer then keeps the input. */
inline void require (bool holds, const char* property, const juce::String& detail = {})
{
    if (holds)
        return;

    fprintf (stderr, "\nPROPERTY FAILED: %s\n%s\n", property, detail.toRawUTF8());
    fflush (stderr);
    std::abort();
}

} // namespace spanmark::fuzz
