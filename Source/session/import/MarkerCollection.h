#pragma once

#include "session/import/MarkerText.h"

#include <vector>

/*  What a format reader collects from a marker list: the labels or times it found, each read once
    the import's rate is known, and the lines it skipped. Internal to the import folder.
*/
namespace spanmark::markers
{

/** A label found in the file, or a time counted from the file's origin; read once the rate is known. */
struct Candidate
{
    int line = 0;
    View timecode; /**< The label; with a time, only a cross-check (may be empty). */
    juce::String name;

    bool timed = false; /**< The hit is at the origin plus offsetSeconds plus offsetFrames. */
    double offsetSeconds = 0.0;
    double offsetFrames = 0.0;
    bool holdingFrame = false; /**< The label is the frame that holds the time, not the nearest. */
    juce::String timeSource; /**< What gave the time, for a disagreeing label's reason. */
};

/** A line that looked like data but was not read. */
struct Skip
{
    int line = 0;
    juce::String reason;
};

/** What a format reader collects before the labels are read at the rate. */
struct Collected
{
    std::vector<Candidate> candidates; /**< Locators, or the only kind of mark the format has. */
    std::vector<Candidate> cuts; /**< Picture changes, for the formats that have both. */
    std::vector<Skip> skips;
    bool semicolonSeen = false;

    juce::String origin; /**< The label timed candidates count from; empty for 0. */
    double originFrames = 0.0; /**< Frames (and fractions) added to the origin. */
    int originLine = 0;
    juce::String originWhat; /**< What the origin is, for its reason when it does not read. */

    /** Where a line of the reason is given; "line" for text, "track" for MIDI files. */
    juce::String placeWord = "line";
};

/** Notes a label counted with ';': the list is drop-frame. */
inline void noteSemicolon (Collected& collected, View token) noexcept
{
    collected.semicolonSeen = collected.semicolonSeen || token.find (';') != View::npos;
}

/** A candidate read from a label. */
inline Candidate labelCandidate (int line, View token, juce::String name)
{
    Candidate c;
    c.line = line;
    c.timecode = token;
    c.name = std::move (name);
    return c;
}

inline void addCandidate (Collected& collected, int line, View token, juce::String name)
{
    noteSemicolon (collected, token);
    collected.candidates.push_back (labelCandidate (line, token, std::move (name)));
}

/** A candidate at a time from the origin: seconds plus frames of the import's rate. */
inline Candidate timedCandidate (int line, juce::String name, double seconds, double frames)
{
    Candidate c;
    c.line = line;
    c.name = std::move (name);
    c.timed = true;
    c.offsetSeconds = seconds;
    c.offsetFrames = frames;
    return c;
}

} // namespace spanmark::markers
