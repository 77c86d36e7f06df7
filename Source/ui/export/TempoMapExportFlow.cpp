/*
 * Decides whether a session has a tempo map, writes it as a MIDI file once the save dialog closes,
 * and tells the user how that went. finishTempoMapExport does its work silently and hands back a
 * TempoMapExportResult. showTempoMapExportResult turns that result into at most one alert, so the
 * two are called in that order.
 */
#include "ui/export/TempoMapExportFlow.h"

#include "session/io/AtomicFile.h"
#include "ui/document/SaveTargets.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>

namespace spanmark
{
namespace
{
    const char* const alertTitle = "Export Tempo Map";

    /** The most notes listed in the message; a long session's notes end with a count of the rest. */
    constexpr int mostNotesShown = 12;
} // namespace

bool hasTempoMapToExport (const AppState& state)
{
    const auto& segments = state.getSegments();
    // countsInTimeline is checked segment by segment; one segment that counts is enough.
    return std::any_of (segments.begin(), segments.end(), countsInTimeline);
}

juce::File tempoMapExportTarget (const juce::File& chosen)
{
    return withRequiredExtension (chosen, ".mid;.midi");
}

TempoMapExportResult finishTempoMapExport (const juce::File& chosen, const AppState& state)
{
    TempoMapExportResult result;

    // A default result reads as Cancelled with no notes.
    if (chosen == juce::File())
        return result;

    // The session may have changed while the dialog was open.
    const auto map = state.buildTempoMapMidi();

    // Checked again here because the session may have changed since the export was allowed; an
    // empty map writes nothing and says so.
    if (map.bytes.isEmpty())
    {
        result.outcome = TempoMapExportOutcome::NothingToExport;
        return result;
    }

    result.outcome = writeFileAtomically (tempoMapExportTarget (chosen), map.bytes.getData(), map.bytes.getSize())
                         ? TempoMapExportOutcome::Written
                         : TempoMapExportOutcome::Failed;

    // Notes are carried only for a map that was written, so a failed write never lists them.
    if (result.outcome == TempoMapExportOutcome::Written)
        result.notes = map.notes;

    return result;
}

void showTempoMapExportResult (const TempoMapExportResult& result)
{
    switch (result.outcome)
    {
        case TempoMapExportOutcome::Failed:
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                                    alertTitle,
                                                    "The MIDI file could not be saved to the selected location.");
            return;

        case TempoMapExportOutcome::NothingToExport:
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon,
                                                    alertTitle,
                                                    "There is no timeline to export: chain at least one hit point.");
            return;

        case TempoMapExportOutcome::Written:
        {
            // A write without notes needs no message at all.
            if (result.notes.isEmpty())
                return;

            juce::StringArray lines;
            lines.add ("The tempo map was saved. Please note:");

            // With 15 notes, the first 12 are listed, then "- and 3 more like these".
            for (int i = 0; i < std::min (result.notes.size(), mostNotesShown); ++i)
                lines.add ("- " + result.notes[i]);

            if (result.notes.size() > mostNotesShown)
                lines.add ("- and " + juce::String (result.notes.size() - mostNotesShown) + " more like these");

            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, alertTitle, lines.joinIntoString ("\n"));
            return;
        }

        // Cancelled shows nothing; default also covers any value outside the enum.
        case TempoMapExportOutcome::Cancelled:
        default:
            return;
    }
}

} // namespace spanmark
