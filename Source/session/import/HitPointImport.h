#pragma once

#include "engine/SegmentData.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace spanmark
{

/** The kinds of marker list readHitPoints recognises, told apart by their content. */
enum class MarkerFormat
{
    Unknown,
    PlainList,
    SpanmarkCsv,
    Edl,
    AvidMarkers,
    ProToolsText
};

/** The name of a format as the import window shows it, e.g. "CMX3600 EDL". */
juce::String markerFormatName (MarkerFormat format);

/** One hit point read from a marker list. */
struct ImportedHit
{
    double seconds = 0.0; /**< The label read at the import's frame rate. */
    juce::String timecode; /**< The file's label, normalised: it reads back to itself at the rate. */
    juce::String name;
};

/** What readHitPoints found in a marker list. */
struct HitPointImport
{
    MarkerFormat format = MarkerFormat::Unknown;
    juce::String frameRateLabel; /**< From the file, or the fallback the caller gave. */
    bool frameRateFromFile = false;
    bool dropFrameFromFile = false; /**< The labels use ';' or the EDL says DROP FRAME: only a drop-frame rate fits. */
    std::vector<ImportedHit> hits; /**< In file order. */
    std::vector<SegmentData> segments; /**< Only for SpanmarkCsv: the rebuilt segments. */
    juce::StringArray skipped; /**< "line 12: <reason>" for every line that looked like data but was not read. */
};

/** Reads a marker list, telling the format from the content.

    The text is the decoded file (or clipboard); line endings may be LF, CR LF or CR, and a
    leading byte-order mark is ignored. Formats: Pro Tools session info text (its markers
    listing), CMX3600 EDL (locators, Resolve-style markers, or else the events' record-ins and
    the last record-out), Avid marker text, Spanmark's own CSV export, and plain lines holding
    a timecode.

    The rate is the file's own when it says it; otherwise the fallback (an unknown label counts
    as "24"), turned into its drop-frame twin when the labels use ';' or the EDL says DROP FRAME.
    A label that does not exist at the rate (minutes or seconds above 59, too many frames, a
    label drop-frame counting skips) is skipped with its reason.
*/
HitPointImport readHitPoints (const juce::String& text, const juce::String& fallbackFrameRateLabel);

/** The segments the hit points make.

    The hits are sorted by time, and hits on the same frame merge into one, their names joined
    with " / ". n hits make n - 1 chained timecode segments: segment k runs from hit k to hit
    k + 1 and is named after the hit at its end ("Hit <k+1>" when that has no name); the first
    segment also keeps the first hit's name as its start name (empty when it has none). Meter,
    tempo, bars, mode and Musical Mode come from the prototype, the rate from the import. A single
    hit makes one zero-length segment; no hits make no segments.

    For a SpanmarkCsv import the rebuilt segments are returned as they are.
*/
std::vector<SegmentData> segmentsFromHits (const HitPointImport& import, const SegmentData& prototype);

} // namespace spanmark
