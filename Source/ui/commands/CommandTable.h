#pragma once

#include "ui/commands/AppCommands.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace spanmark
{
/** The app's commands: the one command manager, the target that performs every command of
    the table, and the menu bar built from the same table.

    A command's name, shortcuts, menu place, enabled and ticked state and action all come from
    its AppCommand entry, so adding a command is adding an entry.
*/
class CommandTable final : public juce::ApplicationCommandTarget
    , public juce::MenuBarModel
{
public:
    CommandTable();
    ~CommandTable() override;

    /** Registers the commands (replacing any earlier table) with the command manager, with
        their default shortcuts, and makes this table the first command target.
    */
    void setCommands (std::vector<AppCommand> newCommands);

    /** The entry of a command, or nullptr when the table has none. */
    const AppCommand* findCommand (juce::CommandID id) const;

    /** Runs a command now, as a button does, if it is in the table and enabled. */
    bool invoke (juce::CommandID id);

    /** Tells the menu bar, and anything else that watches, that enabled or ticked states may
        have changed.
    */
    void commandStatesChanged();

    /** The one command manager of the app; its key mappings hold every shortcut. */
    juce::ApplicationCommandManager& getCommandManager() noexcept { return commandManager; }

    /** A key listener for text editors. A shortcut whose key is a character (Ctrl+=, Ctrl+-,
        Ctrl+0) would be typed into the editor before the command manager sees it; this hands
        such a key to its command first. Keys of no command, and every other key, stay the
        editor's.
    */
    juce::KeyListener& getCharacterShortcuts() noexcept { return characterShortcuts; }

    //==============================================================================
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& ids) override;
    void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override;
    bool perform (const juce::ApplicationCommandTarget::InvocationInfo& info) override;

    //==============================================================================
    /** The names of the menus that have at least one item, in the bar's order. */
    juce::StringArray getMenuBarNames() override;

    /** One menu, its items in table order, separators between groups. */
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;

    /** Command items run through the command manager and submenu items through their own
        actions, so nothing is left to do here.
    */
    void menuItemSelected (int, int) override {}

    /** The menu of the bar with this name: its items in table order, separators between groups. */
    juce::PopupMenu createMenu (AppMenu menu);

private:
    struct CharacterShortcuts final : public juce::KeyListener
    {
        explicit CharacterShortcuts (juce::ApplicationCommandManager& managerToUse)
            : manager (managerToUse) {}

        bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;

        juce::ApplicationCommandManager& manager;
    };

    juce::ApplicationCommandManager commandManager;
    CharacterShortcuts characterShortcuts { commandManager };
    std::vector<AppCommand> commandEntries;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CommandTable)
};
} // namespace spanmark
