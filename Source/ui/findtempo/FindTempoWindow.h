#pragma once

#include "session/model/AppState.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace spanmark
{
class FindTempoComponent;

/** The non-modal window that hosts the Find Tempo component. Closing it only hides it, so its
    options are still set when it is shown again; while hidden its content searches nothing.
    Whenever it opens or comes to the front, its candidates table takes the keyboard focus.
*/
class FindTempoWindow final : public juce::DocumentWindow
{
public:
    /** Creates the window (not yet visible) for a session and a look-and-feel that must both
        outlive it.
    */
    FindTempoWindow (AppState& state, juce::LookAndFeel& contentLookAndFeel);
    ~FindTempoWindow() override;

    /** Shows the window, brings it to the front and gives its candidates table the keyboard
        focus; the content searches while the window is shown.
    */
    void showAndFocus();

    /** The window's content. */
    FindTempoComponent& getFindTempo() noexcept { return *findTempo; }

    void closeButtonPressed() override;
    void activeWindowStatusChanged() override;
    void broughtToFront() override;

private:
    void focusContent();

    FindTempoComponent* findTempo = nullptr; // owned as the window's content

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FindTempoWindow)
};
} // namespace spanmark
