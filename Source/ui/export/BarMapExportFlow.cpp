/*
 * Turns a closed save dialog into a written bar map. barMapExportTarget picks the file, and
 * finishBarMapExport writes the rows there with the session name and today's date, then returns
 * the outcome. showBarMapExportFailure is an alert a caller can pass in as reportFailure.
 */
#include "ui/export/BarMapExportFlow.h"

#include "session/export/BarMapExport.h"
#include "ui/document/SaveTargets.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace spanmark
{
juce::File barMapExportTarget (const juce::File& chosen)
{
    // A name that the HTML check accepts is kept exactly as chosen, so the printable page is
    // written. Every other name goes through the same extension rule as a CSV export.
    if (isBarMapHtmlFile (chosen))
        return chosen;

    return withRequiredExtension (chosen, ".csv");
}

BarMapExportOutcome finishBarMapExport (const juce::File& chosen,
                                        const std::vector<BarRow>& rows,
                                        const juce::String& sessionName,
                                        const std::function<void()>& reportFailure)
{
    if (chosen == juce::File())
        return BarMapExportOutcome::Cancelled;

    // The date is taken when the dialog closes, so the page shows the day it was written, not the
    // day the dialog opened.
    const auto date = juce::Time::getCurrentTime().formatted ("%d %B %Y");

    if (writeBarMapFile (barMapExportTarget (chosen), rows, sessionName, date))
        return BarMapExportOutcome::Written;

    if (reportFailure != nullptr)
        reportFailure();

    return BarMapExportOutcome::Failed;
}

void showBarMapExportFailure()
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                            "Export Bar Map",
                                            "The bar map could not be saved to the selected location.");
}

} // namespace spanmark
