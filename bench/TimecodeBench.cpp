/*
 * Times conversion between seconds and timecode labels at four frame rates, with FFmpeg's
 * drop-frame label as a baseline. Every benchmark uses the same 4,096 frame numbers and turns them
 * into inputs before timing. The timed loop cycles through those inputs one per iteration, so each
 * timed call is a single conversion.
 */
#include "engine/Timecode.h"

#include <benchmark/benchmark.h>

// The FFmpeg headers are C, so they need C linkage here.
extern "C"
{
#include <libavutil/rational.h>
#include <libavutil/timecode.h>
}

#include <vector>

namespace spanmark
{
namespace
{
    /** Frame numbers spread over about ten hours, visited in an order the branch predictor cannot learn. */
    std::vector<int> frameNumbers()
    {
        std::vector<int> frames (4096);
        // A fixed seed gives the same frame numbers on every run.
        unsigned state = 12345u;

        for (auto& frame : frames)
        {
            // A linear congruential step; unsigned arithmetic wraps modulo 2^32, so the overflow
            // is defined.
            state = state * 1664525u + 1013904223u;
            frame = static_cast<int> (state % 1078920u); // ten hours at 29.97
        }

        return frames;
    }

    double realRate (const FrameRate& rate)
    {
        // Drop-frame rates run at the nominal frame count slowed by 1000/1001, so a nominal 30
        // gives about 29.97003 frames per second; other rates use fps as it is.
        return rate.dropFrame ? nominalFrameCount (rate) * 1000.0 / 1001.0 : rate.fps;
    }

    void secondsToTimecodeBench (benchmark::State& state, const char* label)
    {
        const auto rate = findFrameRate (label);
        std::vector<double> times;

        for (const auto frame : frameNumbers())
            times.push_back (frame / realRate (rate));

        size_t i = 0;

        for (auto _ : state)
        {
            benchmark::DoNotOptimize (secondsToTimecode (times[i], rate));
            // Masking with 4095 wraps at 4096, the length of the frame list; this works only
            // because 4096 is a power of two.
            i = (i + 1) & 4095;
        }

        state.SetItemsProcessed (state.iterations());
    }

    void timecodeToSecondsBench (benchmark::State& state, const char* label)
    {
        const auto rate = findFrameRate (label);
        std::vector<juce::String> labels;

        // The labels come from secondsToTimecode, so the parser is fed the formatter's own output.
        for (const auto frame : frameNumbers())
            labels.push_back (secondsToTimecode (frame / realRate (rate), rate));

        size_t i = 0;

        for (auto _ : state)
        {
            benchmark::DoNotOptimize (timecodeToSeconds (labels[i], rate));
            i = (i + 1) & 4095;
        }

        state.SetItemsProcessed (state.iterations());
    }

    /** The peer baseline: FFmpeg turning a frame number into a 29.97 drop-frame label. */
    void ffmpegDropFrameLabel (benchmark::State& state)
    {
        AVTimecode timecode {};

        // Set up for 30000/1001 with the drop-frame flag and start frame 0; a failed init skips
        // the benchmark.
        if (av_timecode_init (&timecode, AVRational { 30000, 1001 }, AV_TIMECODE_FLAG_DROPFRAME, 0, nullptr) != 0)
        {
            state.SkipWithError ("av_timecode_init failed");
            return;
        }

        const auto frames = frameNumbers();
        char text[AV_TIMECODE_STR_SIZE];
        size_t i = 0;

        for (auto _ : state)
        {
            benchmark::DoNotOptimize (av_timecode_make_string (&timecode, text, frames[i]));
            // ClobberMemory makes the writes into text count as observed, so the formatting cannot
            // be dropped.
            benchmark::ClobberMemory();
            i = (i + 1) & 4095;
        }

        state.SetItemsProcessed (state.iterations());
    }
} // namespace

BENCHMARK_CAPTURE (secondsToTimecodeBench, 24, "24");
BENCHMARK_CAPTURE (secondsToTimecodeBench, 23_976, "23.976");
BENCHMARK_CAPTURE (secondsToTimecodeBench, 29_97_DF, "29.97 DF");
BENCHMARK_CAPTURE (secondsToTimecodeBench, 23_976_NDF, "23.976 NDF");
BENCHMARK (ffmpegDropFrameLabel);
BENCHMARK_CAPTURE (timecodeToSecondsBench, 24, "24");
BENCHMARK_CAPTURE (timecodeToSecondsBench, 23_976, "23.976");
BENCHMARK_CAPTURE (timecodeToSecondsBench, 29_97_DF, "29.97 DF");
BENCHMARK_CAPTURE (timecodeToSecondsBench, 23_976_NDF, "23.976 NDF");

} // namespace spanmark
