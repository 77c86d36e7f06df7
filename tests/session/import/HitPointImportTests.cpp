/*
 * Tests for readHitPoints, which reads marker lists into timed, named hits, and for
 * segmentsFromHits, which chains those hits into segments. The formats covered are Pro Tools
 * marker text, EDLs, Avid marker lists, Spanmark CSV and plain timecode lists. Most tests are
 * tables of cases run in a loop under SCOPED_TRACE. Each case checks the detected format, the
 * frame rate and where it came from, the hits, and the exact notes for skipped lines. Other tests
 * feed the reader bytes in several encodings through decodeExternalText. The rest carry imported
 * segments through CSV export, the session JSON and the tempo map MIDI, and check that labels and
 * names come back unchanged.
 */
#include "session/export/CsvExport.h"
#include "session/import/HitPointImport.h"
#include "session/io/SessionFile.h"
#include "session/io/TextDecoding.h"
#include "session/model/AppState.h"
#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/Timecode.h"

#include <gtest/gtest.h>

#include <vector>

namespace spanmark
{
namespace
{
    // One expected hit: the timecode label and the name that readHitPoints should report, compared
    // field by field with result.hits.
    struct Hit
    {
        juce::String timecode;
        juce::String name;
    };

    /** The rate a Pro Tools "<base> Frame" list is read at in this build, and its note. */
    juce::String videoFrameRate (const juce::String& base)
    {
        // Asks findFrameRate for "<base> NDF" and keeps that label only when the rate it returns
        // carries exactly that label. Otherwise the plain base rate is used. For example, "23.976"
        // becomes "23.976 NDF" when the rate table has that entry, and stays "23.976" when it does
        // not.
        return findFrameRate (base + " NDF").label == base + " NDF" ? base + " NDF" : base;
    }

    juce::StringArray videoFrameNote (int line, const juce::String& base)
    {
        // A note is expected only when no NDF rate exists, because only then is the video rate
        // read as its whole-number-labelled neighbour.
        if (videoFrameRate (base) != base)
            return {};

        // The text must match readHitPoints' own note character for character, since cases compare
        // joined skipped lists.
        return { "line " + juce::String (line) + ": TIMECODE FORMAT \"" + base + " Frame\" is read as "
                 + base + ": this version has no " + base + " NDF rate" };
    }

    //==============================================================================
    // Fixtures, written for these tests.

    const juce::String proToolsHeader = "SESSION NAME:\tReel 3 Temp Mix\n"
                                        "SAMPLE RATE:\t48000.000000\n"
                                        "BIT DEPTH:\t24-bit\n"
                                        "SESSION START TIMECODE:\t00:59:58:00\n";

    // The header puts the session start at 00:59:58:00 at 48 kHz. The sample column gives each
    // hit's time: 96000 / 48000 = 2 s, which lands on 01:00:00:00. Next, 696960 / 48000 = 14.52 s,
    // which is 01:00:12 plus 0.52 × 25 = 13 frames. The third marker has a blank name and must
    // still yield a hit with an empty name.
    const juce::String proTools25 = proToolsHeader
                                    + "TIMECODE FORMAT:\t25 Frame\n"
                                      "# OF AUDIO TRACKS:\t4\n"
                                      "\n"
                                      "\n"
                                      "M A R K E R S  L I S T I N G\n"
                                      "#   \tLOCATION     \tTIME REFERENCE    \tUNITS    \tNAME                             \tCOMMENTS\n"
                                      "1   \t01:00:00:00  \t96000             \tSamples  \tFFOA                             \t\n"
                                      "2   \t01:00:12:13  \t696960            \tSamples  \tDoor slam                        \tthe big one\n"
                                      "3   \t01:00:20:00  \t1056000           \tSamples  \t                                 \t\n";

    const juce::String proToolsTracksDf = proToolsHeader
                                          + "TIMECODE FORMAT:\t29.97 Drop Frame\n"
                                            "\n"
                                            "M A R K E R S  L I S T I N G\n"
                                            "#   \tLOCATION     \tTIME REFERENCE    \tUNITS    \tNAME         \tTRACK NAME   \tTRACK TYPE   \tCOMMENTS\n"
                                            "1   \t01:00:59;29  \t2977456           \tSamples  \tCue 1m1 in   \tMarkers      \tRuler        \t\n"
                                            "2   \t01:01:00;02  \t2978976           \tSamples  \tPunch        \tDX 1         \tAudio        \tloud\n"
                                            "3   \t01:01:00;00  \t2880000           \tSamples  \tNot a frame  \tMarkers      \tRuler        \t\n";

    const juce::String proToolsVideoFrames = proToolsHeader
                                             + "TIMECODE FORMAT:\t23.976 Frame\n"
                                               "\n"
                                               "M A R K E R S  L I S T I N G\n"
                                               "#\tLOCATION\tTIME REFERENCE\tUNITS\tNAME\tCOMMENTS\n"
                                               "1\t01:00:01:23\t190190\tSamples\tFirst cut\t\n";

    // The locations are bars|beats|ticks, not timecode, so hits must be timed from the samples
    // alone. 0 samples falls at the session start, 00:59:58:00. 768000 / 48000 = 16 s later falls
    // at 01:00:14:00.
    const juce::String proToolsBars = proToolsHeader
                                      + "TIMECODE FORMAT:\t24 Frame\n"
                                        "\n"
                                        "M A R K E R S  L I S T I N G\n"
                                        "#   \tLOCATION     \tTIME REFERENCE    \tUNITS    \tNAME     \tCOMMENTS\n"
                                        "1   \t     1| 1| 000\t0                 \tSamples  \tBar one  \t\n"
                                        "2   \t     9| 1| 000\t768000            \tSamples  \tBar nine \t\n";

