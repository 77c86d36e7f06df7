#pragma once

#include "engine/SegmentData.h"

#include <juce_core/juce_core.h>

#include <vector>

/*  The session file (.spanmark): UTF-8 JSON holding "format": "spanmark-session", "version": 1,
    "selectedIndex" and "segments", one object per segment with every input field of SegmentData
    (SegmentData::inputFields()) under its name in SegmentData::inputFieldNames, in that order.
    Resolved fields are not stored: the session recomputes them on open.

    Doubles are written with the fewest digits that read back to the same bits; a NaN or an
    infinity is written as 0. Reading is strict: anything that is not exactly such a document is
    refused with a message naming the file, and values outside what the editors accept are
    clamped as if they had been typed.
*/
namespace spanmark
{

/** What reading a session gave. */
struct SessionReadResult
{
    bool ok = false;
    juce::String message; /**< The alert text when ! ok, naming the file. */
    std::vector<SegmentData> segments; /**< Input fields only, clamped as if typed; never empty when ok. */
    int selectedIndex = 0; /**< Within segments when ok. */
};

/** The largest session file read: 64 MiB. */
inline constexpr juce::int64 maxSessionFileBytes = 64 * 1024 * 1024;

/** The document for a session: UTF-8 JSON, one line per segment, ending with a line break. */
juce::String sessionToJson (const std::vector<SegmentData>& segments, int selectedIndex);

/** The refusal of a file that uses a frame rate label other than the fourteen (a session, or a
    Spanmark CSV being imported): it would be computed at another rate than it names.
*/
juce::String unknownFrameRateMessage (const juce::String& fileName, const juce::String& label);

/** Reads a session document. fileName names the file in the message of a refusal, for example
    "Cue 1M3.spanmark is not a Spanmark session.". A segment whose frame rate is not one of the
    fourteen refuses the document with unknownFrameRateMessage.
*/
SessionReadResult sessionFromJson (const juce::String& text, const juce::String& fileName);

/** Reads a session file: refused when it cannot be read or is larger than maxSessionFileBytes;
    otherwise its bytes are decoded as text and read by sessionFromJson.
*/
SessionReadResult readSessionFile (const juce::File& file);

/** Writes a session file atomically; on failure (false) an existing file is left as it was. */
bool writeSessionFile (const juce::File& file, const std::vector<SegmentData>& segments, int selectedIndex);

} // namespace spanmark
