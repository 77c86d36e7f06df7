/*
 * Completes a CSV export from the file the user picked. An empty file counts as a cancel; any
 * other file gets the session's CSV with a .csv extension ensured. Only a failed write calls the
 * caller's report, which showCsvExportFailure's warning box can serve.
 */
#include "CsvExportFlow.h"

#include "session/CsvExport.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace spanmark
{
juce::File csvExportTarget (const juce::File& chosen)
{
    // hasFileExtension ignores case, so a name the user typed as .CSV is kept as typed.
    return chosen.hasFileExtension (".csv") ? chosen : chosen.withFileExtension (".csv");
}

CsvExportOutcome finishCsvExport (const juce::File& chosen,
                                  const AppState& state,
                                  const std::function<void()>& reportFailure)
{
    // An empty File means nothing was chosen, so nothing is written and no failure is reported.
    if (chosen == juce::File())
        return CsvExportOutcome::cancelled;

    if (writeCsvFile (csvExportTarget (chosen), state.buildCsv()))
        return CsvExportOutcome::written;

    if (reportFailure != nullptr)
        reportFailure();

    return CsvExportOutcome::failed;
}

void showCsvExportFailure()
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                            "Export CSV",
                                            "The CSV file could not be saved to the selected location.");
}

} // namespace spanmark
