#include "session/io/SessionFile.h"

#include "session/io/AtomicFile.h"
#include "session/model/InputParsing.h"
#include "session/io/TextDecoding.h"
#include "engine/Timecode.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace spanmark
{

namespace
{
    constexpr const char* formatName = "spanmark-session";
    constexpr int formatVersion = 1;

    /** The keys of the document, made once: reading looks them up for every segment. */
    struct Keys
    {
        juce::Identifier format { "format" }, version { "version" }, selectedIndex { "selectedIndex" },
            segments { "segments" }, id { "id" }, name { "name" }, startTimecode { "startTimecode" },
            endTimecode { "endTimecode" }, frameRateLabel { "frameRateLabel" },
            timeSigNumerator { "timeSigNumerator" }, timeSigDenominator { "timeSigDenominator" },
            tempoBpm { "tempoBpm" }, bars { "bars" }, mode { "mode" }, durationInput { "durationInput" },
            musicalMode { "musicalMode" }, chainedToTimeline { "chainedToTimeline" },
            durationSeconds { "durationSeconds" };
    };

    const Keys& keys()
    {
        static const Keys k;
        return k;
    }

    //==============================================================================
    // Writing. The document is written directly rather than through juce::JSON::toString, which
    // keeps only 15 to 16 significant digits of a double and writes characters beyond the Basic
    // Multilingual Plane as \u escapes of surrogates that its own parser does not join again.

    /** Appends a double in the fewest digits that read back to the same bits. It always carries
        a '.' or an exponent, so that it reads as a double: plain notation for magnitudes from 0.1
        to below 1e16, otherwise d.ddd followed by an exponent. juce::JSON's reader keeps at most
        18 significant digits, zeros after the point included; neither form needs more.
        A NaN or an infinity is written as 0.
    */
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

    /** Appends a JSON string: UTF-8 as it is, with quotes, backslashes and control characters escaped. */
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

    template <typename Value>
    void appendMember (std::string& out, const char* key, const Value& value, bool first = false)
    {
        if (! first)
            out += ", ";

        out += '"';
        out += key;
        out += "\": ";

        if constexpr (std::is_same_v<Value, bool>)
            out += value ? "true" : "false";
        else if constexpr (std::is_same_v<Value, juce::String>)
            appendString (out, value);
        else
            appendNumber (out, value);
    }

    //==============================================================================
    // Reading, first step: the text must be one JSON object in the strict grammar, and one that
    // juce::JSON reads safely. Its parser is lenient (single quotes, "- 5", text after the end)
    // and recursive, and gathers integers and exponents in fixed-size integers without a bound,
    // so the check below runs first, without recursion.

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

    //==============================================================================
    // Reading, second step: the values, each of the type its field needs.

    /** juce::JSON turns each \u escape into a character on its own, so a character beyond the
        Basic Multilingual Plane escaped as a surrogate pair (as many JSON writers do) arrives as
        two three-byte surrogate sequences. Those pairs are joined into the character here; a
        surrogate without its partner is left for makeWellFormed.
    */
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

    bool isWholeNumber (const juce::var& value)
    {
        if (value.isInt() || value.isInt64())
            return true;

        if (! value.isDouble())
            return false;

        const auto d = static_cast<double> (value);
        return std::isfinite (d) && std::floor (d) == d;
    }

    /** A whole number saturated into the int range. */
    int toInt (const juce::var& value)
    {
        if (value.isInt())
            return static_cast<int> (value);

        if (value.isInt64())
            return static_cast<int> (juce::jlimit<juce::int64> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), static_cast<juce::int64> (value)));

        return static_cast<int> (juce::jlimit<double> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), static_cast<double> (value)));
    }

    /** A decimal field as its editor leaves it: digits and a point only, so never negative; not a
        number counts as 0, and a value above the editor's limit is held there.
    */
    double clampTypedDecimal (double value, double maximum)
    {
        if (! (value > 0.0))
            return 0.0;

        return juce::jmin (value, maximum);
    }

    /** The time-signature denominators the chooser offers: 1, 2, 4, 8, 16 and 32. Another value
        becomes the largest of them not above it (1 below 1).
    */
    int clampDenominator (int value)
    {
        auto denominator = 1;

        while (denominator < 32 && denominator * 2 <= value)
            denominator *= 2;

        return denominator;
    }

    /** Takes the members of one JSON object, each of one type; the first problem is kept. */
    class MemberReader final
    {
    public:
        MemberReader (const juce::NamedValueSet& objectToRead, juce::String whereToSay, juce::String& problemOut)
            : object (objectToRead)
            , where (std::move (whereToSay))
            , problem (problemOut) {}

        bool text (const juce::Identifier& key, juce::String& result)
        {
            const auto* value = find (key, "text", [] (const juce::var& v)
                                      { return v.isString(); });

            if (value != nullptr)
                result = makeWellFormed (joinSurrogatePairs (value->toString()));

            return value != nullptr;
        }

        bool wholeNumber (const juce::Identifier& key, int& result)
        {
            const auto* value = find (key, "a whole number", isWholeNumber);

            if (value != nullptr)
                result = toInt (*value);

            return value != nullptr;
        }

        bool number (const juce::Identifier& key, double& result)
        {
            const auto* value = find (key, "a number", [] (const juce::var& v)
                                      { return v.isInt() || v.isInt64() || v.isDouble(); });

            if (value != nullptr)
                result = static_cast<double> (*value);

            return value != nullptr;
        }

        bool flag (const juce::Identifier& key, bool& result)
        {
            const auto* value = find (key, "true or false", [] (const juce::var& v)
                                      { return v.isBool(); });

            if (value != nullptr)
                result = static_cast<bool> (*value);

            return value != nullptr;
        }

        const juce::var* get (const juce::Identifier& key) const { return object.getVarPointer (key); }

        /** "the tempoBpm of segment 3" or "the selectedIndex". */
        juce::String describe (const juce::Identifier& key) const
        {
            return "the " + key.toString() + (where.isEmpty() ? juce::String() : " of " + where);
        }

    private:
        template <typename Check>
        const juce::var* find (const juce::Identifier& key, const char* typeName, Check isOfType)
        {
            const auto* value = get (key);

            if (value == nullptr)
            {
                problem = describe (key) + " is missing";
                return nullptr;
            }

            if (! isOfType (*value))
            {
                problem = describe (key) + " is not " + typeName;
                return nullptr;
            }

            return value;
        }

        const juce::NamedValueSet& object;
        juce::String where;
        juce::String& problem;
    };

    /** One segment's input fields, clamped as the editors would leave them. */
    bool readSegment (const juce::NamedValueSet& object, int number, SegmentData& segment, juce::String& problem)
    {
        const auto& k = keys();
        MemberReader reader (object, "segment " + juce::String (number), problem);
        auto mode = 0;

        const auto complete = reader.wholeNumber (k.id, segment.id)
                              && reader.text (k.name, segment.name)
                              && reader.text (k.startTimecode, segment.startTimecode)
                              && reader.text (k.endTimecode, segment.endTimecode)
                              && reader.text (k.frameRateLabel, segment.frameRateLabel)
                              && reader.wholeNumber (k.timeSigNumerator, segment.timeSigNumerator)
                              && reader.wholeNumber (k.timeSigDenominator, segment.timeSigDenominator)
                              && reader.number (k.tempoBpm, segment.tempoBpm)
                              && reader.wholeNumber (k.bars, segment.bars)
                              && reader.wholeNumber (k.mode, mode)
                              && reader.flag (k.durationInput, segment.durationInput)
                              && reader.flag (k.musicalMode, segment.musicalMode)
                              && reader.flag (k.chainedToTimeline, segment.chainedToTimeline)
                              && reader.number (k.durationSeconds, segment.durationSeconds);

        if (! complete)
            return false;

        segment.startTimecode = sanitiseTimecodeText (segment.startTimecode);
        segment.endTimecode = sanitiseTimecodeText (segment.endTimecode);
        segment.timeSigNumerator = juce::jlimit (1, maxTypedWholeNumber, segment.timeSigNumerator);
        segment.timeSigDenominator = clampDenominator (segment.timeSigDenominator);
        segment.tempoBpm = clampTypedDecimal (segment.tempoBpm, maxTypedTempoBpm);
        segment.bars = juce::jlimit (0, maxTypedWholeNumber, segment.bars);
        segment.mode = static_cast<CalcMode> (juce::jlimit (0, 3, mode));
        segment.durationSeconds = clampTypedDecimal (segment.durationSeconds, maxTypedDurationSeconds);
        return true;
    }

    SessionReadResult refusal (const juce::String& message)
    {
        SessionReadResult result;
        result.message = message;
        return result;
    }
} // namespace

