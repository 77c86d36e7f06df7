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

        while (! text.empty() && isMark (text.front()))
            text.remove_prefix (1);

        while (! text.empty() && isMark (text.back()))
            text.remove_suffix (1);

        // En and em dashes (UTF-8 E2 80 93 / E2 80 94) set names off too.
        for (const View dash : { View ("\xe2\x80\x93"), View ("\xe2\x80\x94") })
        {
            if (startsWith (text, dash))
                return trimName (text.substr (dash.size()));

            if (text.size() >= dash.size() && text.substr (text.size() - dash.size()) == dash)
                return trimName (text.substr (0, text.size() - dash.size()));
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

        if (! before.empty() && ! after.empty())
            name << " ";

        name << toString (after);
        addCandidate (collected, line.number, token, name);
    }

    return ! collected.candidates.empty();
}

} // namespace spanmark::markers
