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
        auto depth = 0;

        for (size_t i = 0; i < text.size(); ++i)
        {
            const auto* open = static_cast<const char*> (std::memchr (text.data() + i, '<', text.size() - i));

            if (open == nullptr)
                break;

            i = static_cast<size_t> (open - text.data());

            if (i + 1 >= text.size())
                continue;

            const auto next = text[i + 1];

            if (next == '/')
            {
                depth = juce::jmax (0, depth - 1);
                continue;
            }

            if (next == '!' || next == '?')
                continue;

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

            if (j >= text.size() || text[j - 1] != '/')
                if (++depth > maxXmlDepth)
                    return true;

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
            const auto below = (word - ones * 0x20) & ~word & (ones * 0x80);

            if (below == 0)
                continue;

            for (size_t k = i; k < i + 8; ++k)
            {
                const auto c = text[k];

                if (static_cast<unsigned char> (c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                    return true;
            }
        }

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

            const auto hex = startsWith (rest, "#x") || startsWith (rest, "#X");
            const auto digits = rest.substr (hex ? 2 : 1);
            size_t count = 0;

            while (count < digits.size() && count < 8 && (isDigit (digits[count]) || (hex && std::isxdigit (static_cast<unsigned char> (digits[count])) != 0)))
                ++count;

            if (count == 0 || count >= digits.size() || digits[count] != ';')
                return true;
        }

        const auto start = text.find_first_not_of (" \t\r\n");
        const auto afterDeclaration = start != View::npos && startsWith (text.substr (start), "<?") ? text.find ("?>", start) : start;
        return afterDeclaration != View::npos && text.find ("<?", afterDeclaration) != View::npos;
    }

    /** Whether the text declares an entity ("<!ENTITY", in any case, as the parser reads it). */
    bool declaresEntities (View text) noexcept
    {
        constexpr View entity = "ENTITY";

        for (auto pos = text.find ("<!"); pos != View::npos; pos = text.find ("<!", pos + 2))
        {
            const auto word = text.substr (pos + 2, entity.size());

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
        const View view (text.toRawUTF8());
        const auto negative = startsWith (view, "-");
        const auto digits = view.substr (negative ? 1 : 0);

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

        if (! ntsc)
            return timebase.containsOnly ("0123456789") && hasFrameRate (timebase) ? timebase : juce::String();

        const juce::String base = timebase == "24" ? "23.976" : timebase == "30" ? "29.97"
                                                            : timebase == "60"   ? "59.94"
                                                                                 : "";

        if (base.isEmpty())
            return {};

        if (dropFrame && base != "23.976")
            return base + " DF";

        return ntscFrameCountRate (base, note);
    }

    struct Clip
    {
        juce::int64 start = -1;
        juce::int64 end = -1;
        juce::String name;
    };

    //==============================================================================
    juce::String childText (const juce::XmlElement& element, const char* name)
    {
        if (const auto* child = element.getChildByName (name))
            return child->getAllSubText().trim();

        return {};
    }

    /** The first <sequence>, searched level by level. */
    const juce::XmlElement* findSequence (const juce::XmlElement& root)
    {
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

                    next.push_back (child);
                }
            }

            level = std::move (next);
        }

        return nullptr;
    }

    //==============================================================================
    /** The characters juce::XmlDocument reads as part of a name, below 128. */
    constexpr auto nameChars = []
    {
        std::array<bool, 256> table {};

        for (auto c = 0; c < 128; ++c)
            table[static_cast<size_t> (c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == ':' || c == '.';

        return table;
    }();

    bool isNameChar (char c) noexcept
    {
        return nameChars[static_cast<unsigned char> (c)];
    }

    /** The whitespace juce::XmlDocument skips between tags and attributes. */
    bool isXmlSpace (char c) noexcept
    {
        return c == ' ' || (c >= '\t' && c <= '\r');
    }

    /** Whether a name equals a lower-case ASCII word, ignoring case. */
    bool isName (View name, View lowerCaseWord) noexcept
    {
        if (name.size() != lowerCaseWord.size())
            return false;

        for (size_t i = 0; i < name.size(); ++i)
        {
            const auto c = name[i];

            if ((c >= 'A' && c <= 'Z' ? static_cast<char> (c - 'A' + 'a') : c) != lowerCaseWord[i])
                return false;
        }

        return true;
    }

    /** The code point of the well-formed UTF-8 sequence at pos, and its length in bytes. */
    juce::juce_wchar decodeUtf8 (View text, size_t pos, size_t& length) noexcept
    {
        const auto lead = static_cast<unsigned char> (text[pos]);
        length = lead < 0xe0 ? 2 : lead < 0xf0 ? 3
                                               : 4;
        auto code = static_cast<std::uint32_t> (lead & (0x7f >> length));

        for (size_t i = 1; i < length; ++i)
            code = (code << 6) | (static_cast<unsigned char> (text[pos + i]) & 0x3fu);

        return static_cast<juce::juce_wchar> (code);
    }

    /** Whether the bytes are well-formed UTF-8 without NUL: no overlong forms, no surrogates,
        nothing above U+10FFFF (juce::XmlDocument would read any other byte differently).
    */
    bool isWellFormedUtf8 (View text) noexcept
    {
        const auto* p = reinterpret_cast<const unsigned char*> (text.data());
        const auto* const end = p + text.size();

        while (p < end)
        {
            if (end - p >= 8)
            {
                std::uint64_t word;
                std::memcpy (&word, p, sizeof (word));

                // Eight ASCII bytes, none of them NUL.
                constexpr auto ones = 0x0101010101010101ull;

                if (((word | ((word - ones) & ~word)) & (ones * 0x80)) == 0)
                {
                    p += 8;
                    continue;
                }
            }

            const auto lead = *p;

            if (lead == 0)
                return false;

            if (lead < 0x80)
            {
                ++p;
                continue;
            }

            const auto extra = lead >= 0xc2 && lead <= 0xdf ? 1 : (lead & 0xf0) == 0xe0      ? 2
                                                              : lead >= 0xf0 && lead <= 0xf4 ? 3
                                                                                             : 0;

            if (extra == 0 || end - p <= extra)
                return false;

            auto code = static_cast<std::uint32_t> (lead & (0x3f >> extra));

            for (int i = 1; i <= extra; ++i)
            {
                if ((p[i] & 0xc0) != 0x80)
                    return false;

                code = (code << 6) | (p[i] & 0x3fu);
            }

            const std::uint32_t smallest = extra == 1 ? 0x80 : extra == 2 ? 0x800
                                                                          : 0x10000;

            if (code < smallest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
                return false;

            p += extra + 1;
        }

        return true;
    }

    void appendUtf8 (std::string& out, std::uint32_t code)
    {
        if (code < 0x80)
        {
            out += static_cast<char> (code);
        }
        else if (code < 0x800)
        {
            out += static_cast<char> (0xc0 | (code >> 6));
            out += static_cast<char> (0x80 | (code & 0x3f));
        }
        else if (code < 0x10000)
        {
            out += static_cast<char> (0xe0 | (code >> 12));
            out += static_cast<char> (0x80 | ((code >> 6) & 0x3f));
            out += static_cast<char> (0x80 | (code & 0x3f));
        }
        else
        {
            out += static_cast<char> (0xf0 | (code >> 18));
            out += static_cast<char> (0x80 | ((code >> 12) & 0x3f));
            out += static_cast<char> (0x80 | ((code >> 6) & 0x3f));
            out += static_cast<char> (0x80 | (code & 0x3f));
        }
    }

    /** The length of the reference at pos ('&') and the character it names; 0 for one that
        juce::XmlDocument would read otherwise than as that character (or could read past its
        end): only the five named ones, and character references of up to 8 digits to a
        Unicode character other than NUL.
    */
    size_t readReference (View text, size_t pos, std::uint32_t& code) noexcept
    {
        constexpr std::pair<View, char> named[] = { { "&amp;", '&' }, { "&quot;", '"' }, { "&apos;", '\'' }, { "&lt;", '<' }, { "&gt;", '>' } };

        for (const auto& [reference, c] : named)
        {
            if (startsWith (text.substr (pos), reference))
            {
                code = static_cast<std::uint32_t> (c);
                return reference.size();
            }
        }

        if (! startsWith (text.substr (pos), "&#"))
            return 0;

        auto i = pos + 2;
        const auto hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
        i += hex ? 1 : 0;
        const auto first = i;
        code = 0;

        for (; i < text.size() && text[i] != ';'; ++i)
        {
            const auto value = juce::CharacterFunctions::getHexDigitValue (static_cast<juce::juce_wchar> (static_cast<unsigned char> (text[i])));

            if (i - first >= 8 || value < 0 || (! hex && value > 9))
                return 0;

            code = code * (hex ? 16u : 10u) + static_cast<std::uint32_t> (value);
        }

        if (i >= text.size() || i == first || code == 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return 0;

        return i + 1 - pos;
    }

    /** Whether every '&' between from and to starts a reference readReference reads. */
    bool referencesAreReadable (View text, size_t from, size_t to) noexcept
    {
        for (auto i = from; i < to; ++i)
        {
            const auto* amp = static_cast<const char*> (std::memchr (text.data() + i, '&', to - i));

            if (amp == nullptr)
                return true;

            std::uint32_t code = 0;
            const auto length = readReference (text, static_cast<size_t> (amp - text.data()), code);

            if (length == 0)
                return false;

            i = static_cast<size_t> (amp - text.data()) + length - 1;
        }

        return true;
    }

    /** The text as juce::String::trim() gives it, without building the untrimmed string when
        the ends are plain ASCII.
    */
    juce::String trimmed (View text)
    {
        while (! text.empty() && isXmlSpace (text.front()))
            text.remove_prefix (1);

        while (! text.empty() && isXmlSpace (text.back()))
            text.remove_suffix (1);

        if (text.empty())
            return {};

        const auto plain = [] (char c)
        { return c > ' ' && c < 0x7f; };
        const auto result = juce::String (juce::CharPointer_UTF8 (text.data()), juce::CharPointer_UTF8 (text.data() + text.size()));

        // Whether a control character or one beyond ASCII is whitespace is JUCE's to say.
        return plain (text.front()) && plain (text.back()) ? result : result.trim();
    }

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

std::optional<FinalCutSequence> parseFinalCutSequence (View text)
{
    juce::XmlDocument document (toString (text));
    const auto root = document.getDocumentElement();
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

    for (const auto* marker : element->getChildWithTagNameIterator ("marker"))
        sequence.markers.push_back ({ childText (*marker, "in"), childText (*marker, "name"), childText (*marker, "comment") });

    const auto* media = element->getChildByName ("media");
    const auto* video = media != nullptr ? media->getChildByName ("video") : nullptr;

    if (video != nullptr)
    {
        for (const auto* track : video->getChildWithTagNameIterator ("track"))
        {
            auto& items = sequence.videoTracks.emplace_back();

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

    if (startsWith (view, "\xef\xbb\xbf"))
        view.remove_prefix (3);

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
        collected.skips.push_back ({ 0, "the sequence's rate is not known: the frame rate is " + result.frameRateLabel });
    }

    if (note.isNotEmpty())
        collected.skips.push_back ({ 0, "the sequence's rate " + note });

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
        ++number;
        const auto in = readFrames (marker.in);

        if (! in.has_value())
        {
            collected.skips.push_back ({ number, "the marker has no <in> frame" });
            continue;
        }

        auto name = makeWellFormed (marker.name);

        if (name.isEmpty())
            name = makeWellFormed (marker.comment);

        collected.candidates.push_back (timedCandidate (number, name, 0.0, static_cast<double> (*in)));
    }

    // The clips of the video tracks; a clip next to a transition has -1 there, and the
    // transition's start is the picture change, named after the clip that follows it.
    std::vector<Clip> clips;

    for (const auto& track : sequence->videoTracks)
    {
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
            clip.start = readFrames (item.start).value_or (transitionStart.value_or (-1));
            clip.end = readFrames (item.end).value_or (-1);
            transitionStart.reset();
            clips.push_back (std::move (clip));
        }
    }

    std::vector<juce::int64> starts;

    for (const auto& clip : clips)
        if (clip.start >= 0)
            starts.push_back (clip.start);

    std::sort (starts.begin(), starts.end());

    for (const auto& clip : clips)
        if (clip.start >= 0)
            collected.cuts.push_back (timedCandidate (0, clip.name, 0.0, static_cast<double> (clip.start)));

    for (const auto& clip : clips)
    {
        if (clip.end < 0 || std::binary_search (starts.begin(), starts.end(), clip.end))
            continue;

        const auto black = std::upper_bound (starts.begin(), starts.end(), clip.end) != starts.end();
        collected.cuts.push_back (timedCandidate (0, black ? juce::String ("Black") : clip.name, 0.0, static_cast<double> (clip.end)));
    }
}

} // namespace spanmark::markers
