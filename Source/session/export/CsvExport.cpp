#include "session/export/CsvExport.h"

#include "engine/NumberText.h"
#include "engine/Timeline.h"
#include "session/export/CsvSchema.h"
#include "session/io/AtomicFile.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <string_view>

namespace spanmark
{

namespace
{
    constexpr size_t needsQuoting = std::numeric_limits<size_t>::max();

    /** The length in bytes of a field that can be written as it is, or needsQuoting when it
        holds a double quote, a comma or a line break. Scanning the UTF-8 bytes is safe, as no
        byte of a multi-byte character is below 0x80.
    */
    size_t plainLength (const juce::String& text) noexcept
    {
        const auto* start = text.toRawUTF8();
        auto* c = start;

        for (; *c != 0; ++c)
            if (*c == '"' || *c == ',' || *c == '\n' || *c == '\r')
                return needsQuoting;

        return static_cast<size_t> (c - start);
    }

    /** Writes a number with three decimals into a buffer and returns its length. writeFixed
        never writes "nan" or "inf", and writes no '-' before a text of zeros ("-0.000").
    */
    size_t writeNumber (char (&text)[maxFixedChars], double value) noexcept
    {
        return static_cast<size_t> (writeFixed (text, value, 3) - text);
    }

    /** Builds the document record by record; fields are written straight into one buffer. */
    class CsvWriter final
    {
    public:
        explicit CsvWriter (size_t expectedBytes)
            : out (expectedBytes) {}

        void startRecord (bool first = false)
        {
            if (! first)
                out.writeByte ('\n');

            firstField = true;
        }

        void text (const juce::String& field)
        {
            separate();

            const auto length = plainLength (field);

            if (length == needsQuoting)
                writeBytes (escapeCsvField (field));
            else
                out.write (field.toRawUTF8(), length);
        }

        /** A text that cannot hold a quote, a comma or a line break. */
        void plain (std::string_view field)
        {
            separate();
            out.write (field.data(), field.size());
        }

        void number (double value)
        {
            separate();
            char buffer[maxFixedChars];
            out.write (buffer, writeNumber (buffer, value));
        }

        void integer (int value)
        {
            separate();
            writeInteger (value);
        }

        /** numerator/denominator: nothing in it can need quoting. */
        void timeSignature (int numerator, int denominator)
        {
            separate();
            writeInteger (numerator);
            out.writeByte ('/');
            writeInteger (denominator);
        }

        void empty (int count = 1)
        {
            for (int i = 0; i < count; ++i)
                separate();
        }

        juce::String toString() const { return out.toUTF8(); }

    private:
        /** Writes every byte the text holds. operator<< would write getNumBytesAsUTF8 bytes,
            which counts what the characters re-encoded take: for a malformed sequence that
            JUCE reads as one character (an overlong C1 BE) that is fewer than the text holds,
            and the field's last bytes (its closing quote) were lost.
        */
        void writeBytes (const juce::String& text)
        {
            const auto* bytes = text.toRawUTF8();
            out.write (bytes, std::strlen (bytes));
        }

        void separate()
        {
            if (! firstField)
                out.writeByte (',');

            firstField = false;
        }

        void writeInteger (int value)
        {
            char buffer[16];
            const auto end = std::to_chars (buffer, buffer + sizeof (buffer), value).ptr;
            out.write (buffer, static_cast<size_t> (end - buffer));
        }

        juce::MemoryOutputStream out;
        bool firstField = true;

        JUCE_DECLARE_NON_COPYABLE (CsvWriter)
    };

    void writeSegmentRecord (CsvWriter& csv, const SegmentData& segment)
    {
        csv.startRecord();
        csv.text (segment.name);
        csv.plain (countsInTimeline (segment) ? "TRUE" : "FALSE");
        csv.text (segment.durationInput ? "Duration" : "Timecode");
        csv.text (segment.resolvedStart);
        csv.text (segment.resolvedEnd);
        csv.number (segment.resolvedDuration);
        csv.text (segment.frameRateLabel);
        csv.timeSignature (segment.timeSigNumerator, segment.timeSigDenominator);
        csv.number (segment.tempoBpm);
        csv.integer (segment.bars);
        csv.text (calcModeName (segment.mode));
        csv.text (csvMarkerNote (calculate (segment)));
        csv.empty (2); // the totals belong to the summary record only
    }
}

//==============================================================================
juce::String escapeCsvField (const juce::String& text)
{
    if (plainLength (text) != needsQuoting)
        return text;

    const auto unified = text.replace ("\r\n", "\n").replace ("\r", "\n");

    if (plainLength (unified) != needsQuoting)
        return unified;

    return "\"" + unified.replace ("\"", "\"\"") + "\"";
}

juce::String csvNumber (double value)
{
    char text[maxFixedChars];
    return juce::String (text, writeNumber (text, value));
}

juce::String csvMarkerNote (const CalcResult& result)
{
    if (! result.isPerfectFit)
        return result.headline;

    if (! result.strategies.empty() && result.strategies.front().summary.isNotEmpty())
        return result.strategies.front().summary;

    return "Perfect Fit options";
}

juce::String buildCsv (const std::vector<SegmentData>& segments,
                       const juce::String& totalTimecode,
                       double totalSeconds)
{
    CsvWriter csv (256 + segments.size() * 160);

    csv.startRecord (true);
    csv.plain (csvHeader);

    for (const auto& segment : segments)
        writeSegmentRecord (csv, segment);

    csv.startRecord();
    csv.text ("TIMELINE TOTAL");
    csv.empty (9);
    csv.text ("Summary");
    csv.empty();
    csv.text (totalTimecode);
    csv.number (totalSeconds);

    return csv.toString();
}

bool writeCsvFile (const juce::File& file, const juce::String& document)
{
    if (file == juce::File() || file.isDirectory())
        return false;

    // The bytes exactly as they go to disk: UTF-8, no byte-order mark, LF written as CR LF
    // (a CR LF pair already in the text stays one pair).
    juce::MemoryOutputStream bytes;

    if (! bytes.writeText (document, false, false, "\r\n"))
        return false;

    return writeFileAtomically (file, bytes.getData(), bytes.getDataSize());
}

} // namespace spanmark
