#pragma once

#include "ui/app/WindowFitting.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace spanmark
{
/** The application's one top-level window, with a native title bar. Its close button asks the
    application to quit; nothing needs saving, so it quits without asking.

    Its size limits live in its own juce::ComponentBoundsConstrainer: the window manager gets
    them as size hints, and a window manager that ignores them and makes the window smaller is
    answered once with a resize back to the limits (a second time for the same size is accepted;
    the content then scrolls).
*/
class MainWindow final : public juce::DocumentWindow
{
public:
    /** Creates the window with a black background and all title-bar buttons. It is not yet on
        the desktop: the owner configures it, then calls addToDesktop() and shows it.
    */
    explicit MainWindow (const juce::String& title);

    /** Sets the window's size limits from the geometry. The window manager gets them with the
        window's next move or resize.
    */
    void setSizeLimits (const WindowGeometry& geometry);

    /** Fits the window to the user area of the display it is on, in the desktop's current
        logical units (which shrink as the zoom grows), sets its size limits to match and centres
        it there. On its own a window never grows larger than the user area.
    */
    void fitToScreen();

    void closeButtonPressed() override;

    /** Lays out the content, and answers a size below the limits as described above. */
    void resized() override;

private:
    juce::ComponentBoundsConstrainer constrainer;
    juce::Rectangle<int> lastCorrectedSize;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};
} // namespace spanmark
