#pragma once

#include "session/import/MarkerCollection.h"

/*  Standard MIDI Files: the marker lists DAWs export, and Spanmark's own tempo maps. Internal to
    the import folder.
*/
namespace spanmark::markers
{

/** Reads the marker (FF 06) and cue point (FF 07) events of every track as hits named by their
    text, timed through the file's own tempo map. The SMPTE offset (FF 54), when there is one, is
    the time of tick 0 and its rate bits give the rate: 24, 25, 29.97 DF or 30, or the rate of the
    same family (23.976, 48 and the like) when the fallback is one of those. Without it, tick 0 is
    00:00:00:00 at the fallback rate. Reasons are given per track.
*/
void readStandardMidiFile (const void* data, size_t size, HitPointImport& result, Collected& collected);

} // namespace spanmark::markers
