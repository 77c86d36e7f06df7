#pragma once

#include <juce_core/juce_core.h>

namespace spanmark
{
/** The file a save writes for the file chosen in a save dialog: the chosen file itself when its
    name ends in the extension in any case (Cue.CSV stays Cue.CSV), otherwise the same name with
    the extension in place of its own (cues.txt becomes cues.csv, cues becomes cues.csv).
*/
inline juce::File withRequiredExtension (const juce::File& chosen, const juce::String& extension)
{
    // hasFileExtension ignores case, so a name the user typed in capitals is kept as typed.
    return chosen.hasFileExtension (extension) ? chosen : chosen.withFileExtension (extension);
}
} // namespace spanmark