    // The locator lines give a timecode, an optional colour word and a name; the third has no
    // colour and must keep its whole name. The hits come from the LOC lines, not from the event's
    // record in and out.
    const juce::String edlLocators = "TITLE: REEL 2 SPOTTING\n"
                                     "FCM: NON-DROP FRAME\n"
                                     "\n"
                                     "001  AX       V     C        00:00:00:00 00:00:20:00 01:00:00:00 01:00:20:00\n"
                                     "* FROM CLIP NAME: R2_v3.mov\n"
                                     "* LOC: 01:00:04:12 RED     Door slam\n"
                                     "* LOC: 01:00:09:00 GREEN   Kiss\n"
                                     "* LOC: 01:00:15:20 Car passes\n";

    // With FCM DROP FRAME, the ';' labels are read as drop frame. The cases below show that the
    // fallback's family picks the rate: fallback 24 gives 29.97 DF, and fallback 59.94 gives 59.94
    // DF.
    const juce::String edlDropFrame = "TITLE: PROMO DF\n"
                                      "FCM: DROP FRAME\n"
                                      "\n"
                                      "001  AX       V     C        00:00:00;00 00:00:30;00 00:59:50;00 01:00:20;00\n"
                                      "* LOC: 00:59:59;29 YELLOW  Logo hit\n"
                                      "* LOC: 01:00:10;02 BLUE    Tag line\n";

    const juce::String edlEvents = "TITLE: CUTS\n"
                                   "FCM: NON-DROP FRAME\n"
                                   "\n"
                                   "001  BL       V     C        00:00:00:00 00:00:02:00 01:00:00:00 01:00:02:00\n"
                                   "002  A001C003 V     C        05:12:10:04 05:12:14:04 01:00:02:00 01:00:06:00\n"
                                   "* FROM CLIP NAME: A001C003_220301.mov\n"
                                   "003  A001C003 V     C        05:12:14:04 05:12:14:04 01:00:06:00 01:00:06:00\n"
                                   "003  A002C011 V     D    012 11:02:00:00 11:02:05:10 01:00:06:00 01:00:11:10\n"
                                   "M2   A002C011       050.0                11:02:00:00\n"
                                   "004  A003C001 V     C        00:00:00:00 garbage\n";

    // In Resolve style, each event is followed by a " |C:... |M:name |D:n" line. The expected hits
    // are only the events' record-ins, named from |M:. The one-frame record-outs, 03:11 and 07:01,
    // must not become hits.
    const juce::String edlResolve = "TITLE: Timeline 1\n"
                                    "FCM: NON-DROP FRAME\n"
                                    "\n"
                                    "001  001      V     C        01:00:03:10 01:00:03:11 01:00:03:10 01:00:03:11  \n"
                                    " |C:ResolveColorBlue |M:Stinger |D:1\n"
                                    "002  001      V     C        01:00:07:00 01:00:07:01 01:00:07:00 01:00:07:01  \n"
                                    " |C:ResolveColorRed |M:Hit two |D:1\n";

    // The fields are tab separated: user, timecode, track, colour, comment, then a count. The
    // second row carries one extra trailing field and must still be read. Its comment and the
    // first row's are multibyte UTF-8. Row 3 has a malformed timecode, and row 4 has no tabs at
    // all; each gets its own kind of note.
    const juce::String avid = juce::String::fromUTF8 ("editor\t01:00:02:05\tV1\tred\tLa fen\xc3\xaatre s'ouvre\t1\n"
                                                      "editor\t01:00:05:00\tTC1\tgreen\t\xe6\x89\x89\xe3\x81\x8c\xe9\x96\x89\xe3\x81\xbe\xe3\x82\x8b\t1\textra\n"
                                                      "editor\t01:00:0x:00\tV1\tred\tTypo\t1\n"
                                                      "just a note\n");

    const juce::String spanmarkCsv = "segment_name,timeline_included,mode,start_timecode,end_timecode,duration_seconds,fps,"
                                     "time_signature,tempo_bpm,bars,result_type,marker_note,timeline_total_timecode,"
                                     "timeline_total_seconds\n"
                                     "\"Opening, part 1\",TRUE,Timecode,01:00:00:00,01:00:10:00,10.000,25,3/4,96.000,4,Tempo,note,,\n"
                                     "Broken,TRUE,Timecode,01:00:10:00\n"
                                     "TIMELINE TOTAL,,,,,,,,,,Summary,,01:00:10:00,10.000";

    // The timecode may come before or after the name, with a separator between them that must be
    // trimmed from the name. Lines with no four-field timecode are dropped without a note, as the
    // empty skipped list in the cases shows. These are the title, the blank line and "lunch at
    // 12:30".
    const juce::String plainList = juce::String::fromUTF8 ("Spotting notes, reel 1\n"
                                                           "\n"
                                                           "00:00:05:10 - Door slam\n"
                                                           "Kiss \xe2\x80\x93 00:01:02:03\n"
                                                           "00:02:00:00\n"
                                                           "lunch at 12:30\n");

    // No header at all: the ';' before the frames alone must switch the list to drop frame.
    const juce::String plainDropFrame = "01:00:00;00 First\n"
                                        "01:00:01;15 Second\n";

