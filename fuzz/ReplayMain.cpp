/*  Runs a fuzz target over files and folders of inputs, without libFuzzer: the tests use it to
    check every seed and every input that once failed, in the normal and the sanitizer builds.
*/

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size);

int main (int argc, char** argv)
{
    juce::Array<juce::File> inputs;

    for (int i = 1; i < argc; ++i)
    {
        const juce::File path (juce::File::getCurrentWorkingDirectory().getChildFile (argv[i]));

        if (path.isDirectory())
            inputs.addArray (path.findChildFiles (juce::File::findFiles, true));
        else if (path.existsAsFile())
            inputs.add (path);
        else
        {
            std::fprintf (stderr, "replay: no such file or folder: %s\n", argv[i]);
            return 1;
        }
    }

    inputs.sort();

    for (const auto& file : inputs)
    {
        juce::MemoryBlock bytes;

        if (! file.loadFileAsData (bytes))
        {
            std::fprintf (stderr, "replay: cannot read %s\n", file.getFullPathName().toRawUTF8());
            return 1;
        }

        std::printf ("replay: %s\n", file.getFileName().toRawUTF8());
        std::fflush (stdout);
        LLVMFuzzerTestOneInput (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
    }

    if (inputs.isEmpty())
    {
        std::fprintf (stderr, "replay: no inputs\n");
        return 1;
    }

    std::printf ("replay: %d inputs ran without a fault\n", inputs.size());
    return 0;
}
