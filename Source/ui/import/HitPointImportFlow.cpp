/*
 * Puts up a non-blocking warning box titled Import Hit Points that shows the given refusal
 * message.
 */
#include "ui/import/HitPointImportFlow.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace spanmark
{

void showHitPointImportRefusal (const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Import Hit Points", message);
}

} // namespace spanmark
