#include "session/io/AtomicFile.h"

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    #include <sys/stat.h>
#endif

namespace spanmark
{

namespace
{
    /** A system's error text as part of a sentence: "No space left on device" reads as
        "no space left on device".
    */
    juce::String asReason (const juce::String& message, const char* fallback)
    {
        const auto text = message.trim();

        if (text.isEmpty())
            return fallback;

        return text.substring (0, 1).toLowerCase() + text.substring (1);
    }

    /** Gives the new file the permissions of the file it replaces. */
    void copyPermissions (const juce::File& from, const juce::File& to)
    {
#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
        struct stat existing;

        if (::stat (from.getFullPathName().toRawUTF8(), &existing) == 0 && S_ISREG (existing.st_mode))
            ::chmod (to.getFullPathName().toRawUTF8(), existing.st_mode & 07777);
#else
        juce::ignoreUnused (from, to);
#endif
    }
} // namespace

juce::Result writeFileAtomically (const juce::File& target, const void* data, size_t numBytes)
{
    if (target == juce::File())
        return juce::Result::fail ("no file was given");

    if (target.isDirectory())
        return juce::Result::fail (target.getFileName() + " is a folder");

    // The temporary file lies beside the target so that the final rename stays on one volume and
    // replaces the target in one step. Its destructor removes it when it was not moved into place.
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    {
        // No buffering: each write goes straight to the file, so a short write (disk full, size
        // limit) is seen here rather than lost in a flush whose result nobody can check.
        juce::FileOutputStream out (temporary.getFile(), 0);

        if (out.failedToOpen())
            return juce::Result::fail (asReason (out.getStatus().getErrorMessage(), "the folder cannot be written"));

        const auto written = numBytes == 0 || out.write (data, numBytes);
        out.flush(); // also syncs the file to disk

        if (! written || out.getStatus().failed())
            return juce::Result::fail (asReason (out.getStatus().getErrorMessage(), "not every byte could be written"));
    }

    if (target.existsAsFile())
        copyPermissions (target, temporary.getFile());

    if (! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail (target.getFileName() + " could not be replaced");

    return juce::Result::ok();
}

} // namespace spanmark
