#include "session/import/EdlReader.h"

#include <algorithm>

namespace spanmark::markers
{

namespace
{
    /** A locator's colour word, as Avid and Premiere write them. */
    bool isEdlColour (View word)
    {
        static const juce::StringArray colours { "red", "green", "blue", "cyan", "magenta", "yellow", "black", "white", "pink", "purple", "orange" };
        return colours.contains (toString (word), true);
    }

    /** A transition other than a cut: dissolve, wipe or key. */
    bool isTransition (View transition) noexcept
    {
        return ! transition.empty() && (transition.front() == 'D' || transition.front() == 'W' || transition.front() == 'K');
    }

    /** The channels of a picture event: V, AA/V, V2, or B for both. */
    bool isPictureChannel (View channels) noexcept
    {
        return channels == "B" || channels.find ('V') != View::npos;
    }

    /** An order of labels that does not depend on the rate: the fields in turn. */
    juce::int64 labelOrder (View token) noexcept
    {
        juce::int64 fields[4] = {};
        auto group = 0;

        for (const auto c : token)
        {
            if (c == '.')
                break;

            if (isSeparator (c))
                group = juce::jmin (3, group + 1);
            else if (isDigit (c))
                fields[group] = juce::jmin<juce::int64> (999999, fields[group] * 10 + (c - '0'));
        }

        return ((fields[0] * 60 + fields[1]) * 60 + fields[2]) * 1000000 + fields[3];
    }

    struct Event
    {
        int line = 0;
        View number;
        bool picture = false;
        bool transition = false;
        View recordIn;
        View recordOut;
        int recordOutLine = 0;
        juce::String fromName;
        juce::String toName;

        /** The clip the picture changes to: for a transition the one it goes to. */
        juce::String name() const
        {
            const auto& clip = transition ? toName : fromName;

            if (clip.isNotEmpty())
                return clip;

            return "Event " + juce::String (toString (number).getLargeIntValue());
        }
    };

    /** Every record-in, and every record-out no event records in at: "Black" when a record-in
        follows it, else the clip's name.
    */
    void addCuts (const std::vector<Event>& events, Collected& collected)
    {
        std::vector<juce::int64> recordIns;
        recordIns.reserve (events.size());

        for (const auto& event : events)
            recordIns.push_back (labelOrder (event.recordIn));

        std::sort (recordIns.begin(), recordIns.end());

        for (const auto& event : events)
        {
            noteSemicolon (collected, event.recordIn);
            collected.cuts.push_back (labelCandidate (event.line, event.recordIn, event.name()));
        }

        for (const auto& event : events)
        {
            const auto out = labelOrder (event.recordOut);

            if (std::binary_search (recordIns.begin(), recordIns.end(), out))
                continue;

            const auto black = std::upper_bound (recordIns.begin(), recordIns.end(), out) != recordIns.end();
            noteSemicolon (collected, event.recordOut);
            collected.cuts.push_back (labelCandidate (event.recordOutLine, event.recordOut, black ? juce::String ("Black") : event.name()));
        }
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
    std::vector<Event> events;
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
                    collected.skips.push_back ({ line.number, "the locator has no timecode" });
                    continue;
                }

                // The name is the text after the colour; a locator without a known colour word
                // is named by all its text.
                auto rest = trim (comment.substr (static_cast<size_t> (words[0].data() + words[0].size() - comment.data())));

                if (words.size() > 1 && isEdlColour (words[1]))
                    rest = trim (rest.substr (words[1].size()));

                addCandidate (collected, line.number, words.front(), toString (rest));
            }
            else if (! events.empty())
            {
                auto& event = events.back();

                if (startsWith (comment, "FROM CLIP NAME:") && event.fromName.isEmpty())
                    event.fromName = toString (trim (comment.substr (15)));
                else if (startsWith (comment, "TO CLIP NAME:") && event.toName.isEmpty())
                    event.toName = toString (trim (comment.substr (13)));
            }

            continue;
        }

        if (const auto marker = text.find ("|M:"); marker != View::npos)
        {
            if (events.empty())
            {
                collected.skips.push_back ({ line.number, "the marker follows no event" });
                continue;
            }

            auto name = text.substr (marker + 3);
            name = trim (name.substr (0, name.find ("|D:")));
            addCandidate (collected, line.number, events.back().recordIn, toString (name));
            continue;
        }

        const auto words = splitWords (text);

        if (! allDigits (words.front()))
            continue; // motion effects, AUD and SPLIT notes, comments without '*'

        if (! isEdlEventLine (words))
        {
            collected.skips.push_back ({ line.number, "the event line does not end in source and record timecodes" });
            continue;
        }

        const auto recordIn = words[words.size() - 2];
        const auto recordOut = words.back();
        const auto picture = isPictureChannel (words[2]);
        const auto transition = isTransition (words[3]);

        // A dissolve or wipe is two lines with one edit number: the clip it leaves (no length)
        // and the clip it goes to. Together they are one picture change.
        if (transition && ! events.empty() && events.back().number == words.front()
            && labelOrder (events.back().recordIn) == labelOrder (events.back().recordOut))
        {
            auto& event = events.back();
            event.transition = true;
            event.picture = event.picture || picture;
            event.recordOut = recordOut;
            event.recordOutLine = line.number;
            continue;
        }

        events.push_back ({ line.number, words.front(), picture, transition, recordIn, recordOut, line.number, {}, {} });
    }

    // Audio events are picture changes only in a list without picture.
    const auto anyPicture = std::any_of (events.begin(), events.end(), [] (const Event& e)
                                         { return e.picture; });

    if (anyPicture)
        events.erase (std::remove_if (events.begin(), events.end(), [] (const Event& e)
                                      { return ! e.picture; }),
                      events.end());

    addCuts (events, collected);

    // A non-drop list read at a drop-frame fallback is read at its non-drop twin.
    if (fcmNonDrop && ! collected.semicolonSeen)
        result.frameRateLabel = nonDropTwin (result.frameRateLabel);
}

} // namespace spanmark::markers
