#include "session/io/AtomicFile.h"

namespace spanmark
{

bool writeFileAtomically (const juce::File& target, const void* data, size_t numBytes)
{
    if (target == juce::File() || target.isDirectory())
        return false;

    // The temporary file lies beside the target so that the final rename stays on one volume and
    // replaces the target in one step. Its destructor removes it when it was not moved into place.
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    {
        // No buffering: each write goes straight to the file, so a short write (disk full, size
        // limit) is seen here rather than lost in a flush whose result nobody can check.
        juce::FileOutputStream out (temporary.getFile(), 0);

        if (out.failedToOpen())
            return false;

        const auto written = numBytes == 0 || out.write (data, numBytes);
        out.flush(); // also syncs the file to disk

        if (! written || out.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}

} // namespace spanmark
