/*  The timecode text path: what the start and end editors store while the user types
    (sanitiseTimecodeText), what they write when an edit is completed (normaliseTimecode), how
    the timeline reads the text (parseTimecodeFields, timecodeToSeconds) and writes times back
    (secondsToTimecode), at every rate of the table.

    The whole input is the typed text; its first bytes are also read as a time in seconds and as
    four timecode fields, so odd doubles and ints reach the conversions directly.
*/

#include "FuzzInput.h"
#include "PropertyChecks.h"

#include <cmath>

namespace spanmark::fuzz
{
namespace
{
    using test::timecodeFault;

    /** Below this a time has a label of its own: 2^31 - 1 hours, less a margin for drop-frame
        labels, which run about a millionth ahead of real time (some 2,000 hours up there).
    */
    constexpr double labelledSeconds = 2147483647.0 * 3600.0 * 0.99999;

    /** The same where labels count video frames, which run 1.001 times slower than real time. */
    constexpr double labelledVideoFrameSeconds = 2147483647.0 * 3600.0 * 1.001;

    bool isKeptCharacter (juce::juce_wchar c)
    {
        return (c >= '0' && c <= '9') || c == ':' || c == ';';
    }

    bool sameFields (const TimecodeFields& a, const TimecodeFields& b)
    {
        return a.hours == b.hours && a.minutes == b.minutes && a.seconds == b.seconds && a.frames == b.frames;
    }

    juce::String describe (const juce::String& typed, const FrameRate& rate)
    {
        return "typed \"" + typed.substring (0, 300) + "\" at " + rate.label;
    }

    void checkTypedText (const juce::String& typed)
    {
        const auto kept = sanitiseTimecodeText (typed);

        for (auto p = kept.getCharPointer(); ! p.isEmpty(); ++p)
            require (isKeptCharacter (*p), "sanitised text holds only digits, ':' and ';'", kept);

        require (sanitiseTimecodeText (kept) == kept, "sanitising is idempotent", typed);

        const auto fields = parseTimecodeFields (typed);
        require (sameFields (fields, parseTimecodeFields (kept)), "the typed and the sanitised text read the same", typed);
        require (fields.hours >= 0 && fields.minutes >= 0 && fields.seconds >= 0 && fields.frames >= 0,
                 "parsed fields are never negative",
                 typed);

        require (getFrameRates().size() == 14, "fourteen frame rates");

        for (const auto& rate : getFrameRates())
        {
            const auto seconds = timecodeToSeconds (typed, rate);
            require (std::isfinite (seconds) && seconds >= 0.0, "typed timecode reads as a finite time >= 0", describe (typed, rate));
            require (seconds == timecodeToSeconds (kept, rate), "sanitising keeps the time", describe (typed, rate));

            // What a completed edit writes: a well-formed label that completes to itself.
            const auto committed = normaliseTimecode (typed, rate);
            require (timecodeFault (committed, rate).isEmpty(), "a completed edit is a well-formed label", describe (typed, rate) + ": " + timecodeFault (committed, rate));
            require (normaliseTimecode (committed, rate) == committed, "completing an edit twice changes nothing", describe (typed, rate) + " -> " + committed);

            // Carrying keeps the time at whole-number rates (the nominal count is the rate there)
            // and where labels count video frames (carrying keeps the frame number).
            const auto labelled = rate.countsVideoFrames ? labelledVideoFrameSeconds : labelledSeconds;
            const auto carriesFrames = rate.countsVideoFrames || rate.fps == std::floor (rate.fps);

            if (! rate.dropFrame && carriesFrames && seconds < labelled)
                require (timecodeToSeconds (committed, rate) == seconds, "completing keeps the time", describe (typed, rate) + " -> " + committed);

            // The resolved label the timeline writes for that time, and its reading back.
            const auto resolved = secondsToTimecode (seconds, rate);
            require (timecodeFault (resolved, rate, false).isEmpty(), "a resolved time is a well-formed label", describe (typed, rate) + ": " + timecodeFault (resolved, rate, false));

            if (seconds < labelled)
            {
                const auto back = timecodeToSeconds (resolved, rate);
                const auto frame = 1.0 / (rate.dropFrame ? nominalFrameCount (rate) * 1000.0 / 1001.0 : rate.fps);
                const auto slack = frame * 0.5 + seconds * 1.0e-14;
                require (std::abs (back - seconds) <= slack, "a resolved label lies within half a frame of its time", describe (typed, rate) + " -> " + resolved);
                require (secondsToTimecode (back, rate) == resolved, "a resolved label reads back to itself", describe (typed, rate) + " -> " + resolved);
            }
        }

        const auto found = findFrameRate (typed);
        const auto& rates = getFrameRates();
        const auto inTable = std::any_of (rates.begin(), rates.end(), [&] (const FrameRate& r)
                                          { return r.label == found.label && r.fps == found.fps && r.dropFrame == found.dropFrame
                                                   && r.countsVideoFrames == found.countsVideoFrames; });
        require (inTable, "findFrameRate gives a table entry", typed);
        require (found.label == typed || found.label == "24", "an unknown label gives the \"24\" entry", typed);
    }

    void checkRawValues (FuzzInput& input)
    {
        const auto seconds = input.number();
        TimecodeFields fields { input.integer(), input.integer(), input.integer(), input.integer() };

        for (const auto& rate : getFrameRates())
        {
            const auto text = secondsToTimecode (seconds, rate);
            const auto detail = juce::String (seconds, 17) + " s at " + rate.label + " -> " + text;
            require (timecodeFault (text, rate, false).isEmpty(), "any time writes a well-formed label", detail);

            if (! (seconds > 0.0))
                require (text == (rate.dropFrame ? "00:00:00;00" : "00:00:00:00"), "times of 0 or less (and NaN) write zeros", detail);

            const auto carried = normaliseTimecodeFields (fields, rate);
            const auto carriedText = formatTimecodeFields (carried, rate.dropFrame);
            require (carried.hours >= 0 && carried.minutes >= 0 && carried.seconds >= 0 && carried.frames >= 0
                         && timecodeFault (carriedText, rate).isEmpty(),
                     "carried fields are in range",
                     carriedText);
        }
    }
} // namespace
} // namespace spanmark::fuzz

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace spanmark::fuzz;

    checkTypedText (textFromBytes (data, size));

    FuzzInput input (data, size);
    checkRawValues (input);
    return 0;
}
