#pragma once

#include "session/import/MarkerCollection.h"

/*  Spanmark's own CSV export, read back into the segments it was written from. Internal to the
    import folder.
*/
namespace spanmark::markers
{

/** The header record the export writes; a text starting with it is Spanmark CSV. */
inline constexpr View spanmarkCsvHeader = "segment_name,timeline_included,mode,start_timecode,end_timecode,"
                                          "duration_seconds,fps,time_signature,tempo_bpm,bars,result_type,"
                                          "marker_note,timeline_total_timecode,timeline_total_seconds";

/** Rebuilds a segment from each record after the header (the summary record is passed over)
    into result.segments, with a hit at each start; the rate is the first segment's.
*/
void readSpanmarkCsv (const std::vector<Line>& lines, HitPointImport& result, Collected& collected);

} // namespace spanmark::markers
