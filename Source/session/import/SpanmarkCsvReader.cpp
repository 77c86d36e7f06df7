#include "session/import/SpanmarkCsvReader.h"

#include "session/model/InputParsing.h"

#include <string>

namespace spanmark::markers
{

namespace
{
    constexpr size_t csvFieldCount = 14;

    struct CsvRecord
    {
        int line = 0;
        std::vector<juce::String> fields;
        juce::String problem;
    };

    /** Reads the records that follow the header: fields split at commas, quoted fields may hold
        commas, doubled quotes and line breaks (read as LF, as the export writes them).
    */
    std::vector<CsvRecord> readCsvRecords (const std::vector<Line>& lines, size_t first)
    {
        std::vector<CsvRecord> records;

        for (auto i = first; i < lines.size(); ++i)
        {
            CsvRecord record;
            record.line = lines[i].number;

            std::string field;
            auto text = lines[i].text;
            size_t pos = 0;
            auto inQuotes = false;
            auto wasQuoted = false;

            for (;;)
            {
                if (pos >= text.size())
                {
                    if (inQuotes)
                    {
                        if (i + 1 >= lines.size())
                        {
                            record.problem = "a quoted field is not closed";
                            break;
                        }

                        field += '\n';
                        text = lines[++i].text;
                        pos = 0;
                        continue;
                    }

                    record.fields.push_back (juce::String::fromUTF8 (field.data(), static_cast<int> (field.size())));
                    break;
                }

                const auto c = text[pos++];

                if (inQuotes)
                {
                    if (c != '"')
                        field += c;
                    else if (pos < text.size() && text[pos] == '"')
                        field += text[pos++];
                    else
                        inQuotes = false;
                }
                else if (c == ',')
                {
                    record.fields.push_back (juce::String::fromUTF8 (field.data(), static_cast<int> (field.size())));
                    field.clear();
                    wasQuoted = false;
                }
                else if (c == '"' && field.empty() && ! wasQuoted)
                {
                    inQuotes = wasQuoted = true;
                }
                else if (c == '"' || wasQuoted)
                {
                    record.problem = "a field holds a stray double quote";
                    break;
                }
                else
                {
                    field += c;
                }
            }

            const auto blank = record.problem.isEmpty() && record.fields.size() == 1 && record.fields.front().isEmpty();

            if (! blank)
                records.push_back (std::move (record));
        }

        return records;
    }

    /** A decimal number as the export writes it: an optional '-', digits, optionally '.' digits. */
    bool isCsvNumber (const juce::String& text)
    {
        auto view = View (text.toRawUTF8());

        if (startsWith (view, "-"))
            view.remove_prefix (1);

        const auto point = view.find ('.');

        if (point == View::npos)
            return allDigits (view);

        return allDigits (view.substr (0, point)) && allDigits (view.substr (point + 1));
    }

    bool isCsvInteger (const juce::String& text)
    {
        auto view = View (text.toRawUTF8());

        if (startsWith (view, "-"))
            view.remove_prefix (1);

        return allDigits (view);
    }

    /** Rebuilds one segment from its record; an empty result means it was skipped with a reason. */
    juce::String readCsvSegment (const CsvRecord& record, SegmentData& segment, ImportedHit& hit)
    {
        const auto& f = record.fields;

        if (f.size() != csvFieldCount)
            return "expected " + juce::String (static_cast<int> (csvFieldCount)) + " fields, found " + juce::String (static_cast<int> (f.size()));

        if (f[1] != "TRUE" && f[1] != "FALSE")
            return "timeline_included " + quoted (f[1].toRawUTF8()) + " is not TRUE or FALSE";

        if (f[2] != "Timecode" && f[2] != "Duration")
            return "mode " + quoted (f[2].toRawUTF8()) + " is not Timecode or Duration";

        if (! hasFrameRate (f[6]))
            return "frame rate " + quoted (f[6].toRawUTF8()) + " is not known";

        const auto rate = findFrameRate (f[6]);
        juce::String reason;
        ImportedHit end;

        if (! readLabel (f[3].toRawUTF8(), rate, hit, reason) || ! readLabel (f[4].toRawUTF8(), rate, end, reason))
            return reason;

        const auto slash = f[7].indexOfChar ('/');
        const auto numerator = f[7].substring (0, slash);
        const auto denominator = f[7].substring (slash + 1);

        if (slash < 0 || ! isCsvInteger (numerator) || ! isCsvInteger (denominator))
            return "time signature " + quoted (f[7].toRawUTF8()) + " is not two whole numbers with a '/'";

        for (const auto* number : { &f[5], &f[8] })
            if (! isCsvNumber (*number))
                return quoted (number->toRawUTF8()) + " is not a number";

        if (! isCsvInteger (f[9]))
            return "bars " + quoted (f[9].toRawUTF8()) + " is not a whole number";

        auto modeFound = false;

        for (const auto mode : { CalcMode::BarsBeats, CalcMode::Tempo, CalcMode::Duration, CalcMode::PerfectFit })
        {
            if (calcModeName (mode) == f[10])
            {
                segment.mode = mode;
                modeFound = true;
            }
        }

        if (! modeFound)
            return "result type " + quoted (f[10].toRawUTF8()) + " is not known";

        segment.name = f[0];
        segment.chainedToTimeline = f[1] == "TRUE";
        segment.durationInput = f[2] == "Duration";
        segment.startTimecode = segment.resolvedStart = hit.timecode;
        segment.endTimecode = segment.resolvedEnd = end.timecode;
        segment.durationSeconds = segment.resolvedDuration = readDecimalNumber (f[5]);
        segment.frameRateLabel = rate.label;
        segment.timeSigNumerator = readWholeNumber (numerator);
        segment.timeSigDenominator = readWholeNumber (denominator);
        segment.tempoBpm = readDecimalNumber (f[8]);
        segment.bars = readWholeNumber (f[9]);
        segment.musicalMode = false;
        hit.name = segment.name;
        return {};
    }
} // namespace

void readSpanmarkCsv (const std::vector<Line>& lines, HitPointImport& result, Collected& collected)
{
    for (const auto& record : readCsvRecords (lines, 1))
    {
        if (record.problem.isNotEmpty())
        {
            collected.skips.push_back ({ record.line, record.problem });
            continue;
        }

        // The summary record closes the document; it is no segment.
        if (record.fields.size() == csvFieldCount && record.fields[10] == "Summary")
            continue;

        SegmentData segment;
        ImportedHit hit;
        const auto reason = readCsvSegment (record, segment, hit);

        if (reason.isNotEmpty())
        {
            collected.skips.push_back ({ record.line, reason });
            continue;
        }

        segment.id = static_cast<int> (result.segments.size()) + 1;
        result.segments.push_back (std::move (segment));
        result.hits.push_back (std::move (hit));
    }

    if (! result.segments.empty())
    {
        result.frameRateLabel = result.segments.front().frameRateLabel;
        result.frameRateFromFile = true;
    }
}

} // namespace spanmark::markers
