#pragma once

#include "theme/Palette.h"
#include "ui/main/MainLayout.h"
#include "ui/main/MainPanel.h"
#include "ui/main/ModeSelectorComponent.h"
#include "ui/main/SegmentEditing.h"
#include "ui/main/StepperTextEditor.h"

namespace spanmark
{
/** The calculation mode and the musical row of the main window: the mode selector, and the
    time signature, tempo and bars of the selected segment, the tempo and bars with step arrows.
*/
class MusicalPanel final : public MainPanel
{
public:
    /** Builds the controls; their edits go to the session through editing. */
    explicit MusicalPanel (SegmentEditing& editing);
    ~MusicalPanel() override;

    /** Takes its rows and places the controls in them, from the main layout. */
    void setLayout (const MainLayout& layout);

    /** During a refresh, shows the selected segment: its mode, meter, tempo and bars, and which
        inputs its calculation uses.
    */
    void showSegment (const SegmentData& segment);

private:
    void storeMode (CalcMode mode);
    void stepTempo (double delta, int undoGroup = 0);
    void stepBars (int delta, int undoGroup = 0);
    void setUpAccessibility();

    SegmentEditing& editing;

    juce::Label timeSignatureLabel;
    juce::Label tempoLabel;
    juce::Label barsLabel;
    StepperTextEditor numeratorEditor;
    StepperTextEditor tempoEditor;
    StepperTextEditor barsEditor;

    // Direction 0.75 points up, 0.25 down.
    juce::ArrowButton tempoUpButton { "Tempo Up", 0.75f, theme::palette::textSecondary.brighter (0.18f) };
    juce::ArrowButton tempoDownButton { "Tempo Down", 0.25f, theme::palette::textSecondary.brighter (0.18f) };
    juce::ArrowButton barsUpButton { "Bars Up", 0.75f, theme::palette::textSecondary.brighter (0.18f) };
    juce::ArrowButton barsDownButton { "Bars Down", 0.25f, theme::palette::textSecondary.brighter (0.18f) };

    juce::ComboBox denominatorCombo;
    ModeSelectorComponent modeSelector { [this] (CalcMode mode)
                                         { storeMode (mode); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MusicalPanel)
};
} // namespace spanmark
