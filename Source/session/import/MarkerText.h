#pragma once

#include "engine/Timecode.h"
#include "session/import/HitPointImport.h"

#include <juce_core/juce_core.h>

#include <string_view>
#include <vector>

/*  The text of a marker list as every format reader sees it: lines, fields and words, timecode
    labels found in them and read at a rate, and the rates a file's labels imply. Internal to the
    import folder: the readers and HitPointImport.cpp use it, nothing else does.
*/
namespace spanmark::markers
{

using View = std::string_view;

/** One line of the text, without its line ending; numbered from 1. */
struct Line
{
    int number = 0;
    View text;
};

//==============================================================================
inline bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }
inline bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
inline bool isSeparator (char c) noexcept { return c == ':' || c == ';'; }

/** The text without the spaces and tabs at either end. */
View trim (View text) noexcept;

bool startsWith (View text, View prefix) noexcept;

/** True for a non-empty run of ASCII digits. */
bool allDigits (View text) noexcept;

/** The UTF-8 bytes as a juce::String. */
juce::String toString (View text);

/** The text between double quotes, for the reasons of skipped lines. */
juce::String quoted (View text);

/** The lines of the text; a line ends at LF, CR LF or CR. */
std::vector<Line> splitLines (View text);

/** The fields between separators; n separators give n + 1 fields, empty ones included. */
std::vector<View> split (View text, char separator);

/** The words between runs of spaces and tabs. */
std::vector<View> splitWords (View text);

//==============================================================================
/** The length of a timecode-like token at pos: four digit groups separated by ':' or ';', and
    optionally '.' and sub-frame digits; 0 when there is none. The groups may have any number
    of digits here; readLabel decides whether the token is a label.
*/
size_t matchTimecodeToken (View text, size_t pos) noexcept;

/** Whether the whole text is one timecode-like token. */
bool isTimecodeToken (View text) noexcept;

/** The first timecode-like token standing on its own in a line (not glued to other digits
    or separators); its position is written to pos. An empty view when there is none.
*/
View findTimecodeToken (View text, size_t& pos) noexcept;

/** Reads a timecode token at the rate. A label is hours of one or two digits, then minutes,
    seconds and frames of two digits; sub-frames are dropped. It must exist at the rate:
    minutes and seconds up to 59, frames below the rate's count, and it must read back to
    itself (which rules out the labels drop-frame counting skips).
*/
bool readLabel (View token, const FrameRate& rate, ImportedHit& hit, juce::String& reason);

//==============================================================================
/** Whether the frame-rate table has this exact label. */
bool hasFrameRate (const juce::String& label);

/** The drop-frame rate for labels counted like the given rate's. */
juce::String dropFrameTwin (const juce::String& label);

/** The video-frame-count rate of an NTSC base ("29.97" gives "29.97 NDF"), when the table has
    it; otherwise the base itself, with a note for the skipped lines.
*/
juce::String ntscFrameCountRate (const juce::String& base, juce::String& note);

/** The non-drop rate for labels counted like a drop-frame rate's. */
juce::String nonDropTwin (const juce::String& label);

} // namespace spanmark::markers