    // Each bad line fails in a different way. 61 seconds is out of range. Frame 24 does not exist
    // at 24 fps, whose frames run 00 to 23. "1:2:3:4" lacks two-digit fields, so it is reported as
    // not a timecode rather than as an invalid one.
    const juce::String brokenLines = "00:00:01:00 Good\n"
                                     "00:00:61:00 Bad seconds\n"
                                     "00:00:02:24 Bad frame\n"
                                     "1:2:3:4 Short\n"
                                     "00:00:03:00 Good too\n";

    /** The line endings a fixture may come with. */
    juce::String withCrLf (const juce::String& text) { return text.replace ("\n", "\r\n"); }
    juce::String withCr (const juce::String& text) { return text.replace ("\n", "\r"); }
    // The prefix is U+FEFF, so the reader must skip a byte order mark left at the start of decoded
    // text.
    juce::String withBom (const juce::String& text) { return juce::String::charToString (0xfeff) + text; }

    //==============================================================================
    TEST (HitPointImport, ReadsEachFormat)
    {
        // One table row: the input text and fallback rate, then everything readHitPoints should
        // report for them.
        struct Case
        {
            const char* what;
            juce::String text;
            // The rate passed to readHitPoints; it should only show in frameRateLabel when the
            // file names none of its own.
            juce::String fallback;
            MarkerFormat format;
            juce::String rate;
            bool rateFromFile;
            bool dropFrameFromFile;
            std::vector<Hit> hits;
            // The expected skip notes, in order; they are compared joined by newlines so a
            // mismatch prints every note.
            juce::StringArray skipped;
        };

        // Shared by the four Pro Tools rows that differ only in line endings and BOM, which must
        // not change any hit.
        const std::vector<Hit> proToolsHits { { "01:00:00:00", "FFOA" }, { "01:00:12:13", "Door slam" }, { "01:00:20:00", "" } };
        const std::vector<Hit> edlHits { { "01:00:04:12", "Door slam" }, { "01:00:09:00", "Kiss" }, { "01:00:15:20", "Car passes" } };

        // Some rows pin down choices that are easy to miss. An EDL never sets frameRateFromFile,
        // even when its FCM line decides drop frame. A non-drop EDL read with a drop-frame
        // fallback gives the 29.97 video rate with no note. An unknown fallback "12" gives "24".
        // Text with no timecodes reports Unknown and keeps the fallback, unchanged.
        const Case cases[] = {
            { "Pro Tools", proTools25, "24", MarkerFormat::ProToolsText, "25", true, false, proToolsHits, {} },
            { "Pro Tools, CR LF", withCrLf (proTools25), "24", MarkerFormat::ProToolsText, "25", true, false, proToolsHits, {} },
            { "Pro Tools, CR", withCr (proTools25), "24", MarkerFormat::ProToolsText, "25", true, false, proToolsHits, {} },
            { "Pro Tools, BOM", withBom (proTools25), "24", MarkerFormat::ProToolsText, "25", true, false, proToolsHits, {} },
            { "Pro Tools with track columns, drop-frame", proToolsTracksDf, "24", MarkerFormat::ProToolsText, "29.97 DF", true, true, { { "01:00:59;29", "Cue 1m1 in" }, { "01:01:00;02", "Punch" } }, { "line 11: \"01:01:00;00\" is not a valid timecode at frame rate 29.97 DF" } },
            { "Pro Tools, video frames", proToolsVideoFrames, "25", MarkerFormat::ProToolsText, videoFrameRate ("23.976"), true, false, { { "01:00:01:23", "First cut" } }, videoFrameNote (5, "23.976") },
            { "Pro Tools, bars and beats", proToolsBars, "24", MarkerFormat::ProToolsText, "24", true, false, { { "00:59:58:00", "Bar one" }, { "01:00:14:00", "Bar nine" } }, {} },
            { "EDL locators", edlLocators, "24", MarkerFormat::Edl, "24", false, false, edlHits, {} },
            { "EDL locators, CR LF and BOM", withBom (withCrLf (edlLocators)), "24", MarkerFormat::Edl, "24", false, false, edlHits, {} },
            { "EDL non-drop at a drop-frame fallback", edlLocators, "29.97 DF", MarkerFormat::Edl, videoFrameRate ("29.97"), false, false, edlHits, {} },
            { "EDL drop-frame", edlDropFrame, "24", MarkerFormat::Edl, "29.97 DF", false, true, { { "00:59:59;29", "Logo hit" }, { "01:00:10;02", "Tag line" } }, {} },
            { "EDL drop-frame at 59.94", edlDropFrame, "59.94", MarkerFormat::Edl, "59.94 DF", false, true, { { "00:59:59;29", "Logo hit" }, { "01:00:10;02", "Tag line" } }, {} },
            { "EDL events", edlEvents, "25", MarkerFormat::Edl, "25", false, false, { { "01:00:00:00", "Event 1" }, { "01:00:02:00", "A001C003_220301.mov" }, { "01:00:06:00", "Event 3" }, { "01:00:11:10", "Event 3" } }, { "line 10: the event line does not end in source and record timecodes" } },
            { "EDL with Resolve markers", edlResolve, "24", MarkerFormat::Edl, "24", false, false, { { "01:00:03:10", "Stinger" }, { "01:00:07:00", "Hit two" } }, {} },
            { "Avid", avid, "24", MarkerFormat::AvidMarkers, "24", false, false, { { "01:00:02:05", juce::String::fromUTF8 ("La fen\xc3\xaatre s'ouvre") }, { "01:00:05:00", juce::String::fromUTF8 ("\xe6\x89\x89\xe3\x81\x8c\xe9\x96\x89\xe3\x81\xbe\xe3\x82\x8b") } }, { "line 3: \"01:00:0x:00\" is not a timecode", "line 4: not a marker line: expected user, timecode, track, colour and comment separated by tabs" } },
            { "Avid, CR", withCr (avid), "24", MarkerFormat::AvidMarkers, "24", false, false, { { "01:00:02:05", juce::String::fromUTF8 ("La fen\xc3\xaatre s'ouvre") }, { "01:00:05:00", juce::String::fromUTF8 ("\xe6\x89\x89\xe3\x81\x8c\xe9\x96\x89\xe3\x81\xbe\xe3\x82\x8b") } }, { "line 3: \"01:00:0x:00\" is not a timecode", "line 4: not a marker line: expected user, timecode, track, colour and comment separated by tabs" } },
            { "Spanmark CSV", withCrLf (spanmarkCsv), "24", MarkerFormat::SpanmarkCsv, "25", true, false, { { "01:00:00:00", "Opening, part 1" } }, { "line 3: expected 14 fields, found 4" } },
            { "Plain list", plainList, "24", MarkerFormat::PlainList, "24", false, false, { { "00:00:05:10", "Door slam" }, { "00:01:02:03", "Kiss" }, { "00:02:00:00", "" } }, {} },
            { "Plain list, unknown fallback", plainList, "12", MarkerFormat::PlainList, "24", false, false, { { "00:00:05:10", "Door slam" }, { "00:01:02:03", "Kiss" }, { "00:02:00:00", "" } }, {} },
            { "Plain list with ';'", plainDropFrame, "25", MarkerFormat::PlainList, "29.97 DF", false, true, { { "01:00:00;00", "First" }, { "01:00:01;15", "Second" } }, {} },
            { "Broken lines", brokenLines, "24", MarkerFormat::PlainList, "24", false, false, { { "00:00:01:00", "Good" }, { "00:00:03:00", "Good too" } }, { "line 2: \"00:00:61:00\" is not a valid timecode at frame rate 24", "line 3: \"00:00:02:24\" is not a valid timecode at frame rate 24", "line 4: \"1:2:3:4\" is not a timecode" } },
            { "No timecode", "Call me at five\nThanks", "24", MarkerFormat::Unknown, "24", false, false, {}, {} },
            { "Empty", "", "25", MarkerFormat::Unknown, "25", false, false, {}, {} },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            // Everything the table checks comes from this one call; the fallback is used only
            // where the text names no rate.
            const auto result = readHitPoints (c.text, c.fallback);

            EXPECT_EQ (result.format, c.format);
            EXPECT_EQ (result.frameRateLabel, c.rate);
            EXPECT_EQ (result.frameRateFromFile, c.rateFromFile);
            EXPECT_EQ (result.dropFrameFromFile, c.dropFrameFromFile);
            // Joined strings make a failure print the whole list of notes, not just a count.
            EXPECT_EQ (result.skipped.joinIntoString ("\n"), c.skipped.joinIntoString ("\n"));

            // ASSERT rather than EXPECT: when the counts differ, the loop below would index past
            // the end of result.hits.
            ASSERT_EQ (result.hits.size(), c.hits.size());

            for (size_t i = 0; i < c.hits.size(); ++i)
            {
                EXPECT_EQ (result.hits[i].timecode, c.hits[i].timecode) << "hit " << i;
                EXPECT_EQ (result.hits[i].name, c.hits[i].name) << "hit " << i;
                // A hit timed by samples lies inside its label's frame.
                const auto labelSeconds = timecodeToSeconds (c.hits[i].timecode, findFrameRate (c.rate));
                // A hit timed from samples may fall between frame starts, so its seconds must lie
                // in [label, label + one frame). At 25 fps that window is 1 / 25 = 0.04 s wide. A
                // hit from a label alone sits at the window's lower edge.
                EXPECT_GE (result.hits[i].seconds, labelSeconds) << "hit " << i;
                EXPECT_LT (result.hits[i].seconds, labelSeconds + 1.0 / findFrameRate (c.rate).fps) << "hit " << i;
            }
        }
    }

