/*
 * Checks the bar map built from timeline segments against tables worked out by hand. Each bar row
 * is compared on its number, meter, tempo, start seconds, frame rate, timecode, feet and frames,
 * frame click and the hits that fall in it. Every case builds segments with cue and passes them
 * through resolved, which runs resolveTimeline, before buildBarMap or layOutTempoMap sees them.
 * The only exception is the empty list. Further tests cover several meter changes inside one bar,
 * the notes the tempo map layout writes, inputs that give no bars or one bar, and the
 * feet-and-frames text.
 */
#include "EngineTestHelpers.h"

#include "engine/BarMap.h"
#include "engine/NumberText.h"
#include "engine/TempoMapLayout.h"
#include "engine/Timeline.h"

#include <gtest/gtest.h>

namespace spanmark
{
namespace
{
    // Sets only the fields these tests vary; every other field keeps the default of SegmentData,
    // including chainedToTimeline, which the standalone segments turn off by hand.
    SegmentData cue (const char* name, const char* rate, const char* start, const char* end, int numerator, int denominator, double tempo)
    {
        SegmentData s;
        s.name = name;
        s.frameRateLabel = rate;
        s.startTimecode = start;
        s.endTimecode = end;
        s.timeSigNumerator = numerator;
        s.timeSigDenominator = denominator;
        s.tempoBpm = tempo;
        return s;
    }

    // Takes the list by value, so resolveTimeline fills in the derived timeline fields of a copy
    // and hands that copy back.
    std::vector<SegmentData> resolved (std::vector<SegmentData> segments)
    {
        resolveTimeline (segments);
        return segments;
    }

    /** A bar as the table below writes it; hits as "name @ beat (seconds)". */
    struct Bar
    {
        // The 1-based bar number expected in BarRow::bar; it is also used to name the bar in the
        // failure trace.
        int bar;
        const char* meter;
        double tempo;
        // Expected start, counted from the first counting segment's start, compared within 1e-9.
        double seconds;
        const char* rate;
        const char* timecode;
        const char* feetFrames;
        // Frames per beat with the remainder in eighths of a frame: "12-0" is a 0.5 s beat at 24
        // fps, and "14-3" is 14 3/8 frames.
        const char* click;
        // The row's hits in the form hitsText writes, or the empty string for a bar without hits.
        const char* hits;
    };

    // Formats the beat to two decimals and the seconds to three, so the first hit reads "Start @
    // 1.00 (0.000)"; a row with no hits joins nothing and gives an empty string.
    juce::String hitsText (const BarRow& row)
    {
        juce::StringArray texts;

        for (const auto& hit : row.hits)
            texts.add (hit.name + " @ " + formatFixed (hit.beat, 2) + " (" + formatFixed (hit.seconds, 3) + ")");

        return texts.joinIntoString (" | ");
    }

