/*
 * Tests how bytes from outside files become text through decodeExternalText, makeWellFormed and
 * looksLikeBinary. A byte-order mark selects UTF-16 or UTF-8; otherwise valid UTF-8 is kept and
 * invalid bytes are read as Windows-1252. Every decoded result must also pass JUCE's own UTF-8
 * check and come back unchanged from makeWellFormed. looksLikeBinary is checked on its own against
 * text, UTF-16 and control-heavy inputs.
 */
#include "session/io/TextDecoding.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace spanmark
{
namespace
{
    juce::String utf8 (const char* text)
    {
        return juce::String::fromUTF8 (text);
    }

    bool juceCallsValid (const juce::String& text)
    {
        // The int maximum lets the check run to the terminating NUL.
        return juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), std::numeric_limits<int>::max());
    }

    juce::String decode (const std::string& bytes)
    {
        return decodeExternalText (bytes.data(), bytes.size());
    }

    TEST (TextDecoding, BytesFromOutsideDecodeByTheirEncoding)
    {
        struct Case
        {
            const char* what;
            std::string bytes;
            juce::String expected;
        };

        // An overlong sequence, an encoded surrogate, a cut-off sequence or a value above U+10FFFF
        // is read as Windows-1252, one character per byte. In UTF-16 an unpaired surrogate becomes
        // one substitute character and an odd last byte is dropped.
        const Case cases[] = {
            { "ASCII", "Hit 1\r\n", "Hit 1\r\n" },
            { "UTF-8", "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xac", utf8 ("Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xac") },
            { "UTF-8 with a byte-order mark", "\xef\xbb\xbf"
                                              "Door",
              "Door" },
            { "UTF-16 LE with a surrogate pair", std::string ("\xff\xfe"
                                                              "A\0\xe9\0<\xd8\xac\xdf",
                                                              10),
              utf8 ("A\xc3\xa9\xf0\x9f\x8e\xac") },
            { "UTF-16 BE", std::string ("\xfe\xff\0H\0i", 6), "Hi" },
            { "UTF-16 with an unpaired surrogate and an odd last byte", std::string ("\xff\xfe"
                                                                                     "\x00\xd8"
                                                                                     "A\0"
                                                                                     "B",
                                                                                     7),
              utf8 ("\xef\xbf\xbd"
                    "A") },
            { "Windows-1252", "Caf\xe9 \x80 \x93quoted\x94", utf8 ("Caf\xc3\xa9 \xe2\x82\xac \xe2\x80\x9cquoted\xe2\x80\x9d") },
            { "an overlong sequence is two Windows-1252 bytes", "\xc1\xbe", utf8 ("\xc3\x81\xc2\xbe") },
            { "an encoded surrogate is three Windows-1252 bytes", "\xed\xa0\x80", utf8 ("\xc3\xad\xc2\xa0\xe2\x82\xac") },
            { "a cut-off sequence at the end", "ok\xe2\x82", utf8 ("ok\xc3\xa2\xe2\x80\x9a") },
            { "above U+10FFFF", "\xf4\x90\x80\x80", utf8 ("\xc3\xb4\xc2\x90\xe2\x82\xac\xe2\x82\xac") },
            { "NUL characters are dropped", std::string ("a\0b", 3), "ab" },
            { "nothing", "", "" },
        };

        for (const auto& c : cases)
        {
            const auto decoded = decode (c.bytes);
            EXPECT_EQ (decoded, c.expected) << c.what;
            EXPECT_TRUE (juceCallsValid (decoded)) << c.what;
            // makeWellFormed must leave already decoded text untouched.
            EXPECT_EQ (makeWellFormed (decoded), decoded) << c.what;
        }
    }

    TEST (TextDecoding, MalformedStringsBecomeWellFormedAndKeepEveryByte)
    {
        // JUCE stores these bytes as they are and its own check accepts the overlong C1 BE.
        const char raw[] = "ab\xc1\xbe\"x";
        const juce::String malformed { juce::CharPointer_UTF8 (raw) };
        ASSERT_TRUE (juceCallsValid (malformed));

        // Each byte of the bad pair becomes its own character, so six bytes give six characters.
        const auto mended = makeWellFormed (malformed);
        EXPECT_EQ (mended, utf8 ("ab\xc3\x81\xc2\xbe\"x"));
        EXPECT_EQ (mended.length(), 6);
        // Valid UTF-8 passes through unchanged.
        EXPECT_EQ (makeWellFormed (utf8 ("plain \xc3\xa9")), utf8 ("plain \xc3\xa9"));
    }

    TEST (TextDecoding, BinaryIsToldFromText)
    {
        struct Case
        {
            std::string bytes;
            bool binary;
        };

        // Six control bytes in 100; the later case with two escape bytes after 100 letters stays
        // text, so a few control bytes are tolerated.
        std::string manyControls (100, 'a');
        for (size_t i = 0; i < 6; ++i)
            manyControls[i * 10] = '\x01';

        // Tab, CR, LF and form feed count as text, NUL bytes after a UTF-16 byte-order mark do not
        // make the input binary, and empty input is text.
        const Case cases[] = {
            { "00:00:01:00 Hit\r\n\tname\f", false },
            { std::string ("PK\x03\x04\0\0", 6), true },
            { std::string ("\xff\xfe"
                           "A\0",
                           4),
              false },
            { manyControls, true },
            { std::string (100, 'a') + "\x1b\x1b", false },
            { "", false },
        };

        for (const auto& c : cases)
            EXPECT_EQ (looksLikeBinary (c.bytes.data(), c.bytes.size()), c.binary) << c.bytes;
    }
} // namespace
} // namespace spanmark
