#include "MainWindow.h"

namespace spanmark
{
MainWindow::MainWindow (const juce::String& title)
    // Not on the desktop yet: on Linux, switching an on-desktop window to the native title bar
    // or making it resizable recreates its peer and maps it, so a small blank window would flash
    // up at the screen's corner before it is configured.
    : juce::DocumentWindow (title, juce::Colours::black, juce::DocumentWindow::allButtons, false)
{
}

void MainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}
} // namespace spanmark
