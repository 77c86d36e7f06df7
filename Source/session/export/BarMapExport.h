#pragma once

#include "engine/BarMap.h"

#include <juce_core/juce_core.h>

#include <vector>

/*  The bar map as text for other programs: tab-separated for the clipboard, CSV for a
    spreadsheet, and a printable HTML page for the scoring stage.
*/
namespace spanmark
{

/** A hit as the bar map lists it: "Door slam @ 3.50" (its beat in the bar, two decimals). */
juce::String barMapHitText (const HitInBar& hit);

/** A bar's hits, each as barMapHitText, joined with " | ". */
juce::String barMapHitsText (const BarRow& row);

/** A bar's tempo as the bar map shows it: three decimals, "120.000". */
juce::String barMapTempoText (const BarRow& row);

/** A bar's meter: "7/8". */
juce::String barMapMeterText (const BarRow& row);

/** The table as tab-separated text: the header "Bar Meter Tempo Click Timecode Feet+Frames
    Hits", then one line per bar; LF between lines, none at the end. Tabs and line breaks in a
    hit's name become spaces.
*/
juce::String buildBarMapTabText (const std::vector<BarRow>& rows);

/** The CSV document: the header "bar,meter,beats,tempo_bpm,frame_click,frame_rate,timecode,
    feet_frames,hits", then one record per bar; numbers and quoting as the CSV export writes
    them; LF between records, none at the end.
*/
juce::String buildBarMapCsv (const std::vector<BarRow>& rows);

/** One self-contained printable HTML page (no scripts, no outside files): the session's name,
    the date, the frame rate(s) and the table, with a print stylesheet (landscape, the header
    row on every page, no row split over two pages).
*/
juce::String buildBarMapHtml (const std::vector<BarRow>& rows, const juce::String& sessionName, const juce::String& date);

/** Whether a file name asks for the HTML page: it ends in ".html" or ".htm", in any case. */
bool isBarMapHtmlFile (const juce::File& file);

/** Writes the bar map to a file atomically, replacing any file there: the HTML page when
    isBarMapHtmlFile (file), otherwise the CSV document (as writeCsvFile writes it). The HTML is
    UTF-8 with LF line ends. Returns false when it could not be written; an existing file is
    then left as it was.
*/
bool writeBarMapFile (const juce::File& file, const std::vector<BarRow>& rows, const juce::String& sessionName, const juce::String& date);

} // namespace spanmark
