/*
 * Shows what a marker list's bytes read as and lets the user pick the frame rate and hit source
 * before importing or cancelling. Every read, whether it runs at once or on a worker, ends in
 * refresh, which rebuilds the labels, choosers, previews and the Import button's state from
 * `import` and `reading`. Choosing a new rate reads the bytes again. Choosing a hit source only
 * re-picks hits from the current result, and the saved hitSource is applied again after every
 * later read. Import hands segmentsFromHits to onImport, and Cancel or destruction sets
 * readCancelled so a pending worker result is dropped.
 */
#include "ui/import/HitPointImportComponent.h"

#include "engine/Timecode.h"
#include "theme/Theme.h"

#include <thread>

namespace spanmark
{
namespace palette = theme::palette;

namespace
{
    // Captions share one muted bold style, so they read as labels next to the plain values.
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
        // Long values, such as file names, may shrink to 60% of their width before being cut.
        label.setMinimumHorizontalScale (0.6f);
    }

    void styleView (juce::TextEditor& view)
    {
        // The views are read-only, multi-line and without a caret, so they show text without
        // accepting edits.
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

    /** A count with thousands separated by commas: "9,800". */
    juce::String withThousands (size_t count)
    {
        // Commas go before each digit whose count of following digits is a multiple of three. For
        // 9800 the digits are "9800", and i = 1 leaves 3 digits, which gives "9,800". For 1234567
        // commas land at i = 1 and i = 4, which gives "1,234,567".
        auto digits = juce::String (static_cast<juce::int64> (count));
        juce::String text;

        for (int i = 0; i < digits.length(); ++i)
        {
            if (i > 0 && (digits.length() - i) % 3 == 0)
                text << ",";

            text << digits[i];
        }

        return text;
    }

    // The order of these names matches the HitSource values, because refresh selects the item at
    // index static_cast<int> (import.hitsFrom).
    const juce::StringArray hitSourceNames { "Locators", "Cuts", "Both" };

    juce::MemoryBlock utf8Bytes (const juce::String& text)
    {
        // The text's UTF-8 bytes let the text constructor share the byte-reading path with files.
        return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }
} // namespace

//==============================================================================
HitPointImportComponent::HitPointImportComponent (const juce::String& name,
                                                  const juce::String& text,
                                                  const SegmentData& prototypeSegment,
                                                  ImportHandler importHandler,
                                                  std::function<void()> cancelHandler)
    : HitPointImportComponent (name, utf8Bytes (text), prototypeSegment, std::move (importHandler), std::move (cancelHandler))
{
}

// The bytes are held in a shared_ptr to const, so a worker thread can keep reading them even if
// this component is destroyed first.
HitPointImportComponent::HitPointImportComponent (const juce::String& name,
                                                  juce::MemoryBlock source,
                                                  const SegmentData& prototypeSegment,
                                                  ImportHandler importHandler,
                                                  std::function<void()> cancelHandler)
    : sourceName (name)
    , bytes (std::make_shared<const juce::MemoryBlock> (std::move (source)))
    , prototype (prototypeSegment)
    , onImport (std::move (importHandler))
    , onCancel (std::move (cancelHandler))
{
    styleCaption (sourceCaption, "File");
    styleCaption (formatCaption, "Format");
    styleCaption (hitsCaption, "Hit points");
    styleCaption (rateCaption, "Frame rate");
    styleCaption (sourceChoiceCaption, "Hit points from");
    styleCaption (rowsCaption, "First rows");
    styleCaption (skippedCaption, "Skipped lines");

    // Only the four value labels get this style. The choosers and views are styled separately.
    for (auto* value : { &sourceValue, &formatValue, &hitsValue, &rateValue })
        styleValue (*value);

    sourceValue.setText (sourceName, juce::dontSendNotification);
    sourceChooser.addItemList (hitSourceNames, 1);
    sourceChooser.setTitle ("Hit points from");
    styleView (rowsView);
    styleView (skippedView);

    rowsView.setTitle ("First rows");
    skippedView.setTitle ("Skipped lines");
    rateChooser.setTitle ("Frame rate");

    for (auto* child : std::initializer_list<juce::Component*> { &sourceCaption, &sourceValue, &formatCaption, &formatValue, &hitsCaption, &hitsValue, &rateCaption, &rateValue, &rateChooser, &sourceChoiceCaption, &sourceChooser, &rowsCaption, &rowsView, &skippedCaption, &skippedView, &importButton, &cancelButton })
        addAndMakeVisible (child);

    // Rebuilding the chooser in refresh sends no notification, so this fires only on a user's
    // choice.
    rateChooser.onChange = [this]
    { chooseFrameRate (rateChooser.getText()); };

    // An index of -1, which means nothing is selected, is clamped to item 0.
    sourceChooser.onChange = [this]
    { chooseHitSource (static_cast<HitSource> (juce::jmax (0, sourceChooser.getSelectedItemIndex()))); };

    importButton.onClick = [this]
    {
        // Import does nothing while a worker is reading or when there are no hits, the same
        // conditions refresh uses to disable the button.
        if (onImport != nullptr && ! reading && ! import.hits.empty())
            onImport (segmentsFromHits (import, prototype));
    };

    cancelButton.onClick = [this]
    {
        // The flag is set before onCancel runs, so a worker's result that arrives later is dropped
        // even if the component outlives the handler.
        if (readCancelled != nullptr)
            readCancelled->store (true);

        if (onCancel != nullptr)
            onCancel();
    };

    // Return triggers Import and Escape triggers Cancel.
    importButton.addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
    cancelButton.addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));

    // The first read falls back to the prototype segment's rate, so the chooser starts at the
    // selected segment's rate unless the file gives one.
    read (prototype.frameRateLabel);
    setSize (560, 540);
}

