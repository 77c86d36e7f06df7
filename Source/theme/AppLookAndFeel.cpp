/*
 * Sets the theme's colours on the standard JUCE widgets and draws buttons, text editors, combo
 * boxes, labels and the focus outline in its own style. Most shapes go through drawCard with two
 * shades derived from the widget's background, an outline colour, a 7-pixel corner radius and a
 * 1-pixel line, and keyboard focus is shown with drawFocusRing. Drawing code reads the colours
 * back with findColour, so a component can override them per instance. Fonts come from sansFont,
 * or from getMonoFont, which uses monoTypeface when it is set and monoFont otherwise.
 */
#include "theme/AppLookAndFeel.h"

namespace spanmark::theme
{
AppLookAndFeel::AppLookAndFeel()
{
    // Widgets look these up through findColour, so the drawing methods below pick them up unless a
    // component sets its own.
    setColour (juce::ResizableWindow::backgroundColourId, palette::background);
    setColour (juce::TextButton::buttonColourId, palette::panel);
    setColour (juce::TextButton::textColourOffId, palette::textMuted);
    setColour (juce::TextButton::textColourOnId, palette::textPrimary);
    setColour (juce::TextEditor::backgroundColourId, palette::fieldBackground);
    setColour (juce::TextEditor::textColourId, palette::textPrimary);
    setColour (juce::TextEditor::outlineColourId, palette::outline);
    setColour (juce::TextEditor::focusedOutlineColourId, palette::accent);
    setColour (juce::ComboBox::backgroundColourId, palette::fieldBackground);
    setColour (juce::ComboBox::textColourId, palette::textPrimary);
    setColour (juce::ComboBox::outlineColourId, palette::outline);
    setColour (juce::PopupMenu::backgroundColourId, palette::panel);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, palette::accentDeep);
    setColour (juce::PopupMenu::highlightedTextColourId, palette::textPrimary);
    setColour (juce::Label::textColourId, palette::textPrimary);
    // List boxes let the panel behind them show through.
    setColour (juce::ListBox::backgroundColourId, palette::transparent);
}

AppLookAndFeel::~AppLookAndFeel()
{
    monoTypeface = nullptr;
}

//==============================================================================
void AppLookAndFeel::drawButtonBackground (juce::Graphics& g,
                                           juce::Button& button,
                                           const juce::Colour& backgroundColour,
                                           bool shouldDrawButtonAsHighlighted,
                                           bool shouldDrawButtonAsDown)
{
    // One pixel less, with the rectangle starting at 0.5, puts a 1-pixel line on pixel centres: a
    // 100x30 button gives 0.5, 0.5, 99, 29; jmax keeps a zero-sized button from going negative.
    const auto w = (float) juce::jmax (button.getWidth() - 1, 0);
    const auto h = (float) juce::jmax (button.getHeight() - 1, 0);

    auto fill = backgroundColour;

    // Pressed wins over hovered, and brightens twice as much.
    if (shouldDrawButtonAsDown)
        fill = backgroundColour.brighter (0.12f);
    else if (shouldDrawButtonAsHighlighted)
        fill = backgroundColour.brighter (0.06f);

    // Buttons borrow the combo box outline colour, so both kinds of control share one border.
    drawCard (g,
              { 0.5f, 0.5f, w, h },
              fill.brighter (0.08f),
              fill.darker (0.12f),
              button.findColour (juce::ComboBox::outlineColourId),
              7.0f,
              1.0f);

    // Only the exact accent fills count: a translucent accent is not an accent button.
    if (backgroundColour == palette::accentDeep || backgroundColour == palette::accentMid)
    {
        // Alpha out of 255: about 28% when hovered, 18% otherwise.
        g.setColour (palette::accent.withAlpha ((juce::uint8) (shouldDrawButtonAsHighlighted ? 71 : 46)));
        // Inset by one pixel on each side with a half-pixel smaller radius, so the glow sits just
        // inside the card's outline.
        g.drawRoundedRectangle (1.5f, 1.5f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f), 6.5f, 1.3f);
    }

    // false: only the button's own focus counts, not a child's.
    if (button.hasKeyboardFocus (false))
        drawFocusRing (g, { 0.5f, 0.5f, w, h }, 7.0f);
}

juce::Font AppLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // A 30-pixel button gets a 13.8-point font; from about 37 pixels up it stays at 17.
    return sansFont (juce::jmin (0.46f * (float) buttonHeight, 17.0f), juce::Font::plain);
}

//==============================================================================
void AppLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    const auto background = editor.findColour (juce::TextEditor::backgroundColourId);

    // The outline here is 217 of 255 opaque; drawTextEditorOutline then draws over it with a
    // focus-dependent colour.
    drawCard (g,
              { 0.5f, 0.5f, (float) juce::jmax (width - 1, 0), (float) juce::jmax (height - 1, 0) },
              background.brighter (0.03f),
              background.darker (0.1f),
              editor.findColour (juce::TextEditor::outlineColourId).withAlpha ((juce::uint8) 217),
              7.0f,
              1.0f);
}

void AppLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // true: focus on a child of the editor counts too.
    const auto focused = editor.hasKeyboardFocus (true);

    // A focused editor gets the accent colour and a thicker 1.4 line, an unfocused one a fainter
    // 140 of 255 outline.
    g.setColour (focused ? editor.findColour (juce::TextEditor::focusedOutlineColourId).withAlpha ((juce::uint8) 217)
                         : editor.findColour (juce::TextEditor::outlineColourId).withAlpha ((juce::uint8) 140));
    g.drawRoundedRectangle (0.5f,
                            0.5f,
                            (float) juce::jmax (width - 1, 0),
                            (float) juce::jmax (height - 1, 0),
                            7.0f,
                            focused ? 1.4f : 1.0f);
}

//==============================================================================
juce::Font AppLookAndFeel::getPopupMenuFont()
{
    return getMonoFont (15.5f);
}

//==============================================================================
void AppLookAndFeel::drawComboBox (juce::Graphics& g,
                                   int width,
                                   int height,
                                   bool,
                                   int,
                                   int,
                                   int,
                                   int,
                                   juce::ComboBox& box)
{
    const auto background = box.findColour (juce::ComboBox::backgroundColourId);

    drawCard (g,
              { 0.5f, 0.5f, (float) juce::jmax (width - 1, 0), (float) juce::jmax (height - 1, 0) },
              background.brighter (0.04f),
              background.darker (0.08f),
              box.findColour (juce::ComboBox::outlineColourId).withAlpha ((juce::uint8) 217),
              7.0f,
              1.0f);

    const auto right = (float) width;
    // Integer halving: a 25-pixel box gives a middle of 12.
    const auto middle = (float) (height / 2);

    juce::Path arrow;
    // A chevron 8 pixels wide and 5 tall, between 20 and 12 pixels from the right edge.
    arrow.startNewSubPath (right - 20.0f, middle - 2.0f);
    arrow.lineTo (right - 16.0f, middle + 3.0f);
    arrow.lineTo (right - 12.0f, middle - 2.0f);

    g.setColour (palette::textMuted.brighter (0.2f));
    g.strokePath (arrow, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    if (box.hasKeyboardFocus (true))
        drawFocusRing (g, { 0.5f, 0.5f, (float) juce::jmax (width - 1, 0), (float) juce::jmax (height - 1, 0) }, 7.0f);
}

juce::Font AppLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    // 0.48 of the box height, capped at 19: a 30-pixel box gives 14.4.
    return getMonoFont (juce::jmin (0.48f * (float) box.getHeight(), 19.0f));
}

void AppLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // 30 pixels are left clear on the right so the text does not run under the arrow.
    label.setBounds (1, 1, juce::jmax (box.getWidth() - 30, 0), juce::jmax (box.getHeight() - 2, 0));
    label.setFont (getComboBoxFont (box));

    // Set only when it differs from centred.
    if (label.getJustificationType() != juce::Justification::centred)
        label.setJustificationType (juce::Justification::centred);

    label.setColour (juce::Label::textColourId, box.findColour (juce::ComboBox::textColourId));
}

juce::PopupMenu::Options AppLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // Same options as the base class, but the menu is placed inside the top-level component
    // instead of in its own desktop window.
    return juce::LookAndFeel_V4::getOptionsForComboBoxPopupMenu (box, label).withParentComponent (box.getTopLevelComponent());
}

//==============================================================================
juce::Font AppLookAndFeel::getLabelFont (juce::Label& label)
{
    // Labels inside a combo box use the mono font at 0.48 of their height but never under 14;
    // other labels are bold sans at least 12.5.
    if (dynamic_cast<juce::ComboBox*> (label.getParentComponent()) != nullptr)
        return getMonoFont (juce::jmax (0.48f * (float) label.getHeight(), 14.0f));

    return sansFont (juce::jmax (label.getFont().getHeight(), 12.5f), juce::Font::bold);
}

//==============================================================================
std::unique_ptr<juce::FocusOutline> AppLookAndFeel::createFocusOutlineForComponent (juce::Component&)
{
    struct Ring final : public juce::FocusOutline::OutlineWindowProperties
    {
        juce::Rectangle<int> getOutlineBounds (juce::Component& component) override
        {
            // The outline window reaches 3 pixels beyond the component on every side, so the ring
            // is drawn outside its edges.
            return component.getScreenBounds().expanded (3);
        }

        void drawOutline (juce::Graphics& g, int width, int height) override
        {
            drawFocusRing (g, juce::Rectangle<int> (width, height).toFloat(), 9.0f);
        }
    };

    return std::make_unique<juce::FocusOutline> (std::make_unique<Ring>());
}

//==============================================================================
juce::Font AppLookAndFeel::getMonoFont (float height) const
{
    // With no typeface loaded this falls back to monoFont; only the loaded one gets tabular
    // figures.
    if (monoTypeface != nullptr)
        return compat::withTabularFigures (compat::makeFont (monoTypeface, height));

    return monoFont (height, juce::Font::plain);
}
} // namespace spanmark::theme
