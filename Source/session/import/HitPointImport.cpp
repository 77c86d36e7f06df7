#include "session/import/HitPointImport.h"

#include "session/model/InputParsing.h"
#include "engine/Timecode.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace spanmark
{

namespace
{
    using View = std::string_view;

    constexpr View spanmarkCsvHeader = "segment_name,timeline_included,mode,start_timecode,end_timecode,"
                                       "duration_seconds,fps,time_signature,tempo_bpm,bars,result_type,"
                                       "marker_note,timeline_total_timecode,timeline_total_seconds";

    constexpr View proToolsMarkersTitle = "M A R K E R S  L I S T I N G";

    constexpr size_t csvFieldCount = 14;

    //==============================================================================
    /** One line of the text, without its line ending; numbered from 1. */
    struct Line
    {
        int number = 0;
        View text;
    };

    /** A label found in the file, read once the rate is known. */
    struct Candidate
    {
        int line = 0;
        View timecode;
        juce::String name;
    };

    /** A line that looked like data but was not read. */
    struct Skip
    {
        int line = 0;
        juce::String reason;
    };

    /** What a format reader collects before the labels are read at the rate. */
    struct Collected
    {
        std::vector<Candidate> candidates;
        std::vector<Skip> skips;
        bool semicolonSeen = false;
    };

    //==============================================================================
    bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }
    bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
    bool isSeparator (char c) noexcept { return c == ':' || c == ';'; }

    View trim (View text) noexcept
    {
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

            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;

            start = i + 1;
        }

        if (start < text.size())
            lines.push_back ({ number, text.substr (start) });

        return lines;
    }

    std::vector<View> split (View text, char separator)
    {
        std::vector<View> fields;
        size_t start = 0;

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
    /** The length of a timecode-like token at pos: four digit groups separated by ':' or ';', and
        optionally '.' and sub-frame digits; 0 when there is none. The groups may have any number
        of digits here; readLabel decides whether the token is a label.
    */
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

        if (i + 1 < text.size() && text[i] == '.' && isDigit (text[i + 1]))
        {
            ++i;

            while (i < text.size() && isDigit (text[i]))
                ++i;
        }

        return i - pos;
    }

    /** Whether the whole text is one timecode-like token. */
    bool isTimecodeToken (View text) noexcept
    {
        return ! text.empty() && matchTimecodeToken (text, 0) == text.size();
    }

    /** The first timecode-like token standing on its own in a line (not glued to other digits
        or separators); its position is written to pos. An empty view when there is none.
    */
    View findTimecodeToken (View text, size_t& pos) noexcept
    {
        for (size_t i = 0; i < text.size(); ++i)
        {
            if (! isDigit (text[i]) || (i > 0 && (isDigit (text[i - 1]) || isSeparator (text[i - 1]))))
                continue;

            const auto length = matchTimecodeToken (text, i);

            if (length == 0)
                continue;

            const auto after = i + length;

            if (after < text.size() && (isDigit (text[after]) || isSeparator (text[after])))
                continue;

            pos = i;
            return text.substr (i, length);
        }

        return {};
    }

    /** Reads a timecode token at the rate. A label is hours of one or two digits, then minutes,
        seconds and frames of two digits; sub-frames are dropped. It must exist at the rate:
        minutes and seconds up to 59, frames below the rate's count, and it must read back to
        itself (which rules out the labels drop-frame counting skips).
    */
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

        if (group != 3 || digits != 2)
            return notATimecode();

        const TimecodeFields parsed { fields[0], fields[1], fields[2], fields[3] };
        const auto text = formatTimecodeFields (parsed, rate.dropFrame);
        const auto seconds = timecodeToSeconds (text, rate);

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
        return findFrameRate (label).label == label;
    }

    /** The drop-frame rate for labels counted like the given rate's. */
    juce::String dropFrameTwin (const juce::String& label)
    {
        const auto rate = findFrameRate (label);

        if (rate.dropFrame)
            return rate.label;

        return nominalFrameCount (rate) > 45 ? "59.94 DF" : "29.97 DF";
    }

    /** The video-frame-count rate of an NTSC base ("29.97" gives "29.97 NDF"), when the table has
        it; otherwise the base itself, with a note for the skipped lines.
    */
    juce::String ntscFrameCountRate (const juce::String& base, juce::String& note)
    {
        const auto frameCount = base + " NDF";

        if (hasFrameRate (frameCount))
            return frameCount;

        note = "is read as " + base + ": this version has no " + frameCount + " rate";
        return base;
    }

    /** The non-drop rate for labels counted like a drop-frame rate's. */
    juce::String nonDropTwin (const juce::String& label)
    {
        const auto rate = findFrameRate (label);

        if (! rate.dropFrame)
            return rate.label;

        const juce::String base = nominalFrameCount (rate) > 45 ? "59.94" : "29.97";
        juce::String unused;
        return ntscFrameCountRate (base, unused);
    }

    void noteSemicolon (Collected& collected, View token) noexcept
    {
        collected.semicolonSeen = collected.semicolonSeen || token.find (';') != View::npos;
    }

    void addCandidate (Collected& collected, int line, View token, juce::String name)
    {
        noteSemicolon (collected, token);
        collected.candidates.push_back ({ line, token, std::move (name) });
    }

    /** Reads the collected labels at the import's rate into hits and skipped lines. */
    void finish (HitPointImport& result, Collected& collected)
    {
        if (collected.semicolonSeen)
            result.dropFrameFromFile = true;

        if (result.dropFrameFromFile && ! result.frameRateFromFile)
            result.frameRateLabel = dropFrameTwin (result.frameRateLabel);

        const auto rate = findFrameRate (result.frameRateLabel);
        result.hits.reserve (collected.candidates.size());

        for (auto& candidate : collected.candidates)
        {
            ImportedHit hit;
            juce::String reason;

            if (readLabel (candidate.timecode, rate, hit, reason))
            {
                hit.name = std::move (candidate.name);
                result.hits.push_back (std::move (hit));
            }
            else
            {
                collected.skips.push_back ({ candidate.line, reason });
            }
        }

        std::stable_sort (collected.skips.begin(), collected.skips.end(), [] (const Skip& a, const Skip& b)
                          { return a.line < b.line; });

        for (const auto& skip : collected.skips)
            result.skipped.add ("line " + juce::String (skip.line) + ": " + skip.reason);
    }

    //==============================================================================
    // Pro Tools session info as text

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

    void readProTools (const std::vector<Line>& lines, HitPointImport& result, Collected& collected)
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

    //==============================================================================
    // CMX3600 EDL

    /** An event line: edit number, reel, channels, transition (with a duration for D, W or K),
        then source in and out, record in and out.
    */
    bool isEdlEventLine (const std::vector<View>& words) noexcept
    {
        if (words.size() < 8 || ! allDigits (words[0]))
            return false;

        for (auto i = words.size() - 4; i < words.size(); ++i)
            if (! isTimecodeToken (words[i]))
                return false;

        return true;
    }

    bool isEdlColour (View word)
    {
        static const juce::StringArray colours { "WHITE", "RED", "GREEN", "BLUE", "CYAN", "MAGENTA", "YELLOW", "BLACK" };
        return colours.contains (toString (word), true);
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

    //==============================================================================
    // Avid marker text: user, timecode, track, colour, comment, duration, and maybe more.

    bool isAvidMarkerLine (View text)
    {
        const auto fields = split (text, '\t');
        return fields.size() >= 5 && isTimecodeToken (trim (fields[1]));
    }

    void readAvid (const std::vector<Line>& lines, Collected& collected)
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

            addCandidate (collected, line.number, timecode, toString (trim (fields[4])));
        }
    }

    //==============================================================================
    // Plain lists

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

    bool collectPlainList (const std::vector<Line>& lines, Collected& collected)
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

    //==============================================================================
    // Spanmark's own CSV export

    struct CsvRecord
    {
        int line = 0;
        std::vector<juce::String> fields;
        juce::String problem;
    };

    /** Reads the records that follow the header: fields split at commas, quoted fields may hold
        commas, doubled quotes and line breaks (read as LF, as the export writes them).
    */
    std::vector<CsvRecord> readCsvRecords (const std::vector<Line>& lines, size_t first)
    {
        std::vector<CsvRecord> records;

        for (auto i = first; i < lines.size(); ++i)
        {
            CsvRecord record;
            record.line = lines[i].number;

            std::string field;
            auto text = lines[i].text;
            size_t pos = 0;
            auto inQuotes = false;
            auto wasQuoted = false;

            for (;;)
            {
                if (pos >= text.size())
                {
                    if (inQuotes)
                    {
                        if (i + 1 >= lines.size())
                        {
                            record.problem = "a quoted field is not closed";
                            break;
                        }

                        field += '\n';
                        text = lines[++i].text;
                        pos = 0;
                        continue;
                    }

                    record.fields.push_back (juce::String::fromUTF8 (field.data(), static_cast<int> (field.size())));
                    break;
                }

                const auto c = text[pos++];

                if (inQuotes)
                {
                    if (c != '"')
                        field += c;
                    else if (pos < text.size() && text[pos] == '"')
                        field += text[pos++];
                    else
                        inQuotes = false;
                }
                else if (c == ',')
                {
                    record.fields.push_back (juce::String::fromUTF8 (field.data(), static_cast<int> (field.size())));
                    field.clear();
                    wasQuoted = false;
                }
                else if (c == '"' && field.empty() && ! wasQuoted)
                {
                    inQuotes = wasQuoted = true;
                }
                else if (c == '"' || wasQuoted)
                {
                    record.problem = "a field holds a stray double quote";
                    break;
                }
                else
                {
                    field += c;
                }
            }

            const auto blank = record.problem.isEmpty() && record.fields.size() == 1 && record.fields.front().isEmpty();

            if (! blank)
                records.push_back (std::move (record));
        }

        return records;
    }

    /** A decimal number as the export writes it: an optional '-', digits, optionally '.' digits. */
    bool isCsvNumber (const juce::String& text)
    {
        auto view = View (text.toRawUTF8());

        if (startsWith (view, "-"))
            view.remove_prefix (1);

        const auto point = view.find ('.');

        if (point == View::npos)
            return allDigits (view);

        return allDigits (view.substr (0, point)) && allDigits (view.substr (point + 1));
    }

    bool isCsvInteger (const juce::String& text)
    {
        auto view = View (text.toRawUTF8());

        if (startsWith (view, "-"))
            view.remove_prefix (1);

        return allDigits (view);
    }

    /** Rebuilds one segment from its record; an empty result means it was skipped with a reason. */
    juce::String readCsvSegment (const CsvRecord& record, SegmentData& segment, ImportedHit& hit)
    {
        const auto& f = record.fields;

        if (f.size() != csvFieldCount)
            return "expected " + juce::String (static_cast<int> (csvFieldCount)) + " fields, found " + juce::String (static_cast<int> (f.size()));

        if (f[1] != "TRUE" && f[1] != "FALSE")
            return "timeline_included " + quoted (f[1].toRawUTF8()) + " is not TRUE or FALSE";

        if (f[2] != "Timecode" && f[2] != "Duration")
            return "mode " + quoted (f[2].toRawUTF8()) + " is not Timecode or Duration";

        if (! hasFrameRate (f[6]))
            return "frame rate " + quoted (f[6].toRawUTF8()) + " is not known";

        const auto rate = findFrameRate (f[6]);
        juce::String reason;
        ImportedHit end;

        if (! readLabel (f[3].toRawUTF8(), rate, hit, reason) || ! readLabel (f[4].toRawUTF8(), rate, end, reason))
            return reason;

        const auto slash = f[7].indexOfChar ('/');
        const auto numerator = f[7].substring (0, slash);
        const auto denominator = f[7].substring (slash + 1);

        if (slash < 0 || ! isCsvInteger (numerator) || ! isCsvInteger (denominator))
            return "time signature " + quoted (f[7].toRawUTF8()) + " is not two whole numbers with a '/'";

        for (const auto* number : { &f[5], &f[8] })
            if (! isCsvNumber (*number))
                return quoted (number->toRawUTF8()) + " is not a number";

        if (! isCsvInteger (f[9]))
            return "bars " + quoted (f[9].toRawUTF8()) + " is not a whole number";

        auto modeFound = false;

        for (const auto mode : { CalcMode::BarsBeats, CalcMode::Tempo, CalcMode::Duration, CalcMode::PerfectFit })
        {
            if (calcModeName (mode) == f[10])
            {
                segment.mode = mode;
                modeFound = true;
            }
        }

        if (! modeFound)
            return "result type " + quoted (f[10].toRawUTF8()) + " is not known";

        segment.name = f[0];
        segment.chainedToTimeline = f[1] == "TRUE";
        segment.durationInput = f[2] == "Duration";
        segment.startTimecode = segment.resolvedStart = hit.timecode;
        segment.endTimecode = segment.resolvedEnd = end.timecode;
        segment.durationSeconds = segment.resolvedDuration = readDecimalNumber (f[5]);
        segment.frameRateLabel = rate.label;
        segment.timeSigNumerator = readWholeNumber (numerator);
        segment.timeSigDenominator = readWholeNumber (denominator);
        segment.tempoBpm = readDecimalNumber (f[8]);
        segment.bars = readWholeNumber (f[9]);
        segment.musicalMode = false;
        hit.name = segment.name;
        return {};
    }

    void readSpanmarkCsv (const std::vector<Line>& lines, HitPointImport& result, Collected& collected)
    {
        for (const auto& record : readCsvRecords (lines, 1))
        {
            if (record.problem.isNotEmpty())
            {
                collected.skips.push_back ({ record.line, record.problem });
                continue;
            }

            // The summary record closes the document; it is no segment.
            if (record.fields.size() == csvFieldCount && record.fields[10] == "Summary")
                continue;

            SegmentData segment;
            ImportedHit hit;
            const auto reason = readCsvSegment (record, segment, hit);

            if (reason.isNotEmpty())
            {
                collected.skips.push_back ({ record.line, reason });
                continue;
            }

            segment.id = static_cast<int> (result.segments.size()) + 1;
            result.segments.push_back (std::move (segment));
            result.hits.push_back (std::move (hit));
        }

        if (! result.segments.empty())
        {
            result.frameRateLabel = result.segments.front().frameRateLabel;
            result.frameRateFromFile = true;
        }
    }

    //==============================================================================
    MarkerFormat sniffFormat (const std::vector<Line>& lines)
    {
        if (! lines.empty() && lines.front().text == spanmarkCsvHeader)
            return MarkerFormat::SpanmarkCsv;

        View firstLine;
        size_t nonEmpty = 0, avidLines = 0;

        for (const auto& line : lines)
        {
            const auto text = trim (line.text);

            if (text.empty())
                continue;

            if (nonEmpty++ == 0)
                firstLine = text;

            if (text == proToolsMarkersTitle)
                return MarkerFormat::ProToolsText;

            if (isAvidMarkerLine (line.text))
                ++avidLines;
        }

        if (startsWith (firstLine, "TITLE:") || startsWith (firstLine, "FCM:"))
            return MarkerFormat::Edl;

        for (const auto& line : lines)
            if (isEdlEventLine (splitWords (line.text)))
                return MarkerFormat::Edl;

        if (avidLines > 0 && avidLines * 2 >= nonEmpty)
            return MarkerFormat::AvidMarkers;

        return MarkerFormat::PlainList;
    }
}

