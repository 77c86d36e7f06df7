/*  The session: a sequence of what the window's buttons, rows and editors do to AppState, decoded
    from the input, each followed by the session's invariants; at the end the CSV document, the
    Copy Result text, every segment's result and the tempo map are checked against the session.

    Edits reach every field with extreme values: NaN, infinities and huge doubles, INT_MIN and
    INT_MAX, frame-rate labels that are not in the table, modes outside 0-3, names and labels
    with quotes, commas and line breaks. Names enter through the rename, which makes them
    well-formed UTF-8; labels are left as the bytes decode, so the writers still meet malformed text.
*/

#include "FuzzInput.h"
#include "PropertyChecks.h"
#include "session/io/TextDecoding.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

namespace spanmark::fuzz
{
namespace
{
    using test::resultFault;
    using test::shapeFault;
    using test::timecodeFault;

    constexpr int maxOperations = 256;

    /** The invariants that hold after every operation. The resolved timecodes are checked once
        at the end (checkResolvedTimecodes): every operation rewrites all of them, and checking
        them after each one would make long inputs cost time in the square of their length.
    */
    void checkInvariants (const AppState& session, const char* operation)
    {
        const auto& segments = session.getSegments();
        const auto index = session.getSelectedIndex();

        require (! segments.empty(), "the session is never empty", operation);
        require (index >= 0 && index < static_cast<int> (segments.size()), "selectedIndex is always valid", juce::String (operation) + ": " + juce::String (index) + " of " + juce::String ((int) segments.size()));
        require (&session.getSelectedSegment() == &segments[static_cast<size_t> (index)], "the selected segment is at selectedIndex", operation);

        auto total = 0.0;

        for (const auto& s : segments)
        {
            require (std::isfinite (s.resolvedDuration), "resolved durations are finite", operation);

            if (countsInTimeline (s))
                total += s.resolvedDuration;
        }

        require (std::isfinite (session.getTimelineTotalSeconds()), "the timeline total is finite", operation);
        require (session.getTimelineTotalSeconds() == total, "the total is the sum of the counted durations", operation);
    }

    void checkResolvedTimecodes (const AppState& session)
    {
        for (const auto& s : session.getSegments())
        {
            const auto rate = findFrameRate (s.frameRateLabel);
            const auto fault = timecodeFault (s.resolvedStart, rate, false) + timecodeFault (s.resolvedEnd, rate, false);
            require (fault.isEmpty(), "resolved timecodes are well formed", fault);
        }
    }

    /** A timecode text as an editor hands it over: while typing, completed, or raw. */
    juce::String timecodeEdit (FuzzInput& input, const AppState& session)
    {
        const auto how = input.below (3);
        const auto typed = input.text();

        if (how == 0)
            return sanitiseTimecodeText (typed);

        if (how == 1)
            return normaliseTimecode (typed, findFrameRate (session.getSelectedSegment().frameRateLabel));

        return typed;
    }

