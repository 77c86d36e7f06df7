#pragma once

#include <juce_core/juce_core.h>

namespace spanmark
{

/** The largest file the import reads: 64 MiB. */
inline constexpr juce::int64 maxMarkerFileBytes = 64 * 1024 * 1024;

/** A marker file's decoded text, or why it is refused. */
struct MarkerFileText
{
    juce::String text;
    juce::String problem; /**< Empty when the text was read. */
};

/** Reads a file for the import: refused when it is larger than maxMarkerFileBytes, cannot be
    read, or holds binary data; otherwise decoded as outside text (UTF-8, UTF-16 with a BOM or
    Windows-1252).
*/
MarkerFileText loadMarkerFile (const juce::File& file);

/** "No hit points were found in <source name>." */
juce::String noHitPointsMessage (const juce::String& sourceName);

/** Shows why a file or the clipboard is not imported, as an asynchronous warning box. */
void showHitPointImportRefusal (const juce::String& message);

} // namespace spanmark
