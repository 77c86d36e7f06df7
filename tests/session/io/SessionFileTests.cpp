/*
 * Tests the session file format end to end: segments are written with sessionToJson or
 * writeSessionFile, parsed back with sessionFromJson or readSessionFile, and loaded into AppState
 * through replaceSession. A round trip must reproduce every field bit for bit, along with every
 * result text, the CSV and the timeline total. Malformed, unreadable or oversized files must fail
 * with one exact user-facing message and no segments. Out-of-range values are clamped the way the
 * editors clamp typed input. TempFolder gives the file-based tests a fresh directory that is
 * deleted when the test ends.
 */
#include "session/io/SessionFile.h"

#include "MessageLoop.h"
#include "engine/Timecode.h"
#include "session/model/AppState.h"
#include "session/model/InputParsing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

#include <unistd.h>

namespace spanmark
{
namespace
{
    //==============================================================================
    bool sameBits (double a, double b)
    {
        // Compares raw bytes rather than using ==, so -0.0 differs from 0.0 and a NaN matches an
        // identical NaN; the clamping cases rely on the sign being checked.
        return std::memcmp (&a, &b, sizeof (double)) == 0;
    }

    /** Every input and resolved field, doubles compared bit for bit. */
    void expectSameSegment (const SegmentData& a, const SegmentData& b, size_t index)
    {
        // Tags each failure with the segment index, which is what locates a mismatch in the
        // 10,000-segment case.
        SCOPED_TRACE ("segment " + std::to_string (index));
        EXPECT_EQ (a.id, b.id);
        EXPECT_EQ (a.name, b.name);
        EXPECT_EQ (a.startTimecode, b.startTimecode);
        EXPECT_EQ (a.endTimecode, b.endTimecode);
        EXPECT_EQ (a.frameRateLabel, b.frameRateLabel);
        EXPECT_EQ (a.timeSigNumerator, b.timeSigNumerator);
        EXPECT_EQ (a.timeSigDenominator, b.timeSigDenominator);
        EXPECT_TRUE (sameBits (a.tempoBpm, b.tempoBpm)) << a.tempoBpm << " / " << b.tempoBpm;
        EXPECT_EQ (a.bars, b.bars);
        EXPECT_EQ (a.mode, b.mode);
        EXPECT_EQ (a.durationInput, b.durationInput);
        EXPECT_EQ (a.musicalMode, b.musicalMode);
        EXPECT_EQ (a.chainedToTimeline, b.chainedToTimeline);
        EXPECT_TRUE (sameBits (a.durationSeconds, b.durationSeconds)) << a.durationSeconds << " / " << b.durationSeconds;
        // The resolved fields are computed rather than typed, so comparing them checks that both
        // states resolve the chain identically after loading.
        EXPECT_EQ (a.resolvedStart, b.resolvedStart);
        EXPECT_EQ (a.resolvedEnd, b.resolvedEnd);
        EXPECT_TRUE (sameBits (a.resolvedDuration, b.resolvedDuration));
    }

    /** Everything the result box shows for a segment, as one text. */
    juce::String resultText (const SegmentData& segment)
    {
        // Joins the headline, lines, subtitle and every strategy's title, summary and lines, so
        // any difference in the calculation output shows as one string mismatch.
        const auto result = calculate (segment);
        auto text = result.headline + "\n" + result.lines.joinIntoString ("\n") + "\n" + result.subtitle;

        for (const auto& strategy : result.strategies)
            text << "\n"
                 << strategy.title << "\n"
                 << strategy.summary << "\n"
                 << strategy.lines.joinIntoString ("\n");

        return text;
    }

    // Only id, name, timecodes and rate are set; every other field keeps its SegmentData default.
    SegmentData makeSegment (int id, const juce::String& start, const juce::String& end, const juce::String& rate)
    {
        SegmentData s;
        s.id = id;
        s.name = "Segment " + juce::String (id);
        s.startTimecode = start;
        s.endTimecode = end;
        s.frameRateLabel = rate;
        return s;
    }

