#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // Without a JUCEApplication, Xlib's default error handler would end the process on harmless
    // errors (for example BadAtom with no window manager); a null instance makes JUCE install its own.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase*
    { return nullptr; };

    // JUCE loads Xlib when a window first needs it and unloads it at shutdown; what Xlib keeps for
    // the whole process (for example after a message box took the keyboard focus) would then look
    // leaked to LeakSanitizer. Keeping the library loaded keeps that memory reachable.
    dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NODELETE);

    // One message manager for the whole test process: change messages and async calls need it.
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
