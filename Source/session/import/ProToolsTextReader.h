#pragma once

#include "session/import/MarkerCollection.h"

/*  Pro Tools session info exported as text: its TIMECODE FORMAT line gives the rate, and the
    markers listing that follows its title holds the markers. Internal to the import folder.
*/
namespace spanmark::markers
{

/** The title line of the markers listing; a text holding it is Pro Tools session info. */
inline constexpr View proToolsMarkersTitle = "M A R K E R S  L I S T I N G";

/** Reads the rate and the markers listing. A marker whose TIME REFERENCE is in samples, in a
    session whose SAMPLE RATE and SESSION START TIMECODE are given, is at the start plus the
    samples, labelled with the frame that holds that sample, whatever the counter shows; its
    timecode LOCATION is then a cross-check. Otherwise only a timecode LOCATION is read. Rows
    that only continue a comment belong to the marker above.
*/
void readProToolsText (const std::vector<Line>& lines, HitPointImport& result, Collected& collected);

} // namespace spanmark::markers
