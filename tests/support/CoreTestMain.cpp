#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // One message manager for the whole test process: the session's change messages need it.
    // Nothing here opens a window, so no display is needed.
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
