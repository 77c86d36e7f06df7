#pragma once

#include "engine/SegmentData.h"
#include "engine/TempoMapLayout.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <vector>

/*  The timeline as a tempo map: a Standard MIDI File (format 1, 960 ticks per quarter note) that
    a DAW or notation program imports, with its tempos at the hit points, its meters at bar lines, a marker named
    after each segment, the start timecode as an SMPTE offset and a short note on every hit.
    Read back through the file's own tempo map, every hit lands within 1 ms of its time.
*/
namespace spanmark
{

/** A tempo map ready to be written, and what the user should know about it. */
struct TempoMapMidi
{
    juce::MemoryBlock bytes; /**< The .mid file; empty when no segment counts in the timeline. */
    juce::StringArray notes; /**< What the user should know, e.g. a segment written at a substitute tempo. */
};

/** Builds the tempo map of the segments that count in the timeline, in list order (segments
    resolved by the timeline walk, engine/Timeline.h; standalone and negative ones are left out).

    The events are those of layOutTempoMap (engine/TempoMapLayout.h): a tempo at the hits
    where it changes, each meter at the bar line where it takes effect, and a marker at every hit.
    Its notes come after one for a start past 24 hours (the SMPTE offset holds 24 hours).

    No segment counts: empty bytes and no notes.
*/
TempoMapMidi buildTempoMapMidi (const std::vector<SegmentData>& segments);

/** The five data bytes of the SMPTE Offset event (hours with the rate code, minutes, seconds,
    frames, hundredths of a frame) for a timecode label at a frame rate label.

    The rate code goes into bits 5-6 of the hour byte; the hours are taken modulo 24:

    | frame rate                                  | written as      | frames  |
    |---------------------------------------------|-----------------|---------|
    | 23.976, 23.976 NDF, 24                      | 0: 24           | as is   |
    | 25                                          | 1: 25           | as is   |
    | 29.97 DF                                    | 2: 30 drop      | as is   |
    | 29.97, 29.97 NDF, 30                        | 3: 30           | as is   |
    | 48                                          | 0: 24           | halved  |
    | 50                                          | 1: 25           | halved  |
    | 59.94 DF                                    | 2: 30 drop      | halved  |
    | 59.94, 59.94 NDF, 60                        | 3: 30           | halved  |

    A halved odd frame puts 50 hundredths into the last byte. A label that is not a frame rate
    counts as "24", as everywhere else.
*/
std::array<std::uint8_t, 5> smpteOffsetBytes (const juce::String& timecode, const juce::String& frameRateLabel);

} // namespace spanmark