    // getNonexistentChildFile picks a name not yet in use, so a run never collides with leftovers;
    // the destructor removes the folder and every file written into it.
    struct TempFolder final
    {
        TempFolder() { folder.createDirectory(); }
        ~TempFolder() { folder.deleteRecursively(); }

        juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getNonexistentChildFile ("spanmark-session-tests", {}, false);
    };

    //==============================================================================
    struct RoundTripCase
    {
        const char* name;
        // Called inside the test, so the 10,000-segment list is built only while that case runs.
        std::function<std::vector<SegmentData>()> build;
        // The index that must come back unchanged, so each case picks an index inside its own
        // list.
        int selectedIndex;
    };

    std::vector<RoundTripCase> roundTripCases()
    {
        return {
            { "every frame rate, drop-frame included",
              []
              {
                  std::vector<SegmentData> list;

                  for (const auto& rate : getFrameRates())
                  {
                      // Drop-frame rates separate the frames with a semicolon and the other rates
                      // use a colon.
                      const auto sep = rate.dropFrame ? ";" : ":";
                      auto s = makeSegment ((int) list.size() + 1, "00:00:59" + juce::String (sep) + "02", "01:10:00" + juce::String (sep) + "17", rate.label);
                      // Only the first segment is chained to the timeline.
                      s.chainedToTimeline = list.empty();
                      // Dividing by 3 gives tempos with no short decimal form, which forces the
                      // writer to print each double exactly.
                      s.tempoBpm = 97.3 + (double) list.size() / 3.0;
                      list.push_back (s);
                  }

                  return list;
              },
              4 },
            { "duration input",
              []
              {
                  auto a = makeSegment (1, "00:00:10:00", "00:00:20:00", "25");
                  a.durationInput = true;
                  // Seventeen significant digits, enough to pin every bit of the double.
                  a.durationSeconds = 12.345678901234567;
                  auto b = makeSegment (2, "00:00:00:00", "00:01:00:00", "29.97 DF");
                  b.durationInput = true;
                  b.durationSeconds = 1.0 / 3.0;
                  return std::vector<SegmentData> { a, b };
              },
              1 },
            { "standalone and negative chained spans",
              []
              {
                  auto a = makeSegment (1, "00:01:00:00", "00:02:00:00", "24");
                  auto b = makeSegment (2, "00:00:00:00", "00:01:30:00", "24"); // ends before the chain: negative
                  // A standalone span outside the chain, placed between chained ones.
                  auto c = makeSegment (3, "00:10:00:00", "00:10:05:12", "24");
                  c.chainedToTimeline = false;
                  // A different frame rate follows the negative span.
                  auto d = makeSegment (4, "00:00:00:00", "00:02:10:00", "30");
                  return std::vector<SegmentData> { a, b, c, d };
              },
              2 },
            { "Musical Mode and every mode",
              []
              {
                  std::vector<SegmentData> list;

                  // Four modes times two Musical Mode settings give eight segments, so the
                  // selected index 7 is the last one.
                  for (int mode = 0; mode < 4; ++mode)
                  {
                      for (auto musical : { false, true })
                      {
                          auto s = makeSegment ((int) list.size() + 1, "00:00:00:00", "00:00:07:13", "23.976");
                          // Modes 0 to 3 are cast straight from the integers that the file stores.
                          s.mode = static_cast<CalcMode> (mode);
                          s.musicalMode = musical;
                          s.timeSigNumerator = 7;
                          s.timeSigDenominator = 8;
                          s.tempoBpm = 133.7;
                          s.bars = 5;
                          list.push_back (s);
                      }
                  }

                  return list;
              },
              7 },
            { "texts that need escaping",
              []
              {
                  // A negative id must survive as written.
                  auto s = makeSegment (-3, "00:00:01:00", "00:00:02:00", "59.94 NDF");
                  // The name holds a quote, a comma, a tab, a newline, a backslash and non-ASCII
                  // bytes, each of which needs JSON escaping or UTF-8 handling.
                  s.name = juce::String::fromUTF8 ("Cue 1M3 \"Arrival\", take\t2\nsecond line \\ \xc3\xa9\xe2\x99\xa9\xf0\x9f\x8e\xbb");
                  return std::vector<SegmentData> { s };
              },
              0 },
            { "10,000 segments",
              []
              {
                  std::vector<SegmentData> list;
                  const auto& rates = getFrameRates();

                  for (int i = 0; i < 10000; ++i)
                  {
                      // The rates cycle by index and each other field repeats on a different
                      // period, so neighbouring segments differ in many fields at once.
                      const auto& rate = rates[(size_t) i % rates.size()];
                      // The end timecode grows by 1.7 seconds per segment.
                      auto s = makeSegment (i + 1, "00:00:00:00", secondsToTimecode (i * 1.7, rate), rate.label);
                      s.mode = static_cast<CalcMode> (i % 4);
                      s.durationInput = i % 7 == 0;
                      s.durationSeconds = i / 13.0;
                      s.chainedToTimeline = i % 5 != 0;
                      s.tempoBpm = 60.0 + i / 9.0;
                      s.bars = i % 33;
                      s.musicalMode = i % 3 == 0;
                      list.push_back (s);
                  }

                  return list;
              },
              9876 },
        };
    }

