#include "ui/main/MainComponent.h"

#include <initializer_list>

namespace spanmark
{
namespace
{
    /** What a screen reader says about a control: its name and a description. */
    struct AccessibleNaming
    {
        juce::Component& component;
        const char* title;
        const char* description;
    };
} // namespace

//==============================================================================
void MainComponent::setUpKeyboardAndAccessibility()
{
    // Tab goes through the window as it reads: the inputs from the top row down (the four modes
    // in the mode selector's own left-to-right order), the result while it scrolls, the command
    // buttons, then the segment list with its own controls. Explicit orders are needed because
    // the list, at the far left, would otherwise come first.
    int order = 0;

    for (auto* component : std::initializer_list<juce::Component*> { &inputModeButton,
                                                                     &startEditor,
                                                                     &endEditor,
                                                                     &durationEditor,
                                                                     &fpsCombo,
                                                                     &modeSelector,
                                                                     &numeratorEditor,
                                                                     &denominatorCombo,
                                                                     &tempoEditor,
                                                                     &barsEditor,
                                                                     &resultViewport,
                                                                     &clearAllButton,
                                                                     &copyResultButton,
                                                                     &exportCsvButton,
                                                                     &helpButton,
                                                                     &musicalModeButton,
                                                                     &segmentList })
        component->setExplicitFocusOrder (++order);

    // The result's viewport has no look of its own to show the focus with.
    resultViewport.setHasFocusOutline (true);

    // The two switch buttons have no fixed title: their text, which says what is in use, is
    // their name. Editors, buttons and combo boxes read out their tooltip as help (only the
    // number editors and the frame-rate chooser have one), so what a user needs to know goes into
    // the description. A combo box in JUCE 7 reads out its text as its title, so its description
    // starts with its name.
    const AccessibleNaming namings[] = {
        { inputModeButton, "", "Switches the selected hit point between start and end timecodes and a start timecode with a duration in seconds" },
        { startEditor, "Start timecode", "Hours:minutes:seconds:frames at the chosen frame rate; Return or leaving the field applies it" },
        { endEditor, "End timecode", "Hours:minutes:seconds:frames at the chosen frame rate; Return or leaving the field applies it" },
        { durationEditor, "Duration in seconds", "Seconds with decimals, used with duration input; Return or leaving the field applies it" },
        { fpsCombo, "Frame rate", "Frame rate: frames per second of the picture; the cursor keys choose the next or previous rate, Return opens the list" },
        { numeratorEditor, "Time signature numerator", "Beats in a bar; Return or leaving the field applies it" },
        { denominatorCombo, "Time signature denominator", "Time signature denominator: the note value of one beat; the cursor keys choose the next or previous value, Return opens the list" },
        { tempoEditor, "Tempo", "Beats per minute, with decimals; Return or leaving the field applies it" },
        { barsEditor, "Bars", "Number of bars; Return or leaving the field applies it" },
        { tempoUpButton, "Tempo up", "Raises the tempo by 1 beat per minute" },
        { tempoDownButton, "Tempo down", "Lowers the tempo by 1 beat per minute" },
        { barsUpButton, "Bars up", "Adds a bar" },
        { barsDownButton, "Bars down", "Takes a bar away" },
        { resultViewport, "Result", "The calculation result of the selected hit point; the cursor keys scroll it when it does not fit" },
        { clearAllButton, "Clear All", "Replaces every hit point with one empty hit point" },
        { copyResultButton, "Copy Result", "Copies the results of all hit points to the clipboard as text" },
        { exportCsvButton, "Export CSV", "Saves all hit points and the timeline total as a CSV file" },
        { helpButton, "Help", "Opens the user manual in the web browser" },
        { musicalModeButton, "", "Shows fractional beats as whole beats plus a note value" },
        { timeDifferenceLabel, "", "Time difference of the selected hit point" },
    };

    for (const auto& naming : namings)
    {
        naming.component.setTitle (naming.title);
        naming.component.setDescription (naming.description);
    }

    // The header's title says the same as the logo.
    logoComponent.setAccessible (false);
}
} // namespace spanmark
