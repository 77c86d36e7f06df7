/*
 * Formats a list of bar rows three ways: as tab-separated text, as CSV, and as a printable HTML
 * page with a title and a summary line. Every format draws meter, tempo and hit text from the same
 * small helpers, so all three agree. The tab text and the HTML header share one column list. The
 * CSV has its own header, which adds beats and frame rate columns. writeBarMapFile chooses HTML or
 * CSV from the file extension.
 */
#include "session/export/BarMapExport.h"

#include "engine/NumberText.h"
#include "session/export/CsvExport.h"
#include "session/io/AtomicFile.h"

#include <cstring>
#include <iterator>

namespace spanmark
{
namespace
{
    // The order here has to match the cell order in buildBarMapTabText and buildBarMapHtml.
    const char* const tableColumns[] = { "Bar", "Meter", "Tempo", "Click", "Timecode", "Feet+Frames", "Hits" };

    juce::String htmlEscaped (const juce::String& text)
    {
        // The ampersand is replaced first. Otherwise the entities added after it would be escaped
        // again, and "<" would come out as "&amp;lt;".
        return text.replace ("&", "&amp;").replace ("<", "&lt;").replace (">", "&gt;").replace ("\"", "&quot;");
    }

    /** The page's look on screen and on paper. */
    const char* const pageStyle = R"(
@page { size: A4 landscape; margin: 12mm; }
body { font-family: "DejaVu Sans", "Helvetica Neue", Arial, sans-serif; font-size: 10pt; color: #111; margin: 0 auto; max-width: 1400px; }
h1 { font-size: 15pt; margin: 0 0 2mm 0; }
p.facts { margin: 0 0 4mm 0; color: #333; }
table { border-collapse: collapse; width: 100%; }
thead { display: table-header-group; }
th { text-align: left; border-bottom: 1.5pt solid #111; padding: 1.5mm 2mm; background: #eee; }
td { border-bottom: 0.5pt solid #bbb; padding: 1mm 2mm; vertical-align: top; }
td.number { text-align: right; font-variant-numeric: tabular-nums; }
tr { break-inside: avoid; page-break-inside: avoid; }
@media print { body { max-width: none; } th { -webkit-print-color-adjust: exact; print-color-adjust: exact; } }
)";
} // namespace

juce::String barMapHitText (const HitInBar& hit)
{
    // The hit's name, then " @ ", then its beat given to formatFixed with 2 decimals.
    return hit.name + " @ " + formatFixed (hit.beat, 2);
}

juce::String barMapHitsText (const BarRow& row)
{
    // A row with no hits gives an empty string.
    juce::StringArray texts;

    for (const auto& hit : row.hits)
        texts.add (barMapHitText (hit));

    return texts.joinIntoString (" | ");
}

juce::String barMapTempoText (const BarRow& row)
{
    return formatFixed (row.tempoBpm, 3);
}

juce::String barMapMeterText (const BarRow& row)
{
    return juce::String (row.numerator) + "/" + juce::String (row.denominator);
}

juce::String buildBarMapTabText (const std::vector<BarRow>& rows)
{
    juce::StringArray lines;
    lines.add (juce::StringArray (tableColumns, (int) std::size (tableColumns)).joinIntoString ("\t"));

    for (const auto& row : rows)
    {
        // Tabs and line breaks inside hit names would add fields or rows, so each one becomes a
        // space.
        const auto hits = barMapHitsText (row).replaceCharacters ("\t\r\n", "   ");
        lines.add (juce::String (row.bar) + "\t" + barMapMeterText (row) + "\t" + barMapTempoText (row) + "\t" + row.frameClick + "\t"
                   + row.timecode + "\t" + row.feetFrames + "\t" + hits);
    }

    // Rows are joined with LF, with no newline after the last one.
    return lines.joinIntoString ("\n");
}

juce::String buildBarMapCsv (const std::vector<BarRow>& rows)
{
    juce::MemoryOutputStream out (64 + rows.size() * 80);
    // The meter needs no CSV quoting because it is built only from two integers and a slash.
    out << "bar,meter,beats,tempo_bpm,frame_click,frame_rate,timecode,feet_frames,hits";

    for (const auto& row : rows)
        out << "\n"
            << juce::String (row.bar) << "," << barMapMeterText (row) << "," << csvNumber (row.beats) << "," << csvNumber (row.tempoBpm)
            << "," << escapeCsvField (row.frameClick) << "," << escapeCsvField (row.frameRateLabel) << "," << escapeCsvField (row.timecode)
            << "," << escapeCsvField (row.feetFrames) << "," << escapeCsvField (barMapHitsText (row));

    return out.toUTF8();
}

juce::String buildBarMapHtml (const std::vector<BarRow>& rows, const juce::String& sessionName, const juce::String& date)
{
    juce::StringArray rates;

    // Each rate is listed once, in the order it first appears, and the label turns plural when
    // there is more than one.
    for (const auto& row : rows)
        rates.addIfNotAlreadyThere (row.frameRateLabel);

    // An empty session name falls back to a fixed title.
    const auto title = "Bar map: " + (sessionName.isNotEmpty() ? sessionName : juce::String ("Untitled session"));

    juce::MemoryOutputStream out (2048 + rows.size() * 240);
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" << htmlEscaped (title) << "</title>\n<style>"
        << pageStyle << "</style>\n</head>\n<body>\n<h1>" << htmlEscaped (title) << "</h1>\n<p class=\"facts\">" << htmlEscaped (date)
        << " &middot; " << (rates.size() > 1 ? "Frame rates " : "Frame rate ") << htmlEscaped (rates.joinIntoString (", ")) << " fps &middot; "
        << juce::String (rows.size()) << (rows.size() == 1 ? " bar" : " bars") << "</p>\n<table>\n<thead><tr>";

    for (const auto* column : tableColumns)
        out << "<th>" << htmlEscaped (column) << "</th>";

    out << "</tr></thead>\n<tbody>\n";

    for (const auto& row : rows)
        out << "<tr><td class=\"number\">" << juce::String (row.bar) << "</td><td>" << barMapMeterText (row) << "</td><td class=\"number\">"
            << barMapTempoText (row) << "</td><td>" << htmlEscaped (row.frameClick) << "</td><td>" << htmlEscaped (row.timecode)
            << "</td><td class=\"number\">" << htmlEscaped (row.feetFrames) << "</td><td>" << htmlEscaped (barMapHitsText (row)) << "</td></tr>\n";

    out << "</tbody>\n</table>\n</body>\n</html>\n";
    return out.toUTF8();
}

bool isBarMapHtmlFile (const juce::File& file)
{
    // juce's hasFileExtension takes a semicolon-separated list, so both endings match.
    return file.hasFileExtension (".html;.htm"); // ignores case
}

bool writeBarMapFile (const juce::File& file, const std::vector<BarRow>& rows, const juce::String& sessionName, const juce::String& date)
{
    // Any other extension, none included, is written as CSV. writeCsvFile runs its own checks for
    // an empty path or a directory.
    if (! isBarMapHtmlFile (file))
        return writeCsvFile (file, buildBarMapCsv (rows));

    if (file == juce::File() || file.isDirectory())
        return false;

    const auto page = buildBarMapHtml (rows, sessionName, date);
    const auto* bytes = page.toRawUTF8();
    // The length is the number of UTF-8 bytes, which can be more than the number of characters.
    return writeFileAtomically (file, bytes, std::strlen (bytes));
}

} // namespace spanmark