    /** Bytes of a file in an encoding: UTF-8 (with or without a BOM), UTF-16 with a BOM. */
    juce::MemoryBlock encoded (const juce::String& text, const char* encoding)
    {
        // For UTF-16, the bytes are a BOM in the chosen byte order followed by each UTF-16 code
        // unit of the text. Every other encoding writes the text through the stream's String
        // operator. "UTF-8 BOM" first prepends the three BOM bytes.
        juce::MemoryOutputStream out;
        const juce::String which (encoding);

        if (which == "UTF-8 BOM")
            out.write ("\xef\xbb\xbf", 3);

        if (which.startsWith ("UTF-16"))
        {
            const auto bigEndian = which == "UTF-16 BE";
            out.write (bigEndian ? "\xfe\xff" : "\xff\xfe", 2);

            // The loop stops at the string's terminating zero unit, so no terminator is written to
            // the file.
            for (auto* p = text.toUTF16().getAddress(); *p != 0; ++p)
            {
                const auto unit = static_cast<juce::uint16> (*p);
                // JUCE's writeShort writes little-endian, which gives "UTF-16 LE" without any byte
                // swapping here.
                bigEndian ? out.writeShortBigEndian (static_cast<short> (unit)) : out.writeShort (static_cast<short> (unit));
            }
        }
        else
        {
            out << text;
        }

        return out.getMemoryBlock();
    }

