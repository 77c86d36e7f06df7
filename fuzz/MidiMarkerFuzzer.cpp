/*  MIDI marker import: the input is a MIDI file as the import command reads it (the first byte
    picks the frame rate of the selected segment, the rest is the file's bytes; "MThd" is put in
    front when they do not start with it, so that every input reaches the MIDI reader).

    Properties: nothing crashes; the format is the MIDI one and the rate one of the table's;
    every hit's label reads back to itself and lies within half a frame of its time; hits come in
    time order; names are well-formed text; reasons say which track.
*/

#include "FuzzInput.h"

#include "engine/Timecode.h"
#include "session/import/HitPointImport.h"
#include "session/io/TextDecoding.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace spanmark;
    using fuzz::require;

    if (size == 0)
        return 0;

    const auto& rates = getFrameRates();
    const auto fallback = rates[data[0] % rates.size()].label;

    juce::MemoryBlock bytes;

    if (size < 5 || std::memcmp (data + 1, "MThd", 4) != 0)
        bytes.append ("MThd", 4);

    bytes.append (data + 1, size - 1);

    const auto import = readHitPointBytes (bytes, "fuzz.mid", fallback);
    require (import.refusal.isEmpty(), "a MIDI file is never refused", import.refusal);
    require (import.format == MarkerFormat::StandardMidiFile, "the file is read as MIDI");

    const auto rate = findFrameRate (import.frameRateLabel);
    require (rate.label == import.frameRateLabel, "the import's rate is in the table", import.frameRateLabel);

    for (const auto& line : import.skipped)
        require (line.startsWith ("track "), "skipped lines say which track", line);

    auto previous = -1.0;

    for (const auto& hit : import.hits)
    {
        const auto labelTime = timecodeToSeconds (hit.timecode, rate);
        require (secondsToTimecode (labelTime, rate) == hit.timecode, "every hit's label reads back to itself", hit.timecode + " at " + rate.label);
        require (std::abs (hit.seconds - labelTime) <= 0.5 / rate.fps + 1.0e-6, "a hit lies within half a frame of its label", hit.timecode);
        require (hit.seconds >= previous, "hits come in time order", hit.timecode);
        require (makeWellFormed (hit.name) == hit.name, "names are well-formed", hit.name);
        previous = hit.seconds;
    }

    return 0;
}