    TEST (SessionFile, SavedSessionsOpenExactlyAsTheyWere)
    {
        TempFolder temp;

        for (const auto& c : roundTripCases())
        {
            SCOPED_TRACE (c.name);

            AppState saved;
            // replaceSession resolves the segments, so saved holds the same computed fields that
            // opened will compute after reading.
            saved.replaceSession (c.build(), c.selectedIndex);

            // Each case overwrites the same file name.
            const auto file = temp.folder.getChildFile ("Cue 1M3.spanmark");
            // Writes what AppState holds rather than the raw list, so any normalisation done by
            // replaceSession is part of what is saved.
            ASSERT_TRUE (writeSessionFile (file, saved.getSegments(), saved.getSelectedIndex()));

            const auto read = readSessionFile (file);
            ASSERT_TRUE (read.ok) << read.message;

            AppState opened;
            opened.replaceSession (read.segments, read.selectedIndex);

            ASSERT_EQ (opened.getSegments().size(), saved.getSegments().size());
            // Compared with the case's own index rather than saved's, so an unexpected clamp would
            // show as a failure.
            EXPECT_EQ (opened.getSelectedIndex(), c.selectedIndex);

            for (size_t i = 0; i < saved.getSegments().size(); ++i)
            {
                expectSameSegment (opened.getSegments()[i], saved.getSegments()[i], i);
                EXPECT_EQ (resultText (opened.getSegments()[i]), resultText (saved.getSegments()[i]));
            }

            // Whole-session outputs catch differences that single segments can miss, such as the
            // chain total.
            EXPECT_EQ (opened.getAllResultsText(), saved.getAllResultsText());
            EXPECT_EQ (opened.buildCsv(), saved.buildCsv());
            EXPECT_EQ (opened.getTimelineTotalTimecode(), saved.getTimelineTotalTimecode());
        }
    }

    TEST (SessionFile, DoublesReadBackBitIdentical)
    {
        // Covers repeating fractions, subnormal and extreme magnitudes, integers past 2^53 and
        // ordinary tempos, and each value is stored in both double fields.
        const double values[] = { 0.0, 0.1, 1.0 / 3.0, 2.0 / 3.0, 1e-300, 2.2250738585072014e-308, 1.7976931348623157e308, 120.0, 0.5, 9.999999999999999e15, 1e16, 123456789012345678.0, 4.35e-5, 0.0123456789012345, 59.94005994005994, 1001.0 / 24000.0, 1e22, 5e-324 * 4503599627370496.0 };

        for (const auto value : values)
        {
            SegmentData s;
            s.tempoBpm = value;
            s.durationSeconds = value;

            // Converts in memory without a file, so only number formatting and parsing are under
            // test.
            const auto json = sessionToJson ({ s }, 0);
            const auto read = sessionFromJson (json, "x.spanmark");
            ASSERT_TRUE (read.ok) << read.message;

            // Within the editors' limits a value comes back bit for bit; above them it is held at the limit.
            EXPECT_TRUE (sameBits (read.segments[0].tempoBpm, juce::jmin (value, maxTypedTempoBpm))) << json;
            EXPECT_TRUE (sameBits (read.segments[0].durationSeconds, juce::jmin (value, maxTypedDurationSeconds))) << json;
        }
    }