//==============================================================================
juce::String markerFormatName (MarkerFormat format)
{
    switch (format)
    {
        case MarkerFormat::PlainList:
            return "Plain list of timecodes";
        case MarkerFormat::SpanmarkCsv:
            return "Spanmark CSV";
        case MarkerFormat::Edl:
            return "CMX3600 EDL";
        case MarkerFormat::AvidMarkers:
            return "Avid marker list";
        case MarkerFormat::ProToolsText:
            return "Pro Tools session info";
        case MarkerFormat::Unknown:
            break;
    }

    return "Unknown";
}

HitPointImport readHitPoints (const juce::String& text, const juce::String& fallbackFrameRateLabel)
{
    HitPointImport result;
    result.frameRateLabel = findFrameRate (fallbackFrameRateLabel).label;

    auto view = View (text.toRawUTF8());

    if (startsWith (view, "\xef\xbb\xbf"))
        view.remove_prefix (3);

    const auto lines = splitLines (view);
    Collected collected;

    result.format = sniffFormat (lines);

    switch (result.format)
    {
        case MarkerFormat::ProToolsText:
            readProTools (lines, result, collected);
            break;
        case MarkerFormat::Edl:
            readEdl (lines, result, collected);
            break;
        case MarkerFormat::AvidMarkers:
            readAvid (lines, collected);
            break;
        case MarkerFormat::SpanmarkCsv:
            readSpanmarkCsv (lines, result, collected);
            break;
        case MarkerFormat::PlainList:
        case MarkerFormat::Unknown:
            if (! collectPlainList (lines, collected))
                result.format = MarkerFormat::Unknown;
            break;
    }

    finish (result, collected);
    return result;
}

