#pragma once

#include "session/import/HitPointImport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace spanmark
{

/** The import window's content: what was found in a marker list, and Import or Cancel.

    It shows the source's name (file name or "Clipboard"), the format found, the number of hits,
    the first rows (timecode and name), the first 200 skipped lines with their reasons and the
    frame rate. The rate is fixed when the file says it; otherwise a chooser offers the table's
    rates (only the drop-frame ones when the labels use ';' or the EDL says DROP FRAME), starting
    at the selected segment's rate, and choosing one reads the source again at it. A file with
    both locators and cuts gets a "Hit points from" chooser ("Locators", "Cuts", "Both").

    A source larger than backgroundReadBytes is read on a worker thread: meanwhile the format
    reads "Reading…", Import is disabled and Cancel works at once (the worker's result is then
    dropped).

    "Import" hands the segments to onImport and "Cancel" calls onCancel; the component changes
    nothing itself.
*/
class HitPointImportComponent final : public juce::Component
{
public:
    /** Receives the segments that replace the session. */
    using ImportHandler = std::function<void (std::vector<SegmentData>)>;

    /** Reads a marker file's bytes (see readHitPointBytes), with the prototype's rate as the
        fallback: at once, or on a worker when they are larger than backgroundReadBytes. The
        prototype (the selected segment) gives the new segments their meter, tempo, bars and modes.
    */
    HitPointImportComponent (const juce::String& sourceName,
                             juce::MemoryBlock bytes,
                             const SegmentData& prototype,
                             ImportHandler onImport,
                             std::function<void()> onCancel);

    /** Reads a marker list's text, as the clipboard's is read. */
    HitPointImportComponent (const juce::String& sourceName,
                             const juce::String& text,
                             const SegmentData& prototype,
                             ImportHandler onImport,
                             std::function<void()> onCancel);

    ~HitPointImportComponent() override;

    //==============================================================================
    /** What the text was read as, at the rate shown. */
    const HitPointImport& getImport() const noexcept { return import; }

    /** Reads the text again at a rate from the chooser, as choosing it does; ignored while the
        rate comes from the file or the label is not offered.
    */
    void chooseFrameRate (const juce::String& label);

    /** The rates the chooser offers; empty while the rate comes from the file. */
    juce::StringArray getOfferedFrameRates() const;

    /** Takes the hits from the locators, the cuts or both, as the "Hit points from" chooser does;
        ignored when the file does not hold both.
    */
    void chooseHitSource (HitSource source);

    /** Whether a worker is still reading the source. */
    bool isReading() const noexcept { return reading; }

    /** Called on the message thread when a read on the worker finds nothing to import, with the
        warning to show (the refusal, or "No hit points were found in <source name>.").
    */
    std::function<void (const juce::String&)> onNothingToImport;

    /** The text of the first rows, one "timecode  name" line per hit. */
    juce::String getRowsText() const { return rowsView.getText(); }

    /** The skipped lines, one per line, or "None". */
    juce::String getSkippedText() const { return skippedView.getText(); }

    /** The "<label>: <value>" summary lines (file, format, hit points, frame rate). */
    juce::String getSummaryText() const;

    juce::Button& getImportButton() noexcept { return importButton; }
    juce::Button& getCancelButton() noexcept { return cancelButton; }

    /** The rows shown at most. */
    static constexpr int maxRowsShown = 200;

    /** The skipped lines shown at most; "… and N more" follows them. */
    static constexpr int maxSkippedShown = 200;

    /** Sources larger than this are read on a worker thread: 1 MiB. */
    static constexpr size_t backgroundReadBytes = 1024 * 1024;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void read (const juce::String& fallbackFrameRateLabel);
    void finishReading (HitPointImport result);
    void refresh();

    juce::String sourceName;
    std::shared_ptr<const juce::MemoryBlock> bytes;
    SegmentData prototype;
    ImportHandler onImport;
    std::function<void()> onCancel;
    HitPointImport import;
    HitSource hitSource = HitSource::Locators;
    bool reading = false;
    std::shared_ptr<std::atomic<bool>> readCancelled;

    juce::Label sourceCaption, sourceValue;
    juce::Label formatCaption, formatValue;
    juce::Label hitsCaption, hitsValue;
    juce::Label rateCaption, rateValue;
    juce::ComboBox rateChooser;
    juce::Label sourceChoiceCaption;
    juce::ComboBox sourceChooser;
    juce::Label rowsCaption, skippedCaption;
    juce::TextEditor rowsView, skippedView;
    juce::TextButton importButton { "Import" };
    juce::TextButton cancelButton { "Cancel" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HitPointImportComponent)
};

} // namespace spanmark