    /** Files in every encoding, read as the import command reads them. */
    TEST (HitPointImport, ReadsEveryEncoding)
    {
        // The name holds characters outside ASCII that take different UTF-8 lengths. Each encoding
        // must bring all of them back intact.
        const auto name = juce::String::fromUTF8 ("La fen\xc3\xaatre \xe2\x80\x94 \xe6\x89\x89");
        const auto avidLine = "editor\t01:00:02:05\tV1\tred\t" + name + "\t1\r\n";

        for (const auto* encoding : { "UTF-8", "UTF-8 BOM", "UTF-16 LE", "UTF-16 BE" })
        {
            SCOPED_TRACE (encoding);
            // Two Avid lines with CR LF endings. The second is a copy of the first moved to
            // 01:00:03:00, so the order of the hits can be checked.
            const auto bytes = encoded (avidLine + avidLine.replace ("01:00:02:05", "01:00:03:00"), encoding);
            // This goes through decodeExternalText first, exactly as the import command does.
            // readHitPoints should then see identical text whatever the bytes were.
            const auto import = readHitPoints (decodeExternalText (bytes.getData(), bytes.getSize()), "24");

            EXPECT_EQ (import.format, MarkerFormat::AvidMarkers);
            ASSERT_EQ (import.hits.size(), 2u);
            EXPECT_EQ (import.hits[0].name, name);
            EXPECT_EQ (import.hits[1].timecode, "01:00:03:00");
        }

        // Windows-1252: e-circumflex is EA, the em dash 97.
        const char windows1252[] = "00:00:01:00 La fen\xeatre \x97 ouverte\r00:00:02:00 Caf\xe9\r";
        // These bytes have no BOM and are not valid UTF-8, so the expected names show the decoder
        // falling back to Windows-1252. The lines end in bare CR. sizeof - 1 leaves out the
        // array's terminating zero.
        const auto import = readHitPoints (decodeExternalText (windows1252, sizeof (windows1252) - 1), "24");
        ASSERT_EQ (import.hits.size(), 2u);
        EXPECT_EQ (import.hits[0].name, juce::String::fromUTF8 ("La fen\xc3\xaatre \xe2\x80\x94 ouverte"));
        EXPECT_EQ (import.hits[1].name, juce::String::fromUTF8 ("Caf\xc3\xa9"));
    }

    // Each Pro Tools TIMECODE FORMAT string maps to a rate label. "30 Drop Frame" reads as 29.97
    // DF. The "Frame" video rates depend on whether the build has an NDF rate. An unknown "31
    // Frame" falls back to the passed rate with a note, and then frameRateFromFile is false.
    TEST (HitPointImport, ReadsEveryProToolsRate)
    {
        struct Case
        {
            juce::String format;
            juce::String rate;
            juce::StringArray notes;
        };

        const Case cases[] = {
            { "23.976 Frame", videoFrameRate ("23.976"), videoFrameNote (1, "23.976") },
            { "24 Frame", "24", {} },
            { "25 Frame", "25", {} },
            { "29.97 Frame", videoFrameRate ("29.97"), videoFrameNote (1, "29.97") },
            { "29.97 Drop Frame", "29.97 DF", {} },
            { "30 Frame", "30", {} },
            { "30 Drop Frame", "29.97 DF", {} },
            { "48 Frame", "48", {} },
            { "50 Frame", "50", {} },
            { "59.94 Frame", videoFrameRate ("59.94"), videoFrameNote (1, "59.94") },
            { "59.94 Drop Frame", "59.94 DF", {} },
            { "60 Frame", "60", {} },
            { "31 Frame", "25", { "line 1: TIMECODE FORMAT \"31 Frame\" is not known: the frame rate is 25" } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.format);
            const auto text = "TIMECODE FORMAT:\t" + c.format + "\n\nM A R K E R S  L I S T I N G\n"
                              + "#\tLOCATION\tTIME REFERENCE\tUNITS\tNAME\tCOMMENTS\n"
                              + "1\t00:00:10:00\t480000\tSamples\tHit\t\n";
            const auto result = readHitPoints (text, "25");

            EXPECT_EQ (result.frameRateLabel, c.rate);
            EXPECT_EQ (result.frameRateFromFile, c.format != "31 Frame");
            EXPECT_EQ (result.skipped.joinIntoString ("\n"), c.notes.joinIntoString ("\n"));
            ASSERT_EQ (result.hits.size(), 1u);
            // At a drop-frame rate the same hit must come back with ';' before the frames.
            EXPECT_EQ (result.hits[0].timecode, findFrameRate (c.rate).dropFrame ? "00:00:10;00" : "00:00:10:00");
        }
    }

