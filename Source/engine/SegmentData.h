#pragma once

#include "engine/FieldCount.h"

#include <juce_core/juce_core.h>

#include <iterator>
#include <tuple>

namespace spanmark
{

/** The question a segment asks. Values are fixed: the mode selector and the CSV rely on them. */
enum class CalcMode : int
{
    BarsBeats = 0,
    Tempo = 1,
    Duration = 2,
    PerfectFit = 3
};

/** "Bars / Beats", "Tempo", "Duration" or "Perfect Fit"; an empty text for any other value. */
juce::String calcModeName (CalcMode mode);

/** One span of picture (a hit point) and the musical question asked about it.

    The resolved fields are written by the session's timeline recomputation; everything else
    is input, changed only through the session.

    A new field goes into one of two lists below: inputFields() and inputFieldNames for input,
    or resolvedFieldCount for what the timeline walk writes. The static_assert after the struct
    fails until it does. The input list is what comparing (sameInput: undo and unsaved changes)
    and the session file (saving and reading) go through.
*/
struct SegmentData
{
    int id = 1;
    juce::String name { "Segment 1" }; /**< The name of the hit at its end. */
    juce::String startName; /**< The name of the hit at its start, when it has one (the first hit of an import). */
    juce::String startTimecode { "00:00:00:00" };
    juce::String endTimecode { "00:00:10:00" }; /**< Ignored while durationInput is set. */
    juce::String frameRateLabel { "24" };
    int timeSigNumerator = 4; /**< Used as at least 1 by every calculation. */
    int timeSigDenominator = 4; /**< Displayed only. */
    double tempoBpm = 120.0;
    int bars = 8;
    CalcMode mode = CalcMode::BarsBeats;
    bool durationInput = false;
    bool musicalMode = false;
    bool chainedToTimeline = true;
    double durationSeconds = 10.0; /**< Used while durationInput is set. */
    juce::String resolvedStart { "00:00:00:00" };
    juce::String resolvedEnd { "00:00:10:00" };
    double resolvedDuration = 10.0; /**< Negative when the end lies before the chained start. */

    //==============================================================================
private:
    /** The one list of the input fields, behind both forms of inputFields(). */
    template <typename Segment>
    static auto tieInputFields (Segment& s) noexcept
    {
        return std::tie (s.id,
                         s.name,
                         s.startName,
                         s.startTimecode,
                         s.endTimecode,
                         s.frameRateLabel,
                         s.timeSigNumerator,
                         s.timeSigDenominator,
                         s.tempoBpm,
                         s.bars,
                         s.mode,
                         s.durationInput,
                         s.musicalMode,
                         s.chainedToTimeline,
                         s.durationSeconds);
    }

public:
    /** The input fields, as a tuple of references in the order the session file writes them. */
    auto inputFields() noexcept { return tieInputFields (*this); }
    auto inputFields() const noexcept { return tieInputFields (*this); }

    /** The name of each input field, in the order of inputFields(): the keys of the session file,
        which must never change for a field already saved.
    */
    static constexpr const char* inputFieldNames[] = {
        "id",
        "name",
        "startName",
        "startTimecode",
        "endTimecode",
        "frameRateLabel",
        "timeSigNumerator",
        "timeSigDenominator",
        "tempoBpm",
        "bars",
        "mode",
        "durationInput",
        "musicalMode",
        "chainedToTimeline",
        "durationSeconds"
    };

    /** The fields the timeline walk writes (resolvedStart, resolvedEnd, resolvedDuration): not input. */
    static constexpr size_t resolvedFieldCount = 3;
};

/** The number of input fields of a segment. */
inline constexpr size_t segmentInputFieldCount = std::tuple_size_v<decltype (std::declval<const SegmentData&>().inputFields())>;

static_assert (std::size (SegmentData::inputFieldNames) == segmentInputFieldCount,
               "SegmentData::inputFieldNames needs one name for each field of inputFields(), in the same order");

static_assert (detail::aggregateFieldCount<SegmentData>() == segmentInputFieldCount + SegmentData::resolvedFieldCount,
               "SegmentData has a field in neither of its lists: add an input field to inputFields() and its "
               "session-file key to inputFieldNames (and any clamping to readSegment in SessionFile.cpp), or "
               "count a field the timeline walk writes in resolvedFieldCount");

} // namespace spanmark
