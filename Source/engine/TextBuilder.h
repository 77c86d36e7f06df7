#pragma once

#include "engine/NumberText.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

/*  Internal to the timing engine: builds a text in one growing buffer and makes one juce::String
    of it, instead of a new juce::String for every piece (juce::String grows by exactly what is
    appended and measures itself on every append).
*/
namespace spanmark::detail
{

class TextBuilder final
{
public:
    /** Texts up to the inline capacity need no allocation of the builder's own. */
    explicit TextBuilder (size_t expectedBytes = 0) { reserve (expectedBytes); }

    TextBuilder& add (const char* ascii) { return append (ascii, std::strlen (ascii)); }

    TextBuilder& add (const juce::String& text)
    {
        const auto* utf8 = text.toRawUTF8();
        return append (utf8, std::strlen (utf8));
    }

    TextBuilder& add (char c) { return append (&c, 1); }

    TextBuilder& add (std::int64_t number)
    {
        char digits[24];
        const auto result = std::to_chars (digits, digits + sizeof (digits), number);
        return append (digits, static_cast<size_t> (result.ptr - digits));
    }

    TextBuilder& add (int number) { return add (static_cast<std::int64_t> (number)); }

    /** A number with the given count of decimals (formatFixed). */
    TextBuilder& addFixed (double value, int decimals)
    {
        char digits[maxFixedChars];
        return append (digits, static_cast<size_t> (writeFixed (digits, value, decimals) - digits));
    }

    juce::String toString() const
    {
        return juce::String (juce::CharPointer_UTF8 (data), juce::CharPointer_UTF8 (data + size));
    }

    void clear() noexcept { size = 0; }

private:
    static constexpr size_t inlineCapacity = 256;

    char inlineBuffer[inlineCapacity];
    juce::HeapBlock<char> heapBuffer;
    char* data = inlineBuffer;
    size_t size = 0;
    size_t capacity = inlineCapacity;

    void reserve (size_t bytes)
    {
        if (bytes <= capacity)
            return;

        juce::HeapBlock<char> grown (bytes);
        std::memcpy (grown.get(), data, size);
        heapBuffer = std::move (grown);
        data = heapBuffer.get();
        capacity = bytes;
    }

    TextBuilder& append (const char* bytes, size_t count)
    {
        if (size + count > capacity)
            reserve (std::max (size + count, 2 * capacity));

        std::memcpy (data + size, bytes, count);
        size += count;
        return *this;
    }

    JUCE_DECLARE_NON_COPYABLE (TextBuilder)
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
bool appendNoteValue (TextBuilder& text, double fraction, double tempo, const FrameRate& rate, int timeSigDenominator, bool blankBefore);

/** beatsText, appended. */
void appendBeats (TextBuilder& text, double beats);

/** secondsText, appended. */
void appendSeconds (TextBuilder& text, double seconds);

} // namespace spanmark::detail