HitPointImportComponent::~HitPointImportComponent()
{
    // Any worker still running finds this flag set and does not post its result.
    if (readCancelled != nullptr)
        readCancelled->store (true);
}

//==============================================================================
juce::StringArray HitPointImportComponent::getOfferedFrameRates() const
{
    juce::StringArray labels;

    // When the file names its rate there is nothing to choose, so the list stays empty and refresh
    // hides the chooser.
    if (import.frameRateFromFile)
        return labels;

    // Drop-frame in the file narrows the offer to drop-frame rates. Otherwise every rate from
    // getFrameRates is offered.
    for (const auto& rate : getFrameRates())
        if (rate.dropFrame || ! import.dropFrameFromFile)
            labels.add (rate.label);

    return labels;
}

void HitPointImportComponent::chooseFrameRate (const juce::String& label)
{
    // Nothing happens while a worker is reading, when the label is already the current rate, or
    // when it isn't offered. That last test also covers a rate from the file, because the list is
    // then empty.
    if (reading || label == import.frameRateLabel || ! getOfferedFrameRates().contains (label))
        return;

    read (label);
}

void HitPointImportComponent::chooseHitSource (HitSource source)
{
    // hitSource is only stored when the file offers a choice. Later reads apply the stored value
    // again, so the choice survives a change of rate.
    if (reading || ! import.offersHitSource())
        return;

    hitSource = source;
    spanmark::chooseHitSource (import, source);
    refresh();
}

juce::String HitPointImportComponent::getSummaryText() const
{
    juce::StringArray lines;

    // The rate line uses the fixed label when the file gives the rate, and otherwise the chooser's
    // current text.
    for (const auto& [caption, value] : { std::pair<const juce::Label*, juce::String> { &sourceCaption, sourceValue.getText() },
                                          { &formatCaption, formatValue.getText() },
                                          { &hitsCaption, hitsValue.getText() },
                                          { &rateCaption, import.frameRateFromFile ? rateValue.getText() : rateChooser.getText() } })
        lines.add (caption->getText() + ": " + value);

    // The hit-source line appears only while its chooser is shown.
    if (sourceChooser.isVisible())
        lines.add (sourceChoiceCaption.getText() + ": " + sourceChooser.getText());

    return lines.joinIntoString ("\n");
}

void HitPointImportComponent::read (const juce::String& fallbackFrameRateLabel)
{
    // Sources up to backgroundReadBytes are read at once on the calling thread.
    if (bytes->getSize() <= backgroundReadBytes)
    {
        import = readHitPointBytes (*bytes, sourceName, fallbackFrameRateLabel);
        spanmark::chooseHitSource (import, hitSource);
        refresh();
        return;
    }

    // A large source is read on a worker; the result comes back through the message thread
    // unless the window was closed or cancelled meanwhile.
    readCancelled = std::make_shared<std::atomic<bool>> (false);
    // Setting `reading` first makes refresh show the reading state and disable Import, and it
    // blocks further rate and source choices until finishReading.
    reading = true;
    import.frameRateLabel = findFrameRate (fallbackFrameRateLabel).label;
    // The rate chooser shows the rate being read while the worker runs.
    refresh();

    std::thread (
        [safeThis = juce::Component::SafePointer<HitPointImportComponent> (this),
         source = bytes,
         name = sourceName,
         fallback = fallbackFrameRateLabel,
         cancelled = readCancelled]
        {
            // The result is held through a shared pointer so the posted callback can carry it and
            // move it into finishReading.
            auto result = std::make_shared<HitPointImport> (readHitPointBytes (*source, name, fallback));

            // The flag is checked once on the worker, to avoid posting at all, and again on the
            // message thread. The SafePointer also drops the result if the component has been
            // deleted in between.
            if (! cancelled->load())
                juce::MessageManager::callAsync ([safeThis, cancelled, result]
                                                 {
                                                     if (safeThis != nullptr && ! cancelled->load())
                                                         safeThis->finishReading (std::move (*result)); });
        })
        .detach();
}