    //==============================================================================
    TEST (BarMap, CuesWorkedOutByHand)
    {
        auto standalone = cue ("Aside", "25", "00:00:01:00", "00:00:30:00", 3, 4, 100.0);
        // Unchained, so the last case can show that it adds neither a bar nor a hit.
        standalone.chainedToTimeline = false;

        struct Case
        {
            const char* what;
            std::vector<SegmentData> segments;
            std::vector<Bar> bars;
        };

        // Second case traced: Fast ends at 3.0 s, beat 3 of bar 2. The bar's last two beats run at
        // 90 BPM, 2/3 s each, so bar 3 starts at 3 + 4/3 s. That is 104 frames at 24 fps, giving
        // "00:00:04:08" and 6 feet 8 frames. In the third case, bar 3 starts at 4.0 s in 3/4, and
        // its 1.5 s bar puts bar 4 at 5.5 s and the hit at 6.0 s on its beat 2.
        const Case cases[] = {
            { "8 bars at 120 BPM in 4/4 at 24 fps: the last hit starts bar 9",
              { cue ("Cue", "24", "00:00:00:00", "00:00:16:00", 4, 4, 120.0) },
              { { 1, "4/4", 120.0, 0.0, "24", "00:00:00:00", "0+00", "12-0", "Start @ 1.00 (0.000)" },
                { 2, "4/4", 120.0, 2.0, "24", "00:00:02:00", "3+00", "12-0", "" },
                { 3, "4/4", 120.0, 4.0, "24", "00:00:04:00", "6+00", "12-0", "" },
                { 4, "4/4", 120.0, 6.0, "24", "00:00:06:00", "9+00", "12-0", "" },
                { 5, "4/4", 120.0, 8.0, "24", "00:00:08:00", "12+00", "12-0", "" },
                { 6, "4/4", 120.0, 10.0, "24", "00:00:10:00", "15+00", "12-0", "" },
                { 7, "4/4", 120.0, 12.0, "24", "00:00:12:00", "18+00", "12-0", "" },
                { 8, "4/4", 120.0, 14.0, "24", "00:00:14:00", "21+00", "12-0", "" },
                { 9, "4/4", 120.0, 16.0, "24", "00:00:16:00", "24+00", "12-0", "Cue @ 1.00 (16.000)" } } },

            { "a segment ends mid-bar in the same meter: the bar goes on at the next tempo",
              { cue ("Fast", "24", "00:00:00:00", "00:00:03:00", 4, 4, 120.0),
                cue ("Slow", "24", "00:00:00:00", "00:00:07:00", 4, 4, 90.0) },
              { { 1, "4/4", 120.0, 0.0, "24", "00:00:00:00", "0+00", "12-0", "Start @ 1.00 (0.000)" },
                { 2, "4/4", 120.0, 2.0, "24", "00:00:02:00", "3+00", "12-0", "Fast @ 3.00 (3.000)" },
                { 3, "4/4", 90.0, 3.0 + 4.0 / 3.0, "24", "00:00:04:08", "6+08", "16-0", "" },
                { 4, "4/4", 90.0, 7.0, "24", "00:00:07:00", "10+08", "16-0", "Slow @ 1.00 (7.000)" } } },

            { "a segment ends mid-bar and the next brings another meter: it starts at the next bar line",
              { cue ("Four", "24", "00:00:00:00", "00:00:03:00", 4, 4, 120.0),
                cue ("Three", "24", "00:00:00:00", "00:00:06:00", 3, 4, 120.0) },
              { { 1, "4/4", 120.0, 0.0, "24", "00:00:00:00", "0+00", "12-0", "Start @ 1.00 (0.000)" },
                { 2, "4/4", 120.0, 2.0, "24", "00:00:02:00", "3+00", "12-0", "Four @ 3.00 (3.000)" },
                { 3, "3/4", 120.0, 4.0, "24", "00:00:04:00", "6+00", "12-0", "" },
                { 4, "3/4", 120.0, 5.5, "24", "00:00:05:12", "8+04", "12-0", "Three @ 2.00 (6.000)" } } },

            // 600 frames of 1.001 / 30 s from 00:09:50;00: 20.02 s, 20.02 beats at 60 BPM, 19219
            // ticks; bar starts interpolate between the hits, so bar 2 is 4 × 20.02 / 20.0198 s in.
            { "drop-frame timecodes across 00:10:00;00",
              { cue ("Ten", "29.97 DF", "00:09:50;00", "00:10:10;00", 4, 4, 60.0) },
              { { 1, "4/4", 60.0, 0.0, "29.97 DF", "00:09:50;00", "0+00", "30-0", "Start @ 1.00 (0.000)" },
                { 2, "4/4", 60.0, 20.02 * 3840.0 / 19219.0, "29.97 DF", "00:09:54;00", "7+08", "30-0", "" },
                { 3, "4/4", 60.0, 20.02 * 7680.0 / 19219.0, "29.97 DF", "00:09:58;00", "15+00", "30-0", "" },
                { 4, "4/4", 60.0, 20.02 * 11520.0 / 19219.0, "29.97 DF", "00:10:02;00", "22+08", "30-0", "" },
                { 5, "4/4", 60.0, 20.02 * 15360.0 / 19219.0, "29.97 DF", "00:10:06;00", "30+00", "30-0", "" },
                { 6, "4/4", 60.0, 20.02 * 19200.0 / 19219.0, "29.97 DF", "00:10:09;29", "37+07", "30-0", "Ten @ 1.02 (20.020)" } } },

            // 240 video frames of 1.001 / 24 s: 10.01 s, 16.683 beats at 100 BPM, 16016 ticks of
            // 0.000625 s each; a beat of 0.6 s is 14.39 frames, 14 3/8 to the nearest eighth.
            { "a 23.976 NDF cue",
              { cue ("Reel", "23.976 NDF", "01:00:00:00", "01:00:10:00", 4, 4, 100.0) },
              { { 1, "4/4", 100.0, 0.0, "23.976 NDF", "01:00:00:00", "0+00", "14-3", "Start @ 1.00 (0.000)" },
                { 2, "4/4", 100.0, 2.4, "23.976 NDF", "01:00:02:10", "3+10", "14-3", "" },
                { 3, "4/4", 100.0, 4.8, "23.976 NDF", "01:00:04:19", "7+03", "14-3", "" },
                { 4, "4/4", 100.0, 7.2, "23.976 NDF", "01:00:07:05", "10+13", "14-3", "" },
                { 5, "4/4", 100.0, 9.6, "23.976 NDF", "01:00:09:14", "14+06", "14-3", "Reel @ 1.68 (10.010)" } } },

            { "hits on a bar line and between beats; zero-length and standalone segments add nothing",
              { cue ("Line", "24", "00:00:00:00", "00:00:04:00", 4, 4, 120.0),
                cue ("Nothing", "24", "00:00:00:00", "00:00:04:00", 3, 4, 60.0),
                standalone,
                cue ("Between", "24", "00:00:00:00", "00:00:05:06", 4, 4, 120.0) },
              { { 1, "4/4", 120.0, 0.0, "24", "00:00:00:00", "0+00", "12-0", "Start @ 1.00 (0.000)" },
                { 2, "4/4", 120.0, 2.0, "24", "00:00:02:00", "3+00", "12-0", "" },
                { 3, "4/4", 120.0, 4.0, "24", "00:00:04:00", "6+00", "12-0", "Line @ 1.00 (4.000) | Between @ 3.50 (5.250)" } } },
        };

        for (const auto& c : cases)
        {
            // Names the case, so a failing bar is reported with the case it belongs to.
            SCOPED_TRACE (c.what);
            const auto rows = buildBarMap (resolved (c.segments));
            // ASSERT rather than EXPECT, because the loop below indexes c.bars by the rows'
            // indices; a size mismatch ends the whole test, not just this case.
            ASSERT_EQ (rows.size(), c.bars.size());

            for (size_t i = 0; i < rows.size(); ++i)
            {
                const auto& row = rows[i];
                const auto& bar = c.bars[i];
                SCOPED_TRACE ("bar " + std::to_string (bar.bar));
                EXPECT_EQ (row.bar, bar.bar);
                EXPECT_EQ (juce::String (row.numerator) + "/" + juce::String (row.denominator), bar.meter);
                // In every table each bar holds as many beats as its numerator, even when a tempo
                // change falls inside the bar.
                EXPECT_EQ (row.beats, static_cast<double> (row.numerator));
                EXPECT_NEAR (row.tempoBpm, bar.tempo, 1.0e-9);
                // The tolerance leaves room for starts such as 20.02 × 3840 / 19219 s, which come
                // out of the drop-frame interpolation.
                EXPECT_NEAR (row.startSeconds, bar.seconds, 1.0e-9);
                EXPECT_EQ (row.frameRateLabel, bar.rate);
                EXPECT_EQ (row.timecode, bar.timecode);
                EXPECT_EQ (row.feetFrames, bar.feetFrames);
                EXPECT_EQ (row.frameClick, bar.click);
                EXPECT_EQ (hitsText (row), bar.hits);
            }
        }
    }

