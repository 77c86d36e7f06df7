/*
 * Finishes a CSV export once its save dialog has closed. The chosen file gets ".csv" where it
 * needs it, and the session's CSV is built from the state at that moment and written there. A
 * failed write is passed to the caller's reportFailure, which showCsvExportFailure can serve.
 */
#include "ui/export/CsvExportFlow.h"

#include "session/export/CsvExport.h"
#include "ui/document/SaveTargets.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace spanmark
{
juce::File csvExportTarget (const juce::File& chosen)
{
    return withRequiredExtension (chosen, ".csv");
}

CsvExportOutcome finishCsvExport (const juce::File& chosen,
                                  const AppState& state,
                                  const std::function<void()>& reportFailure)
{
    if (chosen == juce::File())
        return CsvExportOutcome::Cancelled;

    // buildCsv runs only after the cancel check, so a cancelled dialog builds nothing.
    if (writeCsvFile (csvExportTarget (chosen), state.buildCsv()))
        return CsvExportOutcome::Written;

    if (reportFailure != nullptr)
        reportFailure();

    return CsvExportOutcome::Failed;
}

void showCsvExportFailure()
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                            "Export CSV",
                                            "The CSV file could not be saved to the selected location.");
}

} // namespace spanmark
