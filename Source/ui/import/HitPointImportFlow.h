#pragma once

#include "session/import/HitPointImport.h"

#include <juce_core/juce_core.h>

namespace spanmark
{

/** Shows why a file or the clipboard is not imported, as an asynchronous warning box. */
void showHitPointImportRefusal (const juce::String& message);

} // namespace spanmark
