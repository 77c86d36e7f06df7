#include "engine/Timecode.h"
#include "session/AppState.h"
#include "ui/MainComponent.h"

#include <benchmark/benchmark.h>

namespace spanmark
{
namespace
{
    /** A cue list of the given length: chained timecode segments of 6 seconds each at 24 fps,
        in every mode.
    */
    std::vector<SegmentData> makeTimecodeCueList (int count)
    {
        std::vector<SegmentData> segments;
        segments.reserve ((size_t) count);

        for (int i = 0; i < count; ++i)
        {
            SegmentData segment;
            segment.id = i + 1;
            segment.name = "Hit " + juce::String (i + 1);
            segment.startTimecode = "00:00:00:00";
            segment.endTimecode = secondsToTimecode (6.0 * (i + 1), findFrameRate ("24"));
            segment.tempoBpm = 90.0 + (double) (i % 60);
            segment.mode = static_cast<CalcMode> (i % 4);
            segments.push_back (segment);
        }

        return segments;
    }

    /** The window's tempo editor: the fifth of its text editors. */
    juce::TextEditor* findTempoEditor (MainComponent& main)
    {
        int editors = 0;

        for (auto* child : main.getChildren())
            if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
                if (++editors == 5)
                    return editor;

        return nullptr;
    }

    /** One keystroke's worth of work in the tempo editor: its callback stores the tempo and
        re-times the session, the change message refreshes the window, and (when paint is set)
        the window is painted into an image of its size.
    */
    void tempoEdit (benchmark::State& state, bool paint)
    {
        MainComponent main;
        auto& session = main.getAppState();
        const auto count = (int) state.range (0);

        if (count > 1)
        {
            session.setSegments (makeTimecodeCueList (count));
            session.setSelectedIndex (count / 2);
        }

        session.dispatchPendingMessages();

        auto* tempoEditor = findTempoEditor (main);

        if (tempoEditor == nullptr || tempoEditor->onTextChange == nullptr)
        {
            state.SkipWithError ("no tempo editor with a change callback");
            return;
        }

        juce::Image image (juce::Image::ARGB, main.getWidth(), main.getHeight(), true);
        int tempo = 100;

        for (auto _ : state)
        {
            tempo = tempo >= 180 ? 100 : tempo + 1;

            // As a keystroke does: the editor's text changes, then its callback runs.
            tempoEditor->setText (juce::String (tempo), false);
            tempoEditor->onTextChange();
            session.dispatchPendingMessages();

            if (paint)
            {
                juce::Graphics g (image);
                main.paintEntireComponent (g, false);
                benchmark::DoNotOptimize (image.getPixelAt (640, 430));
            }
        }
    }

    void tempoEditRefreshPaint (benchmark::State& state)
    {
        tempoEdit (state, true);
    }

    /** The same without the paint: the edit, the re-timing and the refresh alone. */
    void tempoEditRefresh (benchmark::State& state)
    {
        tempoEdit (state, false);
    }
} // namespace
} // namespace spanmark

BENCHMARK (spanmark::tempoEditRefreshPaint)->Arg (1)->Arg (1000)->Unit (benchmark::kMillisecond);
BENCHMARK (spanmark::tempoEditRefresh)->Arg (1)->Arg (1000)->Unit (benchmark::kMicrosecond);
