#include "AppLookAndFeel.h"

namespace spanmark::theme
{
AppLookAndFeel::AppLookAndFeel()
{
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
    setColour (juce::ListBox::backgroundColourId, palette::transparent);
}

AppLookAndFeel::~AppLookAndFeel()
{
    monoTypeface = nullptr;
}
} // namespace spanmark::theme
