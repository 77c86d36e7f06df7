/*
 * Reads Pro Tools session info text in two passes over the same lines. The header pass, which runs
 * up to the markers title, collects the sample rate, the session start as the origin of timed
 * candidates, and the frame rate into result. The listing after the title is then read row by row,
 * and each row becomes a sample-timed candidate, a label candidate or a skip with a reason. The
 * header pass must come first, because sample positions can be used only once both the sample rate
 * and the session start are known.
 */
#include "session/import/ProToolsTextReader.h"

#include <algorithm>

namespace spanmark::markers
{

namespace
{
    /** A location in another unit than timecode: bars|beats, min:sec, min:sec.ms, samples or
        feet+frames.
    */
    bool isOtherLocationUnit (View location) noexcept
    {
        // '|' marks bars|beats and '+' marks feet+frames; a bare run of digits is a sample count.
        if (location.find ('|') != View::npos || location.find ('+') != View::npos)
            return true;

        if (allDigits (location))
            return true;

        const auto colon = location.find (':');
        // A single colon is min:sec, as in "1:23.456"; a timecode has three separators and is
        // handled before this is asked.
        return colon != View::npos && location.find (':', colon + 1) == View::npos;
    }

    /** The value after a header line's key, or an empty view when the line is not that key's. */
    View headerValue (View text, View key) noexcept
    {
        return startsWith (text, key) ? trim (text.substr (key.size())) : View();
    }

    /** A sample rate: a positive finite number of at most a few million. */
    double readSampleRate (View text)
    {
        if (text.empty() || text.size() > 32)
            return 0.0;

        for (const auto c : text)
            if (! isDigit (c) && c != '.')
                return 0.0;

        const auto rate = toString (text).getDoubleValue();
        return rate >= 1.0 && rate <= 10000000.0 ? rate : 0.0;
    }

    /** Sub-frames after a label's '.': at most two digits, a count below 100. */
    bool hasValidSubframes (View token) noexcept
    {
        const auto dot = token.find ('.');
        // Counts the digits after the dot: "01:00:00:00.99" passes, "01:00:00:00.123" does not.
        return dot == View::npos || token.size() - dot - 1 <= 2;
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
    auto sampleRate = 0.0;
    View sessionStart;

    for (size_t i = 0; i < lines.size(); ++i)
    {
        const auto text = trim (lines[i].text);

        if (const auto rateText = headerValue (text, "SAMPLE RATE:"); ! rateText.empty())
        {
            // A later SAMPLE RATE line replaces an earlier one, and one that does not read sets 0,
            // which turns sample positions off.
            sampleRate = readSampleRate (rateText);
        }
        else if (const auto start = headerValue (text, "SESSION START TIMECODE:"); ! start.empty())
        {
            if (isTimecodeToken (start) && hasValidSubframes (start))
            {
                sessionStart = start;
                collected.origin = toString (start);
                collected.originLine = lines[i].number;
                collected.originWhat = "SESSION START TIMECODE";

                if (const auto dot = start.find ('.'); dot != View::npos)
                    collected.originFrames = toString (start.substr (dot + 1)).getIntValue() / 100.0;

                noteSemicolon (collected, start);
            }
        }
        else if (startsWith (text, formatKey) && ! result.frameRateFromFile)
        {
            // This branch runs only while result.frameRateFromFile is unset, so the first known
            // format wins and later format lines fall through to the title test.
            const auto value = trim (text.substr (formatKey.size()));
            const auto* known = std::find_if (std::begin (rateNames), std::end (rateNames), [value] (const RateName& r)
                                              { return r.name == value; });

            if (known == std::end (rateNames))
            {
                // An unknown name leaves the rate as it was, and the reason names the rate the
                // import goes on with.
                collected.skips.push_back ({ lines[i].number, "TIMECODE FORMAT " + quoted (value) + " is not known: the frame rate is " + result.frameRateLabel });
                continue;
            }

            result.frameRateFromFile = true;
            result.frameRateLabel = known->label;

            // The NTSC non-drop names ask for the frame-count variant: "29.97 Frame" becomes
            // "29.97 NDF" when the rate table has it, else "29.97" with a note.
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
            // Header keys after the title are not looked for.
            break;
        }
    }

    // With no title, markersTitle stays lines.size(), so i starts past the end and the function
    // returns.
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
        // A missing column gets the index columns.size(), which field() below reads as an empty
        // view.
        return static_cast<size_t> (std::find (columns.begin(), columns.end(), name) - columns.begin());
    };

    const auto locationColumn = indexOf ("LOCATION");
    const auto nameColumn = indexOf ("NAME");
    const auto timeColumn = indexOf ("TIME REFERENCE");
    const auto unitsColumn = indexOf ("UNITS");
    // Sample positions need both a readable sample rate and a session start to count from.
    const auto samplesKnown = sampleRate > 0.0 && ! sessionStart.empty();

    // The header row must start with a "#" column and have LOCATION; NAME and the other columns
    // may be missing.
    if (columns.empty() || columns.front() != "#" || locationColumn >= columns.size())
    {
        collected.skips.push_back ({ lines[i].number, "the markers listing has no column header with a LOCATION" });
        return;
    }

    // The listing runs to the first empty line.
    for (++i; i < lines.size() && ! trim (lines[i].text).empty(); ++i)
    {
        const auto fields = split (lines[i].text, '\t');
        const auto field = [&fields] (size_t column)
        { return column < fields.size() ? trim (fields[column]) : View(); };

        const auto location = field (locationColumn);
        const auto name = field (nameColumn);
        const auto samples = field (timeColumn);
        const auto timecodeLocation = isTimecodeToken (location) && hasValidSubframes (location);

        // A row that only continues the comment of the marker above.
        if (field (0).empty() && location.empty())
            continue;

        // The sample position is exact whatever the counter shows; a timecode location only
        // cross-checks it.
        if (samplesKnown && field (unitsColumn) == "Samples" && allDigits (samples) && samples.size() <= 15)
        {
            const auto count = toString (samples).getLargeIntValue();
            // The time is seconds after the session start: 96000 samples at 48000 give 2.0
            // seconds, with no extra frames.
            auto candidate = timedCandidate (lines[i].number, toString (name), static_cast<double> (count) / sampleRate, 0.0);
            // The label is then the frame that holds this sample, not the nearest frame.
            candidate.holdingFrame = true;
            candidate.timeSource = "TIME REFERENCE " + toString (samples) + " samples";

            if (timecodeLocation)
            {
                // The location only cross-checks the computed time, but its ';' still counts
                // toward drop-frame.
                candidate.timecode = location;
                noteSemicolon (collected, location);
            }

            collected.candidates.push_back (std::move (candidate));
        }
        else if (location.empty())
        {
            collected.skips.push_back ({ lines[i].number, "the marker has no location" });
        }
        else if (timecodeLocation)
        {
            addCandidate (collected, lines[i].number, location, toString (name));
        }
        else if (isOtherLocationUnit (location))
        {
            // Locations in bars, min:sec, samples or feet all get this reason, because the export
            // itself used another unit.
            collected.skips.push_back ({ lines[i].number, "marker locations are not timecode: export the session info with timecode" });
        }
        else
        {
            collected.skips.push_back ({ lines[i].number, quoted (location) + " is not a timecode" });
        }
    }
}

} // namespace spanmark::markers
