/*
 * Keeps one table of AppCommand entries and serves it to a JUCE command manager and a menu bar.
 * setCommands registers the entries, and the manager then calls back into getAllCommands,
 * getCommandInfo and perform, which all look entries up by id. The menu bar builds its menus from
 * the same table each time one opens. commandStatesChanged makes the manager broadcast a status
 * change; the menu bar model watches that manager and rebuilds. Nothing shows until setCommands
 * has been called.
 */
#include "ui/commands/CommandTable.h"

#include <array>
#include <utility>

namespace spanmark
{
namespace
{
    // Pairs a menu with its title on the bar.
    struct MenuName
    {
        AppMenu menu;
        const char* name;
    };

    // The order of this array is the order of the bar. AppMenu::None has no entry.
    constexpr std::array<MenuName, 5> menuNames { { { AppMenu::File, "File" },
                                                    { AppMenu::Edit, "Edit" },
                                                    { AppMenu::View, "View" },
                                                    { AppMenu::Timeline, "Timeline" },
                                                    { AppMenu::Help, "Help" } } };

    // A linear lookup; AppMenu::None and any unlisted menu give an empty string, which becomes the
    // command's category.
    juce::String nameOf (AppMenu menu)
    {
        for (const auto& entry : menuNames)
            if (entry.menu == menu)
                return entry.name;

        return {};
    }
} // namespace

CommandTable::CommandTable()
{
    // Watching its own manager makes the menu bar rebuild whenever commandStatusChanged is called.
    setApplicationCommandManagerToWatch (&commandManager);
}

CommandTable::~CommandTable()
{
    // Detaches from the manager before the manager member is destroyed, so the manager keeps no
    // pointer to this target.
    setApplicationCommandManagerToWatch (nullptr);
    commandManager.setFirstCommandTarget (nullptr);
}

void CommandTable::setCommands (std::vector<AppCommand> newCommands)
{
    // Old ids are cleared first so that commands absent from the new table do not stay registered.
    commandManager.clearCommands();
    // The entries must be in place before registering, because registerAllCommandsForTarget reads
    // them back through getAllCommands and getCommandInfo.
    commandEntries = std::move (newCommands);
    commandManager.registerAllCommandsForTarget (this);
    commandManager.setFirstCommandTarget (this);
    commandStatesChanged();
}

bool CommandTable::CharacterShortcuts::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    // Ctrl with a letter arrives as a control character, which an editor does not type.
    if (! key.getModifiers().isCommandDown() || key.getTextCharacter() < ' ')
        return false;

    // For Ctrl+= the text character is '=', so the key reaches the mappings; a key no mapping
    // claims returns false and stays with the editor.
    auto* mappings = manager.getKeyMappings();
    return mappings != nullptr && mappings->keyPressed (key, origin);
}

const AppCommand* CommandTable::findCommand (juce::CommandID id) const
{
    // First match wins when two entries share an id.
    for (const auto& entry : commandEntries)
        if (entry.id == id)
            return &entry;

    return nullptr;
}

bool CommandTable::invoke (juce::CommandID id)
{
    // Runs synchronously through perform(), so a disabled or unknown command returns false.
    return commandManager.invokeDirectly (id, false);
}

void CommandTable::commandStatesChanged()
{
    commandManager.commandStatusChanged();
}

//==============================================================================
void CommandTable::getAllCommands (juce::Array<juce::CommandID>& ids)
{
    // Submenu entries are not registered; they reach the menu only through createMenu.
    for (const auto& entry : commandEntries)
        if (entry.submenu == nullptr)
            ids.add (entry.id);
}

void CommandTable::getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info)
{
    const auto* entry = findCommand (id);

    // An unknown id leaves info untouched.
    if (entry == nullptr)
        return;

    info.setInfo (entry->name, entry->description, nameOf (entry->menu), 0);
    // With no condition a command is active; with no condition it is never ticked.
    info.setActive (entry->isEnabled == nullptr || entry->isEnabled());
    info.setTicked (entry->isTicked != nullptr && entry->isTicked());

    // Each shortcut becomes a default key press, which registerAllCommandsForTarget turns into a
    // key mapping.
    for (const auto& key : entry->keys)
        info.addDefaultKeypress (key.getKeyCode(), key.getModifiers());
}

bool CommandTable::perform (const juce::ApplicationCommandTarget::InvocationInfo& info)
{
    const auto* entry = findCommand (info.commandID);

    if (entry == nullptr || entry->perform == nullptr)
        return false;

    // The enabled condition is checked here as well, so invoke() and shortcuts both skip a
    // disabled command.
    if (entry->isEnabled != nullptr && ! entry->isEnabled())
        return false;

    // The entry may be replaced while its action runs; run a copy.
    const auto action = entry->perform;
    action();
    return true;
}

//==============================================================================
juce::StringArray CommandTable::getMenuBarNames()
{
    juce::StringArray names;

    // The outer loop over menuNames keeps the bar's order whatever the table's order; break adds
    // each name once, and a menu with no entries is left out.
    for (const auto& menuName : menuNames)
        for (const auto& entry : commandEntries)
            if (entry.menu == menuName.menu)
            {
                names.add (menuName.name);
                break;
            }

    return names;
}

juce::PopupMenu CommandTable::getMenuForIndex (int, const juce::String& menuName)
{
    // The index is ignored; the menu is found by its title, and an unknown title gives an empty
    // menu.
    for (const auto& entry : menuNames)
        if (menuName == entry.name)
            return createMenu (entry.menu);

    return {};
}

juce::PopupMenu CommandTable::createMenu (AppMenu menu)
{
    juce::PopupMenu popup;
    // With groups 1, 1, 2 in table order, a separator goes before the third item only; first
    // prevents a leading separator.
    auto lastGroup = 0;
    auto first = true;

    for (const auto& entry : commandEntries)
    {
        // AppMenu::None never produces items, so createMenu (AppMenu::None) is empty.
        if (entry.menu != menu || menu == AppMenu::None)
            continue;

        if (! first && entry.group != lastGroup)
            popup.addSeparator();

        first = false;
        lastGroup = entry.group;

        if (entry.submenu != nullptr)
        {
            // The submenu is built afresh each time the menu opens; an empty one is added
            // disabled.
            const auto submenu = entry.submenu();
            popup.addSubMenu (entry.name, submenu, submenu.getNumItems() > 0);
        }
        else
        {
            // The item takes its name, shortcut, active and ticked state from the manager, which
            // asks getCommandInfo.
            popup.addCommandItem (&commandManager, entry.id);
        }
    }

    return popup;
}
} // namespace spanmark
