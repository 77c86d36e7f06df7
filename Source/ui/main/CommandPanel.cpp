/*
 * Builds the row of command buttons. Each button passes its command ID to the callback given at
 * construction, so the panel runs no command itself. The constructor colours, wires and orders the
 * buttons. setLayout then positions them from the shared main layout. showSegment retitles and
 * recolours the musical mode switch whenever a segment is shown.
 */
#include "ui/main/CommandPanel.h"

#include "theme/Theme.h"
#include "ui/commands/AppCommands.h"
#include "ui/main/ControlLooks.h"

namespace spanmark
{
namespace palette = theme::palette;

CommandPanel::CommandPanel (std::function<void (juce::CommandID)> invokeCommand)
{
    for (auto* button : { &clearAllButton, &copyResultButton, &exportCsvButton, &helpButton })
    {
        button->setColour (juce::TextButton::buttonColourId, palette::panel);
        button->setColour (juce::ComboBox::outlineColourId, palette::outline);
    }

    // The switch starts in the same highlight colour that showSegment passes as its off colour, so
    // it looks off until a segment is first shown.
    musicalModeButton.setColour (juce::TextButton::buttonColourId, palette::panelHighlight);
    musicalModeButton.setColour (juce::ComboBox::outlineColourId, palette::outline);

    /** A button, the command it runs, and what a screen reader says about it. */
    struct ButtonSetup
    {
        juce::TextButton& button;
        juce::CommandID command;
        const char* title;
        const char* description;
    };

    // The musical mode switch has no fixed title: its text, which says whether it is on, is its
    // name.
    const ButtonSetup setups[] = {
        { clearAllButton, commands::clearAll, "Clear All", "Replaces every hit point with one empty hit point" },
        { copyResultButton, commands::copyResult, "Copy Result", "Copies the results of all hit points to the clipboard as text" },
        { exportCsvButton, commands::exportCsv, "Export CSV", "Saves all hit points and the timeline total as a CSV file" },
        { helpButton, commands::showManual, "Help", "Opens the user manual in the web browser" },
        { musicalModeButton, commands::musicalMode, "", "Shows fractional beats as whole beats plus a note value" },
    };

    // Tab goes along the row from the left.
    int order = 0;

    for (const auto& setup : setups)
    {
        addAndMakeVisible (setup.button);
        // The callback and command ID are captured by value because setups is a local array that
        // is gone once the constructor returns.
        setup.button.onClick = [invokeCommand, id = setup.command]
        { invokeCommand (id); };

        // The order is pre-incremented, so the orders run from 1 to 5 in the array's order: Clear
        // All first and the musical mode switch last.
        setup.button.setExplicitFocusOrder (++order);
        setup.button.setTitle (setup.title);
        setup.button.setDescription (setup.description);
    }
}

CommandPanel::~CommandPanel() = default;

void CommandPanel::setLayout (const MainLayout& layout)
{
    setBounds (layout.commandPanel);
    place (clearAllButton, layout.clearAll);
    place (copyResultButton, layout.copyResult);
    place (exportCsvButton, layout.exportCsv);
    place (helpButton, layout.help);
    place (musicalModeButton, layout.musicalMode);
}

void CommandPanel::showSegment (const SegmentData& segment)
{
    // Off, the text reads just Musical Mode, which replaces the Switch to Musical Mode label the
    // button was built with.
    musicalModeButton.setButtonText (segment.musicalMode ? "Musical Mode: ON" : "Musical Mode");
    // Off, the switch keeps the highlight colour with secondary text; on, colourSwitchButton gives
    // it the accent colours and primary text.
    controlLooks::colourSwitchButton (musicalModeButton, segment.musicalMode, palette::panelHighlight, palette::textSecondary);
}
} // namespace spanmark
