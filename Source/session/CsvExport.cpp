#include "CsvExport.h"

#include "AppState.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace spanmark
{

namespace
{
    constexpr const char* headerRecord = "segment_name,timeline_included,mode,start_timecode,end_timecode,"
                                         "duration_seconds,fps,time_signature,tempo_bpm,bars,result_type,"
                                         "marker_note,timeline_total_timecode,timeline_total_seconds";

    /** Beyond this magnitude juce::String (double, 3) runs out of its fixed-size buffer and
        cuts the digits short, so larger values are written through a stream of our own.
    */
    constexpr double largestValueForJuceFormatting = 1.0e15;

    juce::String fixedThreeDecimals (double value)
    {
        std::ostringstream stream;
        stream.imbue (std::locale::classic());
        stream.setf (std::ios_base::fixed);
        stream.precision (3);
        stream << value;
        return juce::String (stream.str());
    }

    /** Appends one field's UTF-8 bytes, with the comma that separates it from the previous one. */
    void appendField (juce::MemoryOutputStream& out, const juce::String& field, bool first = false)
    {
        if (! first)
            out.writeByte (',');

        out << field;
    }

    void appendSegmentRecord (juce::MemoryOutputStream& out, const SegmentData& segment)
    {
        out.writeByte ('\n');
        appendField (out, escapeCsvField (segment.name), true);
        appendField (out, countsInTimeline (segment) ? "TRUE" : "FALSE");
        appendField (out, escapeCsvField (segment.durationInput ? "Duration" : "Timecode"));
        appendField (out, escapeCsvField (segment.resolvedStart));
        appendField (out, escapeCsvField (segment.resolvedEnd));
        appendField (out, csvNumber (segment.resolvedDuration));
        appendField (out, escapeCsvField (segment.frameRateLabel));
        appendField (out, escapeCsvField (juce::String (segment.timeSigNumerator) + "/" + juce::String (segment.timeSigDenominator)));
        appendField (out, csvNumber (segment.tempoBpm));
        appendField (out, juce::String (segment.bars));
        appendField (out, escapeCsvField (calcModeName (segment.mode)));
        appendField (out, escapeCsvField (csvMarkerNote (calculate (segment))));
        appendField (out, {});
        appendField (out, {});
    }
}

//==============================================================================
juce::String escapeCsvField (const juce::String& text)
{
    // Most fields are plain; they are returned as they are, without a copy of the characters.
    if (! text.containsAnyOf ("\r\n\","))
        return text;

    const auto unified = text.replace ("\r\n", "\n").replace ("\r", "\n");

    if (! unified.containsAnyOf ("\n\","))
        return unified;

    return "\"" + unified.replace ("\"", "\"\"") + "\"";
}

juce::String csvNumber (double value)
{
    // Nothing the program shows may read "nan" or "inf": a value that is not a number counts
    // as 0 and an infinite one saturates at the largest finite double.
    if (std::isnan (value))
        return "0.000";

    value = juce::jlimit (std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max(), value);

    // A negative zero would otherwise be written "-0.000".
    if (value == 0.0)
        value = 0.0;

    if (std::abs (value) < largestValueForJuceFormatting)
        return juce::String (value, 3);

    return fixedThreeDecimals (value);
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
    juce::MemoryOutputStream out (256 + segments.size() * 160);

    out << headerRecord;

    for (const auto& segment : segments)
        appendSegmentRecord (out, segment);

    out.writeByte ('\n');
    appendField (out, escapeCsvField ("TIMELINE TOTAL"), true);

    for (int i = 0; i < 9; ++i)
        appendField (out, {});

    appendField (out, escapeCsvField ("Summary"));
    appendField (out, {});
    appendField (out, escapeCsvField (totalTimecode));
    appendField (out, csvNumber (totalSeconds));

    return out.toUTF8();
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

    // The temporary file lies beside the target so that the final rename stays on one volume and
    // replaces the target in one step. Its destructor removes it when it was not moved into place.
    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);

    {
        // No buffering: each write goes straight to the file, so a short write (disk full, size
        // limit) is seen here rather than lost in a flush whose result nobody can check.
        juce::FileOutputStream out (temporary.getFile(), 0);

        if (out.failedToOpen())
            return false;

        auto written = bytes.getDataSize() == 0 || out.write (bytes.getData(), bytes.getDataSize());
        out.flush();

        if (! written || out.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}

} // namespace spanmark