    //==============================================================================
    TEST (HitPointImport, SegmentsChainFromHitToHit)
    {
        // The hits are built by hand, out of order, with three of them at 00:00:30:00. Sorted by
        // time, each segment runs from one distinct time to the next and takes the name of the hit
        // it ends at. Names at the same time are merged, duplicates dropped, and joined with " /
        // ". An unnamed end gets "Hit N", where N is its place among the distinct times: 20:12 is
        // 2nd and 40:00 is 4th.
        HitPointImport import;
        import.format = MarkerFormat::PlainList;
        import.frameRateLabel = "25";

        for (const auto& [timecode, name] : std::vector<std::pair<const char*, const char*>> {
                 { "00:00:30:00", "Kiss" },
                 { "00:00:10:00", "Door" },
                 { "00:00:30:00", "Music out" },
                 { "00:00:20:12", "" },
                 { "00:00:30:00", "Kiss" },
                 { "00:00:40:00", "" } })
        {
            import.hits.push_back ({ timecodeToSeconds (timecode, findFrameRate ("25")), timecode, name });
        }

        // The musical settings, time signature, tempo, bars and modes, should be copied into every
        // segment. The rate, chaining and duration-input fields are deliberately set to values the
        // import must override.
        SegmentData prototype;
        prototype.frameRateLabel = "24";
        prototype.timeSigNumerator = 7;
        prototype.timeSigDenominator = 8;
        prototype.tempoBpm = 133.5;
        prototype.bars = 3;
        prototype.mode = CalcMode::PerfectFit;
        prototype.musicalMode = true;
        prototype.durationInput = true;
        prototype.chainedToTimeline = false;

        // There are six hits at four distinct times, so three segments are expected; the first
        // time, 10:00, only opens one.
        const auto segments = segmentsFromHits (import, prototype);

        struct Expected
        {
            const char* name;
            const char* start;
            const char* end;
        };

        const Expected expected[] = {
            { "Hit 2", "00:00:10:00", "00:00:20:12" },
            { "Kiss / Music out", "00:00:20:12", "00:00:30:00" },
            { "Hit 4", "00:00:30:00", "00:00:40:00" },
        };

        ASSERT_EQ (segments.size(), std::size (expected));

        for (size_t i = 0; i < segments.size(); ++i)
        {
            const auto& s = segments[i];
            SCOPED_TRACE (s.name);
            EXPECT_EQ (s.id, static_cast<int> (i) + 1);
            EXPECT_EQ (s.name, expected[i].name);
            EXPECT_EQ (s.startTimecode, expected[i].start);
            EXPECT_EQ (s.endTimecode, expected[i].end);
            // Each segment's rate is the import's "25", not the prototype's "24". Every segment is
            // chained and none is duration input.
            EXPECT_EQ (s.frameRateLabel, "25");
            EXPECT_TRUE (s.chainedToTimeline);
            EXPECT_FALSE (s.durationInput);
            EXPECT_EQ (s.timeSigNumerator, 7);
            EXPECT_EQ (s.timeSigDenominator, 8);
            EXPECT_EQ (s.tempoBpm, 133.5);
            EXPECT_EQ (s.bars, 3);
            EXPECT_EQ (s.mode, CalcMode::PerfectFit);
            EXPECT_TRUE (s.musicalMode);
        }

        // One hit: one zero-length segment at it, named after it.
        import.hits.resize (1);
        // resize keeps the first hit pushed, Kiss at 30:00. A single time gives one zero-length
        // segment there.
        const auto single = segmentsFromHits (import, prototype);
        ASSERT_EQ (single.size(), 1u);
        EXPECT_EQ (single[0].name, "Kiss");
        EXPECT_EQ (single[0].startTimecode, "00:00:30:00");
        EXPECT_EQ (single[0].endTimecode, "00:00:30:00");

        import.hits.front().name = {};
        // An unnamed lone hit is named after its place, 1.
        EXPECT_EQ (segmentsFromHits (import, prototype).front().name, "Hit 1");

        import.hits.clear();
        // No hits, no segments; there is no placeholder segment.
        EXPECT_TRUE (segmentsFromHits (import, prototype).empty());
    }

    /** At every rate, the labels of a list come back exactly as the session's resolved labels. */
    TEST (HitPointImport, ResolvedLabelsEqualTheFileAtEveryRate)
    {
        // This runs at every rate in the table. The labels probe the edges of counting: the first
        // and last frames of a minute, and the first label of minute 1. They also include minute
        // 10, which drop frame does not skip, a mid-frame, and hours 23 and 99. Reading them and
        // resolving them in a session must give the same labels back.
        for (const auto& rate : getFrameRates())
        {
            SCOPED_TRACE (rate.label);
            // For example, 30 for 29.97 DF, so last is "29" and the mid-frame is "15".
            const auto n = nominalFrameCount (rate);
            const auto last = juce::String (n - 1).paddedLeft ('0', 2);
            const juce::String sep = rate.dropFrame ? ";" : ":";
            // At a drop-frame rate the first label of minute 1 is the first frame not dropped.
            // That is 02 at a nominal 30 and 04 otherwise, such as at a nominal 60. Non-drop rates
            // start at 00.
            const auto firstOfMinute = juce::String (rate.dropFrame ? (n == 30 ? 2 : 4) : 0).paddedLeft ('0', 2);

            const juce::StringArray labels {
                "00:00:00" + sep + "00",
                "00:00:59" + sep + last,
                "00:01:00" + sep + firstOfMinute,
                "00:09:59" + sep + last,
                "00:10:00" + sep + "00",
                "01:23:45" + sep + juce::String (n / 2).paddedLeft ('0', 2),
                "23:59:59" + sep + last,
                "99:59:59" + sep + last,
            };

            juce::String text;

            // Counts down from size - 1 to 0, so the reader has to sort the hits by time itself.
            for (int i = labels.size(); --i >= 0;) // out of order on purpose
                text << labels[i] << "\tHit at " << labels[i] << "\n";

            const auto import = readHitPoints (text, rate.label);
            ASSERT_EQ (import.frameRateLabel, rate.label);
            // Printing the notes on failure shows which label was refused at this rate.
            ASSERT_EQ (import.hits.size(), static_cast<size_t> (labels.size())) << import.skipped.joinIntoString ("\n");

            SegmentData prototype;
            AppState state;
            state.setSegments (segmentsFromHits (import, prototype));
            const auto& segments = state.getSegments();
            // One segment fewer than labels, since the earliest hit only starts the first segment.
            ASSERT_EQ (segments.size(), static_cast<size_t> (labels.size() - 1));

            for (int i = 0; i + 1 < labels.size(); ++i)
            {
                const auto& s = segments[static_cast<size_t> (i)];
                // resolvedStart and resolvedEnd are worked out by AppState from the segment's
                // inputs, so equal labels show no frame is lost going through seconds.
                EXPECT_EQ (s.resolvedStart, labels[i]);
                EXPECT_EQ (s.resolvedEnd, labels[i + 1]);
                // The name comes from the later hit, the one the segment ends at.
                EXPECT_EQ (s.name, "Hit at " + labels[i + 1]);
                EXPECT_TRUE (countsInTimeline (s));
            }
        }
    }