    TEST (BarMap, TheLastOfSeveralMeterChangesInOneBarTakesEffectAndABarLineHitMovesNothing)
    {
        // 4/4 at 120: 1.5 bars; 3/4 and 5/4 both start inside bar 2, so bar 3 is in 5/4. Then
        // 2/4 after exactly one bar of 5/4 is on a bar line; 4/4 for half a beat comes back.
        const auto rows = buildBarMap (resolved ({ cue ("A", "24", "00:00:00:00", "00:00:03:00", 4, 4, 120.0),
                                                   cue ("B", "24", "00:00:00:00", "00:00:03:06", 3, 4, 120.0),
                                                   cue ("C", "24", "00:00:00:00", "00:00:04:00", 5, 4, 120.0),
                                                   cue ("D", "24", "00:00:00:00", "00:00:06:12", 5, 4, 120.0),
                                                   cue ("E", "24", "00:00:00:00", "00:00:07:00", 2, 4, 120.0) }));

        // Joining "bar:meter" pairs compares the whole meter sequence at once, so a meter landing
        // one bar early or late shows up in a single string.
        juce::StringArray meters;

        for (const auto& row : rows)
            meters.add (juce::String (row.bar) + ":" + juce::String (row.numerator) + "/" + juce::String (row.denominator));

        EXPECT_EQ (meters.joinIntoString (" "), "1:4/4 2:4/4 3:5/4 4:2/4");

        // The same five segments are written out again, because resolved works on its own copy of
        // whatever list it is given.
        const auto layout = layOutTempoMap (resolved ({ cue ("A", "24", "00:00:00:00", "00:00:03:00", 4, 4, 120.0),
                                                        cue ("B", "24", "00:00:00:00", "00:00:03:06", 3, 4, 120.0),
                                                        cue ("C", "24", "00:00:00:00", "00:00:04:00", 5, 4, 120.0),
                                                        cue ("D", "24", "00:00:00:00", "00:00:06:12", 5, 4, 120.0),
                                                        cue ("E", "24", "00:00:00:00", "00:00:07:00", 2, 4, 120.0) }));
        // The expected note is built through CharPointer_UTF8, so juce::String reads the escaped
        // bytes as UTF-8; only the meter of C gets a note here.
        EXPECT_EQ (layout.notes, juce::StringArray (juce::String (juce::CharPointer_UTF8 ("The 5/4 of \xe2\x80\x9c"
                                                                                          "C\xe2\x80\x9d starts at bar 3, the first bar line after its hit."))));
    }

