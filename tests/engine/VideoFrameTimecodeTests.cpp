/*
 * Tests that the program's non-drop timecode labels match FFmpeg's libavutil labels at 23.976,
 * 29.97 and 59.94. They check every frame of the first hour, and frames around 10, 24 and 100
 * hours. frameFault ties each frame number to three things: FFmpeg's label, the time frame * 1001
 * / (nominal * 1000), and a round trip through timecodeToSeconds and secondsToTimecode. A third
 * test chains segments at mixed rates and checks their resolved starts, ends and durations, the
 * timeline total at each selected rate, and the exact CSV bytes written.
 */
#include "engine/Calculation.h"
#include "engine/Timecode.h"
#include "session/export/CsvExport.h"
#include "session/model/AppState.h"

#include <gtest/gtest.h>

// The libavutil headers are C, so they are wrapped in extern "C" to link without C++ name
// mangling.
extern "C"
{
#include <libavutil/rational.h>
#include <libavutil/timecode.h>
}

#include <string>

namespace spanmark
{
namespace
{
    /** FFmpeg's non-drop label for a frame number at a rate of num / den. */
    struct FfmpegLabels
    {
        FfmpegLabels (int num, int den)
        {
            // Flags 0 ask for non-drop labels, and the start frame is 0. av_timecode_init returns
            // 0 on success, which the tests assert before they read any label.
            initialised = av_timecode_init (&timecode, AVRational { num, den }, 0, 0, nullptr) == 0;
        }

        juce::String operator() (int frame)
        {
            // av_timecode_make_string fills this stack buffer and returns a pointer into it, so
            // the text is copied into a juce::String before the buffer goes out of scope.
            char text[AV_TIMECODE_STR_SIZE];
            return juce::String (av_timecode_make_string (&timecode, text, frame));
        }

        AVTimecode timecode {};
        bool initialised = false;
    };

    struct PeerRate
    {
        const char* label;
        int num;
        int nominal;
    };

    const PeerRate peerRates[] = {
        { "23.976 NDF", 24000, 24 },
        { "29.97 NDF", 30000, 30 },
        { "59.94 NDF", 60000, 60 },
    };

    /** Compares one frame with FFmpeg: the label written for its time, the time read from that
        label, and the label read back. Returns a description of what differs, or nothing.
    */
    juce::String frameFault (const PeerRate& peer, const FrameRate& rate, FfmpegLabels& ffmpeg, int frame)
    {
        const auto expected = ffmpeg (frame);
        // One frame lasts 1001 / (nominal * 1000) s. For example, frame 24 at 23.976 is 24 * 1001
        // / 24000 = 1.001 s.
        const auto seconds = frame * 1001.0 / (peer.nominal * 1000.0);
        const auto written = secondsToTimecode (seconds, rate);
        const auto read = timecodeToSeconds (expected, rate);

        // The relative tolerance allows only last-bit rounding. At frame 0 the time is 0, so the
        // read time must be exactly 0. The last condition checks that the read time writes back to
        // FFmpeg's label.
        if (written == expected && std::abs (read - seconds) <= seconds * 1.0e-15
            && secondsToTimecode (read, rate) == expected)
            return {};

        return "frame " + juce::String (frame) + " at " + peer.label + ": FFmpeg " + expected + ", wrote " + written
               + ", read " + juce::String (read, 9) + " s instead of " + juce::String (seconds, 9);
    }

    //==============================================================================
    TEST (VideoFrameTimecode, MatchesFfmpegForEveryFrameOfTheFirstHour)
    {
        for (const auto& peer : peerRates)
        {
            FfmpegLabels ffmpeg (peer.num, 1001);
            ASSERT_TRUE (ffmpeg.initialised) << peer.label;
            const auto rate = findFrameRate (peer.label);
            // Checks that the lookup returned the rate that was asked for and not some other
            // entry.
            ASSERT_EQ (rate.label, juce::String (peer.label));

            auto failures = 0;

            // The bound is inclusive, so the frame that starts exactly one hour is tested, e.g.
            // frame 86400 at 23.976, labelled 01:00:00:00.
            for (auto frame = 0; frame <= 3600 * peer.nominal; ++frame)
            {
                const auto fault = frameFault (peer, rate, ffmpeg, frame);

                // Every mismatch is counted, but only the first five are reported, to keep the
                // output readable.
                if (fault.isNotEmpty() && failures++ < 5)
                    ADD_FAILURE() << fault;
            }

            EXPECT_EQ (failures, 0) << peer.label;
        }
    }

    TEST (VideoFrameTimecode, MatchesFfmpegAtTenTwentyFourAndAHundredHours)
    {
        for (const auto& peer : peerRates)
        {
            FfmpegLabels ffmpeg (peer.num, 1001);
            ASSERT_TRUE (ffmpeg.initialised) << peer.label;
            const auto rate = findFrameRate (peer.label);

            for (const auto hours : { 10, 24, 100 })
            {
                const auto hour = hours * 3600 * peer.nominal;

                // hour - 1 tests the rollover from the previous hour's last frame. hour + 61 *
                // nominal + 7 lands on hh:01:01:07, past a minute and a second boundary.
                for (const auto frame : { hour - 1, hour, hour + 1, hour + 61 * peer.nominal + 7 })
                    EXPECT_EQ (frameFault (peer, rate, ffmpeg, frame), juce::String());
            }

            // The hours are not wrapped at 24, by either.
            EXPECT_EQ (ffmpeg (100 * 3600 * peer.nominal), "100:00:00:00");
        }
    }

