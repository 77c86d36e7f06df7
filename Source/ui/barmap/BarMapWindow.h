#pragma once

#include "session/model/AppState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace spanmark
{
class BarMapComponent;

/** The non-modal window that hosts the bar map. It follows the session only while it is
    shown; closing it only hides it.
*/
class BarMapWindow final : public juce::DocumentWindow
{
public:
    /** Creates the window (not yet visible) for a session and a look-and-feel that must both
        outlive it; sessionName gives the session's file name (empty when unsaved).
    */
    BarMapWindow (AppState& state, juce::LookAndFeel& contentLookAndFeel, std::function<juce::String()> sessionName);
    ~BarMapWindow() override;

    /** Shows the window with the map of the session as it is now, brings it to the front and
        gives its table the keyboard focus.
    */
    void showAndFocus();

    /** The window's content. */
    BarMapComponent& getBarMap() noexcept { return *barMap; }

    void closeButtonPressed() override;

private:
    BarMapComponent* barMap = nullptr; // owned as the window's content

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BarMapWindow)
};
} // namespace spanmark
