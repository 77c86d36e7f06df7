#pragma once

#include <juce_core/juce_core.h>

namespace spanmark
{

/** Writes bytes to a file so that the file is either replaced whole or left as it was.

    The bytes go to a hidden temporary file beside the target, unbuffered, are flushed to disk,
    and the temporary file then replaces the target in one rename. An existing target's
    permissions are given to the new file. Fails when anything failed (the folder cannot be
    written, a short write such as a full disk, the target is a folder, no target was given),
    with the reason in a few lower-case words; an existing target is then left exactly as it
    was and the temporary file is removed. A missing target is created. Every file Spanmark
    writes goes through here.
*/
juce::Result writeFileAtomically (const juce::File& target, const void* data, size_t numBytes);

} // namespace spanmark