    //==============================================================================
    /** The inputs of one segment of a session to export. */
    struct SegmentInput
    {
        // Defaults let a row give only a name, start and end, as the first session below does.
        juce::String name;
        juce::String start;
        juce::String end;
        juce::String rate = "24";
        bool chained = true;
        bool durationInput = false;
        // Set on the segment together with the durationInput flag.
        double durationSeconds = 10.0;
        CalcMode mode = CalcMode::BarsBeats;
        int numerator = 4;
        int denominator = 4;
        double tempo = 120.0;
        int bars = 8;
    };

    // Builds the segment list for a session from the inputs, copying each field across and
    // numbering ids from 1 by position.
    std::vector<SegmentData> sessionOf (const std::vector<SegmentInput>& inputs)
    {
        std::vector<SegmentData> segments;

        for (const auto& input : inputs)
        {
            SegmentData s;
            s.id = static_cast<int> (segments.size()) + 1;
            s.name = input.name;
            s.startTimecode = input.start;
            s.endTimecode = input.end;
            s.frameRateLabel = input.rate;
            s.chainedToTimeline = input.chained;
            s.durationInput = input.durationInput;
            s.durationSeconds = input.durationSeconds;
            s.mode = input.mode;
            s.timeSigNumerator = input.numerator;
            s.timeSigDenominator = input.denominator;
            s.tempoBpm = input.tempo;
            s.bars = input.bars;
            segments.push_back (s);
        }

        return segments;
    }

    TEST (HitPointImport, ASpanmarkCsvAtARateItDoesNotKnowIsRefusedWhole)
    {
        // A later record at a rate of a newer version: nothing of the file is read, not even
        // the records before it, and the damaged record before it is not reported.
        const auto text = spanmarkCsv.replace ("TIMELINE TOTAL", "Odd rate,TRUE,Timecode,01:00:10:00,01:00:12:00,2.000,47.952,4/4,120.000,4,Tempo,note,,\nTIMELINE TOTAL");
        // The inserted record carries fps 47.952, a label missing from the rate table. The text
        // before it still has the four-field "Broken" record.
        const auto import = readHitPoints (text, "24");

        EXPECT_EQ (import.format, MarkerFormat::SpanmarkCsv);
        // The offending label is handed back so the caller can name it, while every list stays
        // empty.
        EXPECT_EQ (import.unknownFrameRateLabel, "47.952");
        EXPECT_TRUE (import.segments.empty());
        EXPECT_TRUE (import.hits.empty());
        EXPECT_TRUE (import.skipped.isEmpty());

        // The fourteen, and a label that differs only in case or spacing, which is not one of them.
        for (const auto& rate : getFrameRates())
            EXPECT_TRUE (readHitPoints (spanmarkCsv.replace (",25,", "," + rate.label + ","), "24").unknownFrameRateLabel.isEmpty()) << rate.label;

        // Matching is exact: a lowercase "df" counts as unknown.
        EXPECT_EQ (readHitPoints (spanmarkCsv.replace (",25,", ",29.97 df,"), "24").unknownFrameRateLabel, "29.97 df");
    }