    TEST (SessionFile, NonFiniteNumbersAreWrittenAsZero)
    {
        SegmentData s;
        s.tempoBpm = std::numeric_limits<double>::quiet_NaN();
        s.durationSeconds = std::numeric_limits<double>::infinity();

        const auto json = sessionToJson ({ s }, 0);
        // The exact text, comma and closing brace included, shows that 0.0 is the value written
        // for each field.
        EXPECT_TRUE (json.contains ("\"tempoBpm\": 0.0,")) << json;
        EXPECT_TRUE (json.contains ("\"durationSeconds\": 0.0}")) << json;
        // No spelling of NaN or infinity may appear anywhere, because JSON has no such number
        // tokens.
        EXPECT_FALSE (json.containsIgnoreCase ("nan") || json.containsIgnoreCase ("inf"));
    }

    TEST (SessionFile, WritesTheDocumentedFormat)
    {
        auto s = makeSegment (1, "00:00:00:00", "00:00:10:00", "24");
        // PerfectFit is written as mode 3.
        s.mode = CalcMode::PerfectFit;

        // The expected text fixes key order, two-space indenting, one segment per line, the empty
        // startName, a .0 on whole doubles and the final newline, so any change to the formatting
        // breaks this test.
        EXPECT_EQ (sessionToJson ({ s }, 0),
                   "{\n"
                   "  \"format\": \"spanmark-session\",\n"
                   "  \"version\": 1,\n"
                   "  \"selectedIndex\": 0,\n"
                   "  \"segments\": [\n"
                   "    {\"id\": 1, \"name\": \"Segment 1\", \"startName\": \"\", \"startTimecode\": \"00:00:00:00\", \"endTimecode\": \"00:00:10:00\", "
                   "\"frameRateLabel\": \"24\", \"timeSigNumerator\": 4, \"timeSigDenominator\": 4, \"tempoBpm\": 120.0, "
                   "\"bars\": 8, \"mode\": 3, \"durationInput\": false, \"musicalMode\": false, \"chainedToTimeline\": true, "
                   "\"durationSeconds\": 10.0}\n"
                   "  ]\n"
                   "}\n");
    }

    //==============================================================================
    /** A valid one-segment document with one piece of text replaced. */
    juce::String documentWith (const juce::String& from, const juce::String& to)
    {
        // Starts from a default segment, so replacements can target its default texts such as
        // "bars": 8 or "tempoBpm": 120.0.
        const auto document = sessionToJson ({ SegmentData() }, 0);
        // In debug builds this stops when the target text is absent, since the case would
        // otherwise test the unchanged document.
        jassert (document.contains (from));
        // replace changes every occurrence of the target.
        return document.replace (from, to);
    }

