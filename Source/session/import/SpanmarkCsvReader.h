#pragma once

#include "session/import/MarkerCollection.h"

/*  Spanmark's own CSV export, read back into the segments it was written from. Internal to the
    import folder.
*/
namespace spanmark::markers
{

/** Rebuilds a segment from each record after the header (the summary record is passed over)
    into result.segments, with a hit at each start; the rate is the first segment's. A record
    whose rate is not one of the fourteen sets result.unknownFrameRateLabel and nothing is read.
*/
void readSpanmarkCsv (const std::vector<Line>& lines, HitPointImport& result, Collected& collected);

} // namespace spanmark::markers
