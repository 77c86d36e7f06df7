#include "session/io/SessionFile.h"

#include "engine/Timecode.h"
#include "session/io/AtomicFile.h"
#include "session/io/Json.h"
#include "session/io/TextDecoding.h"
#include "session/model/InputParsing.h"

#include <simdjson.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace spanmark
{

namespace
{
    constexpr const char* formatName = "spanmark-session";
    constexpr int formatVersion = 1;

    /** Containers nested deeper than this refuse the document; a session needs three. */
    constexpr size_t maxNestingDepth = 64;

    //==============================================================================
    // Writing.

    /** A field's value as the document holds it: the mode as its number, the others as they are. */
    template <typename Value>
    const Value& documentValue (const Value& value)
    {
        return value;
    }

    int documentValue (CalcMode mode)
    {
        return static_cast<int> (mode);
    }

    /** One segment's input fields as the members of its object, in the order of inputFields(). */
    void appendSegmentFields (std::string& out, const SegmentData& segment)
    {
        std::apply ([&out] (const auto&... fields)
                    {
                        size_t i = 0;
                        ([&]
                         {
                             json::appendMember (out, SegmentData::inputFieldNames[i], documentValue (fields), i == 0);
                             ++i;
                         }(),
                         ...); },
                    segment.inputFields());
    }

    //==============================================================================
    // Reading: the values, each of the type its field needs. simdjson has checked the whole
    // document (strict grammar, UTF-8, surrogate pairs, depth, numbers that fit a double or a
    // 64-bit integer) before anything is read from it.

    using Element = simdjson::dom::element;
    using ElementType = simdjson::dom::element_type;

    bool isNumber (const Element& value)
    {
        const auto type = value.type();
        return type == ElementType::INT64 || type == ElementType::UINT64 || type == ElementType::DOUBLE;
    }

    bool isWholeNumber (const Element& value)
    {
        if (value.is_int64() || value.is_uint64())
            return true;

        double d = 0.0;
        return ! value.get_double().get (d) && std::floor (d) == d;
    }

    /** A number as a double; a 64-bit integer is rounded to the nearest double. */
    double toDouble (const Element& value)
    {
        if (std::int64_t i = 0; ! value.get_int64().get (i))
            return static_cast<double> (i);

        if (std::uint64_t u = 0; ! value.get_uint64().get (u))
            return static_cast<double> (u);

        double d = 0.0;
        return value.get_double().get (d) ? 0.0 : d;
    }

    /** A whole number saturated into the int range. */
    int toInt (const Element& value)
    {
        if (std::int64_t i = 0; ! value.get_int64().get (i))
            return static_cast<int> (juce::jlimit<std::int64_t> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), i));

        if (value.is_uint64()) // above the int64 range
            return std::numeric_limits<int>::max();

        return static_cast<int> (juce::jlimit<double> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), toDouble (value)));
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

    /** Takes the members of one JSON object, each of one type; the first problem is kept.

        A text holding U+0000 (escaped as \u0000) makes the document unreadable rather than
        damaged: a juce::String cannot hold that character.
    */
    class MemberReader final
    {
    public:
        MemberReader (simdjson::dom::object objectToRead, juce::String whereToSay, juce::String& problemOut)
            : object (objectToRead)
            , where (std::move (whereToSay))
            , problem (problemOut) {}

        bool read (const char* key, juce::String& result)
        {
            const auto value = find (key, "text", [] (const Element& v)
                                     { return v.is_string(); });

            if (! value.has_value())
                return false;

            std::string_view text;

            if (value->get_string().get (text) || text.find ('\0') != std::string_view::npos)
            {
                holdsNul = true;
                return false;
            }

            // Well-formed UTF-8: simdjson has validated it and joined every surrogate pair.
            result = juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
            return true;
        }

        bool read (const char* key, int& result)
        {
            const auto value = find (key, "a whole number", isWholeNumber);

            if (value.has_value())
                result = toInt (*value);

            return value.has_value();
        }

        bool read (const char* key, double& result)
        {
            const auto value = find (key, "a number", isNumber);

            if (value.has_value())
                result = toDouble (*value);

            return value.has_value();
        }

        bool read (const char* key, bool& result)
        {
            const auto value = find (key, "true or false", [] (const Element& v)
                                     { return v.is_bool(); });

            if (value.has_value())
                result = value->get_bool().value_unsafe();

            return value.has_value();
        }

        /** A mode is stored as its number; one outside the four is held at the nearest. */
        bool read (const char* key, CalcMode& result)
        {
            auto number = 0;

            if (! read (key, number))
                return false;

            result = static_cast<CalcMode> (juce::jlimit (0, 3, number));
            return true;
        }

        /** The member's value, or nothing when the object has no such member. */
        std::optional<Element> get (const char* key) const
        {
            Element value;

            if (object.at_key (key).get (value))
                return std::nullopt;

            return value;
        }

        /** "the tempoBpm of segment 3" or "the selectedIndex". */
        juce::String describe (const char* key) const
        {
            return "the " + juce::String (key) + (where.isEmpty() ? juce::String() : " of " + where);
        }

        /** True once a text held U+0000. */
        bool readATextWithNul() const noexcept { return holdsNul; }

    private:
        template <typename Check>
        std::optional<Element> find (const char* key, const char* typeName, Check isOfType)
        {
            const auto value = get (key);

            if (! value.has_value())
            {
                problem = describe (key) + " is missing";
                return std::nullopt;
            }

            if (! isOfType (*value))
            {
                problem = describe (key) + " is not " + typeName;
                return std::nullopt;
            }

            return value;
        }

        simdjson::dom::object object;
        juce::String where;
        juce::String& problem;
        bool holdsNul = false;
    };

    /** One segment's input fields, clamped as the editors would leave them. */
    bool readSegment (MemberReader& reader, SegmentData& segment)
    {
        // Field by field in the order of inputFields(), up to the first that is missing or of
        // the wrong type. The start name came later than the first files: without it, a
        // segment's start hit has no name.
        const auto isAbsentStartName = [&reader] (size_t i)
        { return std::string_view (SegmentData::inputFieldNames[i]) == "startName" && ! reader.get (SegmentData::inputFieldNames[i]).has_value(); };

        const auto complete = std::apply ([&reader, &isAbsentStartName] (auto&... fields)
                                          {
                                              size_t i = 0;
                                              return ((isAbsentStartName (i) ? (++i, true) : reader.read (SegmentData::inputFieldNames[i++], fields)) && ...); },
                                          segment.inputFields());

        if (! complete)
            return false;

        segment.startTimecode = sanitiseTimecodeText (segment.startTimecode);
        segment.endTimecode = sanitiseTimecodeText (segment.endTimecode);
        segment.timeSigNumerator = juce::jlimit (1, maxTypedWholeNumber, segment.timeSigNumerator);
        segment.timeSigDenominator = clampDenominator (segment.timeSigDenominator);
        segment.tempoBpm = clampTypedDecimal (segment.tempoBpm, maxTypedTempoBpm);
        segment.bars = juce::jlimit (0, maxTypedWholeNumber, segment.bars);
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
juce::String unknownFrameRateMessage (const juce::String& fileName, const juce::String& label)
{
    return fileName + juce::String (juce::CharPointer_UTF8 (" uses the frame rate \xe2\x80\x9c")) + label
           + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x9d, which Spanmark does not know."));
}

juce::String sessionToJson (const std::vector<SegmentData>& segments, int selectedIndex)
{
    std::string out;
    out.reserve (128 + segments.size() * 400);

    out += "{\n  \"format\": \"";
    out += formatName;
    out += "\",\n  \"version\": ";
    json::appendNumber (out, formatVersion);
    out += ",\n  \"selectedIndex\": ";
    json::appendNumber (out, selectedIndex);
    out += ",\n  \"segments\": [";

    for (size_t i = 0; i < segments.size(); ++i)
    {
        out += i == 0 ? "\n    {" : ",\n    {";
        appendSegmentFields (out, segments[i]);
        out += '}';
    }

    out += segments.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return juce::String::fromUTF8 (out.data(), static_cast<int> (out.size()));
}

SessionReadResult sessionFromJson (const juce::String& text, const juce::String& fileName)
{
    const auto notASession = refusal (fileName + " is not a Spanmark session.");
    const auto wellFormed = makeWellFormed (text);
    const auto* bytes = wellFormed.toRawUTF8();
    const auto numBytes = wellFormed.getNumBytesAsUTF8();

    // simdjson copies the text into a padded buffer of its own.
    simdjson::dom::parser parser;
    simdjson::dom::object document;

    if (parser.allocate (numBytes, maxNestingDepth) != simdjson::SUCCESS
        || parser.parse (bytes, numBytes).get_object().get (document) != simdjson::SUCCESS)
        return notASession;

    juce::String problem;
    MemberReader reader (document, {}, problem);
    const auto format = reader.get ("format");
    const auto version = reader.get ("version");
    std::string_view formatText;

    if (! format.has_value() || format->get_string().get (formatText) || formatText != formatName
        || ! version.has_value() || ! isWholeNumber (*version) || toDouble (*version) < formatVersion)
        return notASession;

    if (toDouble (*version) > formatVersion)
        return refusal (fileName + " was saved by a newer version of Spanmark.");

    const auto damaged = [&]
    { return refusal (fileName + " is damaged: " + problem + "."); };

    SessionReadResult result;

    if (! reader.read ("selectedIndex", result.selectedIndex))
        return damaged();

    const auto segments = reader.get ("segments");
    simdjson::dom::array list;

    if (! segments.has_value() || segments->get_array().get (list))
    {
        problem = reader.describe ("segments") + (! segments.has_value() ? " are missing" : " are not a list");
        return damaged();
    }

    if (list.size() == 0)
        return refusal (fileName + " holds no segments.");

    result.segments.reserve (list.size());

    for (const auto element : list)
    {
        const auto number = static_cast<int> (result.segments.size()) + 1;
        simdjson::dom::object object;

        if (element.get_object().get (object))
        {
            problem = "segment " + juce::String (number) + " is not an object";
            return damaged();
        }

        MemberReader segmentReader (object, "segment " + juce::String (number), problem);
        auto& segment = result.segments.emplace_back();

        if (! readSegment (segmentReader, segment))
            return segmentReader.readATextWithNul() ? notASession : damaged();

        if (! isKnownFrameRate (segment.frameRateLabel))
            return refusal (unknownFrameRateMessage (fileName, segment.frameRateLabel));
    }

    result.selectedIndex = juce::jlimit (0, static_cast<int> (result.segments.size()) - 1, result.selectedIndex);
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