    TEST (SessionFile, BadFilesAreRefusedWithTheirReason)
    {
        TempFolder temp;
        // Two segments with selection 1, used by the cases that cut or wrap a complete document.
        const auto valid = sessionToJson ({ SegmentData(), SegmentData() }, 1);

        // Syntax and format errors share this one message, while damaged messages name the field
        // and the segment's position.
        const auto notASession = "Cue 1M3.spanmark is not a Spanmark session.";
        const auto damaged = [] (const char* reason)
        { return juce::String ("Cue 1M3.spanmark is damaged: ") + reason + "."; };
        SegmentData otherLetters;
        // A label differing from the known ones only in letter case, which must be refused.
        otherLetters.frameRateLabel = "23.976 ndf";

        const auto unknownRate = [] (const char* label)
        { return juce::String::fromUTF8 ("Cue 1M3.spanmark uses the frame rate \xe2\x80\x9c") + label + juce::String::fromUTF8 ("\xe2\x80\x9d, which Spanmark does not know."); };

        struct Case
        {
            const char* name;
            juce::String contents;
            juce::String expected;
        };

        // Cases up to "nesting 10,000 deep" break strict JSON syntax or number limits and expect
        // notASession, except the empty key, which parses but leaves the id missing. A wrong or
        // absent format, or a version of 0 or written as text, is also notASession. Version 2 is
        // reported as newer even when the rest has another shape. The remaining cases are valid
        // JSON with one field of the wrong type, a missing field, an unknown rate or no segments.
        const Case cases[] = {
            { "empty", "", notASession },
            { "only white space", " \n\t", notASession },
            { "truncated", valid.substring (0, valid.length() / 2), notASession },
            { "text after the document", valid + "x", notASession },
            { "a list", "[" + valid + "]", notASession },
            { "single quotes", documentWith ("\"Segment 1\"", "'Segment 1'"), notASession },
            { "a control character in a text", documentWith ("Segment 1", "Segment\x01"), notASession },
            { "a leading zero", documentWith ("\"bars\": 8", "\"bars\": 08"), notASession },
            { "a space after the minus", documentWith ("\"bars\": 8", "\"bars\": - 8"), notASession },
            { "a lone minus", valid.upToLastOccurrenceOf ("\"bars\": ", true, false) + "-", notASession },
            { "a 20-digit integer", documentWith ("\"bars\": 8", "\"bars\": 99999999999999999999"), notASession },
            { "a 10-digit exponent", documentWith ("\"bars\": 8", "\"bars\": 1e2147483648"), notASession },
            { "a number beyond a double", documentWith ("\"tempoBpm\": 120.0", "\"tempoBpm\": 1e400"), notASession },
            { "a lone high surrogate", documentWith ("\"Segment 1\"", "\"\\ud83c Strings\""), notASession },
            { "a lone low surrogate", documentWith ("\"Segment 1\"", "\"Strings \\udfbb\""), notASession },
            { "a NUL in a text", documentWith ("\"Segment 1\"", "\"Segment\\u0000 1\""), notASession },
            { "an empty key", documentWith ("\"id\": 1", "\"\": 1"), damaged ("the id of segment 1 is missing") },
            { "nesting 10,000 deep", documentWith ("\"id\": 1", "\"x\": " + juce::String::repeatedString ("[", 10000) + juce::String::repeatedString ("]", 10000) + ", \"id\": 1"), notASession },
            { "another format", documentWith ("spanmark-session", "spanmark-preset"), notASession },
            { "no format", documentWith ("\"format\": \"spanmark-session\",", ""), notASession },
            { "version 0", documentWith ("\"version\": 1", "\"version\": 0"), notASession },
            { "version as text", documentWith ("\"version\": 1", "\"version\": \"1\""), notASession },
            { "version 2", documentWith ("\"version\": 1", "\"version\": 2"), "Cue 1M3.spanmark was saved by a newer version of Spanmark." },
            { "version 2 of another shape", "{\"format\": \"spanmark-session\", \"version\": 2, \"cues\": {}}", "Cue 1M3.spanmark was saved by a newer version of Spanmark." },
            { "a number as text", documentWith ("\"tempoBpm\": 120.0", "\"tempoBpm\": \"120\""), damaged ("the tempoBpm of segment 1 is not a number") },
            { "a fraction of a bar", documentWith ("\"bars\": 8", "\"bars\": 8.5"), damaged ("the bars of segment 1 is not a whole number") },
            { "a name as a number", documentWith ("\"Segment 1\"", "1"), damaged ("the name of segment 1 is not text") },
            { "a switch as a number", documentWith ("\"musicalMode\": false", "\"musicalMode\": 0"), damaged ("the musicalMode of segment 1 is not true or false") },
            { "a null", documentWith ("\"mode\": 0", "\"mode\": null"), damaged ("the mode of segment 1 is not a whole number") },
            { "a missing field", documentWith ("\"durationSeconds\": 10.0", "\"durationSecs\": 10.0"), damaged ("the durationSeconds of segment 1 is missing") },
            { "a selection as text", documentWith ("\"selectedIndex\": 0", "\"selectedIndex\": \"0\""), damaged ("the selectedIndex is not a whole number") },
            { "segments as an object", "{\"format\": \"spanmark-session\", \"version\": 1, \"selectedIndex\": 0, \"segments\": {}}", damaged ("the segments are not a list") },
            { "a segment as a number", valid.replace ("\n    {", "\n    7, {"), damaged ("segment 1 is not an object") },
            { "a rate of a newer version", documentWith ("\"frameRateLabel\": \"24\"", "\"frameRateLabel\": \"48 HFR\""), unknownRate ("48 HFR") },
            { "a rate in other letters", sessionToJson ({ SegmentData(), otherLetters }, 1), unknownRate ("23.976 ndf") },
            { "an empty segment list", "{\"format\": \"spanmark-session\", \"version\": 1, \"selectedIndex\": 0, \"segments\": []}", "Cue 1M3.spanmark holds no segments." },
        };

        const auto file = temp.folder.getChildFile ("Cue 1M3.spanmark");

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // Written as UTF-8 with no byte-order mark, overwriting the previous case.
            ASSERT_TRUE (file.replaceWithText (c.contents, false, false, nullptr));

            const auto read = readSessionFile (file);
            EXPECT_FALSE (read.ok);
            EXPECT_EQ (read.message, c.expected);
            // A refused file must leave no partial segment list behind.
            EXPECT_TRUE (read.segments.empty());
        }

