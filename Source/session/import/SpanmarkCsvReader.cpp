/*
 * Reads a Spanmark CSV export back into segments. The records after the header line are split with
 * CSV quoting and each is checked field by field. A good record becomes a SegmentData in
 * result.segments and an ImportedHit at its start in result.hits, at the same index. A bad record
 * becomes a skip with a reason, the summary record is passed over, and a frame rate the table
 * lacks abandons the whole file; the file's rate is the first kept segment's.
 */
#include "session/import/SpanmarkCsvReader.h"

#include "session/export/CsvSchema.h"
#include "session/model/InputParsing.h"

#include <string>

namespace spanmark::markers
{

namespace
{
    struct CsvRecord
    {
        // The line the record starts on, even when a quoted field carries it over later lines.
        int line = 0;
        std::vector<juce::String> fields;
        // Non-empty when the record could not be split; its fields are then incomplete.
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
            // Set once a field's opening quote is seen, so that after the closing quote only a
            // comma may follow.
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

                        // An open quote at the end of a line takes in the next line, joined with
                        // LF; i moves on, so that line is not read again as a record of its own.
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
                    // Inside quotes a doubled quote is one literal quote: "a""b" gives a"b.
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
                    // A quote opens a quoted field only as the field's first character.
                    inQuotes = wasQuoted = true;
                }
                else if (c == '"' || wasQuoted)
                {
                    // A quote inside an unquoted field, or any character after a closing quote as
                    // in "a"x, spoils the whole record.
                    record.problem = "a field holds a stray double quote";
                    break;
                }
                else
                {
                    field += c;
                }
            }

            // A line that yields one empty field, such as an empty line, is no record at all.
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

        // "-12.50" passes; "", "-", "1." and ".5" do not, since each side of the point needs
        // digits.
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
        // The count is checked first so that every field lookup below stays in range.
        if (record.fields.size() != csvColumnCount)
            return "expected " + juce::String (static_cast<int> (csvColumnCount)) + " fields, found " + juce::String (static_cast<int> (record.fields.size()));

        const auto field = [&record] (CsvColumn column) -> const juce::String&
        { return record.fields[static_cast<size_t> (column)]; };

        const auto& included = field (CsvColumn::TimelineIncluded);
        const auto& mode = field (CsvColumn::Mode);
        const auto& fps = field (CsvColumn::Fps);
        const auto& timeSignature = field (CsvColumn::TimeSignature);
        const auto& bars = field (CsvColumn::Bars);
        const auto& resultType = field (CsvColumn::ResultType);

        if (included != "TRUE" && included != "FALSE")
            return "timeline_included " + quoted (included.toRawUTF8()) + " is not TRUE or FALSE";

        if (mode != "Timecode" && mode != "Duration")
            return "mode " + quoted (mode.toRawUTF8()) + " is not Timecode or Duration";

        // The rate is known here, because the caller has already refused a file whose rate the
        // table lacks.
        const auto rate = findFrameRate (fps);
        juce::String reason;
        ImportedHit end;

        // Both timecodes must be labels that exist at the row's own rate, and the first failure's
        // reason is returned; hit takes the start's seconds and label, while end lends only its
        // label.
        if (! readLabel (field (CsvColumn::StartTimecode).toRawUTF8(), rate, hit, reason)
            || ! readLabel (field (CsvColumn::EndTimecode).toRawUTF8(), rate, end, reason))
            return reason;

        const auto slash = timeSignature.indexOfChar ('/');
        const auto numerator = timeSignature.substring (0, slash);
        // With no '/', indexOfChar gives -1; the test below refuses that case before the halves
        // are used.
        const auto denominator = timeSignature.substring (slash + 1);

        // For example "4/4" and "7/8" pass; "4" and "4/x" do not.
        if (slash < 0 || ! isCsvInteger (numerator) || ! isCsvInteger (denominator))
            return "time signature " + quoted (timeSignature.toRawUTF8()) + " is not two whole numbers with a '/'";

        for (const auto column : { CsvColumn::DurationSeconds, CsvColumn::TempoBpm })
            if (! isCsvNumber (field (column)))
                return quoted (field (column).toRawUTF8()) + " is not a number";

        if (! isCsvInteger (bars))
            return "bars " + quoted (bars.toRawUTF8()) + " is not a whole number";

        auto modeFound = false;

        // The result type must be the name of one of the four calculation modes; any other text
        // becomes a skip.
        for (const auto calcMode : { CalcMode::BarsBeats, CalcMode::Tempo, CalcMode::Duration, CalcMode::PerfectFit })
        {
            if (calcModeName (calcMode) == resultType)
            {
                segment.mode = calcMode;
                modeFound = true;
            }
        }

        if (! modeFound)
            return "result type " + quoted (resultType.toRawUTF8()) + " is not known";

        segment.name = field (CsvColumn::SegmentName);
        segment.chainedToTimeline = included == "TRUE";
        segment.durationInput = mode == "Duration";
        // The resolved start, end and duration are set to the values read, and the timecodes are
        // the labels as readLabel formats them at the rate.
        segment.startTimecode = segment.resolvedStart = hit.timecode;
        segment.endTimecode = segment.resolvedEnd = end.timecode;
        segment.durationSeconds = segment.resolvedDuration = readDecimalNumber (field (CsvColumn::DurationSeconds));
        segment.frameRateLabel = rate.label;
        segment.timeSigNumerator = readWholeNumber (numerator);
        segment.timeSigDenominator = readWholeNumber (denominator);
        segment.tempoBpm = readDecimalNumber (field (CsvColumn::TempoBpm));
        segment.bars = readWholeNumber (bars);
        segment.musicalMode = false;
        hit.name = segment.name;
        // An empty reason tells the caller that the segment and the hit are filled.
        return {};
    }
} // namespace

void readSpanmarkCsv (const std::vector<Line>& lines, HitPointImport& result, Collected& collected)
{
    // Reading starts at index 1 because the first line is the header.
    for (const auto& record : readCsvRecords (lines, 1))
    {
        if (record.problem.isNotEmpty())
        {
            collected.skips.push_back ({ record.line, record.problem });
            continue;
        }

        // The summary record closes the document; it is no segment.
        if (record.fields.size() == csvColumnCount && record.fields[static_cast<size_t> (CsvColumn::ResultType)] == "Summary")
            continue;

        // A rate Spanmark does not know (a file from a newer version) refuses the whole file:
        // its spans cannot be computed at the rate they name.
        if (record.fields.size() == csvColumnCount && ! hasFrameRate (record.fields[static_cast<size_t> (CsvColumn::Fps)]))
        {
            // The file is refused as a whole: segments, hits and skips gathered from earlier
            // records are cleared, and only the rate label is reported.
            result.unknownFrameRateLabel = record.fields[static_cast<size_t> (CsvColumn::Fps)];
            result.segments.clear();
            result.hits.clear();
            collected.skips.clear();
            return;
        }

        SegmentData segment;
        ImportedHit hit;
        const auto reason = readCsvSegment (record, segment, hit);

        if (reason.isNotEmpty())
        {
            collected.skips.push_back ({ record.line, reason });
            continue;
        }

        // Ids run from 1 in the order segments are kept, so skipped records leave no gaps.
        segment.id = static_cast<int> (result.segments.size()) + 1;
        result.segments.push_back (std::move (segment));
        result.hits.push_back (std::move (hit));
    }

    if (! result.segments.empty())
    {
        // The file's rate is the first kept segment's; later segments keep their own labels.
        result.frameRateLabel = result.segments.front().frameRateLabel;
        result.frameRateFromFile = true;
    }
}

} // namespace spanmark::markers