void HitPointImportComponent::finishReading (HitPointImport result)
{
    // finishReading runs only on the message thread, so clearing `reading` and replacing `import`
    // here don't race with the UI.
    reading = false;
    import = std::move (result);
    spanmark::chooseHitSource (import, hitSource);
    refresh();

    // Only the worker path reports an empty result through this callback. It passes the reader's
    // refusal when there is one and otherwise the generic message.
    if (import.hits.empty() && onNothingToImport != nullptr)
        onNothingToImport (import.refusal.isNotEmpty() ? import.refusal : noHitPointsMessage (sourceName));
}

void HitPointImportComponent::refresh()
{
    // While reading, the format label shows a reading note and the hit count is left blank.
    formatValue.setText (reading ? juce::String (juce::CharPointer_UTF8 ("Reading\xe2\x80\xa6")) : markerFormatName (import.format), juce::dontSendNotification);
    hitsValue.setText (reading ? juce::String() : juce::String (static_cast<juce::int64> (import.hits.size())), juce::dontSendNotification);

    // The source chooser is hidden while reading and when the file does not hold both kinds of
    // hit.
    const auto offersSource = ! reading && import.offersHitSource();
    sourceChoiceCaption.setVisible (offersSource);
    sourceChooser.setVisible (offersSource);
    sourceChooser.setSelectedItemIndex (static_cast<int> (import.hitsFrom), juce::dontSendNotification);

    rateValue.setVisible (import.frameRateFromFile);
    rateChooser.setVisible (! import.frameRateFromFile);
    rateValue.setText (import.frameRateLabel + " (from the file)", juce::dontSendNotification);

    // The chooser is rebuilt from scratch on every refresh, without notification, with ids
    // starting at 1. If the current label isn't offered, indexOf gives -1 and no item is selected.
    rateChooser.clear (juce::dontSendNotification);
    const auto offered = getOfferedFrameRates();

    for (int i = 0; i < offered.size(); ++i)
        rateChooser.addItem (offered[i], i + 1);

    rateChooser.setSelectedItemIndex (offered.indexOf (import.frameRateLabel), juce::dontSendNotification);

    juce::String rows;
    // At most maxRowsShown hits are listed. With 250 hits, 200 rows are listed and then "... and
    // 50 more".
    const auto shown = juce::jmin (import.hits.size(), static_cast<size_t> (maxRowsShown));

    for (size_t i = 0; i < shown; ++i)
        rows << import.hits[i].timecode << "  " << import.hits[i].name << "\n";

    if (import.hits.size() > shown)
        rows << "... and " << juce::String (static_cast<juce::int64> (import.hits.size() - shown)) << " more\n";

    rowsView.setText (rows.trimEnd(), false);

    juce::String skipped;
    const auto skippedShown = juce::jmin (import.skipped.size(), maxSkippedShown);

    for (int i = 0; i < skippedShown; ++i)
        skipped << import.skipped[i] << "\n";

    if (import.skipped.size() > skippedShown)
        skipped << juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa6 and ")) << withThousands (static_cast<size_t> (import.skipped.size() - skippedShown)) << " more\n";

    // While reading the skipped view is empty. With no skipped lines it shows "None".
    skippedView.setText (reading ? juce::String() : import.skipped.isEmpty() ? juce::String ("None")
                                                                             : skipped.trimEnd(),
                         false);

    importButton.setEnabled (! reading && ! import.hits.empty());
    // Row visibility may have changed, and resized lays out the source row only while its chooser
    // is visible.
    resized();
}

//==============================================================================
void HitPointImportComponent::paint (juce::Graphics& g)
{
    g.fillAll (palette::background);
}

void HitPointImportComponent::resized()
{
    // The buttons are taken from the bottom first, so they keep their place however tall the
    // component is.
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
    // The rate chooser sits where the rate value is, capped at 180 px wide, and refresh shows only
    // one of the two.
    rateChooser.setBounds (rateValue.getBounds().withWidth (juce::jmin (180, rateValue.getWidth())));

    if (sourceChooser.isVisible())
    {
        row (sourceChoiceCaption, sourceChooser);
        sourceChooser.setBounds (sourceChooser.getBounds().withWidth (juce::jmin (180, sourceChooser.getWidth())));
    }

    area.removeFromTop (8);
    // The two views share the height that is left after their two 22 px captions. For 300 px left,
    // viewsHeight is 256, the rows view gets 153 px, and the skipped view gets the remaining 103
    // px.
    const auto viewsHeight = area.getHeight() - 2 * 22;
    rowsCaption.setBounds (area.removeFromTop (22));
    rowsView.setBounds (area.removeFromTop (viewsHeight * 3 / 5));
    skippedCaption.setBounds (area.removeFromTop (22));
    skippedView.setBounds (area);
}

} // namespace spanmark
