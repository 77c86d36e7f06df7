#include "ui/document/SaveTargets.h"

#include <utility>

namespace spanmark
{
namespace
{
    /** Whether the name ends in a dot and 1 to 4 ASCII letters, as extensions do. */
    bool endsInExtensionLikeText (const juce::String& fileName)
    {
        const auto dot = fileName.lastIndexOfChar ('.');

        // A leading dot names a hidden file; it is no extension.
        if (dot <= 0)
            return false;

        const auto extension = fileName.substring (dot + 1);
        return extension.length() >= 1 && extension.length() <= 4
               && extension.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    }
} // namespace

juce::File withRequiredExtension (const juce::File& chosen, const juce::String& extensions)
{
    // hasFileExtension ignores case, so a name the user typed in capitals is kept as typed.
    if (chosen == juce::File() || chosen.hasFileExtension (extensions))
        return chosen;

    const auto extension = juce::StringArray::fromTokens (extensions, ";", {})[0];
    const auto name = chosen.getFileName();
    const auto stem = endsInExtensionLikeText (name) ? name.upToLastOccurrenceOf (".", false, false) : name;

    return chosen.getSiblingFile (stem + extension);
}

void writeToSaveTarget (const juce::File& chosen, const juce::String& extensions, std::function<void (const juce::File& target)> write)
{
    if (chosen == juce::File() || write == nullptr)
        return;

    const auto target = withRequiredExtension (chosen, extensions);

    if (target == chosen || ! target.exists())
    {
        write (target);
        return;
    }

    const auto options = juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::WarningIcon)
                             .withTitle ("Replace File?")
                             .withMessage (juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x9c")) + target.getFileName()
                                           + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x9d already exists. Do you want to replace it?")))
                             .withButton ("Replace")
                             .withButton ("Cancel");

    // The buttons return 1 and 0 (Cancel, also Escape).
    juce::AlertWindow::showAsync (options, [target, write = std::move (write)] (int result)
                                  {
                                      if (result == 1)
                                          write (target); });
}
} // namespace spanmark
