#pragma once

#include "session/import/MarkerText.h"

#include <array>
#include <cstdint>
#include <string>

// The pieces of XML text the FCP XML scanner reads: names, spaces, UTF-8 and references, each
// read the way juce::XmlDocument reads it, so that the scanner gives the same texts as its tree.
namespace spanmark::markers::xml
{
/** The characters juce::XmlDocument reads as part of a name, below 128. */
inline constexpr auto nameChars = []
{
    std::array<bool, 256> table {};

    for (auto c = 0; c < 128; ++c)
        table[static_cast<size_t> (c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == ':' || c == '.';

    return table;
}();

/** Whether juce::XmlDocument reads the byte as part of a name; false for bytes from 128 up. */
inline bool isNameChar (char c) noexcept
{
    return nameChars[static_cast<unsigned char> (c)];
}

/** The whitespace juce::XmlDocument skips between tags and attributes. */
inline bool isXmlSpace (char c) noexcept
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

/** Whether a name equals a lower-case ASCII word, ignoring case. */
inline bool isName (View name, View lowerCaseWord) noexcept
{
    if (name.size() != lowerCaseWord.size())
        return false;

    for (size_t i = 0; i < name.size(); ++i)
    {
        const auto c = name[i];

        if ((c >= 'A' && c <= 'Z' ? static_cast<char> (c - 'A' + 'a') : c) != lowerCaseWord[i])
            return false;
    }

    return true;
}

/** The code point of the well-formed UTF-8 sequence at pos, and its length in bytes. */
juce::juce_wchar decodeUtf8 (View text, size_t pos, size_t& length) noexcept;

/** Whether the bytes are well-formed UTF-8 without NUL: no overlong forms, no surrogates,
    nothing above U+10FFFF (juce::XmlDocument would read any other byte differently).
*/
bool isWellFormedUtf8 (View text) noexcept;

/** Appends a code point as UTF-8. */
void appendUtf8 (std::string& out, std::uint32_t code);

/** The length of the reference at pos ('&') and the character it names; 0 for one that
    juce::XmlDocument would read otherwise than as that character (or could read past its
    end): only the five named ones, and character references of up to 8 digits to a
    Unicode character other than NUL.
*/
size_t readReference (View text, size_t pos, std::uint32_t& code) noexcept;

/** Whether every '&' between from and to starts a reference readReference reads. */
bool referencesAreReadable (View text, size_t from, size_t to) noexcept;

/** The text as juce::String::trim() gives it, without building the untrimmed string when
    the ends are plain ASCII.
*/
juce::String trimmed (View text);

} // namespace spanmark::markers::xml
