#pragma once

#include "NumberText.h"

#include <juce_core/juce_core.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

/*  Internal to the timing engine: builds a text in one growing buffer and makes one juce::String
    of it, instead of a new juce::String for every piece (juce::String grows by exactly what is
    appended and measures itself on every append).
*/
namespace spanmark::detail
{

class TextBuilder final
{
public:
    explicit TextBuilder (size_t expectedBytes = 96) { buffer.reserve (expectedBytes); }

    TextBuilder& add (const char* ascii)
    {
        buffer.append (ascii);
        return *this;
    }

    TextBuilder& add (const juce::String& text)
    {
        buffer.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
        return *this;
    }

    TextBuilder& add (char c)
    {
        buffer.push_back (c);
        return *this;
    }

    TextBuilder& add (std::int64_t number)
    {
        char digits[24];
        const auto result = std::to_chars (digits, digits + sizeof (digits), number);
        buffer.append (digits, result.ptr);
        return *this;
    }

    TextBuilder& add (int number) { return add (static_cast<std::int64_t> (number)); }

    /** A number with the given count of decimals (formatFixed). */
    TextBuilder& addFixed (double value, int decimals)
    {
        char digits[maxFixedChars];
        buffer.append (digits, writeFixed (digits, value, decimals));
        return *this;
    }

    juce::String toString() const
    {
        const auto* start = buffer.data();
        return juce::String (juce::CharPointer_UTF8 (start), juce::CharPointer_UTF8 (start + buffer.size()));
    }

    const std::string& raw() const noexcept { return buffer; }
    void clear() noexcept { buffer.clear(); }

private:
    std::string buffer;
};

} // namespace spanmark::detail

namespace spanmark
{
struct FrameRate;
}

namespace spanmark::detail
{

/** noteValueText, appended; when the text is not empty and blankBefore is set, a blank first.
    Returns whether anything was appended.
*/
bool appendNoteValue (TextBuilder& text, double fraction, double tempo, const FrameRate& rate, bool blankBefore);

/** beatsText, appended. */
void appendBeats (TextBuilder& text, double beats);

/** secondsText, appended. */
void appendSeconds (TextBuilder& text, double seconds);

} // namespace spanmark::detail
