#pragma once

#include <array>
#include <cstddef>
#include <string_view>

/*  The columns of Spanmark's CSV document, shared by the export that writes it (CsvExport) and
    the import that reads it back (the Spanmark CSV reader). A column is added, renamed or moved
    here and in the export's records, and nowhere else.
*/
namespace spanmark
{

/** The columns in the order of every record: each is the index of its field in a record. */
enum class CsvColumn : size_t
{
    SegmentName,
    TimelineIncluded,
    Mode,
    StartTimecode,
    EndTimecode,
    DurationSeconds,
    Fps,
    TimeSignature,
    TempoBpm,
    Bars,
    ResultType,
    MarkerNote,
    TimelineTotalTimecode,
    TimelineTotalSeconds
};

/** The number of fields in every record. */
inline constexpr size_t csvColumnCount = static_cast<size_t> (CsvColumn::TimelineTotalSeconds) + 1;

/** Each column's name in the header record, in column order. */
inline constexpr std::array<std::string_view, csvColumnCount> csvColumnNames {
    "segment_name",
    "timeline_included",
    "mode",
    "start_timecode",
    "end_timecode",
    "duration_seconds",
    "fps",
    "time_signature",
    "tempo_bpm",
    "bars",
    "result_type",
    "marker_note",
    "timeline_total_timecode",
    "timeline_total_seconds"
};

namespace detail
{
    constexpr size_t csvHeaderLength() noexcept
    {
        auto length = csvColumnCount - 1; // the commas

        for (const auto name : csvColumnNames)
            length += name.size();

        return length;
    }

    /** The column names joined by commas, NUL-terminated. */
    inline constexpr auto csvHeaderText = []
    {
        std::array<char, csvHeaderLength() + 1> text {};
        size_t length = 0;

        for (const auto name : csvColumnNames)
        {
            if (length > 0)
                text[length++] = ',';

            for (const auto c : name)
                text[length++] = c;
        }

        return text;
    }();
} // namespace detail

/** The header record: the column names joined by commas, "segment_name,timeline_included,...". */
inline constexpr std::string_view csvHeader { detail::csvHeaderText.data(), detail::csvHeaderLength() };

} // namespace spanmark
