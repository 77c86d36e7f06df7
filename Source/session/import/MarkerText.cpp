/*
 * Splits marker-list text into lines, fields and words, finds timecode-like tokens, reads them as
 * labels at a frame rate, and maps rate labels to their drop-frame and non-drop twins. Every split
 * returns views into the caller's text, so that text must outlive the lines, fields and words
 * built from it. findTimecodeToken and isTimecodeToken rest on matchTimecodeToken, which checks
 * only the shape; readLabel then checks digit counts and that the label exists at the rate.
 */
#include "session/import/MarkerText.h"

#include <algorithm>

namespace spanmark::markers
{

View trim (View text) noexcept
{
    // Only spaces, tabs, vertical tabs and form feeds count as space here, not CR or LF, which
    // splitLines has already removed.
    while (! text.empty() && isSpace (text.front()))
        text.remove_prefix (1);

    while (! text.empty() && isSpace (text.back()))
        text.remove_suffix (1);

    return text;
}

bool startsWith (View text, View prefix) noexcept
{
    return text.substr (0, prefix.size()) == prefix;
}

bool allDigits (View text) noexcept
{
    return ! text.empty() && std::all_of (text.begin(), text.end(), isDigit);
}

juce::String toString (View text)
{
    return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
}

juce::String quoted (View text)
{
    return "\"" + toString (text) + "\"";
}

std::vector<Line> splitLines (View text)
{
    std::vector<Line> lines;
    lines.reserve (static_cast<size_t> (std::count (text.begin(), text.end(), '\n')) + 1);

    size_t start = 0;
    auto number = 1;

    for (size_t i = 0; i < text.size(); ++i)
    {
        const auto c = text[i];

        if (c != '\n' && c != '\r')
            continue;

        lines.push_back ({ number++, text.substr (start, i - start) });

        // A CR followed by LF is one line end; without this skip the LF would yield an extra empty
        // line.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;

        start = i + 1;
    }

    // Text after the last line end is a line too; a text that ends with a line end adds no empty
    // last line.
    if (start < text.size())
        lines.push_back ({ number, text.substr (start) });

    return lines;
}

std::vector<View> split (View text, char separator)
{
    std::vector<View> fields;
    size_t start = 0;

    // Running up to i == size closes the last field, so an empty text gives one empty field and
    // "a,,b" gives "a", "" and "b".
    for (size_t i = 0; i <= text.size(); ++i)
    {
        if (i == text.size() || text[i] == separator)
        {
            fields.push_back (text.substr (start, i - start));
            start = i + 1;
        }
    }

    return fields;
}

std::vector<View> splitWords (View text)
{
    std::vector<View> words;
    size_t i = 0;

    while (i < text.size())
    {
        while (i < text.size() && isSpace (text[i]))
            ++i;

        const auto start = i;

        while (i < text.size() && ! isSpace (text[i]))
            ++i;

        if (i > start)
            words.push_back (text.substr (start, i - start));
    }

    return words;
}

//==============================================================================
size_t matchTimecodeToken (View text, size_t pos) noexcept
{
    auto i = pos;

    for (auto group = 0; group < 4; ++group)
    {
        if (group > 0)
        {
            if (i >= text.size() || ! isSeparator (text[i]))
                return 0;

            ++i;
        }

        const auto start = i;

        while (i < text.size() && isDigit (text[i]))
            ++i;

        if (i == start)
            return 0;
    }

    // The '.' is taken only when a digit follows it, so "01:00:00:00." matches without its dot.
    if (i + 1 < text.size() && text[i] == '.' && isDigit (text[i + 1]))
    {
        ++i;

        while (i < text.size() && isDigit (text[i]))
            ++i;
    }

    return i - pos;
}

bool isTimecodeToken (View text) noexcept
{
    return ! text.empty() && matchTimecodeToken (text, 0) == text.size();
}

View findTimecodeToken (View text, size_t& pos) noexcept
{
    for (size_t i = 0; i < text.size(); ++i)
    {
        // A start right after a digit or separator would be the tail of a longer run, so in
        // "1:2:3:4:5" only offset 0 is tried, and it fails below because a ':' follows its match.
        if (! isDigit (text[i]) || (i > 0 && (isDigit (text[i - 1]) || isSeparator (text[i - 1]))))
            continue;

        const auto length = matchTimecodeToken (text, i);

        if (length == 0)
            continue;

        const auto after = i + length;

        // A match followed by more digits or separators is part of a longer run, not a token on
        // its own.
        if (after < text.size() && (isDigit (text[after]) || isSeparator (text[after])))
            continue;

        pos = i;
        return text.substr (i, length);
    }

    return {};
}

bool readLabel (View token, const FrameRate& rate, ImportedHit& hit, juce::String& reason)
{
    const auto notATimecode = [&]
    {
        reason = quoted (token) + " is not a timecode";
        return false;
    };

    auto label = token.substr (0, token.find ('.'));
    int fields[4] = {};
    auto group = 0;
    size_t digits = 0;

    for (const auto c : label)
    {
        if (isSeparator (c))
        {
            // The first group may have one or two digits and every later one exactly two:
            // "1:00:00:00" passes, "01:0:00:00" does not.
            if (group == 0 ? (digits < 1 || digits > 2) : digits != 2)
                return notATimecode();

            ++group;
            digits = 0;
            continue;
        }

        if (! isDigit (c) || group > 3 || ++digits > 2)
            return notATimecode();

        fields[group] = fields[group] * 10 + (c - '0');
    }

    // Exactly four groups are needed, the last of two digits, so "01:00:00" and "01:00:00:0" are
    // refused.
    if (group != 3 || digits != 2)
        return notATimecode();

    const TimecodeFields parsed { fields[0], fields[1], fields[2], fields[3] };
    const auto text = formatTimecodeFields (parsed, rate.dropFrame);
    const auto seconds = timecodeToSeconds (text, rate);

    // The read-back test catches labels the rate's counting skips: such a label converts to
    // seconds that format back as a different label.
    if (parsed.minutes > 59 || parsed.seconds > 59 || parsed.frames >= nominalFrameCount (rate)
        || secondsToTimecode (seconds, rate) != text)
    {
        reason = quoted (token) + " is not a valid timecode at frame rate " + rate.label;
        return false;
    }

    hit.seconds = seconds;
    hit.timecode = text;
    return true;
}

//==============================================================================
bool hasFrameRate (const juce::String& label)
{
    return isKnownFrameRate (label);
}

juce::String dropFrameTwin (const juce::String& label)
{
    const auto rate = findFrameRate (label);

    if (rate.dropFrame)
        return rate.label;

    // A non-drop rate is matched by its nominal frame count: one counting 30 frames gives "29.97
    // DF", one counting 60 gives "59.94 DF".
    return nominalFrameCount (rate) > 45 ? "59.94 DF" : "29.97 DF";
}

juce::String ntscFrameCountRate (const juce::String& base, juce::String& note)
{
    const auto frameCount = base + " NDF";

    if (hasFrameRate (frameCount))
        return frameCount;

    note = "is read as " + base + ": this version has no " + frameCount + " rate";
    return base;
}

juce::String nonDropTwin (const juce::String& label)
{
    const auto rate = findFrameRate (label);

    if (! rate.dropFrame)
        return rate.label;

    const juce::String base = nominalFrameCount (rate) > 45 ? "59.94" : "29.97";
    juce::String unused;
    return ntscFrameCountRate (base, unused);
}

} // namespace spanmark::markers
