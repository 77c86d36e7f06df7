#pragma once

#include "session/model/AppState.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace spanmark
{
class FindTempoComponent;

/** The non-modal window that hosts the Find Tempo component. Closing it only hides it, so its
    options are still set when it is shown again.
*/
class FindTempoWindow final : public juce::DocumentWindow
{
public:
    /** Creates the window (not yet visible) for a session and a look-and-feel that must both
        outlive it.
    */
    FindTempoWindow (AppState& state, juce::LookAndFeel& contentLookAndFeel);
    ~FindTempoWindow() override;

    /** Shows the window and brings it to the front. */
    void showAndFocus();

    /** The window's content. */
    FindTempoComponent& getFindTempo() noexcept { return *findTempo; }

    void closeButtonPressed() override;

private:
    FindTempoComponent* findTempo = nullptr; // owned as the window's content

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FindTempoWindow)
};
} // namespace spanmark
