#pragma once

#include "session/import/MarkerCollection.h"

/*  Pro Tools session info exported as text: its TIMECODE FORMAT line gives the rate, and the
    markers listing that follows its title holds the markers. Internal to the import folder.
*/
namespace spanmark::markers
{

/** The title line of the markers listing; a text holding it is Pro Tools session info. */
inline constexpr View proToolsMarkersTitle = "M A R K E R S  L I S T I N G";

/** Reads the rate and the markers listing's locations (timecode only) and names. */
void readProToolsText (const std::vector<Line>& lines, HitPointImport& result, Collected& collected);

} // namespace spanmark::markers
