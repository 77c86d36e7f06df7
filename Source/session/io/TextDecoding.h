#pragma once

#include <juce_core/juce_core.h>

/*  Text from outside the program (files, the clipboard, typed names) enters the session through
    these functions, so every text the session holds is well-formed UTF-8. A juce::String can hold
    malformed UTF-8 (an overlong sequence such as C1 BE is accepted by JUCE's own check); other
    code then disagrees about its length, and what is written from it can lose bytes.
*/
namespace spanmark
{

/** Decodes bytes read from a file or the clipboard.

    - A UTF-16 byte-order mark (FF FE little-endian, FE FF big-endian) selects UTF-16; an unpaired
      surrogate becomes U+FFFD and an odd last byte is ignored.
    - Otherwise the bytes are read as UTF-8 (a UTF-8 byte-order mark is skipped). Only well-formed
      sequences count (no overlong forms, no surrogates, nothing above U+10FFFF); every other byte
      is read as a Windows-1252 character, so a file saved in Windows-1252 reads correctly too.
    - NUL characters are dropped.
*/
juce::String decodeExternalText (const void* data, size_t numBytes);

/** The same strict reading applied to a string's own UTF-8 bytes: a well-formed string comes back
    unchanged, and each malformed byte is read as a Windows-1252 character.
*/
juce::String makeWellFormed (const juce::String& text);

/** True when bytes are not text: they hold a NUL byte, or more than one byte in twenty of the
    first 64 KiB is a control character other than tab, line feed, form feed and carriage return.
    UTF-16 with a byte-order mark counts as text.
*/
bool looksLikeBinary (const void* data, size_t numBytes);

} // namespace spanmark
