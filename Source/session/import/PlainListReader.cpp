/*
 * Turns a plain list into label candidates: each line's first free-standing timecode becomes a
 * candidate, named by the text before and after it with the marks that set it off stripped away.
 * addCandidate notes any ';' in the token, so a single semicolon label marks the whole list as
 * drop-frame.
 */
#include "session/import/PlainListReader.h"

namespace spanmark::markers
{

namespace
{
    /** Trims spaces and the dashes, colons and similar marks that set a name off a timecode. */
    View trimName (View text) noexcept
    {
        const auto isMark = [] (char c)
        { return isSpace (c) || c == '-' || c == ',' || c == ';' || c == ':' || c == '|' || c == '='; };

        // En and em dashes (UTF-8 E2 80 93 / E2 80 94) set names off too.
        const auto dashAt = [] (View t, size_t pos)
        { return t.size() >= pos + 3 && t[pos] == '\xe2' && t[pos + 1] == '\x80' && (t[pos + 2] == '\x93' || t[pos + 2] == '\x94'); };

        // The loop repeats because marks and dashes can follow one another, as a space, a hyphen
        // and an en dash in a row.
        for (;;)
        {
            if (! text.empty() && isMark (text.front()))
                text.remove_prefix (1);
            else if (dashAt (text, 0))
                text.remove_prefix (3);
            else
                break;
        }

        for (;;)
        {
            if (! text.empty() && isMark (text.back()))
                text.remove_suffix (1);
            else if (text.size() >= 3 && dashAt (text, text.size() - 3))
                text.remove_suffix (3);
            else
                break;
        }

        return text;
    }
} // namespace

bool readPlainList (const std::vector<Line>& lines, Collected& collected)
{
    for (const auto& line : lines)
    {
        size_t pos = 0;
        const auto token = findTimecodeToken (line.text, pos);

        if (token.empty())
            continue;

        const auto before = trimName (line.text.substr (0, pos));
        const auto after = trimName (line.text.substr (pos + token.size()));
        auto name = toString (before);

        // Both sides of the timecode are kept: "Chorus: 01:00:20:00 (alt)" is named "Chorus
        // (alt)", and a line holding only a timecode gets an empty name.
        if (! before.empty() && ! after.empty())
            name << " ";

        name << toString (after);
        addCandidate (collected, line.number, token, name);
    }

    return ! collected.candidates.empty();
}

} // namespace spanmark::markers