    /** Runs one operation; returns its name for the failure messages. */
    const char* runOperation (FuzzInput& input, AppState& session)
    {
        using Edit = std::function<void (SegmentData&)>;
        const auto edit = [&session] (Edit e)
        { session.updateSelectedSegment (e); };

        switch (input.below (24))
        {
            case 0:
                session.addSegment();
                return "add";
            case 1:
                session.removeSelectedSegment();
                return "remove";
            case 2:
                session.clearAll();
                return "clear all";
            case 3:
                session.setSelectedIndex (input.integer());
                return "select any index";
            case 4:
                session.setSelectedIndex (input.below (static_cast<int> (session.getSegments().size()) + 2) - 1);
                return "select a row";
            case 5:
                session.updateSegment (input.below (static_cast<int> (session.getSegments().size()) + 1),
                                       [] (SegmentData& s)
                                       { s.chainedToTimeline = ! s.chainedToTimeline; });
                return "chain toggle";
            case 6:
            {
                const auto before = session.getSegments().size();
                session.updateSegment (input.integer(), [] (SegmentData& s)
                                       { s.bars = -1; });
                require (session.getSegments().size() == before, "an edit of any index keeps the list", "update any index");
                return "update any index";
            }
            case 7:
            {
                // The rename, which makes every name well-formed UTF-8 (makeWellFormed) as all
                // text entering the session is.
                const auto index = session.getSelectedIndex();

                if (session.renameSegment (index, input.text()))
                {
                    const auto& name = session.getSegments()[static_cast<size_t> (index)].name;
                    require (makeWellFormed (name) == name, "a renamed segment's name is well-formed UTF-8", name);
                }

                return "rename";
            }
            case 8:
            {
                const auto text = timecodeEdit (input, session);
                edit ([&] (SegmentData& s)
                      { s.startTimecode = text; });
                return "start timecode";
            }
            case 9:
            {
                const auto text = timecodeEdit (input, session);
                edit ([&] (SegmentData& s)
                      { s.endTimecode = text; });
                return "end timecode";
            }
            case 10:
            {
                const auto& rates = getFrameRates();
                const auto label = rates[static_cast<size_t> (input.below (static_cast<int> (rates.size())))].label;
                edit ([&] (SegmentData& s)
                      { s.frameRateLabel = label; });
                return "frame rate";
            }
            case 11:
            {
                const auto label = input.text (16);
                edit ([&] (SegmentData& s)
                      { s.frameRateLabel = label; });
                return "unknown frame rate";
            }
            case 12:
            {
                const auto value = input.integer();
                edit ([&] (SegmentData& s)
                      { s.timeSigNumerator = value; });
                return "numerator";
            }
            case 13:
            {
                const auto value = input.integer();
                edit ([&] (SegmentData& s)
                      { s.timeSigDenominator = value; });
                return "denominator";
            }
            case 14:
            {
                const auto value = input.number();
                edit ([&] (SegmentData& s)
                      { s.tempoBpm = value; });
                return "tempo";
            }
            case 15:
            {
                const auto value = input.integer();
                edit ([&] (SegmentData& s)
                      { s.bars = value; });
                return "bars";
            }
            case 16:
            {
                const auto value = input.flag() ? input.below (4) : input.integer();
                edit ([&] (SegmentData& s)
                      { s.mode = static_cast<CalcMode> (value); });
                return "mode";
            }
            case 17:
                edit (toggleDurationInput);
                return "input mode";
            case 18:
                edit ([] (SegmentData& s)
                      { s.musicalMode = ! s.musicalMode; });
                return "musical mode";
            case 19:
            {
                const auto value = input.number();
                edit ([&] (SegmentData& s)
                      { s.durationSeconds = value; });
                return "duration";
            }
            case 20:
            {
                const auto value = input.integer();
                edit ([&] (SegmentData& s)
                      { s.id = value; });
                return "segment number";
            }
            case 21:
            {
                const auto chained = input.flag();
                edit ([&] (SegmentData& s)
                      { s.chainedToTimeline = chained; });
                return "chained";
            }
            case 22:
            {
                // The derived fields are recomputed by every edit, whatever the edit wrote there.
                const auto value = input.number();
                edit ([&] (SegmentData& s)
                      {
                          s.resolvedDuration = value;
                          s.resolvedStart = "garbage"; });
                return "derived fields";
            }
            default:
            {
                const auto value = input.number();
                edit ([&] (SegmentData& s)
                      {
                          s.tempoBpm = value;
                          s.durationSeconds = value;
                          s.durationInput = true; });
                return "tempo and duration";
            }
        }
    }

