#pragma once

#include "session/import/MarkerCollection.h"

/*  Plain lists: any line holding a timecode is a hit point, named by the rest of the line.
    Internal to the import folder.
*/
namespace spanmark::markers
{

/** Reads each line's first timecode and the text around it as the name; false when no line
    holds a timecode.
*/
bool readPlainList (const std::vector<Line>& lines, Collected& collected);

} // namespace spanmark::markers
