#include "ui/document/UserManual.h"

namespace spanmark
{
juce::File findUserManualIn (const juce::File& executableDirectory)
{
    // An empty directory would turn the candidates into paths under the file system's root.
    if (executableDirectory == juce::File())
        return {};

    const juce::File candidates[] = {
        executableDirectory.getChildFile ("Resources").getChildFile (userManualFileName),
        executableDirectory.getChildFile (userManualFileName),
    };

    for (const auto& candidate : candidates)
        if (candidate.existsAsFile())
            return candidate;

    return {};
}

} // namespace spanmark