    TEST (BarMap, AMeterChangeBackWithinTheBarAndOneAfterTheLastBarLineAreNotWritten)
    {
        const auto layout = layOutTempoMap (resolved ({ cue ("A", "24", "00:00:00:00", "00:00:03:00", 4, 4, 120.0),
                                                        cue ("B", "24", "00:00:00:00", "00:00:03:06", 3, 4, 120.0),
                                                        cue ("C", "24", "00:00:00:00", "00:00:03:12", 4, 4, 120.0),
                                                        cue ("D", "24", "00:00:00:00", "00:00:03:18", 7, 8, 120.0) }));
        // Only the opening meter is written. C returns to 4/4 within bar 2, and the 7/8 of D
        // begins after 3.75 s, with no bar line before the timeline ends.
        ASSERT_EQ (layout.meters.size(), 1u);
        EXPECT_EQ (layout.notes, juce::StringArray (juce::String (juce::CharPointer_UTF8 ("The 7/8 of \xe2\x80\x9c"
                                                                                          "D\xe2\x80\x9d is not written: the timeline ends before the first bar line after its hit."))));
        // Without B and C the timeline still ends at 3.75 s, before the bar line at 4.0 s, so only
        // bars 1 and 2 exist.
        EXPECT_EQ (buildBarMap (resolved ({ cue ("A", "24", "00:00:00:00", "00:00:03:00", 4, 4, 120.0),
                                            cue ("D", "24", "00:00:00:00", "00:00:03:18", 7, 8, 120.0) }))
                       .size(),
                   2u);
    }

    TEST (BarMap, NoSegmentThatCountsGivesNoBarsAndZeroLengthAloneGivesOne)
    {
        auto standalone = cue ("Aside", "24", "00:00:00:00", "00:00:10:00", 4, 4, 120.0);
        standalone.chainedToTimeline = false;
        // A list of only unchained segments gives no bars at all.
        EXPECT_TRUE (buildBarMap (resolved ({ standalone })).empty());
        // The empty list needs no resolving, and buildBarMap returns no rows for it.
        EXPECT_TRUE (buildBarMap ({}).empty());

        // A zero-length segment still yields one bar at its start timecode, carrying the Start hit
        // and the segment's 3/4.
        const auto rows = buildBarMap (resolved ({ cue ("Still", "25", "00:00:10:00", "00:00:10:00", 3, 4, 90.0) }));
        ASSERT_EQ (rows.size(), 1u);
        EXPECT_EQ (rows[0].timecode, "00:00:10:00");
        EXPECT_EQ (rows[0].numerator, 3);
        ASSERT_EQ (rows[0].hits.size(), 1u);
        EXPECT_EQ (rows[0].hits[0].name, "Start");
    }

    TEST (BarMap, FeetAndFramesCountSixteenFramesToTheFoot)
    {
        // Sixteen frames to the foot: 199 is 12 × 16 + 7. Negative counts give "0+00", and the
        // int64 maximum shows the split holds at the top of the range.
        EXPECT_EQ (feetFramesText (0), "0+00");
        EXPECT_EQ (feetFramesText (15), "0+15");
        EXPECT_EQ (feetFramesText (199), "12+07");
        EXPECT_EQ (feetFramesText (-5), "0+00");
        // 2^63 − 1 is 576460752303423487 × 16 + 15.
        EXPECT_EQ (feetFramesText (std::numeric_limits<std::int64_t>::max()), "576460752303423487+15");
    }
} // namespace
} // namespace spanmark
