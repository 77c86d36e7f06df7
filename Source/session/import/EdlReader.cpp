#include "session/import/EdlReader.h"

namespace spanmark::markers
{

namespace
{
    bool isEdlColour (View word)
    {
        static const juce::StringArray colours { "WHITE", "RED", "GREEN", "BLUE", "CYAN", "MAGENTA", "YELLOW", "BLACK" };
        return colours.contains (toString (word), true);
    }
} // namespace

bool isEdlEventLine (const std::vector<View>& words) noexcept
{
    if (words.size() < 8 || ! allDigits (words[0]))
        return false;

    for (auto i = words.size() - 4; i < words.size(); ++i)
        if (! isTimecodeToken (words[i]))
            return false;

    return true;
}

void readEdl (const std::vector<Line>& lines, HitPointImport& result, Collected& collected)
{
    struct Event
    {
        int line = 0;
        View number;
        View recordIn;
        View recordOut;
        int recordOutLine = 0;
        juce::String clipName;
    };

    std::vector<Event> events;
    Collected markers; // locators and Resolve-style markers
    auto fcmSeen = false;
    auto fcmNonDrop = false;

    for (const auto& line : lines)
    {
        const auto text = trim (line.text);

        if (text.empty() || startsWith (text, "TITLE:"))
            continue;

        if (startsWith (text, "FCM:"))
        {
            // The first FCM line sets the counting of the list.
            if (! fcmSeen)
            {
                const auto counting = trim (text.substr (4));
                result.dropFrameFromFile = counting == "DROP FRAME";
                fcmNonDrop = counting == "NON-DROP FRAME";
            }

            fcmSeen = true;
            continue;
        }

        if (text.front() == '*')
        {
            const auto comment = trim (text.substr (1));

            if (startsWith (comment, "LOC:"))
            {
                const auto words = splitWords (comment.substr (4));

                if (words.empty() || ! isTimecodeToken (words.front()))
                {
                    markers.skips.push_back ({ line.number, "the locator has no timecode" });
                    continue;
                }

                // The name is the text after the colour; a locator without a known colour
                // word is named by all its text.
                auto rest = trim (comment.substr (static_cast<size_t> (words[0].data() + words[0].size() - comment.data())));

                if (words.size() > 1 && isEdlColour (words[1]))
                    rest = trim (rest.substr (words[1].size()));

                addCandidate (markers, line.number, words.front(), toString (rest));
            }
            else if (startsWith (comment, "FROM CLIP NAME:") && ! events.empty() && events.back().clipName.isEmpty())
            {
                events.back().clipName = toString (trim (comment.substr (15)));
            }

            continue;
        }

        if (const auto marker = text.find ("|M:"); marker != View::npos)
        {
            if (events.empty())
            {
                markers.skips.push_back ({ line.number, "the marker follows no event" });
                continue;
            }

            auto name = text.substr (marker + 3);
            name = trim (name.substr (0, name.find ("|D:")));
            addCandidate (markers, line.number, events.back().recordIn, toString (name));
            continue;
        }

        const auto words = splitWords (text);

        if (! allDigits (words.front()))
            continue; // motion effects, split audio notes and the like

        if (! isEdlEventLine (words))
        {
            collected.skips.push_back ({ line.number, "the event line does not end in source and record timecodes" });
            continue;
        }

        const auto recordIn = words[words.size() - 2];
        const auto recordOut = words.back();
        noteSemicolon (collected, recordIn);
        noteSemicolon (collected, recordOut);

        // The two lines of a dissolve or wipe share their edit number: one event.
        if (! events.empty() && events.back().number == words.front())
        {
            events.back().recordOut = recordOut;
            events.back().recordOutLine = line.number;
            continue;
        }

        events.push_back ({ line.number, words.front(), recordIn, recordOut, line.number, {} });
    }

    if (! markers.candidates.empty())
    {
        collected.candidates = std::move (markers.candidates);
        collected.semicolonSeen = collected.semicolonSeen || markers.semicolonSeen;
    }
    else
    {
        for (const auto& event : events)
        {
            auto name = event.clipName;

            if (name.isEmpty())
                name = "Event " + juce::String (toString (event.number).getLargeIntValue());

            addCandidate (collected, event.line, event.recordIn, name);
        }

        if (! events.empty())
            addCandidate (collected, events.back().recordOutLine, events.back().recordOut, {});
    }

    collected.skips.insert (collected.skips.end(), markers.skips.begin(), markers.skips.end());

    // A non-drop list read at a drop-frame fallback is read at its non-drop twin.
    if (fcmNonDrop && ! collected.semicolonSeen)
        result.frameRateLabel = nonDropTwin (result.frameRateLabel);
}

} // namespace spanmark::markers
