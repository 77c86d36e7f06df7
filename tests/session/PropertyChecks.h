#pragma once

#include "engine/Calculation.h"
#include "engine/Timecode.h"
#include "session/export/CsvExport.h"
#include "session/model/AppState.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

/*  Checks of what the program shows and writes, shared by the tests and the fuzz targets. Each
    check returns an empty text when the property holds, otherwise what is wrong.
*/
namespace spanmark::test
{

/** True when a text holds "nan" or "inf" in any case. */
inline bool holdsNanOrInf (const juce::String& text)
{
    return text.containsIgnoreCase ("nan") || text.containsIgnoreCase ("inf");
}

//==============================================================================
/** The fields of a timecode label, or a fault. */
struct TimecodeLabel
{
    juce::String fault;
    juce::int64 fields[4] = {};
};

/** Reads a label as the program writes one: four fields of two or more digits (a longer field
    does not start with 0), ':' between them, and ';' before the frames exactly when dropFrame.
*/
inline TimecodeLabel readTimecodeLabel (const juce::String& text, bool dropFrame)
{
    TimecodeLabel label;
    const auto* p = text.toRawUTF8();

    for (int field = 0; field < 4; ++field)
    {
        if (field > 0)
        {
            const auto expected = (field == 3 && dropFrame) ? ';' : ':';

            if (*p != expected)
            {
                label.fault = "\"" + text + "\" lacks '" + juce::String::charToString (expected) + "' before field " + juce::String (field + 1);
                return label;
            }

            ++p;
        }

        const auto* start = p;
        juce::int64 value = 0;

        while (*p >= '0' && *p <= '9')
        {
            value = juce::jmin (value * 10 + (*p - '0'), (juce::int64) 1 << 40);
            ++p;
        }

        const auto digits = p - start;

        if (digits < 2 || (digits > 2 && *start == '0'))
        {
            label.fault = "\"" + text + "\" has a malformed field " + juce::String (field + 1);
            return label;
        }

        label.fields[field] = value;
    }

    if (*p != 0)
        label.fault = "\"" + text + "\" has text after the frames";

    return label;
}

/** A label as the conversions write it at a rate: well formed, hours within an int, minutes and
    seconds below 60, frames below the nominal count; at a drop-frame rate also no skipped label
    when skippedAllowed is false.
*/
inline juce::String timecodeFault (const juce::String& text, const FrameRate& rate, bool skippedAllowed = true)
{
    const auto label = readTimecodeLabel (text, rate.dropFrame);

    if (label.fault.isNotEmpty())
        return label.fault;

    const auto nominal = nominalFrameCount (rate);

    if (label.fields[0] > std::numeric_limits<int>::max() || label.fields[1] >= 60 || label.fields[2] >= 60
        || label.fields[3] >= nominal)
        return "\"" + text + "\" has a field out of range at " + rate.label;

    if (rate.dropFrame && ! skippedAllowed)
    {
        const auto skipped = nominal == 30 ? 2 : 4;

        if (label.fields[2] == 0 && label.fields[1] % 10 != 0 && label.fields[3] < skipped)
            return "\"" + text + "\" is a skipped drop-frame label";
    }

    return {};
}

//==============================================================================
/** The shape of a text: each run of digits becomes 'N', or one 'D' per digit when it follows a
    '.'. With dropSigns, a '-' right before a digit is left out. "-5 Bars + 2.50 Beats" has the
    shape "N Bars + N.DD Beats".
*/
inline juce::String textShape (const juce::String& text, bool dropSigns)
{
    std::string shape;
    const auto* p = text.toRawUTF8();
    const auto isDigit = [] (char c)
    { return c >= '0' && c <= '9'; };

    while (*p != 0)
    {
        if (*p == '-' && dropSigns && isDigit (p[1]))
        {
            ++p;
            continue;
        }

        if (! isDigit (*p))
        {
            shape += *p++;
            continue;
        }

        const auto afterPoint = ! shape.empty() && shape.back() == '.';

        while (isDigit (*p))
        {
            if (afterPoint)
                shape += 'D';

            ++p;
        }

        if (! afterPoint)
            shape += 'N';
    }

    return juce::String::fromUTF8 (shape.data(), static_cast<int> (shape.size()));
}

/** Empty when the text's shape is one of the given shapes. */
inline juce::String shapeFault (const juce::String& text, std::initializer_list<const char*> shapes, bool dropSigns)
{
    const auto shape = textShape (text, dropSigns);

    for (const auto* expected : shapes)
        if (shape == expected)
            return {};

    return "\"" + text.substring (0, 400) + "\" has the unexpected shape \"" + shape.substring (0, 400) + "\"";
}

/** The shapes a musical note-value text may take after the whole beats (empty included). */
inline bool isNoteValueShape (const juce::String& shape)
{
    // Note names follow the time signature's lower number: 2/2 and 1/1 name halves and quarters.
    static const char* notes[] = { "", " + dotted Nth", " + Nth", " + Nnd", " + dotted Nnd", " + half", " + quarter", " + dotted half", " + dotted quarter" };
    static const char* leftovers[] = { "", " + N.DDDs (approx N frame)", " + N.DDDs (approx N frames)" };

    for (const auto* note : notes)
        for (const auto* leftover : leftovers)
            if (shape == juce::String (note) + leftover)
                return true;

    return false;
}

/** The leading whole number of a text ("12 bars at ..." gives 12). */
inline juce::int64 leadingWhole (const juce::String& text)
{
    return text.getLargeIntValue();
}

/** The number after the last " at " of a text ("6 bars at 115.200 BPM" gives 115.2). */
inline double numberAfterAt (const juce::String& text)
{
    return text.fromLastOccurrenceOf (" at ", false, false).getDoubleValue();
}

//==============================================================================
/** Checks a calculation result against the shape its mode promises: headline, line count and
    the form of every number; Perfect Fit's options must run slower < faster with the nearest
    between them. With allowSigns false, no number may be negative.
*/
inline juce::String resultFault (const CalcResult& result, const SegmentData& segment, bool allowSigns = true)
{
    const auto fail = [&] (const juce::String& what) -> juce::String
    { return "mode " + juce::String (static_cast<int> (segment.mode)) + (segment.musicalMode ? " (musical): " : ": ") + what; };

    const auto check = [&] (const juce::String& text, std::initializer_list<const char*> shapes) -> juce::String
    {
        if (holdsNanOrInf (text))
            return fail ("\"" + text.substring (0, 200) + "\" reads nan or inf");

        if (! allowSigns && text.containsChar ('-'))
            return fail ("\"" + text.substring (0, 200) + "\" holds a sign");

        const auto fault = shapeFault (text, shapes, allowSigns);
        return fault.isEmpty() ? fault : fail (fault);
    };

    const auto expectLines = [&] (const juce::StringArray& lines, int count) -> juce::String
    { return lines.size() == count ? juce::String() : fail (juce::String (lines.size()) + " lines instead of " + juce::String (count)); };

    juce::String fault;
    const auto firstFault = [&fault] (const juce::String& f)
    {
        if (fault.isEmpty())
            fault = f;
    };

    const auto directMode = segment.mode == CalcMode::BarsBeats || segment.mode == CalcMode::Tempo || segment.mode == CalcMode::Duration;

    if (directMode && (result.isPerfectFit || result.subtitle.isNotEmpty() || ! result.strategies.empty()))
        return fail ("a direct mode has Perfect Fit parts");

    switch (segment.mode)
    {
        case CalcMode::BarsBeats:
        {
            firstFault (expectLines (result.lines, 3));

            if (segment.musicalMode)
            {
                const auto shape = textShape (result.headline, allowSigns);
                const auto head = shape.upToFirstOccurrenceOf (" Beat", true, false);
                auto tail = shape.fromFirstOccurrenceOf (" Beat", false, false);

                if (tail.startsWithChar ('s'))
                    tail = tail.substring (1);

                if (head != "N Bars + N Beat" || ! isNoteValueShape (tail) || holdsNanOrInf (result.headline))
                    firstFault (fail ("musical headline \"" + result.headline.substring (0, 200) + "\""));
            }
            else
            {
                firstFault (check (result.headline, { "N Bars + N.DD Beats" }));
            }

            if (fault.isEmpty())
            {
                firstFault (check (result.lines[0], { "Total Beats: N.DD" }));
                firstFault (check (result.lines[1], { "Duration: N.DDD s" }));
                firstFault (check (result.lines[2], { "Time Signature: N/N" }));
            }

            return fault;
        }

        case CalcMode::Tempo:
            if (result.headline == "0 BPM")
            {
                if (result.lines != juce::StringArray { "Duration is zero" })
                    return fail ("\"0 BPM\" without \"Duration is zero\"");

                return {};
            }

            firstFault (check (result.headline, { "N.DDD BPM" }));
            firstFault (expectLines (result.lines, 2));

            if (fault.isEmpty())
            {
                firstFault (check (result.lines[0], { "Exact BPM: N.DDDD" }));
                firstFault (check (result.lines[1], { "Rounded: N BPM" }));
            }

            return fault;

        case CalcMode::Duration:
        {
            const auto rate = findFrameRate (segment.frameRateLabel);
            const auto timecode = timecodeFault (result.headline, rate, false);

            if (timecode.isNotEmpty())
                return fail (timecode);

            firstFault (expectLines (result.lines, 3));

            if (fault.isEmpty())
            {
                firstFault (check (result.lines[0], { "Seconds: N.DDD s" }));
                firstFault (check (result.lines[1], { "Total Beats: N" }));

                if (result.lines[2] != "At " + rate.label + " FPS")
                    firstFault (fail ("\"" + result.lines[2] + "\" does not name the rate"));
            }

            return fault;
        }

        case CalcMode::PerfectFit:
        {
            if (result.headline != "Perfect Fit" || ! result.isPerfectFit || ! result.lines.isEmpty())
                return fail ("not shaped as a Perfect Fit result");

            firstFault (check (result.subtitle, { "Target N.DDD s  |  Current Tempo N.DDD BPM  |  N/N" }));

            if (result.strategies.size() != 2 || result.strategies[0].title != "Keep Tempo"
                || result.strategies[1].title != "Tempo Options")
                return fail ("the strategies are not Keep Tempo and Tempo Options");

            const auto& keep = result.strategies[0];
            const auto& options = result.strategies[1];

            firstFault (check (keep.summary, { "N full bars at the current tempo", "N full bars + a shaped ending bar" }));

            if (keep.lines.size() != 1)
                return fail ("Keep Tempo has " + juce::String (keep.lines.size()) + " lines");

            if (keep.summary.endsWith ("current tempo"))
            {
                if (keep.lines[0] != "No ending bar adjustment needed")
                    firstFault (fail ("no ending bar, but \"" + keep.lines[0] + "\""));
            }
            else if (segment.musicalMode)
            {
                const auto shape = textShape (keep.lines[0], allowSigns);
                auto tail = shape.fromFirstOccurrenceOf ("Ending bar: N beat", false, false);

                if (tail.startsWithChar ('s'))
                    tail = tail.substring (1);

                if (! shape.startsWith ("Ending bar: N beat") || ! isNoteValueShape (tail) || holdsNanOrInf (keep.lines[0]))
                    firstFault (fail ("musical ending bar \"" + keep.lines[0].substring (0, 200) + "\""));
            }
            else
            {
                firstFault (check (keep.lines[0], { "Ending bar: N beat", "Ending bar: N beats", "Ending bar: N.DDD beats" }));
            }

            firstFault (check (options.summary, { "N bars at N.DDD BPM" }));

            if (options.lines.size() != 2)
                return fail ("Tempo Options has " + juce::String (options.lines.size()) + " lines");

            firstFault (check (options.lines[0], { "Slower: N bars at N.DDD BPM" }));
            firstFault (check (options.lines[1], { "Faster: N bars at N.DDD BPM" }));

            if (fault.isEmpty())
            {
                const auto nearest = leadingWhole (options.summary);
                const auto slower = leadingWhole (options.lines[0].fromFirstOccurrenceOf ("Slower: ", false, false));
                const auto faster = leadingWhole (options.lines[1].fromFirstOccurrenceOf ("Faster: ", false, false));

                if (! (slower >= 1 && slower <= nearest && nearest < faster))
                    firstFault (fail ("options of " + juce::String (slower) + ", " + juce::String (nearest) + " and "
                                      + juce::String (faster) + " bars"));

                const auto slowerBpm = numberAfterAt (options.lines[0]);
                const auto nearestBpm = numberAfterAt (options.summary);
                const auto fasterBpm = numberAfterAt (options.lines[1]);

                if (! allowSigns && ! (slowerBpm <= nearestBpm && nearestBpm <= fasterBpm))
                    firstFault (fail ("option tempos out of order: " + options.lines[0] + " / " + options.summary + " / " + options.lines[1]));
            }

            return fault;
        }
    }

    if (result.headline.isNotEmpty() || ! result.lines.isEmpty() || result.isPerfectFit
        || result.subtitle.isNotEmpty() || ! result.strategies.empty())
        return fail ("an unknown mode gives a result");

    return {};
}

//==============================================================================
/** A CSV document split into records and fields by its quoting rules (RFC 4180 with LF between
    records), or a fault when the quoting is broken.
*/
struct CsvTable
{
    juce::String fault;
    std::vector<juce::StringArray> records;
};

inline CsvTable readCsv (const juce::String& document)
{
    CsvTable table;
    table.records.emplace_back();

    juce::MemoryOutputStream field;
    const auto* p = document.toRawUTF8();
    auto atFieldStart = true;
    auto quoted = false;

    const auto endField = [&]
    {
        table.records.back().add (field.toUTF8());
        field.reset();
        atFieldStart = true;
        quoted = false;
    };

    for (; *p != 0; ++p)
    {
        const auto c = *p;

        if (quoted)
        {
            if (c != '"')
            {
                field.writeByte (c);
                continue;
            }

            if (p[1] == '"')
            {
                field.writeByte ('"');
                ++p;
                continue;
            }

            // The closing quote: a separator, the end of a record or the end must follow.
            if (p[1] != ',' && p[1] != '\n' && p[1] != 0)
            {
                table.fault = "text after a closing quote in record " + juce::String ((int) table.records.size());
                return table;
            }

            quoted = false;
            atFieldStart = false;
            continue;
        }

        if (c == '"')
        {
            if (! atFieldStart)
            {
                table.fault = "a quote inside an unquoted field in record " + juce::String ((int) table.records.size());
                return table;
            }

            quoted = true;
            atFieldStart = false;
            continue;
        }

        if (c == '\r')
        {
            table.fault = "a bare CR in record " + juce::String ((int) table.records.size());
            return table;
        }

        if (c == ',')
        {
            endField();
            continue;
        }

        if (c == '\n')
        {
            endField();
            table.records.emplace_back();
            continue;
        }

        field.writeByte (c);
        atFieldStart = false;
    }

    if (quoted)
    {
        table.fault = "an unclosed quote";
        return table;
    }

    endField();
    return table;
}

/** A text as it reads back from a CSV field: line breaks as single LFs. */
inline juce::String asCsvText (const juce::String& text)
{
    return text.replace ("\r\n", "\n").replace ("\r", "\n");
}

/** Checks a CSV document against the session it was built from: the header, n + 2 records of 14
    fields, every field of every segment record as the session and its results say, the summary
    record, numbers with three decimals, timecodes well formed, nothing reading nan or inf.
*/
inline juce::String csvFault (const juce::String& document, const AppState& session)
{
    const auto table = readCsv (document);

    if (table.fault.isNotEmpty())
        return table.fault;

    const auto& segments = session.getSegments();
    const auto& records = table.records;

    if (records.size() != segments.size() + 2)
        return juce::String ((int) records.size()) + " records for " + juce::String ((int) segments.size()) + " segments";

    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].size() != 14)
            return "record " + juce::String ((int) i + 1) + " has " + juce::String (records[i].size()) + " fields";

    if (records.front().joinIntoString (",")
        != "segment_name,timeline_included,mode,start_timecode,end_timecode,duration_seconds,fps,time_signature,"
           "tempo_bpm,bars,result_type,marker_note,timeline_total_timecode,timeline_total_seconds")
        return "wrong header";

    // A '-' is written for negative values only (a tiny negative span may read -0.000).
    const auto numberFault = [] (const juce::String& field, double value) -> juce::String
    {
        if (holdsNanOrInf (field))
            return "\"" + field + "\" reads nan or inf";

        if (field.startsWith ("-") && ! (value < 0.0))
            return "\"" + field + "\" has a sign, for " + juce::String (value);

        return shapeFault (field, { "N.DDD" }, true);
    };

    for (size_t i = 0; i < segments.size(); ++i)
    {
        const auto& s = segments[i];
        const auto& r = records[i + 1];
        const auto rate = findFrameRate (s.frameRateLabel);
        const auto where = "record " + juce::String ((int) i + 2) + ": ";

        juce::String fault;

        if (r[0] != asCsvText (s.name))
            fault = "the name reads \"" + r[0] + "\"";
        else if (r[1] != (countsInTimeline (s) ? "TRUE" : "FALSE"))
            fault = "timeline_included reads " + r[1];
        else if (r[2] != (s.durationInput ? "Duration" : "Timecode"))
            fault = "mode reads " + r[2];
        else if ((fault = timecodeFault (r[3], rate, false)).isNotEmpty() || (fault = timecodeFault (r[4], rate, false)).isNotEmpty())
            fault = "timecode: " + fault;
        else if ((fault = numberFault (r[5], s.resolvedDuration)).isNotEmpty())
            fault = "duration_seconds: " + fault;
        else if (r[6] != asCsvText (s.frameRateLabel))
            fault = "fps reads \"" + r[6] + "\"";
        else if (r[7] != juce::String (s.timeSigNumerator) + "/" + juce::String (s.timeSigDenominator))
            fault = "time_signature reads " + r[7];
        else if ((fault = numberFault (r[8], s.tempoBpm)).isNotEmpty())
            fault = "tempo_bpm: " + fault;
        else if (r[9] != juce::String (s.bars))
            fault = "bars reads " + r[9];
        else if (r[10] != calcModeName (s.mode))
            fault = "result_type reads " + r[10];
        else if (r[11] != asCsvText (csvMarkerNote (calculate (s))) || holdsNanOrInf (r[11]))
            fault = "marker_note reads \"" + r[11].substring (0, 200) + "\"";
        else if (r[12].isNotEmpty() || r[13].isNotEmpty())
            fault = "a segment record has totals";

        if (fault.isNotEmpty())
            return where + fault;
    }

    const auto& summary = records.back();

    for (int i = 1; i <= 9; ++i)
        if (summary[i].isNotEmpty())
            return "summary field " + juce::String (i + 1) + " is not empty";

    if (summary[0] != "TIMELINE TOTAL" || summary[10] != "Summary" || summary[11].isNotEmpty())
        return "summary record reads \"" + summary.joinIntoString (",") + "\"";

    const auto totalFault = timecodeFault (summary[12], findFrameRate (session.getSelectedSegment().frameRateLabel), false);

    if (totalFault.isNotEmpty())
        return "total timecode: " + totalFault;

    const auto secondsFault = numberFault (summary[13], session.getTimelineTotalSeconds());

    if (secondsFault.isNotEmpty())
        return "total seconds: " + secondsFault;

    return {};
}

} // namespace spanmark::test
