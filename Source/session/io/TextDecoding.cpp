/*
 * Turns outside bytes into well-formed UTF-8 juce::Strings. decodeExternalText picks a path by
 * byte-order mark: UTF-16 goes through decodeUtf16, and everything else goes through
 * decodeUtf8Strictly. That function keeps each sequence wellFormedSequenceLength accepts and
 * re-encodes every other byte through the Windows-1252 table with appendUtf8. isCleanUtf8 lets
 * input that is already well-formed skip the rebuild, and makeWellFormed runs the same path on a
 * string's own bytes. looksLikeBinary stands apart and only inspects bytes.
 */
#include "session/io/TextDecoding.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace spanmark
{

namespace
{
    /** Windows-1252 characters for the bytes 0x80-0x9F; the five bytes the code page leaves
        undefined map to the C1 control of the same value, as web browsers read them.
    */
    constexpr juce::juce_wchar windows1252High[32] = {
        0x20AC,
        0x0081,
        0x201A,
        0x0192,
        0x201E,
        0x2026,
        0x2020,
        0x2021,
        0x02C6,
        0x2030,
        0x0160,
        0x2039,
        0x0152,
        0x008D,
        0x017D,
        0x008F,
        0x0090,
        0x2018,
        0x2019,
        0x201C,
        0x201D,
        0x2022,
        0x2013,
        0x2014,
        0x02DC,
        0x2122,
        0x0161,
        0x203A,
        0x0153,
        0x009D,
        0x017E,
        0x0178
    };

    // Bytes below 0x80 and from 0xA0 up are their own code points; for example, 0xE9 gives U+00E9.
    juce::juce_wchar windows1252 (uint8_t byte) noexcept
    {
        return byte >= 0x80 && byte < 0xa0 ? windows1252High[byte - 0x80] : static_cast<juce::juce_wchar> (byte);
    }

    // Encodes one code point as one to four UTF-8 bytes and drops a zero, which is how NULs leave
    // UTF-16 input. Example: U+00E9 gives 0xC0|3 and 0x80|0x29, that is C3 A9.
    void appendUtf8 (std::string& out, juce::juce_wchar c)
    {
        const auto u = static_cast<uint32_t> (c);

        if (u == 0)
            return;

        if (u < 0x80)
        {
            out.push_back (static_cast<char> (u));
        }
        else if (u < 0x800)
        {
            out.push_back (static_cast<char> (0xc0 | (u >> 6)));
            out.push_back (static_cast<char> (0x80 | (u & 0x3f)));
        }
        else if (u < 0x10000)
        {
            out.push_back (static_cast<char> (0xe0 | (u >> 12)));
            out.push_back (static_cast<char> (0x80 | ((u >> 6) & 0x3f)));
            out.push_back (static_cast<char> (0x80 | (u & 0x3f)));
        }
        else
        {
            out.push_back (static_cast<char> (0xf0 | (u >> 18)));
            out.push_back (static_cast<char> (0x80 | ((u >> 12) & 0x3f)));
            out.push_back (static_cast<char> (0x80 | ((u >> 6) & 0x3f)));
            out.push_back (static_cast<char> (0x80 | (u & 0x3f)));
        }
    }

    /** The length of the well-formed UTF-8 sequence starting at bytes[0], or 0 when there is none
        (RFC 3629: shortest form only, no surrogates, at most U+10FFFF).
    */
    size_t wellFormedSequenceLength (const uint8_t* bytes, size_t available) noexcept
    {
        const auto b0 = bytes[0];

        if (b0 < 0x80)
            return 1;

        // Each check also stops at available, so a sequence cut off by the end of the buffer
        // counts as malformed.
        auto continuation = [&] (size_t i, uint8_t low = 0x80, uint8_t high = 0xbf)
        { return i < available && bytes[i] >= low && bytes[i] <= high; };

        // C0 and C1 are never accepted as leads, since they could only start overlong forms of
        // ASCII.
        if (b0 >= 0xc2 && b0 <= 0xdf)
            return continuation (1) ? 2 : 0;

        if (b0 >= 0xe0 && b0 <= 0xef)
        {
            // After E0 the second byte must be A0-BF, so E0 80 80 (overlong) is refused; after ED
            // it must be 80-9F, so ED A0 80 (a surrogate) is refused.
            const uint8_t low = b0 == 0xe0 ? 0xa0 : 0x80;
            const uint8_t high = b0 == 0xed ? 0x9f : 0xbf;
            return continuation (1, low, high) && continuation (2) ? 3 : 0;
        }

        if (b0 >= 0xf0 && b0 <= 0xf4)
        {
            // After F0 the second byte must be 90-BF (shortest form), and after F4 it must be
            // 80-8F, so nothing above U+10FFFF passes.
            const uint8_t low = b0 == 0xf0 ? 0x90 : 0x80;
            const uint8_t high = b0 == 0xf4 ? 0x8f : 0xbf;
            return continuation (1, low, high) && continuation (2) && continuation (3) ? 4 : 0;
        }

        return 0;
    }

    /** True when the bytes are well-formed UTF-8 without NULs, so they can be taken as they are. */
    bool isCleanUtf8 (const uint8_t* bytes, size_t numBytes) noexcept
    {
        for (size_t i = 0; i < numBytes;)
        {
            // A NUL is well-formed UTF-8, but it still sends the text through the rebuild, which
            // drops it.
            if (bytes[i] == 0)
                return false;

            const auto length = wellFormedSequenceLength (bytes + i, numBytes - i);

            if (length == 0)
                return false;

            i += length;
        }

        return true;
    }

    juce::String decodeUtf8Strictly (const uint8_t* bytes, size_t numBytes)
    {
        // Fast path: with nothing to replace, the bytes are handed over without building a copy.
        if (isCleanUtf8 (bytes, numBytes))
            return juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), static_cast<int> (numBytes));

        std::string out;
        // Leaves room for replaced bytes from 0x80 up, which grow to two or three bytes each; the
        // string grows further on demand.
        out.reserve (numBytes + numBytes / 4);

        for (size_t i = 0; i < numBytes;)
        {
            if (const auto length = wellFormedSequenceLength (bytes + i, numBytes - i); length > 0)
            {
                if (bytes[i] != 0)
                    out.append (reinterpret_cast<const char*> (bytes + i), length);

                i += length;
            }
            else
            {
                // A byte that starts no well-formed sequence is taken alone, and decoding resumes
                // at the next byte, so one bad lead never swallows the bytes after it.
                appendUtf8 (out, windows1252 (bytes[i]));
                ++i;
            }
        }

        return juce::String::fromUTF8 (out.data(), static_cast<int> (out.size()));
    }

    juce::String decodeUtf16 (const uint8_t* bytes, size_t numBytes, bool bigEndian)
    {
        std::string out;
        out.reserve (numBytes);

        auto unitAt = [&] (size_t i) -> uint32_t
        {
            return bigEndian ? (uint32_t (bytes[i]) << 8) | bytes[i + 1]
                             : (uint32_t (bytes[i + 1]) << 8) | bytes[i];
        };

        // Steps one whole unit at a time, so an odd trailing byte never forms a unit.
        for (size_t i = 0; i + 1 < numBytes; i += 2)
        {
            auto unit = unitAt (i);

            // A pair needs the following unit fully present. Example: D83D DE00 gives 0x10000 +
            // (0x3D << 10) + 0x200 = U+1F600.
            if (unit >= 0xd800 && unit <= 0xdbff && i + 3 < numBytes)
            {
                const auto next = unitAt (i + 2);

                if (next >= 0xdc00 && next <= 0xdfff)
                {
                    appendUtf8 (out, static_cast<juce::juce_wchar> (0x10000 + ((unit - 0xd800) << 10) + (next - 0xdc00)));
                    i += 2;
                    continue;
                }
            }

            // Lone or reversed halves become U+FFFD, because UTF-8 may not encode surrogates.
            if (unit >= 0xd800 && unit <= 0xdfff)
                unit = 0xfffd;

            appendUtf8 (out, static_cast<juce::juce_wchar> (unit));
        }

        return juce::String::fromUTF8 (out.data(), static_cast<int> (out.size()));
    }

    // Half of int's maximum; decodeExternalText cuts its input to this many bytes.
    constexpr size_t maxStringBytes = static_cast<size_t> (std::numeric_limits<int>::max() / 2);
} // namespace

