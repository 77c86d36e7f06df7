#pragma once

#include "TestHelpers.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace spanmark::test
{
/** True when components can be put on a desktop (a display is there, as under xvfb-run). */
inline bool hasDisplay()
{
    return ! juce::Desktop::getInstance().getDisplays().displays.isEmpty();
}

/** The JUCE-drawn message boxes currently open, oldest first. */
inline std::vector<juce::AlertWindow*> openAlertWindows()
{
    std::vector<juce::AlertWindow*> alerts;

    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            alerts.push_back (alert);

    return alerts;
}

/** Closes every open message box as its button would, and lets JUCE delete them. */
inline void dismissAlertWindows()
{
    for (auto* alert : openAlertWindows())
        alert->exitModalState (0);

    dispatchPendingMessages();
}

/** The message of a JUCE-drawn box: its accessible description is "<title>. <message>". */
inline juce::String alertMessage (const juce::AlertWindow& alert)
{
    return alert.getDescription().fromFirstOccurrenceOf (alert.getName() + ". ", false, false);
}
} // namespace spanmark::test
