#include "BenchFixtures.h"
#include "session/AppState.h"
#include "ui/MainComponent.h"

#include <benchmark/benchmark.h>

namespace spanmark
{
namespace
{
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
            session.setSegments (bench::makeCueList (count));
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
