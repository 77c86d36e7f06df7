#pragma once

#include "engine/BarMap.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace spanmark
{
/** How a bar map export ended once its save dialog had closed. */
enum class BarMapExportOutcome
{
    Cancelled, /**< The dialog was cancelled: nothing written. */
    Written, /**< The file was written. */
    Failed /**< The file could not be written; an existing file was left as it was. */
};

/** The file an export writes for the file chosen in the save dialog: the chosen file itself
    when its name ends in ".html", ".htm" or ".csv" in any case (the printable page for the
    first two), otherwise the name with ".csv" in place of its own extension, as Export CSV does.
*/
juce::File barMapExportTarget (const juce::File& chosen);

/** Everything an export does after its save dialog has closed with `chosen` (an empty
    juce::File when it was cancelled): writes the bars to barMapExportTarget (chosen), replacing
    any file there, with the session's file name (empty for an unsaved session) and today's
    date on the printable page. Calls reportFailure when the file could not be written.
*/
BarMapExportOutcome finishBarMapExport (const juce::File& chosen,
                                        const std::vector<BarRow>& rows,
                                        const juce::String& sessionName,
                                        const std::function<void()>& reportFailure);

/** Tells the user, as an asynchronous message box, that the file could not be saved. */
void showBarMapExportFailure();

} // namespace spanmark