        // Binary bytes, which decode as Windows-1252 text.
        juce::MemoryBlock binary;

        // 4096 repeats of 7 bytes give 28,672 bytes.
        for (int i = 0; i < 4096; ++i)
            binary.append ("\x00\xff\x7b\x80\x22\x01\xfe", 7);

        ASSERT_TRUE (file.replaceWithData (binary.getData(), binary.getSize()));
        // The file reads and decodes, so it fails as not a session rather than as unreadable.
        EXPECT_EQ (readSessionFile (file).message, notASession);
    }

    TEST (SessionFile, FilesThatCannotBeReadOrAreTooLargeAreRefused)
    {
        TempFolder temp;

        // A missing file and a directory both fail at the read step with the same message.
        EXPECT_EQ (readSessionFile (temp.folder.getChildFile ("Gone.spanmark")).message, "Gone.spanmark could not be read.");

        const auto folder = temp.folder.getChildFile ("Folder.spanmark");
        ASSERT_TRUE (folder.createDirectory());
        EXPECT_EQ (readSessionFile (folder).message, "Folder.spanmark could not be read.");

        // 100 MB without writing them: a sparse file is cut to its size.
        const auto huge = temp.folder.getChildFile ("Huge.spanmark");
        {
            juce::FileOutputStream out (huge);
            ASSERT_TRUE (out.openedOk());
            ASSERT_TRUE (out.write ("{", 1));
            out.flush();
        }
        // ::truncate is POSIX, which is why unistd.h is included; extending to 100,000,000 bytes
        // passes 64 MiB, which is 67,108,864 bytes.
        ASSERT_EQ (::truncate (huge.getFullPathName().toRawUTF8(), 100 * 1000 * 1000), 0);
        // Only one byte was ever written, so the size must be checked before the contents are
        // parsed.
        EXPECT_EQ (readSessionFile (huge).message, "Huge.spanmark is larger than 64 MiB, too large for a Spanmark session.");

        // The limit itself still opens.
        ASSERT_EQ (::truncate (huge.getFullPathName().toRawUTF8(), maxSessionFileBytes), 0);
        // At exactly maxSessionFileBytes the size check passes and parsing runs, which then
        // refuses a brace followed by zero bytes.
        EXPECT_EQ (readSessionFile (huge).message, "Huge.spanmark is not a Spanmark session.");
    }

