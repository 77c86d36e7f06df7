#include "session/io/SessionFile.h"

#include "engine/Timecode.h"
#include "session/io/AtomicFile.h"
#include "session/io/Json.h"
#include "session/io/TextDecoding.h"
#include "session/model/InputParsing.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>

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
            segments { "segments" };

        /** The one segment key a file may leave out (files written before it existed). */
        juce::Identifier startName { "startName" };

        /** A segment's keys, in the order of SegmentData::inputFields(). */
        std::array<juce::Identifier, segmentInputFieldCount> segmentFields;

        Keys()
        {
            for (size_t i = 0; i < segmentFields.size(); ++i)
                segmentFields[i] = SegmentData::inputFieldNames[i];
        }
    };

    const Keys& keys()
    {
        static const Keys k;
        return k;
    }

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
    // Reading: the values, each of the type its field needs.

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

        bool read (const juce::Identifier& key, juce::String& result)
        {
            const auto* value = find (key, "text", [] (const juce::var& v)
                                      { return v.isString(); });

            if (value != nullptr)
                result = makeWellFormed (json::joinSurrogatePairs (value->toString()));

            return value != nullptr;
        }

        bool read (const juce::Identifier& key, int& result)
        {
            const auto* value = find (key, "a whole number", isWholeNumber);

            if (value != nullptr)
                result = toInt (*value);

            return value != nullptr;
        }

        bool read (const juce::Identifier& key, double& result)
        {
            const auto* value = find (key, "a number", [] (const juce::var& v)
                                      { return v.isInt() || v.isInt64() || v.isDouble(); });

            if (value != nullptr)
                result = static_cast<double> (*value);

            return value != nullptr;
        }

        bool read (const juce::Identifier& key, bool& result)
        {
            const auto* value = find (key, "true or false", [] (const juce::var& v)
                                      { return v.isBool(); });

            if (value != nullptr)
                result = static_cast<bool> (*value);

            return value != nullptr;
        }

        /** A mode is stored as its number; one outside the four is held at the nearest. */
        bool read (const juce::Identifier& key, CalcMode& result)
        {
            auto number = 0;

            if (! read (key, number))
                return false;

            result = static_cast<CalcMode> (juce::jlimit (0, 3, number));
            return true;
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
        const auto& keysOfFields = keys().segmentFields;
        MemberReader reader (object, "segment " + juce::String (number), problem);

        // Field by field in the order of inputFields(), up to the first that is missing or of
        // the wrong type. The start name came later than the first files: without it, a
        // segment's start hit has no name.
        const auto isAbsentStartName = [&] (size_t i)
        { return keysOfFields[i] == keys().startName && reader.get (keysOfFields[i]) == nullptr; };

        const auto complete = std::apply ([&] (auto&... fields)
                                          {
                                              size_t i = 0;
                                              return ((isAbsentStartName (i) ? (++i, true) : reader.read (keysOfFields[i++], fields)) && ...); },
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

    if (! json::isStrictObject (wellFormed.toRawUTF8()))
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

    if (! reader.read (k.selectedIndex, result.selectedIndex))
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
