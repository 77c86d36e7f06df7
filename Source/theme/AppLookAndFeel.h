#pragma once

#include "theme/Theme.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace spanmark::theme
{
/** Spanmark's look-and-feel: restyles text buttons, text editors, combo boxes, labels and popup
    menus in the dark theme. It is installed on the main component only; the window frame and
    message boxes keep JUCE's stock look.

    Colours are looked up on the component being drawn, so a colour set on a component wins over
    the defaults set here. A button's outline colour is its juce::ComboBox::outlineColourId.
    Buttons coloured exactly palette::accentDeep or palette::accentMid get an accent ring.

    The control with the keyboard focus is marked: editors by their accent outline, buttons and
    combo boxes by drawFocusRing, and components that ask for a focus outline
    (juce::Component::setHasFocusOutline) by the same ring around them.
*/
class AppLookAndFeel : public juce::LookAndFeel_V4
{
public:
    AppLookAndFeel();
    ~AppLookAndFeel() override;

    //==============================================================================
    /** A raised card in the button's colour, brighter on hover and more so when pressed, with
        the focus ring while the button has the keyboard focus.
    */
    void drawButtonBackground (juce::Graphics& g,
                               juce::Button& button,
                               const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;

    /** Plain default sans-serif at 0.46 of the button height, 17 at most. */
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;

    //==============================================================================
    /** A card in the editor's background colour. */
    void fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;

    /** A rounded outline, accent coloured and thicker while the editor or a child has focus. */
    void drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;

    //==============================================================================
    /** The monospaced font at 15.5. */
    juce::Font getPopupMenuFont() override;

    //==============================================================================
    /** A card in the box's background colour with a small open arrow at the right, with the
        focus ring while the box has the keyboard focus.
    */
    void drawComboBox (juce::Graphics& g,
                       int width,
                       int height,
                       bool isButtonDown,
                       int buttonX,
                       int buttonY,
                       int buttonW,
                       int buttonH,
                       juce::ComboBox& box) override;

    /** The monospaced font at 0.48 of the box height, 19 at most. */
    juce::Font getComboBoxFont (juce::ComboBox& box) override;

    /** Places the box's text centred, clear of the arrow, in the box's text colour. */
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;

    /** JUCE's options, with the list opened inside the box's window rather than as a window of
        its own. On X11 a click into a separate list window takes the keyboard focus from the
        main window; when the main window gets it back, JUCE gives it to the box that had it,
        so the first click into another control after choosing was lost.
    */
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label) override;

    //==============================================================================
    /** Inside a combo box: the monospaced font at 0.48 of the label height, 14 at least.
        Anywhere else: bold default sans-serif at the label's own font height, 12.5 at least.
    */
    juce::Font getLabelFont (juce::Label& label) override;

    //==============================================================================
    /** The focus ring, 3 pixels outside a focused component that has a focus outline. */
    std::unique_ptr<juce::FocusOutline> createFocusOutlineForComponent (juce::Component& component) override;

    //==============================================================================
    /** The monospaced font at the given height: monoTypeface when set, else monoFont by name. */
    juce::Font getMonoFont (float height) const;

    /** The embedded JetBrains Mono; null until the owner sets it. */
    juce::Typeface::Ptr monoTypeface;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppLookAndFeel)
};
} // namespace spanmark::theme
