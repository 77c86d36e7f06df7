#pragma once

#include "session/import/MarkerText.h"

#include <vector>

/*  What a format reader collects from a marker list: the labels it found, each read once the
    import's rate is known, and the lines it skipped. Internal to the import folder.
*/
namespace spanmark::markers
{

/** A label found in the file, read once the rate is known. */
struct Candidate
{
    int line = 0;
    View timecode;
    juce::String name;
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
    std::vector<Candidate> candidates;
    std::vector<Skip> skips;
    bool semicolonSeen = false;
};

/** Notes a label counted with ';': the list is drop-frame. */
inline void noteSemicolon (Collected& collected, View token) noexcept
{
    collected.semicolonSeen = collected.semicolonSeen || token.find (';') != View::npos;
}

inline void addCandidate (Collected& collected, int line, View token, juce::String name)
{
    noteSemicolon (collected, token);
    collected.candidates.push_back ({ line, token, std::move (name) });
}

} // namespace spanmark::markers
