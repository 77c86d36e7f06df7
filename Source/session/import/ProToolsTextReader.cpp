#include "session/import/ProToolsTextReader.h"

#include <algorithm>

namespace spanmark::markers
{

namespace
{
    /** A location in another unit than timecode: bars|beats, min:sec, samples or feet+frames. */
    bool isOtherLocationUnit (View location) noexcept
    {
        if (location.find ('|') != View::npos || location.find ('+') != View::npos)
            return true;

        if (allDigits (location))
            return true;

        const auto colon = location.find (':');
        return colon != View::npos && location.find ('.') != View::npos && location.find (':', colon + 1) == View::npos;
    }
} // namespace

void readProToolsText (const std::vector<Line>& lines, HitPointImport& result, Collected& collected)
{
    struct RateName
    {
        View name;
        const char* label;
        bool ntscFrameCount;
    };

    static constexpr RateName rateNames[] = {
        { "23.976 Frame", "23.976", true },
        { "24 Frame", "24", false },
        { "25 Frame", "25", false },
        { "29.97 Frame", "29.97", true },
        { "29.97 Drop Frame", "29.97 DF", false },
        { "30 Frame", "30", false },
        { "30 Drop Frame", "29.97 DF", false },
        { "48 Frame", "48", false },
        { "50 Frame", "50", false },
        { "59.94 Frame", "59.94", true },
        { "59.94 Drop Frame", "59.94 DF", false },
        { "60 Frame", "60", false },
    };

    constexpr View formatKey = "TIMECODE FORMAT:";
    size_t markersTitle = lines.size();

    for (size_t i = 0; i < lines.size(); ++i)
    {
        const auto text = trim (lines[i].text);

        if (startsWith (text, formatKey) && ! result.frameRateFromFile)
        {
            const auto value = trim (text.substr (formatKey.size()));
            const auto* known = std::find_if (std::begin (rateNames), std::end (rateNames), [value] (const RateName& r)
                                              { return r.name == value; });

            if (known == std::end (rateNames))
            {
                collected.skips.push_back ({ lines[i].number, "TIMECODE FORMAT " + quoted (value) + " is not known: the frame rate is " + result.frameRateLabel });
                continue;
            }

            result.frameRateFromFile = true;
            result.frameRateLabel = known->label;

            if (known->ntscFrameCount)
            {
                juce::String note;
                result.frameRateLabel = ntscFrameCountRate (known->label, note);

                if (note.isNotEmpty())
                    collected.skips.push_back ({ lines[i].number, "TIMECODE FORMAT " + quoted (value) + " " + note });
            }
        }
        else if (text == proToolsMarkersTitle)
        {
            markersTitle = i;
            break;
        }
    }

    auto i = markersTitle + 1;

    while (i < lines.size() && trim (lines[i].text).empty())
        ++i;

    if (i >= lines.size())
        return;

    std::vector<View> columns;

    for (const auto column : split (lines[i].text, '\t'))
        columns.push_back (trim (column));

    const auto indexOf = [&columns] (View name)
    {
        return static_cast<size_t> (std::find (columns.begin(), columns.end(), name) - columns.begin());
    };

    const auto locationColumn = indexOf ("LOCATION");
    const auto nameColumn = indexOf ("NAME");

    if (columns.empty() || columns.front() != "#" || locationColumn >= columns.size())
    {
        collected.skips.push_back ({ lines[i].number, "the markers listing has no column header with a LOCATION" });
        return;
    }

    // The listing runs to the first empty line.
    for (++i; i < lines.size() && ! trim (lines[i].text).empty(); ++i)
    {
        const auto fields = split (lines[i].text, '\t');
        const auto location = locationColumn < fields.size() ? trim (fields[locationColumn]) : View();

        if (location.empty())
        {
            collected.skips.push_back ({ lines[i].number, "the marker has no location" });
        }
        else if (isTimecodeToken (location))
        {
            const auto name = nameColumn < fields.size() ? trim (fields[nameColumn]) : View();
            addCandidate (collected, lines[i].number, location, toString (name));
        }
        else if (isOtherLocationUnit (location))
        {
            collected.skips.push_back ({ lines[i].number, "marker locations are not timecode: export the session info with timecode" });
        }
        else
        {
            collected.skips.push_back ({ lines[i].number, quoted (location) + " is not a timecode" });
        }
    }
}

} // namespace spanmark::markers
