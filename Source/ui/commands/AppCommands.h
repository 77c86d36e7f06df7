#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <utility>
#include <vector>

namespace spanmark
{
/** The ID of every command of the app; each has its entry in the command table. The values
    are fixed.
*/
namespace commands
{
    enum Id : juce::CommandID
    {
        // File
        newSession = 0x2001,
        openSession,
        openRecent,
        restoreLastSession,
        saveSession,
        saveSessionAs,
        importHitPoints, /**< Import Hit Points… [Ctrl+I]. */
        exportCsv,
        exportTempoMap, /**< Export Tempo Map (MIDI)… [Ctrl+Shift+E]. */
        quit,

        // Edit
        undo = 0x2101,
        redo,
        copyResult,
        pasteHitPoints, /**< Paste Hit Points [Ctrl+Shift+V]. */
        addHitPoint,
        removeHitPoint,
        clearAll,
        musicalMode,

        // Timeline
        findTempo = 0x2201, /**< Find Tempo… [Ctrl+T]. */
        previousHitPoint,
        nextHitPoint,
        zoomIn, /**< View > Zoom In. */
        zoomOut, /**< View > Zoom Out. */
        actualSize, /**< View > Actual Size. */
        barMap, /**< Bar Map… [Ctrl+B]. */

        // Help
        showManual = 0x2301,
        showAbout
    };
} // namespace commands

/** The menus of the menu bar, in the bar's order. */
enum class AppMenu
{
    None, /**< The command has a shortcut or a button but no menu item. */
    File,
    Edit,
    View,
    Timeline,
    Help
};

/** One command: everything the menu bar, the shortcuts and the buttons need to know about it.

    Items of a menu appear in the order of the table; a separator goes between two items whose
    groups differ, so a group with no items leaves no empty gap. An entry is written as
    `AppCommand (id, name, description, menu, group, action)` followed by any of withKey(),
    enabledWhen(), tickedWhen().
*/
struct AppCommand
{
    AppCommand (juce::CommandID commandId,
                const juce::String& commandName,
                const juce::String& commandDescription,
                AppMenu menuOfCommand,
                int groupInMenu,
                std::function<void()> action)
        : id (commandId)
        , name (commandName)
        , description (commandDescription)
        , menu (menuOfCommand)
        , group (groupInMenu)
        , perform (std::move (action))
    {
    }

    /** Adds a shortcut. */
    AppCommand withKey (const juce::KeyPress& key) const
    {
        auto copy = *this;
        copy.keys.push_back (key);
        return copy;
    }

    /** Makes the command run only while the condition holds (greyed out in the menu otherwise). */
    AppCommand enabledWhen (std::function<bool()> condition) const
    {
        auto copy = *this;
        copy.isEnabled = std::move (condition);
        return copy;
    }

    /** Shows a tick by the menu item while the condition holds. */
    AppCommand tickedWhen (std::function<bool()> condition) const
    {
        auto copy = *this;
        copy.isTicked = std::move (condition);
        return copy;
    }

    /** Makes the entry a submenu built by the function when the menu opens (Open Recent), not a command. */
    AppCommand asSubmenu (std::function<juce::PopupMenu()> build) const
    {
        auto copy = *this;
        copy.submenu = std::move (build);
        return copy;
    }

    juce::CommandID id = 0;
    juce::String name;
    juce::String description;
    AppMenu menu = AppMenu::None;
    int group = 0;

    /** What the command does. */
    std::function<void()> perform;

    /** The shortcuts. */
    std::vector<juce::KeyPress> keys;

    /** Whether the command can run now; always, when empty. */
    std::function<bool()> isEnabled;

    /** Whether its menu item shows a tick; never, when empty. */
    std::function<bool()> isTicked;

    /** When set, the entry is a submenu built by this function, not a command. */
    std::function<juce::PopupMenu()> submenu;
};

/** A key with the platform's command modifier (Ctrl on Linux and Windows, Cmd on macOS). */
inline juce::KeyPress commandKey (int keyCode, bool withShift = false)
{
    const auto modifiers = juce::ModifierKeys::commandModifier | (withShift ? juce::ModifierKeys::shiftModifier : 0);
    return juce::KeyPress (keyCode, juce::ModifierKeys (modifiers), 0);
}
} // namespace spanmark