    /** The tempo map: a MIDI file that juce::MidiFile reads back, whose markers, read through
        the file's own tempos, land within 1 ms of the hits. Only a timeline too long for a MIDI
        file may leave hits out, and says so.
    */
    void checkTempoMap (const AppState& session)
    {
        const auto map = session.buildTempoMapMidi();
        const auto& segments = session.getSegments();

        std::vector<double> hits { 0.0 };
        auto time = 0.0;

        for (const auto& s : segments)
        {
            if (countsInTimeline (s))
            {
                time += s.resolvedDuration;
                hits.push_back (time);
            }
        }

        if (hits.size() == 1)
        {
            require (map.bytes.isEmpty(), "no timeline gives no tempo map", juce::String ((int) map.bytes.getSize()) + " bytes");
            return;
        }

        juce::MemoryInputStream in (map.bytes, false);
        juce::MidiFile file;
        require (file.readFrom (in), "the tempo map reads back", juce::String ((int) map.bytes.getSize()) + " bytes");
        require (file.getNumTracks() == 2 && file.getTimeFormat() == 960, "the tempo map has two tracks at 960 ticks per quarter", juce::String (file.getNumTracks()));
        file.convertTimestampTicksToSeconds();

        std::vector<double> markers;
        const auto& track = *file.getTrack (0);

        for (int i = 0; i < track.getNumEvents(); ++i)
        {
            const auto& m = track.getEventPointer (i)->message;

            if (m.isMetaEvent() && m.getMetaEventType() == 6)
                markers.push_back (m.getTimeStamp());
        }

        const auto tooLong = std::any_of (map.notes.begin(), map.notes.end(), [] (const juce::String& note)
                                          { return note.startsWith ("The timeline is too long for a MIDI file"); });
        require (markers.size() == hits.size() || (tooLong && ! markers.empty() && markers.size() < hits.size()),
                 "every hit has its marker",
                 juce::String ((int) markers.size()) + " markers for " + juce::String ((int) hits.size()) + " hits");

        for (size_t i = 0; i < markers.size(); ++i)
            require (std::abs (markers[i] - hits[i]) <= 0.001, "every hit lands within 1 ms", "hit " + juce::String ((int) i) + " at " + juce::String (hits[i], 6) + " s, its marker at " + juce::String (markers[i], 6) + " s");
    }

    void checkResultsText (const AppState& session)
    {
        // Bytes, so that walking a long text stays linear.
        const auto text = session.getAllResultsText().toStdString();
        std::string outsideNames;
        size_t position = 0;

        const auto expect = [&] (const std::string& piece, const char* property)
        {
            require (text.compare (position, piece.size(), piece) == 0, property, juce::String (piece));
            position += piece.size();
        };

        for (const auto& s : session.getSegments())
        {
            const auto result = calculate (s);

            if (position > 0)
                expect ("\n\n", "blocks are separated by an empty line");

            expect ("--- " + s.name.toStdString() + " ---\n", "each block starts with its segment's name");

            const auto blockStart = position;
            expect ("Result: " + (result.isPerfectFit ? std::string ("Perfect Fit") : result.headline.toStdString()) + "\n",
                    "each block states its result");

            // The rest of the block runs up to the next block's separator (no result line holds an
            // empty line; a Perfect Fit block's own final line feed stays with the block).
            const auto next = text.find ("\n\n--- ", position);
            position = next == std::string::npos ? text.size() : next;

            outsideNames.append (text, blockStart, position - blockStart);
        }

        require (position == text.size(), "the text ends with the last block", juce::String (text.substr (position, 200)));
        require (! test::holdsNanOrInf (juce::String (outsideNames)), "the results text never reads nan or inf", juce::String (outsideNames.substr (0, 2000)));
    }
} // namespace
} // namespace spanmark::fuzz

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace spanmark;
    using namespace spanmark::fuzz;

    FuzzInput input (data, size);
    AppState session;
    checkInvariants (session, "construction");

    for (int i = 0; i < maxOperations && ! input.isExhausted(); ++i)
        checkInvariants (session, runOperation (input, session));

    checkResolvedTimecodes (session);

    for (const auto& s : session.getSegments())
    {
        const auto fault = resultFault (calculate (s), s);
        require (fault.isEmpty(), "every result has its mode's shape", fault);
    }

    const auto totalFault = timecodeFault (session.getTimelineTotalTimecode(),
                                           findFrameRate (session.getSelectedSegment().frameRateLabel),
                                           false);
    require (totalFault.isEmpty(), "the total timecode is well formed", totalFault);
    require (shapeFault (session.getSelectedDurationText(), { "N.DDD s" }, true).isEmpty(), "the time difference reads N.DDD s", session.getSelectedDurationText());

    const auto csvFault = test::csvFault (session.buildCsv(), session);
    require (csvFault.isEmpty(), "the CSV document matches the session", csvFault);

    checkResultsText (session);
    checkTempoMap (session);
    return 0;
}