    TEST (HitPointImport, SpanmarkCsvRoundTrip)
    {
        // The sessions mix chained segments with an empty start, which follow on from the one
        // before. They also include an end earlier than the previous one, a duration-input
        // segment, an unchained segment, and rates that change partway through. A name holds
        // quotes and a comma, and another holds a newline, so the exported CSV must quote and
        // escape them.
        const std::vector<std::vector<SegmentInput>> sessions {
            { { "Segment 1", "00:00:00:00", "00:00:10:00" } },
            {
                { "Main title, \"big\"", "01:00:00:00", "01:00:32:12", "25", true, false, 0.0, CalcMode::Tempo, 3, 4, 96.5, 12 },
                { "Chase\nreel 2", "", "01:01:10:00", "25", true, false, 0.0, CalcMode::PerfectFit, 7, 8, 140.0, 16 },
                { "Too early", "", "01:00:50:00", "25", true, false, 0.0, CalcMode::BarsBeats, 4, 4, 120.0, 8 },
                { "Sting", "01:02:00:00", "", "25", true, true, 4.25, CalcMode::Duration, 4, 4, 120.0, 2 },
                { "Aside", "00:10:00:00", "00:10:07:03", "25", false, false, 0.0, CalcMode::BarsBeats, 5, 4, 88.125, 3 },
            },
            {
                { "Logo", "00:59:59;28", "01:00:10;02", "29.97 DF", false, false, 0.0, CalcMode::BarsBeats, 4, 4, 100.0, 4 },
                { "Tag", "", "01:10:00;00", "29.97 DF", true, false, 0.0, CalcMode::Tempo, 6, 8, 72.0, 9 },
                { "Tail", "", "01:10:01:10", "23.976", true, false, 0.0, CalcMode::PerfectFit, 4, 4, 120.0, 4 },
                { "Pad", "", "", "59.94 DF", true, true, 12.5, CalcMode::Duration, 2, 2, 60.0, 1 },
                { "Last", "", "02:00:00:59", "60", true, false, 0.0, CalcMode::BarsBeats, 4, 4, 120.0, 8 },
            },
        };

        for (size_t i = 0; i < sessions.size(); ++i)
        {
            SCOPED_TRACE ("session " + std::to_string (i));

            AppState original;
            original.setSegments (sessionOf (sessions[i]));

            // The file as Export CSV writes it, read back as the import reads a file.
            juce::TemporaryFile file (".csv");
            ASSERT_TRUE (writeCsvFile (file.getFile(), original.buildCsv()));
            // The fallback "30" differs from every session's first rate, so a matching
            // frameRateLabel proves the rate came from the file.
            const auto import = readHitPoints (file.getFile().loadFileAsString(), "30");

            EXPECT_EQ (import.format, MarkerFormat::SpanmarkCsv);
            EXPECT_TRUE (import.skipped.isEmpty()) << import.skipped.joinIntoString ("\n");
            EXPECT_EQ (import.frameRateLabel, sessions[i].front().rate);
            // A Spanmark CSV fills import.segments, one per record, rather than hits; the summary
            // row does not count.
            ASSERT_EQ (import.segments.size(), sessions[i].size());

            AppState imported;
            imported.setSegments (segmentsFromHits (import, SegmentData()));

            juce::TemporaryFile again (".csv");
            ASSERT_TRUE (writeCsvFile (again.getFile(), imported.buildCsv()));

            juce::MemoryBlock before, after;
            ASSERT_TRUE (file.getFile().loadFileAsData (before));
            ASSERT_TRUE (again.getFile().loadFileAsData (after));
            // Comparing as text first prints a readable diff on failure, and the byte comparison
            // then also catches differences such as line endings.
            EXPECT_EQ (before.toString(), after.toString());
            EXPECT_TRUE (before == after);
            // Beyond identical inputs, the computed results of every segment must match the
            // original session too.
            EXPECT_EQ (imported.getAllResultsText(), original.getAllResultsText());

            // The import always produces segments with musicalMode off, whatever the source
            // session used.
            for (const auto& s : imported.getSegments())
                EXPECT_FALSE (s.musicalMode);
        }
    }
}

TEST (HitPointImport, TheFirstHitsNameReachesTheSessionFileAndTheTempoMap)
{
    // The EDL's first locator has no segment ending on it: its name is the first segment's start.
    const auto segments = segmentsFromHits (readHitPoints (edlLocators, "24"), SegmentData());
    // Three locators give two segments: Door slam opens the first, and Kiss and Car passes end
    // them.
    ASSERT_EQ (segments.size(), 2u);
    EXPECT_EQ (segments[0].startName, "Door slam");
    EXPECT_EQ (segments[0].name, "Kiss");
    // Only the first segment carries a startName; later segments start where the previous one
    // ends.
    EXPECT_EQ (segments[1].startName, "");
    EXPECT_EQ (segments[1].name, "Car passes");

    // The session file must keep startName: it is checked directly, then with all inputs through
    // sameInput.
    const auto read = sessionFromJson (sessionToJson (segments, 0), "Cue.spanmark");
    ASSERT_TRUE (read.ok) << read.message;
    EXPECT_EQ (read.segments[0].startName, "Door slam");
    EXPECT_TRUE (sameInput (read.segments, segments));

    // The tempo map's first marker is the first hit's name, "Start" when it has none.
    const auto firstMarker = [] (const std::vector<SegmentData>& list)
    {
        // Builds a session from the list, renders its tempo map and returns the text of the first
        // Marker meta event (type 6) on track 0. The placeholder strings say whether the file
        // failed to parse or had no marker, so a failed EXPECT shows which.
        AppState state;
        state.setSegments (list);
        const auto bytes = state.buildTempoMapMidi().bytes;
        juce::MemoryInputStream in (bytes, false);
        juce::MidiFile file;

        if (! file.readFrom (in) || file.getNumTracks() == 0)
            return juce::String ("(no file)");

        for (const auto* event : *file.getTrack (0))
            if (event->message.isTextMetaEvent() && event->message.getMetaEventType() == 6)
                return event->message.getTextFromTextMetaEvent();

        return juce::String ("(no marker)");
    };

    EXPECT_EQ (firstMarker (segments), "Door slam");

    auto typed = segments;
    typed[0].startName = {};
    // With no first-hit name the tempo map labels its first marker "Start".
    EXPECT_EQ (firstMarker (typed), "Start");
}

} // namespace spanmark
