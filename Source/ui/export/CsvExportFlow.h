#pragma once

#include "session/model/AppState.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace spanmark
{
/** How an export ended once its save dialog had closed. */
enum class CsvExportOutcome
{
    Cancelled, /**< The dialog was cancelled: nothing written, nothing shown. */
    Written, /**< The document was written to the file. */
    Failed /**< The file could not be written; the failure was reported. */
};

/** The file an export writes for the file chosen in the save dialog: the chosen file itself
    when its name ends in ".csv" in any case (Cue.CSV stays Cue.CSV), otherwise the name with
    ".csv" as withRequiredExtension gives it (cues.txt becomes cues.csv, cues becomes cues.csv,
    Cue 1M1 v2.3 becomes Cue 1M1 v2.3.csv).
*/
juce::File csvExportTarget (const juce::File& chosen);

/** Everything an export does after its save dialog has closed with `chosen` (an empty
    juce::File when it was cancelled): builds the session's CSV document at this moment, writes
    it to csvExportTarget (chosen), replacing any file there, and calls reportFailure when the
    write fails. An existing file is left as it was when the write fails.
*/
CsvExportOutcome finishCsvExport (const juce::File& chosen,
                                  const AppState& state,
                                  const std::function<void()>& reportFailure);

/** Shows the warning that the CSV file could not be saved, as an asynchronous message box. */
void showCsvExportFailure();

} // namespace spanmark
