#pragma once

#include "engine/Calculation.h"
#include "engine/SegmentData.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace spanmark
{

/** Quotes a field when it holds a double quote, a comma or a line break (CR LF and CR become LF). */
juce::String escapeCsvField (const juce::String& text);

/** A number with exactly three decimals, correctly rounded and independent of the locale:
    10 becomes 10.000. A value that is not a number is written as 0.000, and an infinite one as
    the largest finite double, so no text ever reads "nan" or "inf". A '-' is written only before
    a non-zero digit: -0.0001 becomes 0.000, as in every other number text (formatFixed).
*/
juce::String csvNumber (double value);

/** The marker_note column of a segment's record: the headline, or for a Perfect Fit result the
    first strategy's summary ("Perfect Fit options" when there is none).
*/
juce::String csvMarkerNote (const CalcResult& result);

/** The CSV document: header, one record per segment, the "TIMELINE TOTAL" record; LF between records. */
juce::String buildCsv (const std::vector<SegmentData>& segments,
                       const juce::String& totalTimecode,
                       double totalSeconds);

/** Writes a CSV document to a file as UTF-8 without a byte-order mark, every LF as CR LF (a
    CR LF pair already in the text stays one pair), with no line break added at the end.

    The bytes go to a hidden temporary file beside the target, which then replaces the target in
    one step. Returns false when anything failed (the folder cannot be written, a short write,
    the target is a folder); an existing target is then left exactly as it was and the temporary
    file is removed. A missing target is created.
*/
bool writeCsvFile (const juce::File& file, const juce::String& document);

} // namespace spanmark
