/*
 * Turns a Final Cut Pro 7 XML text into locators and cuts for an import. readFinalCutXml strips a
 * UTF-8 byte order mark, then rejects text that declares entities, fails the malformed checks or
 * nests too deeply, giving a reason for each. Only then does it parse, trying the one-pass scanner
 * first and falling back to parseFinalCutSequence's juce::XmlDocument tree. From the resulting
 * FinalCutSequence, sequenceRate picks the frame rate and the timecode becomes the origin. The
 * sequence markers become candidates, and the clip boundaries on the video tracks become cuts.
 */
#include "session/import/FinalCutXmlReader.h"

#include "session/io/TextDecoding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace spanmark::markers
{

namespace
{
    /** Far deeper than any sequence nests; the XML parser recurses once per level. */
    constexpr int maxXmlDepth = 200;

    /** Whether elements nest deeper than the limit, counted in one pass over the text (quoted
        attribute values skipped; comments and the like may count a level too many).
    */
    bool nestsTooDeeply (View text) noexcept
    {
        // Open start tags minus close tags; self-closing tags add nothing.
        auto depth = 0;

        for (size_t i = 0; i < text.size(); ++i)
        {
            // memchr jumps to the next '<' instead of testing each byte.
            const auto* open = static_cast<const char*> (std::memchr (text.data() + i, '<', text.size() - i));

            if (open == nullptr)
                break;

            i = static_cast<size_t> (open - text.data());

            // A '<' as the last byte opens nothing.
            if (i + 1 >= text.size())
                continue;

            const auto next = text[i + 1];

            if (next == '/')
            {
                // Clamped at zero, so stray close tags cannot offset later opens.
                depth = juce::jmax (0, depth - 1);
                continue;
            }

            if (next == '!' || next == '?')
                continue;

            // Finds the tag's '>', skipping any inside quoted values, as in <a b="x>y">.
            auto quote = '\0';
            auto j = i + 1;

            for (; j < text.size(); ++j)
            {
                const auto c = text[j];

                if (quote != '\0')
                    quote = c == quote ? '\0' : quote;
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                    break;
            }

            // A tag ending "/>" adds no level; an unterminated tag counts as open.
            if (j >= text.size() || text[j - 1] != '/')
                if (++depth > maxXmlDepth)
                    return true;

            // The for loop's ++i steps past the '>'.
            i = j;
        }

        return false;
    }

    /** Whether the text holds a control character other than tab and line breaks; eight bytes
        at a time, as most hold none.
    */
    bool hasControlCharacter (View text) noexcept
    {
        size_t i = 0;

        for (; i + 8 <= text.size(); i += 8)
        {
            std::uint64_t word;
            std::memcpy (&word, text.data() + i, sizeof (word));

            // Not zero when a byte is below 0x20.
            constexpr auto ones = 0x0101010101010101ull;
            // Subtracting 0x20 from each byte borrows into its top bit when the byte is below
            // 0x20, and & ~word drops bytes that were already 0x80 or above. The result is nonzero
            // exactly when some byte is below 0x20.
            const auto below = (word - ones * 0x20) & ~word & (ones * 0x80);

            // Most words have no such byte and skip the byte-by-byte check.
            if (below == 0)
                continue;

            // Tab, CR and LF also set the mask, so the word's bytes are checked one by one.
            for (size_t k = i; k < i + 8; ++k)
            {
                const auto c = text[k];

                if (static_cast<unsigned char> (c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                    return true;
            }
        }

        // The last size % 8 bytes.
        for (; i < text.size(); ++i)
        {
            const auto c = text[i];

            if (static_cast<unsigned char> (c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                return true;
        }

        return false;
    }

    /** Characters and constructs no well-formed sequence holds, on which the parser can lose its
        way: control characters other than tab and line breaks, an '&' that starts no reference,
        and a processing instruction ("<?") after the XML declaration.
    */
    bool isMalformed (View text) noexcept
    {
        if (hasControlCharacter (text))
            return true;

        // Every '&' starts one of the five predefined references or a character reference: the
        // parser takes the text of any other up to the next ';' as markup.
        for (auto pos = text.find ('&'); pos != View::npos; pos = text.find ('&', pos + 1))
        {
            const auto rest = text.substr (pos + 1);

            if (startsWith (rest, "amp;") || startsWith (rest, "lt;") || startsWith (rest, "gt;") || startsWith (rest, "quot;") || startsWith (rest, "apos;"))
                continue;

            if (! startsWith (rest, "#"))
                return true;

            // "&#x" or "&#X" allows hex digits; "&#" alone allows decimal only.
            const auto hex = startsWith (rest, "#x") || startsWith (rest, "#X");
            const auto digits = rest.substr (hex ? 2 : 1);
            size_t count = 0;

            // At most 8 digits are counted. "&#x1F600;" counts 5, with ';' after them; a ninth
            // digit leaves no ';' at the stop and is rejected.
            while (count < digits.size() && count < 8 && (isDigit (digits[count]) || (hex && std::isxdigit (static_cast<unsigned char> (digits[count])) != 0)))
                ++count;

            // Needs at least one digit, followed at once by ';', before the text ends.
            if (count == 0 || count >= digits.size() || digits[count] != ';')
                return true;
        }

        const auto start = text.find_first_not_of (" \t\r\n");
        // A "<?" at the start, after whitespace, is the declaration, and the search for another
        // begins at its "?>". Text that does not open with "<?" rejects any "<?" at all.
        const auto afterDeclaration = start != View::npos && startsWith (text.substr (start), "<?") ? text.find ("?>", start) : start;
        return afterDeclaration != View::npos && text.find ("<?", afterDeclaration) != View::npos;
    }

    /** Whether the text declares an entity ("<!ENTITY", in any case, as the parser reads it). */
    bool declaresEntities (View text) noexcept
    {
        constexpr View entity = "ENTITY";

        // The search resumes two bytes on, so "<!<!ENTITY" is still found.
        for (auto pos = text.find ("<!"); pos != View::npos; pos = text.find ("<!", pos + 2))
        {
            const auto word = text.substr (pos + 2, entity.size());

            // Lower-case letters are upper-cased before comparing, so "<!entity" and "<!Entity"
            // match.
            if (word.size() == entity.size()
                && std::equal (word.begin(), word.end(), entity.begin(), [] (char a, char b)
                               { return (a >= 'a' && a <= 'z' ? static_cast<char> (a - 'a' + 'A') : a) == b; }))
                return true;
        }

        return false;
    }

    /** A whole number of frames, or nothing when the text is not one (or is -1, "none"). */
    std::optional<juce::int64> readFrames (const juce::String& text)
    {
        // A view over the String's UTF-8, valid while text lives.
        const View view (text.toRawUTF8());
        const auto negative = startsWith (view, "-");
        const auto digits = view.substr (negative ? 1 : 0);

        // Twelve digits at most keeps the value below 10^12, far inside int64.
        if (digits.size() > 12 || ! allDigits (digits))
            return std::nullopt;

        juce::int64 value = 0;

        for (const auto c : digits)
            value = value * 10 + (c - '0');

        // "-0" is 0; any other negative number is "none".
        if (negative && value != 0)
            return std::nullopt;

        return value;
    }

    /** The rate the sequence's <rate> and <timecode> name; empty when the table has none. */
    juce::String sequenceRate (const FinalCutSequence& sequence, bool dropFrame, juce::String& note)
    {
        if (! sequence.hasRate)
            return {};

        const auto& timebase = sequence.timebase;
        const auto ntsc = sequence.ntsc.equalsIgnoreCase ("TRUE");

        // Without NTSC, the timebase must be all digits and a known rate: "25" gives "25", "25.0"
        // gives nothing.
        if (! ntsc)
            return timebase.containsOnly ("0123456789") && hasFrameRate (timebase) ? timebase : juce::String();

        // NTSC timebases name the slowed rate: 24 is 23.976, 30 is 29.97, 60 is 59.94; any other
        // gives nothing.
        const juce::String base = timebase == "24" ? "23.976" : timebase == "30" ? "29.97"
                                                            : timebase == "60"   ? "59.94"
                                                                                 : "";

        if (base.isEmpty())
            return {};

        // Drop-frame display gives "29.97 DF" or "59.94 DF"; 23.976 has no drop-frame form and
        // falls through.
        if (dropFrame && base != "23.976")
            return base + " DF";

        // readFinalCutXml reports any note left here as a skip.
        return ntscFrameCountRate (base, note);
    }

    // -1 in start or end means the frame is not known.
    struct Clip
    {
        juce::int64 start = -1;
        juce::int64 end = -1;
        juce::String name;
    };

    //==============================================================================
    juce::String childText (const juce::XmlElement& element, const char* name)
    {
        // The first child of that name only, its text trimmed.
        if (const auto* child = element.getChildByName (name))
            return child->getAllSubText().trim();

        return {};
    }

    /** The first <sequence>, searched level by level. */
    const juce::XmlElement* findSequence (const juce::XmlElement& root)
    {
        // Breadth-first: the shallowest sequence wins, and within a level the first in document
        // order, matching the scanner.
        std::vector<const juce::XmlElement*> level { &root };

        while (! level.empty())
        {
            std::vector<const juce::XmlElement*> next;

            for (const auto* element : level)
            {
                for (const auto* child : element->getChildIterator())
                {
                    if (child->hasTagName ("sequence"))
                        return child;

                    // Only non-sequence children are queued for the next level.
                    next.push_back (child);
                }
            }

            level = std::move (next);
        }

        return nullptr;
    }

} // namespace

std::optional<FinalCutSequence> parseFinalCutSequence (View text)
{
    juce::XmlDocument document (toString (text));
    const auto root = document.getDocumentElement();
    // The root must be <xmeml>; otherwise there is no sequence.
    const auto* element = root != nullptr && root->hasTagName ("xmeml") ? findSequence (*root) : nullptr;

    if (element == nullptr)
        return std::nullopt;

    FinalCutSequence sequence;

    if (const auto* timecode = element->getChildByName ("timecode"))
    {
        sequence.start = childText (*timecode, "string");
        sequence.displayFormat = childText (*timecode, "displayformat");
    }

    if (const auto* rate = element->getChildByName ("rate"))
    {
        sequence.hasRate = true;
        sequence.timebase = childText (*rate, "timebase");
        sequence.ntsc = childText (*rate, "ntsc");
    }

    // Only direct <marker> children; markers of clips and files are deeper and not read.
    for (const auto* marker : element->getChildWithTagNameIterator ("marker"))
        sequence.markers.push_back ({ childText (*marker, "in"), childText (*marker, "name"), childText (*marker, "comment") });

    const auto* media = element->getChildByName ("media");
    const auto* video = media != nullptr ? media->getChildByName ("video") : nullptr;

    if (video != nullptr)
    {
        for (const auto* track : video->getChildWithTagNameIterator ("track"))
        {
            auto& items = sequence.videoTracks.emplace_back();

            // A transition keeps only its start; children other than clip and transition items are
            // ignored.
            for (const auto* item : track->getChildIterator())
            {
                if (item->hasTagName ("transitionitem"))
                    items.push_back ({ true, {}, childText (*item, "start"), {} });
                else if (item->hasTagName ("clipitem"))
                    items.push_back ({ false, childText (*item, "name"), childText (*item, "start"), childText (*item, "end") });
            }
        }
    }

    return sequence;
}

void readFinalCutXml (const juce::String& text, HitPointImport& result, Collected& collected)
{
    collected.placeWord = "marker";
    View view (text.toRawUTF8());

    // The checks and both parsers read from after the mark.
    if (startsWith (view, "\xef\xbb\xbf"))
        view.remove_prefix (3);

    // These checks come before any parsing: juce::XmlDocument recurses per level, and both readers
    // expect text that passed them. Number 0 marks a reason for the whole file.
    if (declaresEntities (view))
    {
        collected.skips.push_back ({ 0, "the XML declares entities, which Spanmark does not read" });
        return;
    }

    if (isMalformed (view))
    {
        collected.skips.push_back ({ 0, "the XML is not well-formed" });
        return;
    }

    if (nestsTooDeeply (view))
    {
        collected.skips.push_back ({ 0, "the XML nests deeper than a sequence does" });
        return;
    }

    // Files as editors write them are read in one pass; anything else through the tree.
    auto scan = scanFinalCutSequence (view);
    // If the scanner does not handle the text, the tree parse reads it instead.
    const auto sequence = scan.handled ? std::move (scan.sequence) : parseFinalCutSequence (view);

    if (! sequence.has_value())
    {
        collected.skips.push_back ({ 0, "the XML holds no sequence" });
        return;
    }

    const auto& start = sequence->start;
    const auto dropFrame = sequence->displayFormat == "DF";

    juce::String note;
    const auto rate = sequenceRate (*sequence, dropFrame, note);

    if (rate.isNotEmpty())
    {
        result.frameRateLabel = rate;
        result.frameRateFromFile = true;
        result.dropFrameFromFile = findFrameRate (rate).dropFrame;
    }
    else
    {
        // The rate already in result is kept, and the reason names it.
        collected.skips.push_back ({ 0, "the sequence's rate is not known: the frame rate is " + result.frameRateLabel });
    }

    if (note.isNotEmpty())
        collected.skips.push_back ({ 0, "the sequence's rate " + note });

    // A start that is not a timecode leaves origin unset, so the import starts at 00:00:00:00.
    if (start.isNotEmpty())
    {
        if (isTimecodeToken (View (start.toRawUTF8())))
        {
            collected.origin = start;
            collected.originWhat = "the sequence's timecode";
        }
        else
        {
            collected.skips.push_back ({ 0, "the sequence's timecode " + start.quoted() + " is not a timecode: it is read as 00:00:00:00" });
        }
    }

    // The sequence's own markers.
    auto number = 0;

    for (const auto& marker : sequence->markers)
    {
        // Counted before any skip, so each reason names the marker's position among all markers.
        ++number;
        const auto in = readFrames (marker.in);

        if (! in.has_value())
        {
            collected.skips.push_back ({ number, "the marker has no <in> frame" });
            continue;
        }

        auto name = makeWellFormed (marker.name);

        // An empty name falls back to the marker's comment.
        if (name.isEmpty())
            name = makeWellFormed (marker.comment);

        collected.candidates.push_back (timedCandidate (number, name, 0.0, static_cast<double> (*in)));
    }

    // The clips of the video tracks; a clip next to a transition has -1 there, and the
    // transition's start is the picture change, named after the clip that follows it.
    std::vector<Clip> clips;

    for (const auto& track : sequence->videoTracks)
    {
        // The start of the transition just read, applied to the next clip only.
        std::optional<juce::int64> transitionStart;

        for (const auto& item : track)
        {
            if (item.transition)
            {
                transitionStart = readFrames (item.start);
                continue;
            }

            Clip clip;
            clip.name = makeWellFormed (item.name);
            // A clip whose start is -1 or missing takes the preceding transition's start: a
            // transition at 100 followed by a clip at -1 gives 100.
            clip.start = readFrames (item.start).value_or (transitionStart.value_or (-1));
            clip.end = readFrames (item.end).value_or (-1);
            transitionStart.reset();
            clips.push_back (std::move (clip));
        }
    }

    // Starts from all tracks, sorted for the binary searches below.
    std::vector<juce::int64> starts;

    for (const auto& clip : clips)
        if (clip.start >= 0)
            starts.push_back (clip.start);

    std::sort (starts.begin(), starts.end());

    // Every clip with a known start gives a cut named after that clip.
    for (const auto& clip : clips)
        if (clip.start >= 0)
            collected.cuts.push_back (timedCandidate (0, clip.name, 0.0, static_cast<double> (clip.start)));

    for (const auto& clip : clips)
    {
        // An unknown end is skipped, as is an end some clip starts at, since that frame already
        // has a cut.
        if (clip.end < 0 || std::binary_search (starts.begin(), starts.end(), clip.end))
            continue;

        // A later start means a gap, so the cut is named "Black". Clip A ends at 100 and clip B
        // starts at 150: the cut at 100 is "Black". A final clip ending where no clip starts later
        // keeps its own name.
        const auto black = std::upper_bound (starts.begin(), starts.end(), clip.end) != starts.end();
        collected.cuts.push_back (timedCandidate (0, black ? juce::String ("Black") : clip.name, 0.0, static_cast<double> (clip.end)));
    }
}

} // namespace spanmark::markers
