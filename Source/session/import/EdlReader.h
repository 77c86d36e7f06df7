#pragma once

#include "session/import/MarkerCollection.h"

/*  CMX3600 EDLs: locators (* LOC: comments) and Resolve-style markers (|M: lines), and the cuts
    of the picture events. Internal to the import folder.
*/
namespace spanmark::markers
{

/** An event line: edit number, reel, channels, transition (with a duration for D, W or K),
    then source in and out, record in and out.
*/
bool isEdlEventLine (const std::vector<View>& words) noexcept;

/** Reads the list's locators and cuts. The cuts are every record-in of a picture event (an
    audio event only when there is no picture event) and every record-out no event records in at,
    named after the clip ("Black" for a record-out a later record-in follows). The first FCM line
    sets the counting: DROP FRAME makes the import drop-frame, NON-DROP FRAME reads the labels at
    the non-drop twin of the rate.
*/
void readEdl (const std::vector<Line>& lines, HitPointImport& result, Collected& collected);

} // namespace spanmark::markers
