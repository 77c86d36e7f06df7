#pragma once

#include "session/model/AppState.h"

#include <juce_core/juce_core.h>

namespace spanmark
{
/** How a tempo map export ended once its save dialog had closed. */
enum class TempoMapExportOutcome
{
    Cancelled, /**< The dialog was cancelled: nothing written, nothing shown. */
    NothingToExport, /**< No segment counts in the timeline: nothing written. */
    Written, /**< The MIDI file was written. */
    Failed /**< The file could not be written; an existing file was left as it was. */
};

/** What an export did, and the notes of the map it wrote. */
struct TempoMapExportResult
{
    TempoMapExportOutcome outcome = TempoMapExportOutcome::Cancelled;
    juce::StringArray notes;
};

/** Whether the session has a timeline to export: at least one segment counts in it. */
bool hasTempoMapToExport (const AppState& state);

/** The file an export writes for the file chosen in the save dialog: the chosen file itself
    when its name ends in ".mid" or ".midi" in any case, otherwise the name with ".mid" as
    withRequiredExtension gives it (cues.txt becomes cues.mid, cue 1M1 v2.3 becomes
    cue 1M1 v2.3.mid).
*/
juce::File tempoMapExportTarget (const juce::File& chosen);

/** Everything an export does after its save dialog has closed with `chosen` (an empty
    juce::File when it was cancelled): builds the session's tempo map at this moment and writes
    it atomically to tempoMapExportTarget (chosen), replacing any file there. Shows nothing.
*/
TempoMapExportResult finishTempoMapExport (const juce::File& chosen, const AppState& state);

/** Tells the user how an export ended, as an asynchronous message box: the failure, that there
    is no timeline, or the map's notes in one message after a successful export with notes.
    A cancelled export and one written without notes show nothing.
*/
void showTempoMapExportResult (const TempoMapExportResult& result);

} // namespace spanmark
