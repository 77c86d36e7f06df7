#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace spanmark
{
/** The file a save writes for the file chosen in a save dialog. extensions lists the accepted
    extensions separated by semicolons (".mid;.midi"); the first is the one a name is given.

    The chosen file itself when its name ends in one of them in any case (Cue.CSV stays
    Cue.CSV). Otherwise, when the name ends in something that looks like an extension (a dot and
    1 to 4 letters: cues.txt), that is replaced (cues.csv); anything else is kept and the
    extension appended (cues becomes cues.csv, Cue 1M1 v2.3 becomes Cue 1M1 v2.3.csv).
*/
juce::File withRequiredExtension (const juce::File& chosen, const juce::String& extensions);

/** Finishes a save dialog that closed with chosen (an empty juce::File when it was cancelled,
    which does nothing): works out the file to write with withRequiredExtension, and calls write
    with it. When that file is not the one the dialog asked about and already exists, the
    asynchronous question "Replace File?" comes first ("“<name>” already exists. Do you want to
    replace it?", "Replace" or "Cancel"); Cancel writes nothing. The dialog itself asked about
    the chosen file.
*/
void writeToSaveTarget (const juce::File& chosen, const juce::String& extensions, std::function<void (const juce::File& target)> write);
} // namespace spanmark
