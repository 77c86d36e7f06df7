#pragma once

#include "session/import/MarkerCollection.h"

/*  Avid marker text: one marker a line, tab-separated user, timecode, track, colour, comment,
    duration and maybe more. Internal to the import folder.
*/
namespace spanmark::markers
{

/** A line of at least five tab-separated fields whose second is a timecode. */
bool isAvidMarkerLine (View text);

/** Reads each marker's timecode, named by its comment. */
void readAvidMarkers (const std::vector<Line>& lines, Collected& collected);

} // namespace spanmark::markers