    //==============================================================================
    TEST (VideoFrameSession, ChainsWithWallClockAndDropFrameRates)
    {
        AppState state;
        // Segment 0 is the entry a new AppState already holds. Musical mode makes its marker note
        // count the leftover as frames.
        state.updateSegment (0, [] (SegmentData& s)
                             {
                                 s.frameRateLabel = "23.976 NDF";
                                 s.startTimecode = "01:00:00:00";
                                 s.endTimecode = "01:01:00:00";
                                 s.musicalMode = true; });

        // Each added hit point is chained and starts where the one before ends.
        const std::pair<const char*, const char*> added[] = {
            { "24", "01:02:00:00" },
            { "29.97 DF", "01:03:00;02" },
            { "23.976 NDF", "01:05:00:00" },
        };

        for (const auto& [rateLabel, end] : added)
        {
            state.addSegment();
            // Init-captures copy the structured bindings, because C++17 lambdas cannot capture
            // them by name.
            state.updateSelectedSegment ([rateLabel = rateLabel, end = end] (SegmentData& s)
                                         {
                                             s.frameRateLabel = rateLabel;
                                             s.endTimecode = end;
                                             s.musicalMode = false; });
        }

        struct Resolved
        {
            const char* start;
            const char* end;
            double seconds;
        };

        // Worked by hand: 01:00:00:00 at "23.976 NDF" is 86400 frames of 1001/24000 s, 3603.6 s;
        // 01:01:00:00 is 3663.66 s. At "24" that is frame 87927.84, so 01:01:03:16, and
        // 01:02:00:00 is 3720 s. At "29.97 DF" 3720 s is frame 111488.5 (01:01:59;29), and
        // 01:03:00;02 is frame 113288, 3780.0429 s. At "23.976 NDF" that is frame 90630.4
        // (01:02:56:06), and 01:05:00:00 is 3903.9 s.
        const Resolved expected[] = {
            { "01:00:00:00", "01:01:00:00", 60.06 },
            { "01:01:03:16", "01:02:00:00", 3720.0 - 3663.66 },
            { "01:01:59;29", "01:03:00;02", 113288 * 1001.0 / 30000.0 - 3720.0 },
            { "01:02:56:06", "01:05:00:00", 3903.9 - 113288 * 1001.0 / 30000.0 },
        };

        const auto& segments = state.getSegments();
        // Four segments are expected: the initial one plus the three added.
        ASSERT_EQ (segments.size(), std::size (expected));

        for (size_t i = 0; i < segments.size(); ++i)
        {
            // Failures are tagged with the 1-based segment number.
            SCOPED_TRACE ("segment " + std::to_string (i + 1));
            EXPECT_TRUE (countsInTimeline (segments[i]));
            EXPECT_EQ (segments[i].resolvedStart, juce::String (expected[i].start));
            EXPECT_EQ (segments[i].resolvedEnd, juce::String (expected[i].end));
            EXPECT_NEAR (segments[i].resolvedDuration, expected[i].seconds, 1e-9);
        }

        // 300.3 s: 7200 frames at "23.976 NDF", 7207.2 at "24", 9000 at "29.97 DF".
        EXPECT_NEAR (state.getTimelineTotalSeconds(), 300.3, 1e-9);
        // The total timecode is written at the selected segment's rate, and segment 1 is selected
        // here: 300.3 s at 23.976 is 7200 frames, 00:05:00:00.
        EXPECT_EQ (state.getTimelineTotalTimecode(), "00:05:00:00");
        state.setSelectedIndex (1);
        // At 24, 300.3 s is 7207.2 frames, so 7207: five minutes plus 7 frames.
        EXPECT_EQ (state.getTimelineTotalTimecode(), "00:05:00:07");
        state.setSelectedIndex (2);
        // At 29.97 DF, 9000 frames cross minutes 1 to 5, none a multiple of ten. Each skips 2
        // labels, so the label shows 10 extra frames.
        EXPECT_EQ (state.getTimelineTotalTimecode(), "00:05:00;10");
        // Selecting segment 4 puts the total back at 23.976, which the CSV summary expects.
        state.setSelectedIndex (3);

        // Musical Mode counts the leftover 0.06 s in frames of the entry's fps: 1.44 frames.
        const std::string csv =
            "segment_name,timeline_included,mode,start_timecode,end_timecode,duration_seconds,fps,time_signature,"
            "tempo_bpm,bars,result_type,marker_note,timeline_total_timecode,timeline_total_seconds\r\n"
            "Segment 1,TRUE,Timecode,01:00:00:00,01:01:00:00,60.060,23.976 NDF,4/4,120.000,8,Bars / Beats,"
            "30 Bars + 0 Beats + 0.060s (approx 1 frame),,\r\n"
            "Segment 2,TRUE,Timecode,01:01:03:16,01:02:00:00,56.340,24,4/4,120.000,8,Bars / Beats,28 Bars + 0.68 Beats,,\r\n"
            "Segment 3,TRUE,Timecode,01:01:59;29,01:03:00;02,60.043,29.97 DF,4/4,120.000,8,Bars / Beats,30 Bars + 0.09 Beats,,\r\n"
            "Segment 4,TRUE,Timecode,01:02:56:06,01:05:00:00,123.857,23.976 NDF,4/4,120.000,8,Bars / Beats,"
            "61 Bars + 3.71 Beats,,\r\n"
            "TIMELINE TOTAL,,,,,,,,,,Summary,,00:05:00:00,300.300";

        // The temporary file is deleted when this object is destroyed.
        juce::TemporaryFile file (".csv");
        ASSERT_TRUE (writeCsvFile (file.getFile(), state.buildCsv()));

        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.getFile().loadFileAsData (bytes));
        // The comparison is bytewise, so it also pins the CRLF record breaks, the three-decimal
        // numbers and the missing final line break.
        EXPECT_EQ (std::string (static_cast<const char*> (bytes.getData()), bytes.getSize()), csv);
    }
} // namespace
} // namespace spanmark
