#pragma once

#include "engine/SegmentData.h"
#include "ui/main/MainLayout.h"
#include "ui/main/MainPanel.h"

#include <functional>

namespace spanmark
{
/** The command buttons under the result: Clear All, Copy Result, Export CSV, Help and the
    Musical Mode switch. Each runs its command of the app's command table.
*/
class CommandPanel final : public MainPanel
{
public:
    /** Builds the buttons; a click asks invokeCommand to run the button's command. */
    explicit CommandPanel (std::function<void (juce::CommandID)> invokeCommand);
    ~CommandPanel() override;

    /** Takes its row and places the buttons in it, from the main layout. */
    void setLayout (const MainLayout& layout);

    /** Shows on the Musical Mode switch whether the selected segment has musical mode on. */
    void showSegment (const SegmentData& segment);

private:
    juce::TextButton clearAllButton { "Clear All" };
    juce::TextButton copyResultButton { "Copy Result" };
    juce::TextButton exportCsvButton { "Export CSV" };
    juce::TextButton helpButton { "Help" };
    juce::TextButton musicalModeButton { "Switch to Musical Mode" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CommandPanel)
};
} // namespace spanmark
