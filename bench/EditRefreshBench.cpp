#include "BenchFixtures.h"
#include "session/model/AppState.h"
#include "ui/main/MainComponent.h"

#include <benchmark/benchmark.h>

namespace spanmark
{
namespace
{
    /** The window's tempo editor: the text editor titled "Tempo", in one of its panels. */
    juce::TextEditor* findTempoEditor (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* editor = dynamic_cast<juce::TextEditor*> (child); editor != nullptr && editor->getTitle() == "Tempo")
                return editor;

            if (auto* editor = findTempoEditor (*child))
                return editor;
        }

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

    //==============================================================================
    /** Stands in for the main component's cached image to record what the component and its
        children ask to repaint; it paints nothing.
    */
    class RepaintRecorder final : public juce::CachedComponentImage
    {
    public:
        explicit RepaintRecorder (juce::Component& c)
            : component (c)
        {
        }

        void paint (juce::Graphics&) override {}

        bool invalidateAll() override
        {
            dirty.add (component.getLocalBounds());
            return true;
        }

        bool invalidate (const juce::Rectangle<int>& area) override
        {
            dirty.add (area.getIntersection (component.getLocalBounds()));
            return true;
        }

        void releaseResources() override {}

        /** The area asked to be repainted, each pixel counted once. */
        juce::int64 dirtyArea() const
        {
            juce::int64 area = 0;

            for (const auto& r : dirty)
                area += (juce::int64) r.getWidth() * r.getHeight();

            return area;
        }

        juce::RectangleList<int> dirty;

    private:
        juce::Component& component;
    };

    /** The area of the window one tempo edit asks to repaint, as a share of the window
        ("dirty_percent") and in rectangles ("dirty_rects"); the time is that of the edit and
        refresh without painting.
    */
    void tempoEditDirtyArea (benchmark::State& state)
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

        // Only a visible component passes its children's repaints on.
        main.setVisible (true);
        auto* recorder = new RepaintRecorder (main);
        main.setCachedComponentImage (recorder);

        int tempo = 100;
        double percent = 0.0;
        double rectangles = 0.0;

        for (auto _ : state)
        {
            recorder->dirty.clear();
            tempo = tempo >= 180 ? 100 : tempo + 1;

            tempoEditor->setText (juce::String (tempo), false);
            tempoEditor->onTextChange();
            session.dispatchPendingMessages();

            percent = 100.0 * (double) recorder->dirtyArea() / ((double) main.getWidth() * main.getHeight());
            rectangles = (double) recorder->dirty.getNumRectangles();
        }

        state.counters["dirty_percent"] = percent;
        state.counters["dirty_rects"] = rectangles;
        main.setCachedComponentImage (nullptr);
    }
} // namespace
} // namespace spanmark

BENCHMARK (spanmark::tempoEditRefreshPaint)->Arg (1)->Arg (1000)->Unit (benchmark::kMillisecond);
BENCHMARK (spanmark::tempoEditRefresh)->Arg (1)->Arg (1000)->Unit (benchmark::kMicrosecond);
BENCHMARK (spanmark::tempoEditDirtyArea)->Arg (1)->Arg (1000)->Unit (benchmark::kMicrosecond);
