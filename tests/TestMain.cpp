#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // Without a JUCEApplication, Xlib's default error handler would end the process on harmless
    // errors (for example BadAtom with no window manager); a null instance makes JUCE install its own.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase*
    { return nullptr; };

    // One message manager for the whole test process: change messages and async calls need it.
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
