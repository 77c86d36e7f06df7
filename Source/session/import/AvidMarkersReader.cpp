/*
 * Recognises and reads tab-separated Avid marker lines, taking each timecode from the second field
 * and its name from the fifth. Blank lines are passed over. A line with fewer than five fields or
 * with no timecode in the second field becomes a skip that records its line number and the reason.
 */
#include "session/import/AvidMarkersReader.h"

namespace spanmark::markers
{

bool isAvidMarkerLine (View text)
{
    const auto fields = split (text, '\t');
    return fields.size() >= 5 && isTimecodeToken (trim (fields[1]));
}

void readAvidMarkers (const std::vector<Line>& lines, Collected& collected)
{
    for (const auto& line : lines)
    {
        if (trim (line.text).empty())
            continue;

        const auto fields = split (line.text, '\t');

        if (fields.size() < 5)
        {
            collected.skips.push_back ({ line.number, "not a marker line: expected user, timecode, track, colour and comment separated by tabs" });
            continue;
        }

        const auto timecode = trim (fields[1]);

        if (! isTimecodeToken (timecode))
        {
            collected.skips.push_back ({ line.number, quoted (timecode) + " is not a timecode" });
            continue;
        }

        // The trimmed comment field names the candidate; any fields after the fifth are ignored.
        addCandidate (collected, line.number, timecode, toString (trim (fields[4])));
    }
}

} // namespace spanmark::markers