    //==============================================================================
    TEST (SessionFile, ValuesAreClampedAsIfTyped)
    {
        struct Case
        {
            const char* from;
            const char* to;
            std::function<bool (const SegmentData&)> check;
        };

        // Numerators clamp into 1 to 100000 and a whole-valued 7.0 counts as whole. Denominators
        // go down to a power of two from 1 to 32, so 3 gives 2, 12 gives 8 and 64 gives 32.
        // Negative tempos and durations become +0.0. Bars clamp into 0 to 100000, and durations
        // stop at 2^31 hours. Modes outside the range go to the nearer end. Timecodes keep digits
        // and separators, and eight bare digits are grouped in pairs. An escaped surrogate pair
        // joins into one character. Unknown keys, nested or empty, are skipped.
        const Case cases[] = {
            { "\"timeSigNumerator\": 4", "\"timeSigNumerator\": 0", [] (auto& s)
              { return s.timeSigNumerator == 1; } },
            { "\"timeSigNumerator\": 4", "\"timeSigNumerator\": -2147483648", [] (auto& s)
              { return s.timeSigNumerator == 1; } },
            { "\"timeSigNumerator\": 4", "\"timeSigNumerator\": 3000000000", [] (auto& s)
              { return s.timeSigNumerator == 100000; } },
            { "\"timeSigNumerator\": 4", "\"timeSigNumerator\": 1e300", [] (auto& s)
              { return s.timeSigNumerator == 100000; } },
            { "\"timeSigNumerator\": 4", "\"timeSigNumerator\": 7.0", [] (auto& s)
              { return s.timeSigNumerator == 7; } },
            { "\"timeSigDenominator\": 4", "\"timeSigDenominator\": 0", [] (auto& s)
              { return s.timeSigDenominator == 1; } },
            { "\"timeSigDenominator\": 4", "\"timeSigDenominator\": 3", [] (auto& s)
              { return s.timeSigDenominator == 2; } },
            { "\"timeSigDenominator\": 4", "\"timeSigDenominator\": 12", [] (auto& s)
              { return s.timeSigDenominator == 8; } },
            { "\"timeSigDenominator\": 4", "\"timeSigDenominator\": 64", [] (auto& s)
              { return s.timeSigDenominator == 32; } },
            { "\"timeSigDenominator\": 4", "\"timeSigDenominator\": 16", [] (auto& s)
              { return s.timeSigDenominator == 16; } },
            { "\"tempoBpm\": 120.0", "\"tempoBpm\": -5", [] (auto& s)
              { return sameBits (s.tempoBpm, 0.0); } },
            { "\"tempoBpm\": 120.0", "\"tempoBpm\": -0.0", [] (auto& s)
              { return sameBits (s.tempoBpm, 0.0); } },
            { "\"bars\": 8", "\"bars\": 250000", [] (auto& s)
              { return s.bars == 100000; } },
            { "\"durationSeconds\": 10.0", "\"durationSeconds\": 1e300", [] (auto& s)
              { return s.durationSeconds == 2147483648.0 * 3600.0; } },
            { "\"tempoBpm\": 120.0", "\"tempoBpm\": 90", [] (auto& s)
              { return s.tempoBpm == 90.0; } },
            { "\"bars\": 8", "\"bars\": -1", [] (auto& s)
              { return s.bars == 0; } },
            { "\"mode\": 0", "\"mode\": 7", [] (auto& s)
              { return s.mode == CalcMode::PerfectFit; } },
            { "\"mode\": 0", "\"mode\": -1", [] (auto& s)
              { return s.mode == CalcMode::BarsBeats; } },
            { "\"durationSeconds\": 10.0", "\"durationSeconds\": -3.5", [] (auto& s)
              { return sameBits (s.durationSeconds, 0.0); } },
            { "\"00:00:00:00\"", "\"01x02:03;04 ab\"", [] (auto& s)
              { return s.startTimecode == "0102:03;04"; } },
            { "\"00:00:10:00\"", "\"12345678\"", [] (auto& s)
              { return s.endTimecode == "12:34:56:78"; } },
            { "\"Segment 1\"", "\"\\ud83c\\udfbb Strings\"", [] (auto& s)
              { return s.name == juce::String::fromUTF8 ("\xf0\x9f\x8e\xbb Strings"); } },
            { "\"id\": 1", "\"later\": {\"key\": [1, true, null]}, \"id\": 1", [] (auto& s)
              { return s.id == 1; } },
            { "\"id\": 1", "\"\": {\"\": [\"\"]}, \"id\": 1", [] (auto& s)
              { return s.id == 1; } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.to);
            // Each case edits one field of the default document.
            const auto read = sessionFromJson (documentWith (c.from, c.to), "x.spanmark");
            ASSERT_TRUE (read.ok) << read.message;
            EXPECT_TRUE (c.check (read.segments[0]));

            // What was read saves to a document that reads back the same.
            const auto again = sessionFromJson (sessionToJson (read.segments, read.selectedIndex), "x.spanmark");
            ASSERT_TRUE (again.ok);
            // Clamped values must be fixed points, so saving and reading them again changes
            // nothing.
            expectSameSegment (again.segments[0], read.segments[0], 0);
        }
    }

