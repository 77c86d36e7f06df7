#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace spanmark
{
/** The main window's content: one component shown at the viewport's full size, but never
    smaller than its minimum size. Below that the component keeps its minimum size along the
    side that is too short and the viewport scrolls it, so every control stays usable on a
    screen smaller than the window's minimum, or under a window manager that ignores the
    window's size limits.

    It takes no keyboard focus itself, so the Tab order is the content's own.
*/
class WindowContentViewport final : public juce::Viewport
{
public:
    /** Shows and owns the content; its size follows the viewport's from now on. */
    WindowContentViewport (std::unique_ptr<juce::Component> content, int minimumWidth, int minimumHeight);
    ~WindowContentViewport() override;

    /** Sizes the content to the viewport, less a scroll bar where the other side scrolls, and
        to at least its minimum size.
    */
    void resized() override;

private:
    const int minimumWidth;
    const int minimumHeight;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WindowContentViewport)
};
} // namespace spanmark
