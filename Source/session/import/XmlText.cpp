/*
 * Byte-level readers for XML text held in a View: one UTF-8 sequence decoded, a whole text checked
 * for well-formed UTF-8 without NUL, code points encoded, the five named and the numeric character
 * references read, and text trimmed. referencesAreReadable jumps from '&' to '&' with memchr and
 * hands each one to readReference. decodeUtf8 checks nothing itself and relies on the text having
 * passed isWellFormedUtf8.
 */
#include "session/import/XmlText.h"

#include <cstring>

namespace spanmark::markers::xml
{

juce::juce_wchar decodeUtf8 (View text, size_t pos, size_t& length) noexcept
{
    const auto lead = static_cast<unsigned char> (text[pos]);
    // The length comes from the lead byte alone, so pos must hold the lead of a multi-byte
    // sequence; an ASCII byte would be read as two bytes.
    length = lead < 0xe0 ? 2 : lead < 0xf0 ? 3
                                           : 4;
    // The mask keeps the lead's payload bits: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    auto code = static_cast<std::uint32_t> (lead & (0x7f >> length));

    for (size_t i = 1; i < length; ++i)
        code = (code << 6) | (static_cast<unsigned char> (text[pos + i]) & 0x3fu);

    return static_cast<juce::juce_wchar> (code);
}

bool isWellFormedUtf8 (View text) noexcept
{
    const auto* p = reinterpret_cast<const unsigned char*> (text.data());
    const auto* const end = p + text.size();

    while (p < end)
    {
        if (end - p >= 8)
        {
            std::uint64_t word;
            std::memcpy (&word, p, sizeof (word));

            // Eight ASCII bytes, none of them NUL.
            constexpr auto ones = 0x0101010101010101ull;

            // Subtracting one from each byte sets the top bit of a zero byte, and the OR adds it
            // for any byte from 0x80 up; a false alarm only sends these bytes to the slower path
            // below.
            if (((word | ((word - ones) & ~word)) & (ones * 0x80)) == 0)
            {
                p += 8;
                continue;
            }
        }

        const auto lead = *p;

        if (lead == 0)
            return false;

        if (lead < 0x80)
        {
            ++p;
            continue;
        }

        // Leads C0 and C1 only start overlong forms, F5 and up exceed U+10FFFF, and continuation
        // bytes cannot start a sequence; all of these get 0 and fail.
        const auto extra = lead >= 0xc2 && lead <= 0xdf ? 1 : (lead & 0xf0) == 0xe0      ? 2
                                                          : lead >= 0xf0 && lead <= 0xf4 ? 3
                                                                                         : 0;

        // The sequence needs extra bytes after the lead, all of them before end.
        if (extra == 0 || end - p <= extra)
            return false;

        auto code = static_cast<std::uint32_t> (lead & (0x3f >> extra));

        for (int i = 1; i <= extra; ++i)
        {
            if ((p[i] & 0xc0) != 0x80)
                return false;

            code = (code << 6) | (p[i] & 0x3fu);
        }

        const std::uint32_t smallest = extra == 1 ? 0x80 : extra == 2 ? 0x800
                                                                      : 0x10000;

        // E0 80 80, for example, decodes to 0, below the smallest three-byte value, and is refused
        // as overlong.
        if (code < smallest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;

        p += extra + 1;
    }

    return true;
}

void appendUtf8 (std::string& out, std::uint32_t code)
{
    if (code < 0x80)
    {
        out += static_cast<char> (code);
    }
    else if (code < 0x800)
    {
        out += static_cast<char> (0xc0 | (code >> 6));
        out += static_cast<char> (0x80 | (code & 0x3f));
    }
    else if (code < 0x10000)
    {
        out += static_cast<char> (0xe0 | (code >> 12));
        out += static_cast<char> (0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char> (0x80 | (code & 0x3f));
    }
    else
    {
        out += static_cast<char> (0xf0 | (code >> 18));
        out += static_cast<char> (0x80 | ((code >> 12) & 0x3f));
        out += static_cast<char> (0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char> (0x80 | (code & 0x3f));
    }
}

size_t readReference (View text, size_t pos, std::uint32_t& code) noexcept
{
    constexpr std::pair<View, char> named[] = { { "&amp;", '&' }, { "&quot;", '"' }, { "&apos;", '\'' }, { "&lt;", '<' }, { "&gt;", '>' } };

    for (const auto& [reference, c] : named)
    {
        if (startsWith (text.substr (pos), reference))
        {
            code = static_cast<std::uint32_t> (c);
            return reference.size();
        }
    }

    if (! startsWith (text.substr (pos), "&#"))
        return 0;

    auto i = pos + 2;
    const auto hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    i += hex ? 1 : 0;
    const auto first = i;
    code = 0;

    for (; i < text.size() && text[i] != ';'; ++i)
    {
        const auto value = juce::CharacterFunctions::getHexDigitValue (static_cast<juce::juce_wchar> (static_cast<unsigned char> (text[i])));

        // Eight digits at most keep code within 32 bits (0xFFFFFFFF or 99999999); hex letters are
        // refused in a decimal reference.
        if (i - first >= 8 || value < 0 || (! hex && value > 9))
            return 0;

        code = code * (hex ? 16u : 10u) + static_cast<std::uint32_t> (value);
    }

    // Refused: no closing ';' before the end, no digits, NUL, a value beyond U+10FFFF, or a
    // surrogate.
    if (i >= text.size() || i == first || code == 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return 0;

    // The length runs from '&' through ';', so "&#x41;" gives 6 with code 0x41.
    return i + 1 - pos;
}

bool referencesAreReadable (View text, size_t from, size_t to) noexcept
{
    for (auto i = from; i < to; ++i)
    {
        const auto* amp = static_cast<const char*> (std::memchr (text.data() + i, '&', to - i));

        if (amp == nullptr)
            return true;

        std::uint32_t code = 0;
        const auto length = readReference (text, static_cast<size_t> (amp - text.data()), code);

        if (length == 0)
            return false;

        // i lands on the reference's last byte; the loop's increment steps past it.
        i = static_cast<size_t> (amp - text.data()) + length - 1;
    }

    return true;
}

juce::String trimmed (View text)
{
    while (! text.empty() && isXmlSpace (text.front()))
        text.remove_prefix (1);

    while (! text.empty() && isXmlSpace (text.back()))
        text.remove_suffix (1);

    if (text.empty())
        return {};

    const auto plain = [] (char c)
    { return c > ' ' && c < 0x7f; };
    const auto result = juce::String (juce::CharPointer_UTF8 (text.data()), juce::CharPointer_UTF8 (text.data() + text.size()));

    // Whether a control character or one beyond ASCII is whitespace is JUCE's to say.
    return plain (text.front()) && plain (text.back()) ? result : result.trim();
}

} // namespace spanmark::markers::xml
