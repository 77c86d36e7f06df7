#pragma once

#include "engine/Timecode.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

/*  Find Tempo: the tempos that put the most hit points on the musical grid.

    Every candidate tempo of the range is judged by the same rules; the search itself is exact
    (no sampling beyond the candidates the options define). Extreme options are clamped: the
    tempo range into 1..1000 BPM, the step to at least 0.001 BPM, the tolerance into 0..1000
    frames and maxCandidates into 0..10000. A hit whose time is not finite is treated as ignored.
*/
namespace spanmark
{

/** What a hit may land on. */
enum class HitGrid : int
{
    Bars = 0,
    Beats = 1,
    HalfBeats = 2,
    QuarterBeats = 3
};

/** One hit point of a cue. */
struct TempoHit
{
    double seconds = 0.0; /**< Time of the hit. */
    juce::String frameRateLabel { "24" }; /**< Rate used to express its error in frames. */
    HitGrid grid = HitGrid::Beats; /**< What this hit may land on. */
    bool included = true; /**< false: ignored entirely. */
    bool required = false; /**< true: a tempo that misses it is not offered. */
};

/** The search's settings. */
struct FindTempoOptions
{
    int beatsPerBar = 4; /**< Taken as at least 1. */
    int firstHitBeat = 1; /**< The beat of bar 1 on which the first hit falls, 1..beatsPerBar. */
    double toleranceFrames = 1.0; /**< A hit is caught when |frames off| <= this. */
    double minTempo = 60.0; /**< One octave by default: a wider range offers each answer again at double or half speed. */
    double maxTempo = 180.0;
    double tempoStep = 0.001; /**< 0.001, 0.01, 0.1 or 1 BPM; ignored with frameClickTempos. */
    bool frameClickTempos = false; /**< Candidates are click-book tempos instead. */
    int maxCandidates = 20;
};

/** Where one hit lands at a candidate tempo. */
struct HitLanding
{
    int bar = 1;
    double beat = 1.0; /**< 1-based, possibly fractional (2.5). */
    double framesOff = 0.0; /**< Signed, at the hit's own frame rate. */
    bool caught = false;
};

/** One offered tempo with its score. */
struct TempoCandidate
{
    double tempo = 0.0;
    int hitsCaught = 0; /**< The anchor is never counted. */
    double rmsFramesOff = 0.0; /**< Over the caught hits; 0 when none is caught. */
    double expectedByChance = 0.0; /**< The hits a grid at this tempo would catch from randomly placed hits. */
    double score = 0.0; /**< How far hitsCaught is above expectedByChance, in standard deviations. */
    std::vector<HitLanding> landings; /**< One per hit, in the order given. */
};

//==============================================================================
/** The best tempos for the hits, best first, at most options.maxCandidates of them.

    The anchor is the first included hit: it lands on bar 1, beat firstHitBeat, 0 frames off,
    and is marked caught but never counted. Every other included hit lands on the nearest point
    of its grid and is caught when its frames off (at its own rate) are within the tolerance.
    Neighbouring candidates that catch the same set of hits form one family, shown by its
    member with the least RMS frames off (the lower tempo on a tie); families that catch
    nothing or miss a required hit are left out.

    A dense grid catches many hits by chance, so families rank by how unlikely their catch is
    to be chance. At the member's tempo T each counted hit i has a grid step gᵢ seconds and a
    catch window wᵢ = max (2 × tolerance, 1) frames at its rate, so a randomly placed hit is
    caught with pᵢ = min (1, wᵢ / gᵢ). The score is z = (caught − Σ pᵢ) / √Σ pᵢ (1 − pᵢ), 0 when
    that variance is 0. Families rank by score, then hits caught, then RMS, then tempo.
    Fewer than two included hits, or an empty range, give an empty result.

    The search visits only the tempos where a hit's frames off cross the tolerance (known in
    closed form), so its cost grows with the number of such crossings, not with hits × candidates.
    It asks shouldStop (when given) now and then, from the calling thread, and gives an empty
    result soon after it says true.
*/
std::vector<TempoCandidate> findTempo (const std::vector<TempoHit>& hits, const FindTempoOptions& options, const std::function<bool()>& shouldStop = {});

/** The same result as findTempo, computed by evaluating every candidate against every hit.
    Kept as the reference for tests and benchmarks.
*/
std::vector<TempoCandidate> findTempoExhaustive (const std::vector<TempoHit>& hits, const FindTempoOptions& options);

/** The nearest click-book click for a tempo, "⌊n/8⌋-(n mod 8)" with n the whole number of
    eighth-frames per beat, n = round (60 × fps × 8 / tempo), at least 1: "12-2" is 117.551 BPM
    at 24 fps. A tempo that is not positive and finite gives an empty text.
*/
juce::String frameClickText (double tempo, const FrameRate& rate);

/** The grid unit in beats: beatsPerBar for Bars, 1, 0.5 or 0.25. */
double hitGridUnit (HitGrid grid, int beatsPerBar) noexcept;

} // namespace spanmark
