#include "session/io/Json.h"

#include "session/io/TextDecoding.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace spanmark::json
{

namespace
{
    // juce::JSON's parser is lenient (single quotes, "- 5", text after the end) and recursive,
    // and gathers integers and exponents in fixed-size integers without a bound, so this check
    // runs before it, without recursion.

    constexpr int maxNestingDepth = 64;
    constexpr int maxIntegerDigits = 18; // gathered in an int64 by juce::JSON
    constexpr int maxExponentDigits = 5; // gathered in an int; more read as 0 or infinity anyway

    class StrictJsonCheck final
    {
    public:
        explicit StrictJsonCheck (const char* text) noexcept
            : p (text) {}

        /** True when the text is one JSON object, with nothing but white space around it. */
        bool isOneObject()
        {
            skipSpace();

            if (*p != '{')
                return false;

            std::vector<char> open; // the closing bracket of each container entered
            auto expectValue = true;

            for (;;)
            {
                skipSpace();

                if (expectValue)
                {
                    const auto c = *p;

                    if (c == '{' || c == '[')
                    {
                        ++p;

                        if (static_cast<int> (open.size()) >= maxNestingDepth)
                            return false;

                        open.push_back (c == '{' ? '}' : ']');
                        skipSpace();

                        if (*p == open.back())
                        {
                            ++p;
                            open.pop_back();
                            expectValue = false;
                        }
                        else if (c == '{' && ! key())
                        {
                            return false;
                        }

                        continue;
                    }

                    if (! scalar())
                        return false;

                    expectValue = false;
                    continue;
                }

                if (open.empty())
                    return *p == 0;

                if (*p == ',')
                {
                    ++p;

                    if (open.back() == '}')
                    {
                        skipSpace();

                        if (! key())
                            return false;
                    }

                    expectValue = true;
                    continue;
                }

                if (*p != open.back())
                    return false;

                ++p;
                open.pop_back();
            }
        }

    private:
        const char* p;

        void skipSpace() noexcept
        {
            while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
                ++p;
        }

        static bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }

        /** A member's name and its colon. */
        bool key()
        {
            if (*p != '"' || ! string())
                return false;

            skipSpace();

            if (*p != ':')
                return false;

            ++p;
            return true;
        }

        bool scalar()
        {
            const auto c = *p;

            if (c == '"')
                return string();

            if (c == '-' || isDigit (c))
                return number();

            for (const auto* literal : { "true", "false", "null" })
            {
                const auto length = std::strlen (literal);

                if (std::strncmp (p, literal, length) == 0)
                {
                    p += length;
                    return true;
                }
            }

            return false;
        }

        bool string()
        {
            ++p; // the opening quote

            for (;;)
            {
                const auto c = static_cast<unsigned char> (*p);

                if (c == '"')
                {
                    ++p;
                    return true;
                }

                if (c < 0x20) // the end of the text, or a control character not escaped
                    return false;

                ++p;

                if (c != '\\')
                    continue;

                const auto escaped = *p;

                if (escaped == 'u')
                {
                    ++p;
                    auto value = 0;

                    for (int i = 0; i < 4; ++i, ++p)
                    {
                        const auto digit = juce::CharacterFunctions::getHexDigitValue (static_cast<juce::juce_wchar> (static_cast<unsigned char> (*p)));

                        if (digit < 0)
                            return false;

                        value = value * 16 + digit;
                    }

                    if (value == 0) // juce::String cannot hold a NUL character
                        return false;

                    continue;
                }

                if (escaped == 0 || std::strchr ("\"\\/bfnrt", escaped) == nullptr)
                    return false;

                ++p;
            }
        }

        int digitRun() noexcept
        {
            auto count = 0;

            for (; isDigit (*p); ++p)
                ++count;

            return count;
        }

        bool number()
        {
            if (*p == '-')
                ++p;

            if (! isDigit (*p))
                return false;

            const auto leadingZero = *p == '0';
            const auto integerDigits = digitRun();

            if (leadingZero && integerDigits > 1)
                return false;

            if (*p == '.')
            {
                ++p;

                if (digitRun() == 0)
                    return false;
            }

            if (*p == 'e' || *p == 'E')
            {
                ++p;

                if (*p == '+' || *p == '-')
                    ++p;

                while (*p == '0' && isDigit (p[1]))
                    ++p;

                const auto exponentDigits = digitRun();

                if (exponentDigits == 0 || exponentDigits > maxExponentDigits)
                    return false;
            }

            // juce::JSON gathers the digits before a '.' or an exponent in an int64 too, so the
            // limit holds for every number, not only for integers.
            return integerDigits <= maxIntegerDigits;
        }
    };
} // namespace

//==============================================================================
void appendNumber (std::string& out, double value)
{
    if (! std::isfinite (value))
        value = 0.0;

    // The shortest round-trip digits in scientific notation: [-]d[.ddd]e(+|-)xx.
    char scientific[40];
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

bool isStrictObject (const char* text)
{
    return StrictJsonCheck (text).isOneObject();
}

juce::String joinSurrogatePairs (const juce::String& text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (text.toRawUTF8());

    if (std::strchr (text.toRawUTF8(), '\xed') == nullptr)
        return text;

    const auto isSurrogate = [] (const unsigned char* p, unsigned char low, unsigned char high)
    { return p[0] == 0xed && p[1] >= low && p[1] <= high && (p[2] & 0xc0) == 0x80; };

    std::string joined;

    for (auto* p = bytes; *p != 0;)
    {
        if (isSurrogate (p, 0xa0, 0xaf) && isSurrogate (p + 3, 0xb0, 0xbf))
        {
            const auto high = ((p[1] & 0x0fu) << 6) | (p[2] & 0x3fu); // the pair's 10-bit halves
            const auto low = ((p[4] & 0x0fu) << 6) | (p[5] & 0x3fu);
            const auto c = 0x10000u + (high << 10) + low;

            joined += static_cast<char> (0xf0 | (c >> 18));
            joined += static_cast<char> (0x80 | ((c >> 12) & 0x3f));
            joined += static_cast<char> (0x80 | ((c >> 6) & 0x3f));
            joined += static_cast<char> (0x80 | (c & 0x3f));
            p += 6;
        }
        else
        {
            joined += static_cast<char> (*p++);
        }
    }

    return juce::String::fromUTF8 (joined.data(), static_cast<int> (joined.size()));
}

} // namespace spanmark::json
