/*
 * Checks the export of a segment list as a standard MIDI file tempo map by reading the bytes back
 * with juce::MidiFile. The results are compared with expectations built independently in
 * TempoMapSessions.h or worked out here. expectTempoMap is the shared checker, covering the file
 * layout, markers, meters, SMPTE offset, tempos, hit notes and notes. It runs over the table of
 * sessions, over inputs a MIDI file cannot hold, over a session with one tempo applied to the
 * timeline, and over a list of mixed tempos. Those tests then also check where the Set Tempo
 * events fall, and a final table tests smpteOffsetBytes on its own.
 */
#include "TempoMapSessions.h"

#include "engine/Calculation.h"
#include "engine/Timecode.h"
#include "session/export/TempoMapExport.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace spanmark
{
namespace
{
    using test::ExpectedTempoMap;

    constexpr double oneMillisecond = 0.001;
    // When the tempo difference note is present it is the last note: this prefix, then a number.
    // expectTempoMap parses that number.
    const juce::String differencePrefix ("The written tempos differ from the hit points' tempos by up to ");

    /** One event of the tempo track, as JUCE reads it back: tick and time through the file's map. */
    struct ReadEvent
    {
        juce::MidiMessage message;
        double tick = 0.0;
        double seconds = 0.0;
    };

    // Pairs event i of the same track in the tick-stamped copy and in the copy converted to
    // seconds. This relies on the conversion keeping the events' order and count.
    std::vector<ReadEvent> readTrack (const juce::MidiFile& inTicks, const juce::MidiFile& inSeconds, int track)
    {
        std::vector<ReadEvent> events;
        // Callers pass only 0 or 1, after asserting that the file has two tracks.
        const auto& ticks = *inTicks.getTrack (track);
        const auto& seconds = *inSeconds.getTrack (track);

        for (int i = 0; i < ticks.getNumEvents(); ++i)
            events.push_back ({ ticks.getEventPointer (i)->message,
                                ticks.getEventPointer (i)->message.getTimeStamp(),
                                seconds.getEventPointer (i)->message.getTimeStamp() });

        return events;
    }

    /** The denominators a MIDI time signature holds here; any other is written as 4. */
    int midiDenominator (int d)
    {
        // For example, 3 or 64 gives 4, which matches the note "7/3 … written as 7/4".
        return (d == 1 || d == 2 || d == 4 || d == 8 || d == 16 || d == 32) ? d : 4;
    }

    bool isMeta (const juce::MidiMessage& m, int type)
    {
        return m.isMetaEvent() && m.getMetaEventType() == type;
    }

    /** The tempo a segment's calculation stands for, in its own beats, worked out here from its
        inputs and its result rather than taken from the exporter.
    */
    double expectedTempo (const SegmentData& s)
    {
        // A numerator below 1 counts as one beat per bar, so 0/4 gives 1.
        const auto beatsPerBar = std::max (1, s.timeSigNumerator);

        if (s.mode == CalcMode::Tempo)
            return s.resolvedDuration > 0.0 ? static_cast<double> (beatsPerBar * s.bars) * 60.0 / s.resolvedDuration : 0.0;

        if (s.mode == CalcMode::PerfectFit)
        {
            // The first "Tempo Options" answer reads "N bars at X BPM".
            const auto bars = calculate (s).strategies.at (1).summary.upToFirstOccurrenceOf (" bars", false, false).getIntValue();
            return static_cast<double> (bars * beatsPerBar) * 60.0 / s.resolvedDuration;
        }

        // In every other mode, the typed tempo stands.
        return s.tempoBpm;
    }

    /** A Set Tempo read in the segment's own beats per minute. */
    double writtenTempo (const ReadEvent& event, const SegmentData& s)
    {
        // 60 divided by seconds per quarter note gives quarters per minute. Scaling by D/4 turns
        // that into beats of the segment's own denominator: 0.5 s per quarter in 6/8 gives 120 × 8
        // / 4 = 240.
        return 60.0 / event.message.getTempoSecondsPerQuarterNote() * midiDenominator (s.timeSigDenominator) / 4.0;
    }

    /** Reads the file back with juce::MidiFile and checks it against what the session must give:
        the format, the tracks, every hit's marker within 1 ms of its time, the meters at their bar
        lines, the SMPTE offset, each segment's own tempo over its ticks, the hit notes and the notes.
    */
    void expectTempoMap (const TempoMapMidi& map, const ExpectedTempoMap& e, const std::vector<SegmentData>& segments)
    {
        // The stream reads map.bytes in place, so map must outlive it.
        juce::MemoryInputStream in (map.bytes, false);
        juce::MidiFile file;
        int fileType = -1;

        ASSERT_TRUE (file.readFrom (in, true, &fileType));
        // Type 1 is the multi-track format.
        EXPECT_EQ (fileType, 1);
        // 960 ticks per quarter note, the figure behind the 3840 per whole note and the 240 per
        // sixteenth used below.
        EXPECT_EQ (file.getTimeFormat(), 960);
        ASSERT_EQ (file.getNumTracks(), 2);

        // The copy's seconds come from the file's own Set Tempo events, so every time checked
        // below reflects the tempos that were actually written.
        auto inSeconds = file;
        inSeconds.convertTimestampTicksToSeconds();

        const auto tempoTrack = readTrack (file, inSeconds, 0);
        const auto hitsTrack = readTrack (file, inSeconds, 1);

        ASSERT_FALSE (tempoTrack.empty());
        ASSERT_FALSE (hitsTrack.empty());
        // Meta type 3 is the track name.
        EXPECT_TRUE (isMeta (tempoTrack.front().message, 3) && tempoTrack.front().message.getTextFromTextMetaEvent() == "Tempo Map");
        EXPECT_TRUE (isMeta (hitsTrack.front().message, 3) && hitsTrack.front().message.getTextFromTextMetaEvent() == "Hits");

        // Markers: one per hit, named, within 1 ms of the hit.
        juce::StringArray markerNames;
        std::vector<double> hitTicks;

        for (const auto& event : tempoTrack)
        {
            // Meta type 6 is a marker.
            if (! isMeta (event.message, 6))
                continue;

            const auto index = static_cast<size_t> (markerNames.size());
            markerNames.add (event.message.getTextFromTextMetaEvent());
            hitTicks.push_back (event.tick);

            // Markers beyond the expected hits are still collected but not timed. The name and
            // count checks after the loop catch them.
            if (index < e.hits.size())
            {
                EXPECT_NEAR (event.seconds, e.hits[index], oneMillisecond) << "hit " << index << " (" << markerNames[(int) index] << ")";
            }
        }

        EXPECT_EQ (markerNames, e.markers);
        ASSERT_EQ (hitTicks.size(), e.hits.size());

        // The SMPTE offset at tick 0.
        auto smpteEvents = 0;

        for (const auto& event : tempoTrack)
        {
            // Meta type 0x54 is the SMPTE offset: hours with the rate code, minutes, seconds,
            // frames and hundredths of a frame.
            if (! isMeta (event.message, 0x54))
                continue;

            ++smpteEvents;
            EXPECT_EQ (event.tick, 0.0);
            ASSERT_EQ (event.message.getMetaEventLength(), 5);
            const auto* data = event.message.getMetaEventData();
            EXPECT_EQ (std::vector<int> (data, data + 5), std::vector<int> (e.smpte.begin(), e.smpte.end()));
        }

        EXPECT_EQ (smpteEvents, 1);

        // Time signatures: numerator, denominator as a power of two, 96 / D clocks, 8 32nds; each
        // on a bar line of the meter before it, where it must take effect.
        std::vector<test::ExpectedMeter> meters;
        std::vector<double> meterTicks;

        for (const auto& event : tempoTrack)
        {
            if (! event.message.isTimeSignatureMetaEvent())
                continue;

            const auto* data = event.message.getMetaEventData();
            // The denominator is stored as a power of two, for example 3 for eighths.
            const auto denominator = 1 << data[1];
            EXPECT_EQ (data[2], 96 / denominator);
            EXPECT_EQ (data[3], 8);

            if (! meters.empty())
            {
                // A bar lasts N × 3840 / D ticks. For example, 7/8 gives 3360 ticks.
                const auto barTicks = meters.back().numerator * 3840.0 / meters.back().denominator;
                // The distance from the previous meter must be a whole number of that meter's
                // bars.
                EXPECT_EQ (std::fmod (event.tick - meterTicks.back(), barTicks), 0.0) << "a time signature inside a bar, at tick " << event.tick;
            }

            meters.push_back ({ event.seconds, data[0], denominator });
            meterTicks.push_back (event.tick);
        }

        // -1 makes the check fail when there is no meter at all.
        EXPECT_EQ (meterTicks.empty() ? -1.0 : meterTicks.front(), 0.0);
        ASSERT_EQ (meters.size(), e.meters.size());

        for (size_t i = 0; i < meters.size(); ++i)
        {
            EXPECT_NEAR (meters[i].seconds, e.meters[i].seconds, oneMillisecond) << "meter " << i;
            EXPECT_EQ (meters[i].numerator, e.meters[i].numerator) << "meter " << i;
            EXPECT_EQ (meters[i].denominator, e.meters[i].denominator) << "meter " << i;
        }

        // The tempo in force over each written segment is its own (a run of one tempo shares one
        // Set Tempo); the largest difference between the written tempos and the segments' own.
        std::vector<const SegmentData*> written;

        // Only counted segments are checked, and only while both their start and end hits were
        // written. That keeps index k + 1 within hitTicks when later hits were dropped.
        for (const auto& s : segments)
            if (countsInTimeline (s) && written.size() + 1 < e.hits.size())
                written.push_back (&s);

        auto largestDifference = 0.0;

        for (size_t k = 0; k < written.size(); ++k)
        {
            // Segment k spans from hit k to hit k + 1.
            const auto from = hitTicks[k], to = hitTicks[k + 1];

            // A segment whose tempo could not be written as calculated has a note of its own.
            const auto noted = std::any_of (e.notes.begin(), e.notes.end(), [&] (const juce::String& note)
                                            { return note.startsWith (written[k]->name + " ") || note.startsWith (written[k]->name + "'s "); });

            // A span of zero ticks holds no tempo to check.
            if (to == from || noted)
                continue;

            const ReadEvent* inForce = nullptr;

            for (const auto& event : tempoTrack)
            {
                // Set Tempo events at or after the end belong to later segments and are skipped.
                if (! event.message.isTempoMetaEvent() || event.tick >= to)
                    continue;

                // Of those at or before the start, the last one is the tempo in force as the
                // segment begins. Each one strictly inside the span is a correction and is
                // compared on its own.
                if (event.tick <= from)
                {
                    inForce = &event;
                    continue;
                }

                largestDifference = std::max (largestDifference, std::abs (writtenTempo (event, *written[k]) - expectedTempo (*written[k])));
            }

            ASSERT_NE (inForce, nullptr) << written[k]->name << " starts without a tempo";
            largestDifference = std::max (largestDifference, std::abs (writtenTempo (*inForce, *written[k]) - expectedTempo (*written[k])));
        }

        // A note on every hit, note 60 at velocity 100, at most a sixteenth long.
        std::vector<double> expectedNoteTicks (hitTicks.begin(), hitTicks.end());
        // Hits on the same tick share one note, so repeated ticks are dropped. The ticks come in
        // order, so std::unique is enough.
        expectedNoteTicks.erase (std::unique (expectedNoteTicks.begin(), expectedNoteTicks.end()), expectedNoteTicks.end());
        std::vector<double> noteTicks;

        for (size_t i = 0; i < hitsTrack.size(); ++i)
        {
            const auto& m = hitsTrack[i].message;

            if (! m.isNoteOn())
                continue;

            noteTicks.push_back (hitsTrack[i].tick);
            EXPECT_EQ (m.getNoteNumber(), 60);
            EXPECT_EQ (m.getVelocity(), 100);
            EXPECT_EQ (m.getChannel(), 1);

            // Searches from the note-on for the first note-off after it.
            const auto off = std::find_if (hitsTrack.begin() + static_cast<long> (i), hitsTrack.end(), [] (const ReadEvent& r)
                                           { return r.message.isNoteOff(); });
            ASSERT_NE (off, hitsTrack.end());
            EXPECT_GT (off->tick, hitsTrack[i].tick);
            // 240 ticks is a sixteenth at 960 ticks per quarter.
            EXPECT_LE (off->tick, hitsTrack[i].tick + 240.0);
        }

        EXPECT_EQ (noteTicks, expectedNoteTicks);

        // The notes, and the tempo difference note exactly when the difference shows.
        auto notes = map.notes;

        // Only the last note can be the difference note. It is checked and then removed before the
        // rest are compared.
        if (! notes.isEmpty() && notes[notes.size() - 1].startsWith (differencePrefix))
        {
            const auto stated = notes[notes.size() - 1].fromFirstOccurrenceOf (differencePrefix, false, false).getDoubleValue();
            // The note states the figure to three decimals, hence the tolerance of just over half
            // a thousandth.
            EXPECT_NEAR (stated, largestDifference, 0.0005001);
            EXPECT_TRUE (notes[notes.size() - 1].endsWith (" BPM, so that every hit lands within 1 ms"));
            notes.remove (notes.size() - 1);
        }
        else
        {
            // Without that note, the difference must stay under half a thousandth, so that it
            // would round to 0.000.
            EXPECT_LT (largestDifference, 0.0005) << "the largest tempo difference is not noted";
        }

        EXPECT_EQ (notes, e.notes);
    }

    //==============================================================================
    TEST (TempoMapExport, EveryHitLandsWithinAMillisecondInTheTableOfSessions)
    {
        for (const auto& session : test::tempoMapSessions())
        {
            SCOPED_TRACE (session.name);
            expectTempoMap (buildTempoMapMidi (session.segments), session.expected, session.segments);
        }
    }

    TEST (TempoMapExport, APerfectFitSegmentSpansItsNearestWholeBars)
    {
        for (const auto& session : test::tempoMapSessions())
        {
            if (session.name != "perfect_fit")
                continue;

            const auto map = buildTempoMapMidi (session.segments);
            juce::MemoryInputStream in (map.bytes, false);
            juce::MidiFile file;
            ASSERT_TRUE (file.readFrom (in));

            std::vector<double> markerTicks;
            const auto& track = *file.getTrack (0);

            for (int i = 0; i < track.getNumEvents(); ++i)
                if (isMeta (track.getEventPointer (i)->message, 6))
                    markerTicks.push_back (track.getEventPointer (i)->message.getTimeStamp());

            // One marker for the start, then one at the end of each segment.
            ASSERT_EQ (markerTicks.size(), session.segments.size() + 1);

            for (size_t k = 0; k < session.segments.size(); ++k)
            {
                const auto& s = session.segments[k];
                const auto bars = calculate (s).strategies.at (1).summary.upToFirstOccurrenceOf (" bars", false, false).getIntValue();
                // Consecutive markers must be exactly the whole bars of the strategy apart. For
                // example, 5 bars of 4/4 is 5 × 4 × 3840 / 4 = 19200 ticks.
                EXPECT_EQ (markerTicks[k + 1] - markerTicks[k], bars * s.timeSigNumerator * 960.0 * 4.0 / s.timeSigDenominator) << s.name;
            }
        }
    }

    TEST (TempoMapExport, WhatAMidiFileCannotHoldIsWrittenAsNearAsItCanBeWithANote)
    {
        struct Case
        {
            const char* what;
            std::vector<SegmentData> typed;
            std::array<std::uint8_t, 5> smpte;
            juce::StringArray notes;
            // The number of hits kept in the expectation when the file cannot hold them all.
            size_t writtenHits; // 0: every hit
        };

        auto nanTempo = test::timecodeSegment ("Lost", "24", "00:00:00:00", "00:00:54:00", 4, 4, std::nan (""));
        // 0.0004 s is shorter than one tick at 120 BPM, which lasts 0.5 / 960, about 0.00052 s.
        auto tiny = [] (int i)
        { return test::durationSegment ("Blip " + juce::String (i), "24", 0.0004, 4, 4, 120.0); };

        // The expected notes show the limits by example. 300/64 becomes 255/4, tempos of 2 and 1e7
        // BPM are written at 4 and 600000, and a start at hour 25 wraps to hour 1. In that last
        // case, frame 07 at 59.94 DF is halved to frame 3 with 50 hundredths. The spans shorter
        // than a tick carry no note, and every one of their hits is written.
        const Case cases[] = {
            { "meters",
              { test::timecodeSegment ("Odd", "24", "00:00:00:00", "00:00:05:00", 7, 3, 120.0),
                test::timecodeSegment ("None", "24", "00:00:00:00", "00:00:09:00", 0, 4, 120.0),
                test::timecodeSegment ("Many", "24", "00:00:00:00", "00:00:13:00", 300, 64, 120.0) },
              { 0, 0, 0, 0, 0 },
              { "Odd is in 7/3, which a MIDI file cannot hold; written as 7/4",
                "None is in 0/4, which a MIDI file cannot hold; written as 1/4",
                juce::String (juce::CharPointer_UTF8 ("The 1/4 of \xe2\x80\x9cNone\xe2\x80\x9d starts at bar 3, the first bar line after its hit.")),
                "Many is in 300/64, which a MIDI file cannot hold; written as 255/4" },
              0 },
            { "tempos",
              { test::timecodeSegment ("Slow", "24", "00:00:00:00", "00:00:40:00", 4, 4, 2.0),
                test::timecodeSegment ("Fast", "24", "00:00:00:00", "00:00:50:00", 4, 4, 1.0e7),
                nanTempo },
              { 0, 0, 0, 0, 0 },
              { "Slow's tempo of 2.000 BPM is beyond what a MIDI file holds; written at 4.000 BPM so its hit stays on time",
                "Fast's tempo of 10000000.000 BPM is beyond what a MIDI file holds; written at 600000.000 BPM so its hit stays on time",
                "Lost has no usable tempo; written at 600000.000 BPM so its hit stays on time" },
              0 },
            { "a start past 24 hours",
              { test::timecodeSegment ("Late", "59.94 DF", "25:00:00;07", "25:00:10;00", 4, 4, 120.0) },
              { (2 << 5) | 1, 0, 0, 3, 50 },
              { "The start 25:00:00;07 lies past 24 hours; the SMPTE offset reads 01:00:00;07" },
              0 },
            { "spans shorter than a tick",
              { tiny (1), tiny (2), tiny (3), tiny (4), tiny (5), tiny (6), tiny (7), tiny (8) },
              { 0, 0, 0, 0, 0 },
              {},
              0 },
            { "a timeline longer than a MIDI file holds",
              { test::timecodeSegment ("Long", "24", "00:00:00:00", "1000:00:00:00", 4, 4, 120.0),
                test::timecodeSegment ("Longer", "24", "00:00:00:00", "3000:00:00:00", 4, 4, 120.0),
                test::timecodeSegment ("After", "24", "00:00:00:00", "3000:00:10:00", 4, 4, 120.0) },
              { 0, 0, 0, 0, 0 },
              { "Long is too long for a MIDI file at 120.000 BPM; written at 4.660 BPM so its hit stays on time",
                "The timeline is too long for a MIDI file: the hit at the end of Longer and the hits after it are not written" },
              2 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            const auto segments = test::resolved (c.typed);
            auto expected = test::timelineOf (segments);
            expected.smpte = c.smpte;
            expected.notes = c.notes;

            if (c.writtenHits > 0)
            {
                // Hits and markers past those that were written are dropped from the expectation.
                expected.hits.resize (c.writtenHits);
                expected.markers.removeRange (static_cast<int> (c.writtenHits), expected.markers.size());
            }

            // The meters a MIDI file holds: as written.
            for (auto& meter : expected.meters)
            {
                const auto d = meter.denominator;
                // Expected meters are clamped the way a MIDI file holds them. For example, 0/4
                // becomes 1/4 and 300/64 becomes 255/4.
                meter.numerator = juce::jlimit (1, 255, meter.numerator);
                meter.denominator = midiDenominator (d);
            }

            expectTempoMap (buildTempoMapMidi (segments), expected, segments);
        }
    }

    /** The ticks of the Set Tempo events and of the markers of a map. */
    std::pair<std::vector<double>, std::vector<double>> tempoAndMarkerTicks (const TempoMapMidi& map)
    {
        juce::MemoryInputStream in (map.bytes, false);
        juce::MidiFile file;
        std::pair<std::vector<double>, std::vector<double>> ticks;

        // An unreadable file gives two empty lists, so the comparisons that follow fail.
        if (! file.readFrom (in))
            return ticks;

        const auto& track = *file.getTrack (0);

        for (int i = 0; i < track.getNumEvents(); ++i)
        {
            const auto& m = track.getEventPointer (i)->message;

            if (m.isTempoMetaEvent())
                ticks.first.push_back (m.getTimeStamp());
            else if (isMeta (m, 6))
                ticks.second.push_back (m.getTimeStamp());
        }

        return ticks;
    }

    TEST (TempoMapExport, OneTempoAppliedToTheTimelineIsOneSetTempo)
    {
        struct Case
        {
            double tempo;
            int numerator, denominator;
            bool oneSetTempo; // below 31.25 quarter notes a minute half a tick is more than 1 ms
        };

        for (const auto& c : { Case { 115.246, 4, 4, true }, Case { 120.0, 6, 8, true }, Case { 47.5, 3, 4, true }, Case { 25.0, 4, 4, false } })
        {
            SCOPED_TRACE (c.tempo);

            // 5,000 hits on frames of 24 fps, 1 to 5 s apart, at their own meters and tempos.
            juce::Random random (5000);
            std::vector<SegmentData> typed;
            auto frames = 0;

            for (int i = 0; i < 5000; ++i)
            {
                // nextInt(96) adds 24 to 119 frames, between 1 s and about 4.96 s at 24 fps.
                frames += 24 + random.nextInt (96);
                typed.push_back (test::timecodeSegment ("Hit " + juce::String (i + 1), "24", "00:00:00:00", secondsToTimecode (frames / 24.0, findFrameRate ("24")), 7, 8, 90.0 + i % 7));
                // The denominator is overwritten by the case's own, while the numerator stays 7.
                typed.back().timeSigDenominator = c.denominator;
            }

            AppState state;
            state.setSegments (typed);
            // Applies the case's tempo and numerator to the whole timeline before the export.
            state.applyTempo (c.tempo, c.numerator);
            const auto& segments = state.getSegments();
            const auto map = buildTempoMapMidi (segments);
            expectTempoMap (map, test::timelineOf (segments), segments);

            const auto [tempoTicks, markerTicks] = tempoAndMarkerTicks (map);

            if (c.oneSetTempo)
            {
                // A single Set Tempo at tick 0 covers all 5,000 hits.
                EXPECT_EQ (tempoTicks, std::vector<double> { 0.0 });
            }
            else
            {
                // A correction only at a hit, and far from one at every hit.
                EXPECT_LT (tempoTicks.size(), markerTicks.size() / 2);

                // binary_search needs markerTicks in order; the markers are read in track order.
                for (const auto tick : tempoTicks)
                    EXPECT_TRUE (std::binary_search (markerTicks.begin(), markerTicks.end(), tick)) << tick;
            }
        }
    }

    TEST (TempoMapExport, MixedTemposKeepASetTempoWhereTheTempoChanges)
    {
        const auto segments = test::resolved ({ test::durationSegment ("A", "24", 3.1, 4, 4, 100.0),
                                                test::durationSegment ("B", "24", 2.7, 4, 4, 100.0),
                                                test::durationSegment ("C", "24", 4.3, 4, 4, 120.0),
                                                test::durationSegment ("D", "24", 1.9, 4, 4, 90.0),
                                                test::durationSegment ("Zero", "24", 0.0, 4, 4, 60.0),
                                                test::durationSegment ("E", "24", 2.2, 4, 4, 90.0),
                                                test::durationSegment ("F", "24", 3.3, 4, 4, 90.0),
                                                test::durationSegment ("G", "24", 2.9, 4, 4, 100.0) });
        const auto map = buildTempoMapMidi (segments);
        expectTempoMap (map, test::timelineOf (segments), segments);

        // Markers: Start A B C D Zero E F G. Set Tempos where A, C, D and G start.
        const auto [tempoTicks, markerTicks] = tempoAndMarkerTicks (map);
        ASSERT_EQ (markerTicks.size(), 9u);
        // Marker k ends segment k, so segment k + 1 starts at marker k. A, C, D and G change the
        // tempo. B and E do not, because the zero-length segment at 60 BPM between D and E writes
        // no Set Tempo.
        EXPECT_EQ (tempoTicks, (std::vector<double> { markerTicks[0], markerTicks[2], markerTicks[3], markerTicks[7] }));
    }

    TEST (TempoMapExport, NoSegmentThatCountsGivesNoFile)
    {
        auto standalone = SegmentData();
        standalone.chainedToTimeline = false;
        const auto backwards = test::timecodeSegment ("Backwards", "24", "00:00:10:00", "00:00:05:00", 4, 4, 120.0);

        // A standalone segment and a backwards span do not count, so no file and no notes come
        // out.
        for (const auto& typed : { std::vector<SegmentData> { standalone }, std::vector<SegmentData> { backwards, standalone } })
        {
            const auto map = buildTempoMapMidi (test::resolved (typed));
            EXPECT_TRUE (map.bytes.isEmpty());
            EXPECT_TRUE (map.notes.isEmpty());
        }
    }

    TEST (TempoMapExport, TheSessionExportsItsOwnSegments)
    {
        AppState state;
        state.updateSelectedSegment ([] (SegmentData& s)
                                     { s.tempoBpm = 96.0; });
        // The session's export must match the free function given the session's own segments, byte
        // for byte.
        EXPECT_EQ (state.buildTempoMapMidi().bytes, buildTempoMapMidi (state.getSegments()).bytes);
        EXPECT_FALSE (state.buildTempoMapMidi().bytes.isEmpty());
    }

    TEST (TempoMapExport, TheSmpteOffsetCarriesTheRateCodeAndHalvesDoubleRates)
    {
        struct Case
        {
            const char* rate;
            const char* timecode;
            std::array<int, 5> bytes;
        };

        // The top bits of the first byte carry the rate code: 0 for 23.976 and 24, 1 for 25 and
        // 50, 2 for the drop-frame rates, 3 for 29.97, 30, 59.94 and 60. Double rates halve the
        // frame count, and an odd frame leaves 50 hundredths: frame 47 at 48 fps gives 23 and 50.
        // Hours wrap past 24, so 49 gives 1.
        const Case cases[] = {
            { "23.976", "01:02:03:23", { 1, 2, 3, 23, 0 } },
            { "24", "00:00:00:00", { 0, 0, 0, 0, 0 } },
            { "25", "10:00:00:24", { (1 << 5) | 10, 0, 0, 24, 0 } },
            { "29.97", "00:00:00:29", { 3 << 5, 0, 0, 29, 0 } },
            { "29.97 DF", "01:00:00;00", { (2 << 5) | 1, 0, 0, 0, 0 } },
            { "30", "23:59:59:29", { (3 << 5) | 23, 59, 59, 29, 0 } },
            { "48", "00:00:01:47", { 0, 0, 1, 23, 50 } },
            { "50", "10:00:00:48", { (1 << 5) | 10, 0, 0, 24, 0 } },
            { "59.94", "00:00:00:59", { 3 << 5, 0, 0, 29, 50 } },
            { "59.94 DF", "00:01:00;05", { 2 << 5, 1, 0, 2, 50 } },
            { "60", "02:00:00:58", { (3 << 5) | 2, 0, 0, 29, 0 } },
            { "23.976 NDF", "00:00:00:12", { 0, 0, 0, 12, 0 } },
            { "29.97 NDF", "00:00:00:12", { 3 << 5, 0, 0, 12, 0 } },
            { "59.94 NDF", "00:00:00:13", { 3 << 5, 0, 0, 6, 50 } },
            { "23.98", "00:00:00:13", { 0, 0, 0, 13, 0 } }, // not a rate: as "24"
            { "24", "49:00:00:00", { 1, 0, 0, 0, 0 } },
        };

        for (const auto& c : cases)
        {
            const auto bytes = smpteOffsetBytes (c.timecode, c.rate);
            EXPECT_EQ (std::vector<int> (bytes.begin(), bytes.end()), std::vector<int> (c.bytes.begin(), c.bytes.end())) << c.rate << " " << c.timecode;
        }
    }
} // namespace
} // namespace spanmark