    TEST (SessionFile, TheSelectionIsClampedIntoTheList)
    {
        // Below zero selects the first segment and past the end selects the last of three, even
        // when the number does not fit 32 bits.
        for (const auto& [written, expected] : std::vector<std::pair<const char*, int>> { { "-4", 0 }, { "1", 1 }, { "99", 2 }, { "9999999999999", 2 } })
        {
            const auto document = sessionToJson ({ SegmentData(), SegmentData(), SegmentData() }, 0)
                                      .replace ("\"selectedIndex\": 0", juce::String ("\"selectedIndex\": ") + written);
            EXPECT_EQ (sessionFromJson (document, "x.spanmark").selectedIndex, expected) << written;
        }
    }

    //==============================================================================
    struct ChangeCounter final : public juce::ChangeListener
    {
        explicit ChangeCounter (AppState& s)
            : state (s) { state.addChangeListener (this); }
        ~ChangeCounter() override { state.removeChangeListener (this); }

        // Counts delivered callbacks; JUCE merges change messages still pending into one callback.
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }

        AppState& state;
        int count = 0;
    };

    TEST (SessionFile, ReplacingTheSessionSendsOneChangeMessage)
    {
        AppState state;
        // Clears messages left from construction so they are not counted.
        test::dispatchPendingMessages();
        ChangeCounter counter (state);

        std::vector<SegmentData> segments (3);
        segments[2].endTimecode = "00:00:04:00";
        // Selection 7 clamps to the last index, 2.
        state.replaceSession (segments, 7);
        // Change messages are asynchronous, so they must be dispatched before counting.
        test::dispatchPendingMessages();

        EXPECT_EQ (counter.count, 1);
        EXPECT_EQ (state.getSelectedIndex(), 2);
        EXPECT_EQ (state.getSegments().size(), 3u);
        // Segment 1 is chained after segment 0, whose default span ends at 00:00:10:00.
        EXPECT_EQ (state.getSegments()[1].resolvedStart, "00:00:10:00");

        // An empty list still yields one default segment, and -1 clamps to 0.
        state.replaceSession ({}, -1);
        test::dispatchPendingMessages();
        EXPECT_EQ (counter.count, 2);
        EXPECT_EQ (state.getSegments().size(), 1u);
        EXPECT_EQ (state.getSelectedIndex(), 0);
    }
} // namespace
} // namespace spanmark
