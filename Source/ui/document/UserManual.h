#pragma once

#include <juce_core/juce_core.h>

namespace spanmark
{
/** The file name the user manual is shipped under. */
inline constexpr const char* userManualFileName = "spanmark_manual.html";

/** Looks for the user manual of a program whose executable lies in executableDirectory:
    first in its "Resources" folder, then beside the executable. Only a file counts (a folder of
    that name is passed over). Returns an empty juce::File when neither exists.
*/
juce::File findUserManualIn (const juce::File& executableDirectory);

} // namespace spanmark
