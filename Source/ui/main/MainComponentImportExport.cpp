#include "ui/main/MainComponent.h"

#include "session/io/SessionFile.h"
#include "session/io/TextDecoding.h"
#include "theme/Theme.h"
#include "ui/document/SaveTargets.h"
#include "ui/export/CsvExportFlow.h"
#include "ui/export/TempoMapExportFlow.h"
#include "ui/import/HitPointImportFlow.h"

#include <utility>

namespace spanmark
{
namespace palette = theme::palette;

//==============================================================================
void MainComponent::exportCsv()
{
    const auto startFile = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                               .getChildFile ("spanmark_export.csv");

    // Replacing a chooser whose dialog is still open closes that dialog; its callback never runs.
    csvChooser = std::make_unique<juce::FileChooser> ("Export CSV", startFile, "*.csv", true);

    const auto chooserFlags = juce::FileBrowserComponent::saveMode
                              | juce::FileBrowserComponent::canSelectFiles
                              | juce::FileBrowserComponent::warnAboutOverwriting;

    csvChooser->launchAsync (chooserFlags,
                             [safeThis = juce::Component::SafePointer<MainComponent> (this)] (const juce::FileChooser& chooser)
                             {
                                 if (safeThis == nullptr)
                                     return;

                                 // The result is taken before the chooser is released.
                                 const auto chosen = chooser.getResult();
                                 safeThis->csvChooser.reset();

                                 // A name the extension changed is asked about when it exists.
                                 writeToSaveTarget (chosen, ".csv", [safeThis] (const juce::File& target)
                                                    {
                                                        if (safeThis != nullptr)
                                                            finishCsvExport (target, safeThis->appState, showCsvExportFailure); });
                             });
}

//==============================================================================
void MainComponent::importHitPoints()
{
    // Replacing a chooser whose dialog is still open closes that dialog; its callback never runs.
    importChooser = std::make_unique<juce::FileChooser> ("Import Hit Points",
                                                         juce::File::getSpecialLocation (juce::File::userDocumentsDirectory),
                                                         "*",
                                                         true);

    const auto chooserFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

    importChooser->launchAsync (chooserFlags,
                                [safeThis = juce::Component::SafePointer<MainComponent> (this)] (const juce::FileChooser& chooser)
                                {
                                    if (safeThis == nullptr)
                                        return;

                                    const auto chosen = chooser.getResult();
                                    safeThis->importChooser.reset();

                                    if (chosen != juce::File())
                                        safeThis->importHitPointsFromFile (chosen);
                                });
}

void MainComponent::importHitPointsFromFile (const juce::File& file)
{
    auto loaded = loadMarkerFileBytes (file);

    if (loaded.problem.isNotEmpty())
    {
        showHitPointImportRefusal (loaded.problem);
        return;
    }

    showHitPointImport (file.getFileName(), std::move (loaded.bytes));
}

void MainComponent::pasteHitPoints()
{
    // The clipboard obeys the limits a file does.
    const auto text = makeWellFormed (juce::SystemClipboard::getTextFromClipboard());
    juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());

    if (const auto problem = markerBytesProblem (bytes, clipboardSourceName); problem.isNotEmpty())
    {
        showHitPointImportRefusal (problem);
        return;
    }

    showHitPointImport (clipboardSourceName, std::move (bytes));
}

bool MainComponent::showHitPointImport (const juce::String& sourceName, juce::MemoryBlock bytes)
{
    closeHitPointImport();

    const juce::Component::SafePointer<MainComponent> safeThis (this);

    auto content = std::make_unique<HitPointImportComponent> (
        sourceName,
        std::move (bytes),
        appState.getSelectedSegment(),
        [safeThis] (std::vector<SegmentData> segments)
        {
            if (safeThis == nullptr)
                return;

            // A new untitled session: Save must not write the markers over the session's file.
            safeThis->sessionController.replaceWithUntitledSession (std::move (segments));
            safeThis->closeHitPointImport();
        },
        [safeThis]
        {
            if (safeThis != nullptr)
                safeThis->closeHitPointImport();
        });

    // A source read at once that holds nothing is refused before any window opens; one read on
    // a worker closes its window when it turns out to hold nothing.
    if (! content->isReading() && content->getImport().hits.empty())
    {
        const auto& import = content->getImport();
        showHitPointImportRefusal (import.refusal.isNotEmpty() ? import.refusal : noHitPointsMessage (sourceName));
        return false;
    }

    content->onNothingToImport = [safeThis] (const juce::String& message)
    {
        if (safeThis != nullptr)
            safeThis->closeHitPointImport();

        showHitPointImportRefusal (message);
    };

    juce::DialogWindow::LaunchOptions options;
    options.content.setOwned (content.release());
    options.dialogTitle = "Import Hit Points";
    options.dialogBackgroundColour = palette::background;
    options.componentToCentreAround = this;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;

    importWindow = options.launchAsync();

    if (auto* window = importWindow.getComponent())
        window->setLookAndFeel (&appLookAndFeel);

    return true;
}

HitPointImportComponent* MainComponent::getHitPointImportContent() const
{
    if (auto* window = importWindow.getComponent())
        return dynamic_cast<HitPointImportComponent*> (window->getContentComponent());

    return nullptr;
}

void MainComponent::closeHitPointImport()
{
    // The window deletes itself once out of its modal state (later, on the message thread), so
    // this is safe from inside one of its own buttons.
    if (auto* window = importWindow.getComponent())
        window->exitModalState (0);

    importWindow = nullptr;
}

void MainComponent::exportTempoMap()
{
    if (! hasTempoMapToExport (appState))
    {
        showTempoMapExportResult ({ TempoMapExportOutcome::NothingToExport, {} });
        return;
    }

    const auto startFile = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                               .getChildFile ("spanmark_tempo_map.mid");

    // Replacing a chooser whose dialog is still open closes that dialog; its callback never runs.
    tempoMapChooser = std::make_unique<juce::FileChooser> ("Export Tempo Map", startFile, "*.mid;*.midi", true);

    const auto chooserFlags = juce::FileBrowserComponent::saveMode
                              | juce::FileBrowserComponent::canSelectFiles
                              | juce::FileBrowserComponent::warnAboutOverwriting;

    tempoMapChooser->launchAsync (chooserFlags,
                                  [safeThis = juce::Component::SafePointer<MainComponent> (this)] (const juce::FileChooser& chooser)
                                  {
                                      if (safeThis == nullptr)
                                          return;

                                      // The result is taken before the chooser is released.
                                      const auto chosen = chooser.getResult();
                                      safeThis->tempoMapChooser.reset();

                                      // A name the extension changed is asked about when it exists.
                                      writeToSaveTarget (chosen, ".mid;.midi", [safeThis] (const juce::File& target)
                                                         {
                                                             if (safeThis != nullptr)
                                                                 showTempoMapExportResult (finishTempoMapExport (target, safeThis->appState)); });
                                  });
}
} // namespace spanmark
