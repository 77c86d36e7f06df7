#include "ui/import/HitPointImportComponent.h"

#include "engine/Timecode.h"
#include "theme/Theme.h"

namespace spanmark
{
namespace palette = theme::palette;

namespace
{
    void styleCaption (juce::Label& label, const juce::String& text)
    {
        label.setText (text, juce::dontSendNotification);
        label.setFont (theme::sansFont (13.0f, juce::Font::bold));
        label.setColour (juce::Label::textColourId, palette::textMuted);
    }

    void styleValue (juce::Label& label)
    {
        label.setFont (theme::sansFont (15.0f, juce::Font::plain));
        label.setColour (juce::Label::textColourId, palette::textPrimary);
        label.setMinimumHorizontalScale (0.6f);
    }

    void styleView (juce::TextEditor& view)
    {
        view.setMultiLine (true, false);
        view.setReadOnly (true);
        view.setScrollbarsShown (true);
        view.setCaretVisible (false);
        view.setFont (theme::monoFont (13.0f, juce::Font::plain));
        view.setColour (juce::TextEditor::backgroundColourId, palette::fieldBackground);
        view.setColour (juce::TextEditor::textColourId, palette::textSecondary);
        view.setColour (juce::TextEditor::outlineColourId, palette::outline);
        view.setColour (juce::TextEditor::focusedOutlineColourId, palette::accent);
    }
}

//==============================================================================
HitPointImportComponent::HitPointImportComponent (const juce::String& sourceName,
                                                  const juce::String& textToRead,
                                                  const SegmentData& prototypeSegment,
                                                  ImportHandler importHandler,
                                                  std::function<void()> cancelHandler)
    : text (textToRead)
    , prototype (prototypeSegment)
    , onImport (std::move (importHandler))
    , onCancel (std::move (cancelHandler))
{
    styleCaption (sourceCaption, "File");
    styleCaption (formatCaption, "Format");
    styleCaption (hitsCaption, "Hit points");
    styleCaption (rateCaption, "Frame rate");
    styleCaption (rowsCaption, "First rows");
    styleCaption (skippedCaption, "Skipped lines");

    for (auto* value : { &sourceValue, &formatValue, &hitsValue, &rateValue })
        styleValue (*value);

    sourceValue.setText (sourceName, juce::dontSendNotification);
    styleView (rowsView);
    styleView (skippedView);

    rowsView.setTitle ("First rows");
    skippedView.setTitle ("Skipped lines");
    rateChooser.setTitle ("Frame rate");

    for (auto* child : std::initializer_list<juce::Component*> { &sourceCaption, &sourceValue, &formatCaption, &formatValue, &hitsCaption, &hitsValue, &rateCaption, &rateValue, &rateChooser, &rowsCaption, &rowsView, &skippedCaption, &skippedView, &importButton, &cancelButton })
        addAndMakeVisible (child);

    rateChooser.onChange = [this]
    { chooseFrameRate (rateChooser.getText()); };

    importButton.onClick = [this]
    {
        if (onImport != nullptr && ! import.hits.empty())
            onImport (segmentsFromHits (import, prototype));
    };

    cancelButton.onClick = [this]
    {
        if (onCancel != nullptr)
            onCancel();
    };

    importButton.addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
    cancelButton.addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));

    read (prototype.frameRateLabel);
    setSize (560, 540);
}

HitPointImportComponent::~HitPointImportComponent() = default;

//==============================================================================
juce::StringArray HitPointImportComponent::getOfferedFrameRates() const
{
    juce::StringArray labels;

    if (import.frameRateFromFile)
        return labels;

    for (const auto& rate : getFrameRates())
        if (rate.dropFrame || ! import.dropFrameFromFile)
            labels.add (rate.label);

    return labels;
}

void HitPointImportComponent::chooseFrameRate (const juce::String& label)
{
    if (label == import.frameRateLabel || ! getOfferedFrameRates().contains (label))
        return;

    read (label);
}

juce::String HitPointImportComponent::getSummaryText() const
{
    juce::StringArray lines;

    for (const auto& [caption, value] : { std::pair<const juce::Label*, juce::String> { &sourceCaption, sourceValue.getText() },
                                          { &formatCaption, formatValue.getText() },
                                          { &hitsCaption, hitsValue.getText() },
                                          { &rateCaption, import.frameRateFromFile ? rateValue.getText() : rateChooser.getText() } })
        lines.add (caption->getText() + ": " + value);

    return lines.joinIntoString ("\n");
}

void HitPointImportComponent::read (const juce::String& fallbackFrameRateLabel)
{
    import = readHitPoints (text, fallbackFrameRateLabel);
    refresh();
}

void HitPointImportComponent::refresh()
{
    formatValue.setText (markerFormatName (import.format), juce::dontSendNotification);
    hitsValue.setText (juce::String (static_cast<juce::int64> (import.hits.size())), juce::dontSendNotification);

    rateValue.setVisible (import.frameRateFromFile);
    rateChooser.setVisible (! import.frameRateFromFile);
    rateValue.setText (import.frameRateLabel + " (from the file)", juce::dontSendNotification);

    rateChooser.clear (juce::dontSendNotification);
    const auto offered = getOfferedFrameRates();

    for (int i = 0; i < offered.size(); ++i)
        rateChooser.addItem (offered[i], i + 1);

    rateChooser.setSelectedItemIndex (offered.indexOf (import.frameRateLabel), juce::dontSendNotification);

    juce::String rows;
    const auto shown = juce::jmin (import.hits.size(), static_cast<size_t> (maxRowsShown));

    for (size_t i = 0; i < shown; ++i)
        rows << import.hits[i].timecode << "  " << import.hits[i].name << "\n";

    if (import.hits.size() > shown)
        rows << "... and " << juce::String (static_cast<juce::int64> (import.hits.size() - shown)) << " more\n";

    rowsView.setText (rows.trimEnd(), false);
    skippedView.setText (import.skipped.isEmpty() ? juce::String ("None") : import.skipped.joinIntoString ("\n"), false);

    importButton.setEnabled (! import.hits.empty());
}

//==============================================================================
void HitPointImportComponent::paint (juce::Graphics& g)
{
    g.fillAll (palette::background);
}

void HitPointImportComponent::resized()
{
    auto area = getLocalBounds().reduced (20);

    auto buttons = area.removeFromBottom (36);
    cancelButton.setBounds (buttons.removeFromRight (110));
    buttons.removeFromRight (10);
    importButton.setBounds (buttons.removeFromRight (110));
    area.removeFromBottom (14);

    const auto row = [&area] (juce::Label& caption, juce::Component& value)
    {
        auto line = area.removeFromTop (28);
        caption.setBounds (line.removeFromLeft (110));
        value.setBounds (line);
        area.removeFromTop (4);
    };

    row (sourceCaption, sourceValue);
    row (formatCaption, formatValue);
    row (hitsCaption, hitsValue);
    row (rateCaption, rateValue);
    rateChooser.setBounds (rateValue.getBounds().withWidth (juce::jmin (180, rateValue.getWidth())));

    area.removeFromTop (8);
    const auto viewsHeight = area.getHeight() - 2 * 22;
    rowsCaption.setBounds (area.removeFromTop (22));
    rowsView.setBounds (area.removeFromTop (viewsHeight * 3 / 5));
    skippedCaption.setBounds (area.removeFromTop (22));
    skippedView.setBounds (area);
}

} // namespace spanmark