juce::String decodeExternalText (const void* data, size_t numBytes)
{
    if (data == nullptr || numBytes == 0)
        return {};

    // juce::String measures itself in int; a text this large is not one Spanmark reads.
    numBytes = std::min (numBytes, maxStringBytes);
    const auto* bytes = static_cast<const uint8_t*> (data);

    // Each mark is stripped before decoding; text without a UTF-16 mark is read as UTF-8.
    if (numBytes >= 2 && bytes[0] == 0xff && bytes[1] == 0xfe)
        return decodeUtf16 (bytes + 2, numBytes - 2, false);

    if (numBytes >= 2 && bytes[0] == 0xfe && bytes[1] == 0xff)
        return decodeUtf16 (bytes + 2, numBytes - 2, true);

    if (numBytes >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf)
        return decodeUtf8Strictly (bytes + 3, numBytes - 3);

    return decodeUtf8Strictly (bytes, numBytes);
}

juce::String makeWellFormed (const juce::String& text)
{
    const auto* raw = text.toRawUTF8();
    // strlen stops at the first NUL, so only the bytes before it are checked and rebuilt.
    const auto numBytes = std::strlen (raw);
    const auto* bytes = reinterpret_cast<const uint8_t*> (raw);

    if (isCleanUtf8 (bytes, numBytes))
        return text;

    return decodeUtf8Strictly (bytes, numBytes);
}

bool looksLikeBinary (const void* data, size_t numBytes)
{
    if (data == nullptr || numBytes == 0)
        return false;

    const auto* bytes = static_cast<const uint8_t*> (data);

    // UTF-16 has a zero byte in each ASCII character, so it must be accepted before the NUL search
    // below.
    if (numBytes >= 2 && ((bytes[0] == 0xff && bytes[1] == 0xfe) || (bytes[0] == 0xfe && bytes[1] == 0xff)))
        return false;

    if (std::memchr (bytes, 0, numBytes) != nullptr)
        return true;

    // Only the first 64 KiB is counted, while the NUL search covers every byte.
    const auto sampled = std::min (numBytes, size_t { 65536 });
    size_t controls = 0;

    for (size_t i = 0; i < sampled; ++i)
    {
        const auto b = bytes[i];

        if ((b < 0x20 && b != '\t' && b != '\n' && b != '\f' && b != '\r') || b == 0x7f)
            ++controls;
    }

    // More than one in twenty: with 100 bytes sampled, 5 controls give 100 > 100, which is false,
    // so the bytes are text; 6 give 120 > 100, so they are binary.
    return controls * 20 > sampled;
}

} // namespace spanmark
