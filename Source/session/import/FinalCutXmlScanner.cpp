#include "session/import/FinalCutXmlReader.h"
#include "session/import/XmlText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace spanmark::markers
{

namespace
{
    using namespace xml;

    /** Reads an xmeml document in one pass, in the plain form editors write, and keeps only the
        texts of the sequence juce::XmlDocument's tree would give findSequence. Anything outside
        that form (a close tag that does not match, markup inside a tag, a name that is not ASCII,
        the end of the text inside an element...) is not handled, and the tree reads it instead.
    */
    class SequenceScanner final
    {
    public:
        explicit SequenceScanner (View textToScan)
            : text (textToScan) {}

        FinalCutScan scan()
        {
            FinalCutScan result;

            if (text.empty() || ! isWellFormedUtf8 (text) || ! readProlog())
                return result;

            if (! readElements())
                return result;

            result.handled = true;

            if (sequenceDepth != noSequence)
                result.sequence = std::move (sequence);

            return result;
        }

    private:
        /** What an open element is to the reading. */
        enum class Role : std::uint8_t
        {
            other,
            sequence,
            timecode,
            rate,
            marker,
            media,
            video,
            track,
            transition,
            clip,
            field, /**< Its text is one of the texts kept. */
            inField /**< Inside a field: its text is part of the field's. */
        };

        struct Element
        {
            View name;
            Role role = Role::other;
            std::uint8_t seen = 0; /**< The names of which a first child was met, one bit each. */
            juce::String* field = nullptr;
        };

        static constexpr size_t noSequence = ~size_t (0);
        static constexpr size_t maxDepth = 256;

        View text;
        size_t pos = 0;
        std::vector<Element> open;
        FinalCutSequence sequence;
        size_t sequenceDepth = noSequence;
        std::string fieldText;
        size_t blockStart = 0;
        bool blockUsed = false;

        bool at (View s) const noexcept { return pos <= text.size() && text.substr (pos, s.size()) == s; }

        void skipSpace() noexcept
        {
            while (pos < text.size() && isXmlSpace (text[pos]))
                ++pos;
        }

        /** Skips past the next terminator, searched from pos + from; false when there is none. */
        bool skipPast (size_t from, View terminator) noexcept
        {
            const auto end = text.find (terminator, pos + from);

            if (end == View::npos)
                return false;

            pos = end + terminator.size();
            return true;
        }

        /** Whitespace, comments and processing instructions, as juce::XmlDocument skips them. */
        bool skipMisc() noexcept
        {
            for (;;)
            {
                skipSpace();

                if (at ("<!--"))
                {
                    if (! skipPast (4, "-->"))
                        return false;
                }
                else if (at ("<?"))
                {
                    if (! skipPast (2, "?>"))
                        return false;
                }
                else
                {
                    return true;
                }
            }
        }

        /** Up to the root element: the declaration, a DOCTYPE (read to its balancing '>', as
            juce::XmlDocument does), comments.
        */
        bool readProlog() noexcept
        {
            if (! skipMisc())
                return false;

            if (at ("<!DOCTYPE"))
            {
                pos += 9;

                for (auto depth = 1; depth > 0; ++pos)
                {
                    if (pos >= text.size())
                        return false;

                    depth += text[pos] == '<' ? 1 : text[pos] == '>' ? -1
                                                                     : 0;
                }

                if (! skipMisc())
                    return false;
            }

            return pos + 1 < text.size() && text[pos] == '<' && isNameChar (text[pos + 1]);
        }

        /** Reads a name at pos; empty when there is none or it goes on with a character that is
            not ASCII, which juce::XmlDocument may read as part of it.
        */
        View readName() noexcept
        {
            const auto start = pos;

            while (pos < text.size() && isNameChar (text[pos]))
                ++pos;

            if (pos < text.size() && static_cast<unsigned char> (text[pos]) >= 0x80)
                return {};

            return text.substr (start, pos - start);
        }

        /** A start tag at pos ('<' and a name char); false when it is not in plain form. */
        bool readStartTag()
        {
            ++pos;
            const auto name = readName();

            if (name.empty())
                return false;

            for (;;)
            {
                skipSpace();

                if (pos >= text.size())
                    return false;

                const auto c = text[pos];

                if (c == '>' || (c == '/' && at ("/>")))
                {
                    pos += c == '>' ? 1 : 2;

                    if (! openElement (name))
                        return false;

                    return c == '>' || closeElement();
                }

                if (! isNameChar (c) || readName().empty())
                    return false;

                skipSpace();

                if (! at ("="))
                    return false;

                ++pos;
                skipSpace();

                if (! at ("\"") && ! at ("'"))
                    return false;

                const auto valueStart = pos + 1;

                if (! skipPast (1, text.substr (pos, 1)) || ! referencesAreReadable (text, valueStart, pos - 1))
                    return false;
            }
        }

        /** A close tag at pos ("</"): it must close the open element, by its exact name. */
        bool readCloseTag()
        {
            pos += 2;
            const auto name = readName();

            if (open.empty() || name != open.back().name)
                return false;

            skipSpace();

            if (! at (">"))
                return false;

            ++pos;
            return closeElement();
        }

        /** Whether the name is a first child of the element of that name; marks it seen. */
        static bool firstChild (Element& parent, View name, View word, std::uint8_t bit) noexcept
        {
            if (! isName (name, word) || (parent.seen & bit) != 0)
                return false;

            parent.seen = static_cast<std::uint8_t> (parent.seen | bit);
            return true;
        }

        Element field (View name, juce::String& target)
        {
            fieldText.clear();
            return { name, Role::field, 0, &target };
        }

        /** What a new element is, from its parent's role and its name. */
        Element classify (View name)
        {
            const auto depth = open.size();

            if (depth == 0)
                return { name, Role::other };

            auto& parent = open.back();

            if (parent.role == Role::field || parent.role == Role::inField)
                return { name, Role::inField };

            // Any sequence nearer the root replaces the one found so far; one nested in it is
            // deeper, so it never does.
            if (depth < sequenceDepth && isName (name, "sequence"))
            {
                sequence = {};
                sequenceDepth = depth;
                return { name, Role::sequence };
            }

            switch (parent.role)
            {
                case Role::sequence:
                    if (firstChild (parent, name, "timecode", 1))
                        return { name, Role::timecode };

                    if (firstChild (parent, name, "rate", 2))
                    {
                        sequence.hasRate = true;
                        return { name, Role::rate };
                    }

                    if (firstChild (parent, name, "media", 4))
                        return { name, Role::media };

                    if (isName (name, "marker"))
                    {
                        sequence.markers.emplace_back();
                        return { name, Role::marker };
                    }

                    break;

                case Role::timecode:
                    if (firstChild (parent, name, "string", 1))
                        return field (name, sequence.start);

                    if (firstChild (parent, name, "displayformat", 2))
                        return field (name, sequence.displayFormat);

                    break;

                case Role::rate:
                    if (firstChild (parent, name, "timebase", 1))
                        return field (name, sequence.timebase);

                    if (firstChild (parent, name, "ntsc", 2))
                        return field (name, sequence.ntsc);

                    break;

                case Role::marker:
                    if (firstChild (parent, name, "in", 1))
                        return field (name, sequence.markers.back().in);

                    if (firstChild (parent, name, "name", 2))
                        return field (name, sequence.markers.back().name);

                    if (firstChild (parent, name, "comment", 4))
                        return field (name, sequence.markers.back().comment);

                    break;

                case Role::media:
                    if (firstChild (parent, name, "video", 1))
                        return { name, Role::video };

                    break;

                case Role::video:
                    if (isName (name, "track"))
                    {
                        sequence.videoTracks.emplace_back();
                        return { name, Role::track };
                    }

                    break;

                case Role::track:
                    if (isName (name, "transitionitem") || isName (name, "clipitem"))
                    {
                        auto& item = sequence.videoTracks.back().emplace_back();
                        item.transition = isName (name, "transitionitem");
                        return { name, item.transition ? Role::transition : Role::clip };
                    }

                    break;

                case Role::transition:
                    if (firstChild (parent, name, "start", 2))
                        return field (name, sequence.videoTracks.back().back().start);

                    break;

                case Role::clip:
                    if (firstChild (parent, name, "name", 1))
                        return field (name, sequence.videoTracks.back().back().name);

                    if (firstChild (parent, name, "start", 2))
                        return field (name, sequence.videoTracks.back().back().start);

                    if (firstChild (parent, name, "end", 4))
                        return field (name, sequence.videoTracks.back().back().end);

                    break;

                case Role::other:
                case Role::field:
                case Role::inField:
                    break;
            }

            return { name, Role::other };
        }

        bool inField() const noexcept
        {
            return ! open.empty() && (open.back().role == Role::field || open.back().role == Role::inField);
        }

        /** Ends a run of text: juce::XmlDocument keeps no text element for a run of whitespace. */
        void endBlock()
        {
            if (! blockUsed)
                fieldText.resize (blockStart);

            blockStart = fieldText.size();
            blockUsed = false;
        }

        bool openElement (View name)
        {
            if (open.size() >= maxDepth)
                return false;

            endBlock();
            open.push_back (classify (name));

            if (open.size() == 1 && ! isName (name, "xmeml"))
                return false;

            blockStart = fieldText.size();
            return true;
        }

        bool closeElement()
        {
            endBlock();

            if (open.back().role == Role::field)
            {
                *open.back().field = trimmed (fieldText);
                fieldText.clear();
                blockStart = 0;
            }

            open.pop_back();
            return true;
        }

        /** Adds a character read from the text to the field, and notes whether it is more than
            whitespace, as juce::XmlDocument decides it.
        */
        void addCharacter (juce::juce_wchar c)
        {
            appendUtf8 (fieldText, static_cast<std::uint32_t> (c));
            blockUsed = blockUsed || ! juce::CharacterFunctions::isWhitespace (c);
        }

        /** Text up to the next '<', kept when an open field holds it. */
        bool readText()
        {
            const auto end = text.find ('<', pos);

            if (end == View::npos)
                return false;

            if (! inField())
            {
                const auto from = pos;
                pos = end;
                return from == end || referencesAreReadable (text, from, end);
            }

            while (pos < end)
            {
                const auto c = text[pos];

                if (c == '&')
                {
                    std::uint32_t code = 0;
                    const auto length = readReference (text, pos, code);

                    if (length == 0 || pos + length > end)
                        return false;

                    pos += length;
                    addCharacter (static_cast<juce::juce_wchar> (code));
                }
                else if (c == '\r')
                {
                    ++pos;

                    if (text[pos] != '\n')
                        addCharacter ('\n');
                }
                else if (c > ' ' && c < 0x7f)
                {
                    // A run of printable ASCII that starts with a character other than a space
                    // is more than whitespace in any locale.
                    const auto start = pos;

                    while (pos < end && text[pos] >= ' ' && text[pos] < 0x7f && text[pos] != '&')
                        ++pos;

                    fieldText.append (text.data() + start, pos - start);
                    blockUsed = true;
                }
                else if (static_cast<unsigned char> (c) >= 0x80)
                {
                    size_t length = 0;
                    const auto code = decodeUtf8 (text, pos, length);
                    fieldText.append (text.data() + pos, length);
                    blockUsed = blockUsed || ! juce::CharacterFunctions::isWhitespace (code);
                    pos += length;
                }
                else
                {
                    addCharacter (c);
                    ++pos;
                }
            }

            return true;
        }

        /** The root element and everything in it; the text after it is not read. */
        bool readElements()
        {
            if (! readStartTag())
                return false;

            while (! open.empty())
            {
                if (! readText())
                    return false;

                const auto next = pos + 1 < text.size() ? text[pos + 1] : '\0';

                if (next == '/')
                {
                    if (! readCloseTag())
                        return false;
                }
                else if (isNameChar (next))
                {
                    if (! readStartTag())
                        return false;
                }
                else if (at ("<!--"))
                {
                    // A comment inside a run of text does not end it.
                    if (! skipPast (4, "-->"))
                        return false;
                }
                else if (at ("<![CDATA["))
                {
                    endBlock();
                    const auto start = pos + 9;

                    if (! skipPast (9, "]]>"))
                        return false;

                    // Kept as it is, whitespace or not.
                    if (inField())
                        fieldText.append (text.data() + start, pos - 3 - start);

                    blockStart = fieldText.size();
                }
                else
                {
                    return false;
                }
            }

            return true;
        }
    };
} // namespace

//==============================================================================
FinalCutScan scanFinalCutSequence (View text)
{
    return SequenceScanner (text).scan();
}

} // namespace spanmark::markers
