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
    ProToolsText,
    StandardMidiFile,
    FinalCutXml
};

/** Which of a file's marks become hit points when it holds both locators (markers placed on the
    timeline) and cuts (the picture changes of its edit). The import window's "Hit points from".
*/
enum class HitSource
{
    Locators,
    Cuts,
    Both
};

/** The name of a format as the import window shows it, e.g. "CMX3600 EDL". */
juce::String markerFormatName (MarkerFormat format);

/** One hit point read from a marker list. */
struct ImportedHit
{
    /** The hit's time: its label read at the import's frame rate, or, when the file gives a time
        finer than a frame (Pro Tools samples, MIDI ticks), that time, inside the label's frame or
        within half a frame of it.
    */
    double seconds = 0.0;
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
    std::vector<ImportedHit> hits; /**< In file order; for a file with locators and cuts, those hitsFrom picks. */
    std::vector<ImportedHit> locators; /**< Only when the file holds both locators and cuts. */
    std::vector<ImportedHit> cuts; /**< Only when the file holds both locators and cuts. */
    HitSource hitsFrom = HitSource::Locators; /**< Which of locators and cuts hits holds; see chooseHitSource. */
    std::vector<SegmentData> segments; /**< Only for SpanmarkCsv: the rebuilt segments. */
    juce::StringArray skipped; /**< "line 12: <reason>" for every line that looked like data but was not read. */
    juce::String refusal; /**< Why the file is not read at all (the alert's text); empty when it was read. */

    /** Whether the file holds both locators and cuts, so that the import can choose. */
    bool offersHitSource() const noexcept { return ! locators.empty() && ! cuts.empty(); }
    juce::String unknownFrameRateLabel; /**< A Spanmark CSV's rate that is not one of the fourteen: the file is refused, nothing is read. */
};

/** Sets hitsFrom and fills hits from the locators, the cuts or both (both in time order); does
    nothing for an import that does not offer the choice.
*/
void chooseHitSource (HitPointImport& import, HitSource source);

/** The largest marker file or clipboard text the import reads: 64 MiB. */
inline constexpr juce::int64 maxMarkerFileBytes = 64 * 1024 * 1024;

/** Reads a marker list, telling the format from the content.

    The text is the decoded file (or clipboard); line endings may be LF, CR LF or CR, and a
    leading byte-order mark is ignored. Formats: Pro Tools session info text (its markers
    listing), CMX3600 EDL (locators or Resolve-style markers, and the picture events' cuts),
    Final Cut Pro 7 XML (sequence markers and video clip boundaries), Avid marker text,
    Spanmark's own CSV export, and plain lines holding a timecode. A Final Cut Pro X file is
    refused: refusal names the source.

    The rate is the file's own when it says it; otherwise the fallback (an unknown label counts
    as "24"), turned into its drop-frame twin when the labels use ';' or the EDL says DROP FRAME.
    A label that does not exist at the rate (minutes or seconds above 59, too many frames, a
    label drop-frame counting skips) is skipped with its reason.
*/
HitPointImport readHitPoints (const juce::String& text,
                              const juce::String& fallbackFrameRateLabel,
                              const juce::String& sourceName = "The clipboard");

/** Reads a marker file from its bytes: MIDI files as they are, every other format decoded as text
    (as the import window does today) and handed to readHitPoints. A file refused (too large,
    binary and not MIDI, unreadable) comes back with no hits and the alert's text in refusal.
*/
HitPointImport readHitPointFile (const juce::File& file, const juce::String& fallbackFrameRateLabel);

/** Reads a marker file's bytes as readHitPointFile does, the source named in refusals. */
HitPointImport readHitPointBytes (const juce::MemoryBlock& bytes,
                                  const juce::String& sourceName,
                                  const juce::String& fallbackFrameRateLabel);

/** Why a marker file or the clipboard cannot be read, before it is read: larger than
    maxMarkerFileBytes, or binary and not a MIDI file. Empty when it can be read.
*/
juce::String markerBytesProblem (const juce::MemoryBlock& bytes, const juce::String& sourceName);

/** A marker file's bytes, or why they are refused (empty bytes then). */
struct MarkerFileBytes
{
    juce::MemoryBlock bytes;
    juce::String problem; /**< Empty when the file can be read. */
};

/** Loads a marker file for the import: refused when it cannot be read, is larger than
    maxMarkerFileBytes (checked again while reading), or is binary and not a MIDI file.
*/
MarkerFileBytes loadMarkerFileBytes (const juce::File& file);

/** "No hit points were found in <source name>." */
juce::String noHitPointsMessage (const juce::String& sourceName);

/** The name the clipboard is read under, as it stands inside a sentence. */
inline const char* const clipboardSourceName = "the clipboard";

/** A source name as a sentence starts with it: the clipboard's name capitalised, a file's name
    as it is.
*/
juce::String sourceNameAtSentenceStart (const juce::String& sourceName);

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
