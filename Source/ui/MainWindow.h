#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace spanmark
{
/** The application's one top-level window, with a native title bar. Its close button asks the
    application to quit; nothing needs saving, so it quits without asking.
*/
class MainWindow final : public juce::DocumentWindow
{
public:
    /** Creates the window with a black background and all title-bar buttons. It is not yet on
        the desktop: the owner configures it, then calls addToDesktop() and shows it.
    */
    explicit MainWindow (const juce::String& title);

    void closeButtonPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};
} // namespace spanmark
