#pragma once

#include "session/import/MarkerCollection.h"

/*  CMX3600 EDLs: locators (* LOC: comments), Resolve-style markers (|M: lines), or else the
    events' record-ins and the last record-out. Internal to the import folder.
*/
namespace spanmark::markers
{

/** An event line: edit number, reel, channels, transition (with a duration for D, W or K),
    then source in and out, record in and out.
*/
bool isEdlEventLine (const std::vector<View>& words) noexcept;

/** Reads the list's hit points. The first FCM line sets the counting: DROP FRAME makes the
    import drop-frame, NON-DROP FRAME reads the labels at the non-drop twin of the rate.
*/
void readEdl (const std::vector<Line>& lines, HitPointImport& result, Collected& collected);

} // namespace spanmark::markers