std::vector<SegmentData> segmentsFromHits (const HitPointImport& import, const SegmentData& prototype)
{
    if (import.format == MarkerFormat::SpanmarkCsv)
        return import.segments;

    const auto rate = findFrameRate (import.frameRateLabel);

    struct Hit
    {
        double seconds;
        juce::String timecode;
        juce::StringArray names;
    };

    std::vector<Hit> sorted;
    sorted.reserve (import.hits.size());

    for (const auto& hit : import.hits)
    {
        // Labels from readHitPoints come through unchanged; others are carried and snapped to a
        // label that exists at the rate, so each resolved label reads back to itself.
        auto timecode = secondsToTimecode (timecodeToSeconds (normaliseTimecode (hit.timecode, rate), rate), rate);
        const auto seconds = timecodeToSeconds (timecode, rate);
        sorted.push_back ({ seconds, std::move (timecode), juce::StringArray (hit.name) });
    }

    std::stable_sort (sorted.begin(), sorted.end(), [] (const Hit& a, const Hit& b)
                      { return a.seconds < b.seconds; });

    // Hits on the same frame become one; a name already there (an EDL's video and audio events
    // of one clip) is not repeated.
    std::vector<Hit> merged;
    merged.reserve (sorted.size());

    for (auto& hit : sorted)
    {
        if (merged.empty() || merged.back().seconds != hit.seconds)
        {
            hit.names.removeEmptyStrings();
            merged.push_back (std::move (hit));
        }
        else if (hit.names[0].isNotEmpty())
        {
            merged.back().names.addIfNotAlreadyThere (hit.names[0]);
        }
    }

    std::vector<SegmentData> segments;

    if (merged.empty())
        return segments;

    const auto makeSegment = [&] (size_t startIndex, size_t endIndex)
    {
        const auto& start = merged[startIndex];
        const auto& end = merged[endIndex];

        auto segment = prototype;
        segment.id = static_cast<int> (segments.size()) + 1;
        segment.name = end.names.joinIntoString (" / ");

        if (segment.name.isEmpty())
            segment.name = "Hit " + juce::String (static_cast<juce::int64> (endIndex) + 1);

        segment.startTimecode = segment.resolvedStart = start.timecode;
        segment.endTimecode = segment.resolvedEnd = end.timecode;
        segment.frameRateLabel = rate.label;
        segment.durationInput = false;
        segment.chainedToTimeline = true;
        segment.durationSeconds = segment.resolvedDuration = end.seconds - start.seconds;
        segments.push_back (std::move (segment));
    };

    if (merged.size() == 1)
    {
        makeSegment (0, 0);
        return segments;
    }

    segments.reserve (merged.size() - 1);

    for (size_t k = 0; k + 1 < merged.size(); ++k)
        makeSegment (k, k + 1);

    return segments;
}

} // namespace spanmark