//==============================================================================
juce::String sessionToJson (const std::vector<SegmentData>& segments, int selectedIndex)
{
    std::string out;
    out.reserve (128 + segments.size() * 400);

    out += "{\n  \"format\": \"";
    out += formatName;
    out += "\",\n  \"version\": ";
    appendNumber (out, formatVersion);
    out += ",\n  \"selectedIndex\": ";
    appendNumber (out, selectedIndex);
    out += ",\n  \"segments\": [";

    for (size_t i = 0; i < segments.size(); ++i)
    {
        const auto& s = segments[i];

        out += i == 0 ? "\n    {" : ",\n    {";
        appendMember (out, "id", s.id, true);
        appendMember (out, "name", s.name);
        appendMember (out, "startTimecode", s.startTimecode);
        appendMember (out, "endTimecode", s.endTimecode);
        appendMember (out, "frameRateLabel", s.frameRateLabel);
        appendMember (out, "timeSigNumerator", s.timeSigNumerator);
        appendMember (out, "timeSigDenominator", s.timeSigDenominator);
        appendMember (out, "tempoBpm", s.tempoBpm);
        appendMember (out, "bars", s.bars);
        appendMember (out, "mode", static_cast<int> (s.mode));
        appendMember (out, "durationInput", s.durationInput);
        appendMember (out, "musicalMode", s.musicalMode);
        appendMember (out, "chainedToTimeline", s.chainedToTimeline);
        appendMember (out, "durationSeconds", s.durationSeconds);
        out += '}';
    }

    out += segments.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return juce::String::fromUTF8 (out.data(), static_cast<int> (out.size()));
}

