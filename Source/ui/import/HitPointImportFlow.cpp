#include "ui/import/HitPointImportFlow.h"

#include "session/io/TextDecoding.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace spanmark
{
MarkerFileText loadMarkerFile (const juce::File& file)
{
    const auto name = file.getFileName();
    const auto unreadable = MarkerFileText { {}, name + " could not be read." };

    if (! file.existsAsFile())
        return unreadable;

    const auto tooLarge = MarkerFileText { {}, name + " is larger than 64 MiB, too large for a marker list." };

    if (file.getSize() > maxMarkerFileBytes)
        return tooLarge;

    juce::FileInputStream in (file);

    if (in.failedToOpen())
        return unreadable;

    // The size is checked again while reading: the file may grow after it was looked at.
    juce::MemoryBlock bytes;

    if (in.readIntoMemoryBlock (bytes, maxMarkerFileBytes + 1) > static_cast<size_t> (maxMarkerFileBytes))
        return tooLarge;

    if (in.getStatus().failed())
        return unreadable;

    if (looksLikeBinary (bytes.getData(), bytes.getSize()))
        return { {}, name + " is not a text file." };

    return { decodeExternalText (bytes.getData(), bytes.getSize()), {} };
}

juce::String noHitPointsMessage (const juce::String& sourceName)
{
    return "No hit points were found in " + sourceName + ".";
}

void showHitPointImportRefusal (const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Import Hit Points", message);
}

} // namespace spanmark
