#pragma once

#include "session/import/MarkerCollection.h"

/*  Final Cut Pro 7 XML (<xmeml>), as Premiere Pro and Resolve write "FCP XML". Internal to the
    import folder.
*/
namespace spanmark::markers
{

/** Reads the first sequence: its own markers (<in> in frames from the sequence start) are the
    locators, the boundaries of the clips on its video tracks the cuts. The sequence's <timecode>
    is the start, its <rate> the frame rate. Markers of clips and files are not hits. A DOCTYPE
    is never fetched and entities are not expanded: a file that declares entities, or nests
    elements deeper than any editor does, is not read. Reasons are given per sequence marker.
*/
void readFinalCutXml (const juce::String& text, HitPointImport& result, Collected& collected);

} // namespace spanmark::markers