SessionReadResult sessionFromJson (const juce::String& text, const juce::String& fileName)
{
    const auto notASession = refusal (fileName + " is not a Spanmark session.");
    const auto wellFormed = makeWellFormed (text);

    if (! StrictJsonCheck (wellFormed.toRawUTF8()).isOneObject())
        return notASession;

    juce::var root;

    if (juce::JSON::parse (wellFormed, root).failed() || root.getDynamicObject() == nullptr)
        return notASession;

    const auto& k = keys();
    const auto& document = root.getDynamicObject()->getProperties();
    const auto* format = document.getVarPointer (k.format);
    const auto* version = document.getVarPointer (k.version);

    if (format == nullptr || ! format->isString() || format->toString() != formatName
        || version == nullptr || ! isWholeNumber (*version) || static_cast<double> (*version) < formatVersion)
        return notASession;

    if (static_cast<double> (*version) > formatVersion)
        return refusal (fileName + " was saved by a newer version of Spanmark.");

    juce::String problem;
    const auto damaged = [&]
    { return refusal (fileName + " is damaged: " + problem + "."); };

    MemberReader reader (document, {}, problem);
    SessionReadResult result;

    if (! reader.wholeNumber (k.selectedIndex, result.selectedIndex))
        return damaged();

    const auto* segments = reader.get (k.segments);

    if (segments == nullptr || ! segments->isArray())
    {
        problem = reader.describe (k.segments) + (segments == nullptr ? " are missing" : " are not a list");
        return damaged();
    }

    const auto& list = *segments->getArray();

    if (list.isEmpty())
        return refusal (fileName + " holds no segments.");

    result.segments.reserve (static_cast<size_t> (list.size()));

    for (int i = 0; i < list.size(); ++i)
    {
        auto* object = list.getReference (i).getDynamicObject();

        if (object == nullptr)
        {
            problem = "segment " + juce::String (i + 1) + " is not an object";
            return damaged();
        }

        result.segments.emplace_back();

        if (! readSegment (object->getProperties(), i + 1, result.segments.back(), problem))
            return damaged();
    }

    result.selectedIndex = juce::jlimit (0, list.size() - 1, result.selectedIndex);
    result.ok = true;
    return result;
}

SessionReadResult readSessionFile (const juce::File& file)
{
    const auto fileName = file.getFileName();
    const auto cannotBeRead = refusal (fileName + " could not be read.");
    const auto tooLarge = refusal (fileName + " is larger than 64 MiB, too large for a Spanmark session.");

    if (! file.existsAsFile())
        return cannotBeRead;

    if (file.getSize() > maxSessionFileBytes)
        return tooLarge;

    juce::FileInputStream in (file);

    if (in.failedToOpen())
        return cannotBeRead;

    // One byte more than the limit is asked for, so a file that grew since its size was taken is
    // still seen to be too large.
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes, static_cast<ssize_t> (maxSessionFileBytes + 1));

    if (in.getStatus().failed())
        return cannotBeRead;

    if (static_cast<juce::int64> (bytes.getSize()) > maxSessionFileBytes)
        return tooLarge;

    return sessionFromJson (decodeExternalText (bytes.getData(), bytes.getSize()), fileName);
}

bool writeSessionFile (const juce::File& file, const std::vector<SegmentData>& segments, int selectedIndex)
{
    const auto document = sessionToJson (segments, selectedIndex);
    return writeFileAtomically (file, document.toRawUTF8(), document.getNumBytesAsUTF8());
}

} // namespace spanmark
