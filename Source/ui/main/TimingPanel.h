#pragma once

#include "ui/main/MainLayout.h"
#include "ui/main/MainPanel.h"
#include "ui/main/SegmentEditing.h"
#include "ui/main/StepperTextEditor.h"

namespace spanmark
{
/** The input-mode row and the timing row of the main window: the switch between timecode and
    duration input, the start and end timecodes, the duration and the frame rate of the selected
    segment.
*/
class TimingPanel final : public MainPanel
{
public:
    /** Builds the controls; their edits go to the session through editing. */
    explicit TimingPanel (SegmentEditing& editing);
    ~TimingPanel() override;

    /** Takes its rows and places the controls in them, from the main layout. */
    void setLayout (const MainLayout& layout);

    /** During a refresh, shows the selected segment: its times, frame rate and input mode, and
        which inputs its calculation uses. startFollowsChain: the segment starts where the chain
        before it ends, so its start is shown but not typed.
    */
    void showSegment (const SegmentData& segment, bool startFollowsChain);

private:
    void toggleDurationInput();
    void setUpAccessibility();

    SegmentEditing& editing;

    juce::Label inputModeLabel;
    juce::Label startLabel;
    juce::Label endLabel;
    juce::Label durationLabel;
    juce::Label fpsLabel;
    StepperTextEditor startEditor;
    StepperTextEditor endEditor;
    StepperTextEditor durationEditor;
    juce::ComboBox fpsCombo;
    juce::TextButton inputModeButton { "Switch to Duration" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimingPanel)
};
} // namespace spanmark
