#include "engine/Timecode.h"
#include "session/export/TempoMapExport.h"
#include "session/import/FinalCutXmlReader.h"
#include "session/import/HitPointImport.h"
#include "session/model/AppState.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace spanmark
{
namespace
{
    struct Hit
    {
        juce::String timecode;
        juce::String name;
    };

    juce::String describe (const std::vector<ImportedHit>& hits)
    {
        juce::StringArray lines;

        for (const auto& hit : hits)
            lines.add (hit.timecode + " " + hit.name);

        return lines.joinIntoString ("\n");
    }

    juce::String describe (const std::vector<Hit>& hits)
    {
        juce::StringArray lines;

        for (const auto& hit : hits)
            lines.add (hit.timecode + " " + hit.name);

        return lines.joinIntoString ("\n");
    }

    //==============================================================================
    // EDLs as editors write them.

    const juce::String edlHeader = "TITLE: REEL 1\r\nFCM: NON-DROP FRAME\r\n\r\n";

    TEST (EdlImport, EveryPictureChangeIsAHit)
    {
        struct Case
        {
            const char* what;
            juce::String events;
            std::vector<Hit> hits;
            juce::StringArray skipped;
        };

        const Case cases[] = {
            { "a gap cuts to black",
              "001  A001     V     C        10:00:00:00 10:00:01:00 00:00:00:00 00:00:01:00\r\n"
              "* FROM CLIP NAME: Shot A\r\n"
              "002  A002     V     C        11:00:00:00 11:00:01:00 00:00:01:16 00:00:02:16\r\n"
              "* FROM CLIP NAME: Shot B\r\n",
              { { "00:00:00:00", "Shot A" }, { "00:00:01:16", "Shot B" }, { "00:00:01:00", "Black" }, { "00:00:02:16", "Shot B" } },
              {} },
            { "a 2-frame gap is a cut to black too",
              "001  A001     V     C        10:00:00:00 10:00:01:00 01:00:00:00 01:00:01:00\r\n"
              "002  A002     V     C        11:00:00:00 11:00:01:00 01:00:01:02 01:00:02:02\r\n",
              { { "01:00:00:00", "Event 1" }, { "01:00:01:02", "Event 2" }, { "01:00:01:00", "Black" }, { "01:00:02:02", "Event 2" } },
              {} },
            { "audio events are not picture changes",
              "001  A001     V     C        10:00:00:00 10:00:04:00 01:00:00:00 01:00:04:00\r\n"
              "002  A001     A     C        10:00:00:00 10:00:02:00 01:00:01:00 01:00:03:00\r\n"
              "003  A001     AA    C        10:00:00:00 10:00:02:00 01:00:02:00 01:00:05:00\r\n"
              "004  A002     AA/V  C        12:00:00:00 12:00:02:00 01:00:04:00 01:00:06:00\r\n"
              "005  A003     B     C        13:00:00:00 13:00:02:00 01:00:06:00 01:00:08:00\r\n",
              { { "01:00:00:00", "Event 1" }, { "01:00:04:00", "Event 4" }, { "01:00:06:00", "Event 5" }, { "01:00:08:00", "Event 5" } },
              {} },
            { "an audio-only list is read from its audio events",
              "001  A001     A     C        10:00:00:00 10:00:04:00 01:00:00:00 01:00:04:00\r\n"
              "002  A001     A2    C        10:00:00:00 10:00:02:00 01:00:04:00 01:00:06:00\r\n"
              "003  A002     A4    C        10:00:00:00 10:00:02:00 01:00:07:00 01:00:09:00\r\n",
              { { "01:00:00:00", "Event 1" }, { "01:00:04:00", "Event 2" }, { "01:00:07:00", "Event 3" }, { "01:00:06:00", "Black" }, { "01:00:09:00", "Event 3" } },
              {} },
            { "lines that are not events",
              "001  A001     V     C        10:00:00:00 10:00:04:00 01:00:00:00 01:00:04:00\r\n"
              "M2   A001       050.0                10:00:00:00\r\n"
              "AUD  3    4\r\n"
              "SPLIT:    AUDIO DELAY=  00:00:00:12\r\n"
              "FCM: NON-DROP FRAME\r\n"
              "   \t  \r\n"
              "EFFECTS NAME IS CROSS DISSOLVE\r\n"
              ">>> SOURCE A001 A001.MOV\r\n"
              "002  A002     V     C        10:00:00:00 10:00:04:00 01:00:04:00 01:00:08:00\r\n",
              { { "01:00:00:00", "Event 1" }, { "01:00:04:00", "Event 2" }, { "01:00:08:00", "Event 2" } },
              {} },
            { "a dissolve is one change, named after the clip it goes to",
              "001  A001     V     C        10:00:00:00 10:00:04:00 01:00:00:00 01:00:04:00\r\n"
              "* FROM CLIP NAME: Shot A\r\n"
              "002  A001     V     C        10:00:04:00 10:00:04:00 01:00:04:00 01:00:04:00\r\n"
              "002  A002     V     D    024 12:00:00:00 12:00:05:00 01:00:04:00 01:00:09:00\r\n"
              "EFFECTS NAME IS CROSS DISSOLVE\r\n"
              "* FROM CLIP NAME: Shot A\r\n"
              "* TO CLIP NAME: Shot B\r\n"
              "003  A003     V     W001 012 13:00:00:00 13:00:02:00 01:00:09:00 01:00:11:00\r\n",
              { { "01:00:00:00", "Shot A" }, { "01:00:04:00", "Shot B" }, { "01:00:09:00", "Event 3" }, { "01:00:11:00", "Event 3" } },
              {} },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            const auto import = readHitPoints (edlHeader + c.events, "25");

            EXPECT_EQ (import.format, MarkerFormat::Edl);
            EXPECT_FALSE (import.offersHitSource());
            EXPECT_EQ (describe (import.hits), describe (c.hits));
            EXPECT_EQ (import.skipped.joinIntoString ("\n"), c.skipped.joinIntoString ("\n"));
        }
    }

    TEST (EdlImport, LocatorsAndCutsAreChosenFrom)
    {
        const auto text = edlHeader
                          + "001  A001     V     C        10:00:00:00 10:00:04:00 01:00:00:00 01:00:04:00\r\n"
                            "* FROM CLIP NAME: Shot A\r\n"
                            "* LOC: 01:00:01:00 PINK    ANIM FIX NEEDED\r\n"
                            "* LOC: 01:00:02:00 purple  Lower third\r\n"
                            "* LOC: 01:00:03:00 Orange\r\n"
                            "002  A002     V     C        10:00:00:00 10:00:04:00 01:00:04:00 01:00:06:00\r\n"
                            "* FROM CLIP NAME: Shot B\r\n"
                            "* LOC: 01:00:05:00 Car passes\r\n";

        auto import = readHitPoints (text, "25");
        const std::vector<Hit> locators { { "01:00:01:00", "ANIM FIX NEEDED" }, { "01:00:02:00", "Lower third" }, { "01:00:03:00", "" }, { "01:00:05:00", "Car passes" } };
        const std::vector<Hit> cuts { { "01:00:00:00", "Shot A" }, { "01:00:04:00", "Shot B" }, { "01:00:06:00", "Shot B" } };

        ASSERT_TRUE (import.offersHitSource());
        EXPECT_EQ (import.hitsFrom, HitSource::Locators);
        EXPECT_EQ (describe (import.hits), describe (locators));
        EXPECT_EQ (describe (import.locators), describe (locators));
        EXPECT_EQ (describe (import.cuts), describe (cuts));

        chooseHitSource (import, HitSource::Cuts);
        EXPECT_EQ (import.hitsFrom, HitSource::Cuts);
        EXPECT_EQ (describe (import.hits), describe (cuts));

        chooseHitSource (import, HitSource::Both);
        EXPECT_EQ (describe (import.hits), describe (std::vector<Hit> { cuts[0], locators[0], locators[1], locators[2], cuts[1], locators[3], cuts[2] }));
        EXPECT_EQ (segmentsFromHits (import, SegmentData()).size(), 6u);

        chooseHitSource (import, HitSource::Locators);
        EXPECT_EQ (describe (import.hits), describe (locators));

        // A list without events offers no choice.
        auto onlyLocators = readHitPoints (edlHeader + "* LOC: 01:00:01:00 RED     Door\r\n", "25");
        EXPECT_FALSE (onlyLocators.offersHitSource());
        chooseHitSource (onlyLocators, HitSource::Cuts);
        EXPECT_EQ (describe (onlyLocators.hits), "01:00:01:00 Door");
    }

    //==============================================================================
    // Pro Tools session info, in every counter.

    juce::String proToolsListing (const juce::String& header, const juce::String& rows)
    {
        return header + "TIMECODE FORMAT:\t25 Frame\n\nM A R K E R S  L I S T I N G\n"
               + "#   \tLOCATION     \tTIME REFERENCE    \tUNITS    \tNAME                             \tCOMMENTS\n" + rows + "\n";
    }

    const juce::String proToolsHeader = "SESSION NAME:\tSpot\nSAMPLE RATE:\t48000.000000\nBIT DEPTH:\t24-bit\nSESSION START TIMECODE:\t01:00:00:00\n";

    TEST (ProToolsImport, SamplesGiveTheHitWhateverTheCounter)
    {
        struct Case
        {
            const char* counter;
            juce::String location;
            juce::String samples;
            juce::String label;
        };

        // 2.52 s is frame 13 of second 2 at 25 fps; 120961 samples lie just inside it.
        const Case cases[] = {
            { "Min:Secs", "0:02", "120961", "01:00:02:13" },
            { "Min:Secs.ms", "0:02.520", "120960", "01:00:02:13" },
            { "Samples", "120999", "120999", "01:00:02:13" },
            { "Bars|Beats", "     2| 1| 000", "121919", "01:00:02:13" },
            { "Feet+Frames", "3+16", "122880", "01:00:02:14" },
            { "Timecode", "01:00:02:13", "120960", "01:00:02:13" },
            { "Timecode with subframes", "01:00:02:13.50", "122000", "01:00:02:13" },
            { "Drop-frame-looking subframes", "01:00:02;13.00", "120960", "01:00:02:13" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.counter);
            const auto text = proToolsListing (proToolsHeader, "1   \t" + c.location + "\t" + c.samples + "\tSamples  \tHit\t\n");
            const auto import = readHitPoints (text, "24");

            EXPECT_EQ (import.frameRateLabel, "25");
            EXPECT_EQ (import.skipped.joinIntoString ("\n"), "");
            ASSERT_EQ (import.hits.size(), 1u);
            EXPECT_EQ (import.hits[0].timecode, c.label);
            EXPECT_EQ (import.hits[0].name, "Hit");
            EXPECT_DOUBLE_EQ (import.hits[0].seconds, 3600.0 + c.samples.getDoubleValue() / 48000.0);
        }
    }

    TEST (ProToolsImport, RealListings)
    {
        struct Case
        {
            const char* what;
            juce::String text;
            std::vector<Hit> hits;
            juce::StringArray skipped;
        };

        const Case cases[] = {
            { "the worked example: 44.1 kHz, Min:Secs",
              "SAMPLE RATE:\t44100.000000\nSESSION START TIMECODE:\t00:00:00:00\nTIMECODE FORMAT:\t25 Frame\n\nM A R K E R S  L I S T I N G\n"
              "#   \tLOCATION     \tTIME REFERENCE    \tUNITS    \tNAME\n"
              "2   \t3:28         \t9175040           \tSamples  \t1178 A not working\n",
              { { "00:03:28:01", "1178 A not working" } },
              {} },
            { "multi-line comments belong to the marker above",
              proToolsListing (proToolsHeader,
                               "1   \t0:00.000     \t0                 \tSamples  \tFFOA                             \tPicture starts\n"
                               "    \t             \t                  \t         \t                                 \tafter the leader\n"
                               "    \t             \t                  \t         \t                                 \tcheck sync\n"
                               "2   \t0:01.000     \t48000             \tSamples  \tHit                              \t\n"
                               "\t\t\t\t\tlast words\n"),
              { { "01:00:00:00", "FFOA" }, { "01:00:01:00", "Hit" } },
              {} },
            { "a disagreeing row is skipped, naming both",
              proToolsListing (proToolsHeader,
                               "1   \t01:00:01:00  \t48000             \tSamples  \tAgrees                           \t\n"
                               "2   \t01:00:01:01  \t48000             \tSamples  \tOne frame off                    \t\n"
                               "3   \t01:00:01:03  \t48000             \tSamples  \tThree frames off                 \t\n"),
              { { "01:00:01:00", "Agrees" }, { "01:00:01:00", "One frame off" } },
              { "line 11: LOCATION \"01:00:01:03\" disagrees with TIME REFERENCE 48000 samples (01:00:01:00)" } },
            { "the start's own subframes",
              proToolsListing ("SAMPLE RATE:\t48000\nSESSION START TIMECODE:\t01:00:00:00.00\n",
                               "1   \t0:01         \t48000             \tSamples  \tHit                              \t\n"),
              { { "01:00:01:00", "Hit" } },
              {} },
            { "without samples only timecode is read",
              proToolsListing ("SESSION START TIMECODE:\t01:00:00:00\n",
                               "1   \t0:01         \t48000             \tSamples  \tMin:Secs                         \t\n"
                               "2   \t01:00:02:00.25\t96000            \tSamples  \tSubframes                        \t\n"
                               "3   \t01:00:03:00.250\t144000          \tSamples  \tToo many subframes               \t\n"),
              { { "01:00:02:00", "Subframes" } },
              { "line 6: marker locations are not timecode: export the session info with timecode",
                "line 8: \"01:00:03:00.250\" is not a timecode" } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            const auto import = readHitPoints (c.text, "24");

            EXPECT_EQ (import.format, MarkerFormat::ProToolsText);
            EXPECT_EQ (import.frameRateLabel, "25");
            EXPECT_EQ (describe (import.hits), describe (c.hits));
            EXPECT_EQ (import.skipped.joinIntoString ("\n"), c.skipped.joinIntoString ("\n"));
        }
    }

    //==============================================================================
    // Standard MIDI Files.

    /** A meta event's bytes at a tick. */
    juce::MidiMessage meta (int type, const juce::String& text, double tick)
    {
        auto message = juce::MidiMessage::textMetaEvent (type, text);
        message.setTimeStamp (tick);
        return message;
    }

    juce::MidiMessage smpteOffset (int rateCode, int h, int m, int s, int f, int hundredths)
    {
        const std::uint8_t data[] = { 0xff, 0x54, 0x05, static_cast<std::uint8_t> ((rateCode << 5) | h), static_cast<std::uint8_t> (m), static_cast<std::uint8_t> (s), static_cast<std::uint8_t> (f), static_cast<std::uint8_t> (hundredths) };
        return juce::MidiMessage (data, static_cast<int> (sizeof (data)), 0.0);
    }

    juce::MidiMessage tempo (double bpm, double tick)
    {
        auto message = juce::MidiMessage::tempoMetaEvent (static_cast<int> (60000000.0 / bpm));
        message.setTimeStamp (tick);
        return message;
    }

    /** A format 1 file at 480 ticks per quarter with one track per list of events. */
    juce::MemoryBlock midiFile (const std::vector<std::vector<juce::MidiMessage>>& tracks)
    {
        juce::MidiFile file;
        file.setTicksPerQuarterNote (480);

        for (const auto& events : tracks)
        {
            juce::MidiMessageSequence sequence;

            for (const auto& event : events)
                sequence.addEvent (event);

            file.addTrack (sequence);
        }

        juce::MemoryOutputStream out;
        file.writeTo (out, 1);
        return out.getMemoryBlock();
    }

    TEST (MidiMarkerImport, MarkersAndCuePointsThroughTheTempoMap)
    {
        // 120 BPM for the first 960 ticks (1 s), then 60 BPM: tick 1440 is at 2 s, 1536 at 2.2 s.
        const std::vector<juce::MidiMessage> tempoTrack { meta (3, "Tempo", 0), tempo (120.0, 0), tempo (60.0, 960), meta (6, "Verse", 960), meta (1, "A text, not a marker", 1000), meta (6, "  Chorus ", 1440) };
        const std::vector<juce::MidiMessage> cues { meta (7, "Door slam", 1536), meta (5, "lyric", 1500), meta (7, juce::String::fromUTF8 ("Caf\xc3\xa9"), 0) };
        const auto bytes = midiFile ({ tempoTrack, cues });

        struct Case
        {
            const char* what;
            std::vector<juce::MidiMessage> offset;
            juce::String fallback;
            juce::String rate;
            bool fromFile;
            std::vector<Hit> hits;
        };

        const Case cases[] = {
            { "no SMPTE offset: tick 0 is zero at the fallback", {}, "25", "25", false, { { "00:00:00:00", juce::String::fromUTF8 ("Caf\xc3\xa9") }, { "00:00:01:00", "Verse" }, { "00:00:02:00", "Chorus" }, { "00:00:02:05", "Door slam" } } },
            { "24", { smpteOffset (0, 1, 0, 0, 0, 0) }, "25", "24", true, { { "01:00:00:00", juce::String::fromUTF8 ("Caf\xc3\xa9") }, { "01:00:01:00", "Verse" }, { "01:00:02:00", "Chorus" }, { "01:00:02:05", "Door slam" } } },
            { "25", { smpteOffset (1, 0, 59, 59, 24, 0) }, "24", "25", true, { { "00:59:59:24", juce::String::fromUTF8 ("Caf\xc3\xa9") }, { "01:00:00:24", "Verse" }, { "01:00:01:24", "Chorus" }, { "01:00:02:04", "Door slam" } } },
            { "29.97 DF", { smpteOffset (2, 0, 59, 59, 29, 0) }, "24", "29.97 DF", true, { { "00:59:59;29", juce::String::fromUTF8 ("Caf\xc3\xa9") }, { "01:00:00;29", "Verse" }, { "01:00:01;29", "Chorus" }, { "01:00:02;05", "Door slam" } } },
            { "30 with hundredths", { smpteOffset (3, 10, 0, 0, 15, 40) }, "24", "30", true, { { "10:00:00:15", juce::String::fromUTF8 ("Caf\xc3\xa9") }, { "10:00:01:15", "Verse" }, { "10:00:02:15", "Chorus" }, { "10:00:02:21", "Door slam" } } },
            { "24 read at 48, the fallback", { smpteOffset (0, 1, 0, 0, 11, 50) }, "48", "48", true, { { "01:00:00:23", juce::String::fromUTF8 ("Caf\xc3\xa9") }, { "01:00:01:23", "Verse" }, { "01:00:02:23", "Chorus" }, { "01:00:02:33", "Door slam" } } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            auto withOffset = tempoTrack;
            withOffset.insert (withOffset.begin(), c.offset.begin(), c.offset.end());

            juce::TemporaryFile file (".mid");
            ASSERT_TRUE (file.getFile().replaceWithData (midiFile ({ withOffset, cues }).getData(), midiFile ({ withOffset, cues }).getSize()));
            const auto import = readHitPointFile (file.getFile(), c.fallback);

            EXPECT_EQ (import.refusal, "");
            EXPECT_EQ (import.format, MarkerFormat::StandardMidiFile);
            EXPECT_EQ (import.frameRateLabel, c.rate);
            EXPECT_EQ (import.frameRateFromFile, c.fromFile);
            EXPECT_EQ (import.skipped.joinIntoString ("\n"), "");
            EXPECT_EQ (describe (import.hits), describe (c.hits));
        }

        EXPECT_EQ (readHitPointBytes (bytes, "cues.mid", "25").hits.size(), 4u);
    }

    TEST (MidiMarkerImport, TempoMapsRoundTrip)
    {
        for (const auto& rate : getFrameRates())
        {
            SCOPED_TRACE (rate.label);
            const juce::String sep = rate.dropFrame ? ";" : ":";
            const auto list = "01:00:00" + sep + "04\tFirst\n01:00:03" + sep + "12\tDoor slam\n01:00:10" + sep + "05\tKiss\n01:01:00" + sep + "04\tCar passes\n";
            const auto original = readHitPoints (list, rate.label);
            ASSERT_EQ (original.hits.size(), 4u);

            AppState session;
            session.setSegments (segmentsFromHits (original, SegmentData()));
            const auto map = buildTempoMapMidi (session.getSegments());
            ASSERT_GT (map.bytes.getSize(), 0u);

            // The rates an SMPTE offset names come from the file whatever the fallback; the others
            // once the rate is chosen.
            const auto named = rate.label == "24" || rate.label == "25" || rate.label == "29.97 DF" || rate.label == "30";
            const auto import = readHitPointBytes (map.bytes, "map.mid", named ? (rate.label == "25" ? "24" : "25") : rate.label);

            EXPECT_EQ (import.frameRateLabel, rate.label);
            ASSERT_EQ (import.hits.size(), original.hits.size());

            for (size_t i = 0; i < original.hits.size(); ++i)
            {
                EXPECT_EQ (import.hits[i].timecode, original.hits[i].timecode);
                EXPECT_EQ (import.hits[i].name, original.hits[i].name); // the first one too: the map names the start after it
            }
        }
    }

    //==============================================================================
    // Final Cut Pro 7 XML, as Premiere Pro writes it.

    juce::String finalCutXml (const juce::String& timebase, const juce::String& ntsc, const juce::String& start, const juce::String& displayFormat)
    {
        const auto rate = "<rate><timebase>" + timebase + "</timebase><ntsc>" + ntsc + "</ntsc></rate>";
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xmeml>\n<xmeml version=\"4\">\n"
               "  <sequence id=\"sequence-1\">\n    <duration>900</duration>\n    "
               + rate + "\n    <name>Reel 1 &amp; 2</name>\n"
                        "    <media>\n      <video>\n        <track>\n"
                        "          <clipitem id=\"clipitem-1\"><name>Shot A</name><duration>1000</duration>"
               + rate + "<start>0</start><end>120</end><in>10</in><out>130</out>\n"
                        "            <file id=\"file-1\"><name>A.mov</name><marker><name>File marker</name><in>5</in><out>-1</out></marker></file>\n"
                        "            <marker><comment/><name>Clip marker</name><in>20</in><out>-1</out></marker>\n"
                        "          </clipitem>\n"
                        "          <clipitem id=\"clipitem-2\"><name>Shot B</name><start>120</start><end>-1</end></clipitem>\n"
                        "          <transitionitem>"
               + rate + "<start>200</start><end>230</end><alignment>center</alignment></transitionitem>\n"
                        "          <clipitem id=\"clipitem-3\"><name>Shot C</name><start>-1</start><end>300</end></clipitem>\n"
                        "          <clipitem id=\"clipitem-4\"><name>Shot D</name><start>330</start><end>400</end></clipitem>\n"
                        "        </track>\n      </video>\n"
                        "      <audio><track><clipitem id=\"clipitem-5\"><name>Music</name><start>50</start><end>500</end></clipitem></track></audio>\n"
                        "    </media>\n"
                        "    <timecode>"
               + rate + "<string>" + start + "</string><frame>0</frame><displayformat>" + displayFormat + "</displayformat></timecode>\n"
                                                                                                          "    <marker><comment>Hit it</comment><name>Door slam</name><in>45</in><out>-1</out></marker>\n"
                                                                                                          "    <marker><comment>Only a comment</comment><name></name><in>1800</in><out>-1</out></marker>\n"
                                                                                                          "  </sequence>\n</xmeml>\n";
    }

    TEST (FinalCutXmlImport, SequenceMarkersAndVideoCuts)
    {
        struct Case
        {
            juce::String timebase, ntsc, start, displayFormat;
            juce::String rate;
            std::vector<Hit> locators;
            std::vector<Hit> cuts;
        };

        const Case cases[] = {
            { "30", "TRUE", "01:00:00;00", "DF", "29.97 DF", { { "01:00:01;15", "Door slam" }, { "01:01:00;02", "Only a comment" } }, { { "01:00:00;00", "Shot A" }, { "01:00:04;00", "Shot B" }, { "01:00:06;20", "Shot C" }, { "01:00:11;00", "Shot D" }, { "01:00:10;00", "Black" }, { "01:00:13;10", "Shot D" } } },
            { "30", "TRUE", "01:00:00:00", "NDF", "29.97 NDF", { { "01:00:01:15", "Door slam" }, { "01:01:00:00", "Only a comment" } }, { { "01:00:00:00", "Shot A" }, { "01:00:04:00", "Shot B" }, { "01:00:06:20", "Shot C" }, { "01:00:11:00", "Shot D" }, { "01:00:10:00", "Black" }, { "01:00:13:10", "Shot D" } } },
            { "24", "TRUE", "00:59:59:00", "NDF", "23.976 NDF", { { "01:00:00:21", "Door slam" }, { "01:01:14:00", "Only a comment" } }, { { "00:59:59:00", "Shot A" }, { "01:00:04:00", "Shot B" }, { "01:00:07:08", "Shot C" }, { "01:00:12:18", "Shot D" }, { "01:00:11:12", "Black" }, { "01:00:15:16", "Shot D" } } },
            { "25", "FALSE", "10:00:00:00", "NDF", "25", { { "10:00:01:20", "Door slam" }, { "10:01:12:00", "Only a comment" } }, { { "10:00:00:00", "Shot A" }, { "10:00:04:20", "Shot B" }, { "10:00:08:00", "Shot C" }, { "10:00:13:05", "Shot D" }, { "10:00:12:00", "Black" }, { "10:00:16:00", "Shot D" } } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.rate);
            // Premiere writes a byte-order mark.
            const auto import = readHitPoints (juce::String::charToString (0xfeff) + finalCutXml (c.timebase, c.ntsc, c.start, c.displayFormat), "24");

            EXPECT_EQ (import.format, MarkerFormat::FinalCutXml);
            EXPECT_EQ (import.frameRateLabel, c.rate);
            EXPECT_TRUE (import.frameRateFromFile);
            EXPECT_EQ (import.skipped.joinIntoString ("\n"), "");
            ASSERT_TRUE (import.offersHitSource());
            EXPECT_EQ (describe (import.locators), describe (c.locators));
            EXPECT_EQ (describe (import.cuts), describe (c.cuts));
            EXPECT_EQ (describe (import.hits), describe (c.locators));
        }
    }

    TEST (FinalCutXmlImport, RefusesWhatItCannotRead)
    {
        const auto deep = juce::String::repeatedString ("<a>", 100000);

        const auto entity = "<?xml version=\"1.0\"?>\n<!DOCTYPE xmeml [ <!ENTITY lol \"lol\"> <!ENTITY lol2 \"&lol;&lol;&lol;&lol;\"> ]>\n"
                            "<xmeml><sequence><marker><name>&lol2;</name><in>1</in></marker></sequence></xmeml>";

        struct Case
        {
            const char* what;
            juce::String text;
            juce::String skipped;
        };

        const Case cases[] = {
            { "entities", entity, "file: the XML declares entities, which Spanmark does not read" },
            { "deep nesting", "<xmeml>" + deep, "file: the XML nests deeper than a sequence does" },
            { "cut short", finalCutXml ("25", "FALSE", "10:00:00:00", "NDF").dropLastCharacters (40), "file: the XML holds no sequence" },
            { "no sequence", "<xmeml version=\"4\"><project/></xmeml>", "file: the XML holds no sequence" },
            { "a control character", "<xmeml><sequence><marker><name>A\x01</name><in>1</in></marker></sequence></xmeml>", "file: the XML is not well-formed" },
            { "an ampersand that starts no reference", "<xmeml><sequence>&<marker><name>A</name><in>1</in></marker>;</sequence></xmeml>", "file: the XML is not well-formed" },
            { "an ampersand at the end", "<xmeml><sequence></sequence></xmeml>&", "file: the XML is not well-formed" },
            { "a processing instruction inside", "<?xml version=\"1.0\"?><xmeml><sequence><a <?x y?>/></sequence></xmeml>", "file: the XML is not well-formed" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            const auto import = readHitPoints (c.text, "24");
            EXPECT_EQ (import.format, MarkerFormat::FinalCutXml);
            EXPECT_TRUE (import.hits.empty());
            EXPECT_EQ (import.skipped.joinIntoString ("\n"), c.skipped);
        }

        // A start that is not a label at the sequence's rate: nothing can be placed.
        const auto badStart = readHitPoints (finalCutXml ("25", "FALSE", "01:00:00:29", "NDF"), "24");
        EXPECT_TRUE (badStart.hits.empty());
        EXPECT_EQ (badStart.skipped[0], "file: the sequence's timecode \"01:00:00:29\" is not a valid timecode at frame rate 25");
        EXPECT_TRUE (badStart.skipped.contains ("marker 2: the marker counts from a start that is not a timecode at frame rate 25"));

        const auto fcpx = readHitPoints ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE fcpxml>\n<fcpxml version=\"1.9\"><resources/></fcpxml>\n", "24", "Reel 1.fcpxml");
        EXPECT_TRUE (fcpx.hits.empty());
        EXPECT_EQ (fcpx.refusal, "Reel 1.fcpxml is a Final Cut Pro X file, which Spanmark cannot read yet; export an EDL or FCP 7 XML instead.");

        // Pasted, the refusal's sentence starts with the clipboard's name capitalised.
        const auto pasted = readHitPoints ("<fcpxml version=\"1.9\"><resources/></fcpxml>\n", "24", clipboardSourceName);
        EXPECT_EQ (pasted.refusal, "The clipboard is a Final Cut Pro X file, which Spanmark cannot read yet; export an EDL or FCP 7 XML instead.");
    }

    juce::String describe (const std::optional<markers::FinalCutSequence>& sequence)
    {
        if (! sequence.has_value())
            return "no sequence";

        juce::StringArray lines;
        lines.add ("timecode [" + sequence->start + "] [" + sequence->displayFormat + "]");
        lines.add (sequence->hasRate ? "rate [" + sequence->timebase + "] [" + sequence->ntsc + "]" : "no rate");

        for (const auto& marker : sequence->markers)
            lines.add ("marker [" + marker.in + "] [" + marker.name + "] [" + marker.comment + "]");

        for (const auto& track : sequence->videoTracks)
        {
            lines.add ("track");

            for (const auto& item : track)
                lines.add ((item.transition ? "transition [" : "clip [") + item.name + "] [" + item.start + "] [" + item.end + "]");
        }

        return lines.joinIntoString ("\n");
    }

    TEST (FinalCutXmlImport, OnePassReadsWhatTheTreeReads)
    {
        // Files in the form editors write are read in one pass, with what juce::XmlDocument's tree
        // gives: the first child of each name (in any case), text split by elements and comments
        // with its whitespace-only runs dropped, CDATA as it is, references, CR LF as LF, the
        // sequence nearest the root. Anything else is left to the tree.
        struct Case
        {
            const char* what;
            std::string text; // the bytes as they are, malformed UTF-8 too
            bool onePass;
        };

        const Case cases[] = {
            { "as Premiere writes it", finalCutXml ("30", "TRUE", "01:00:00;00", "DF").toStdString(), true },
            { "comments, CDATA, references, CR LF",
              "<?xml version=\"1.0\"?>\r\n<!-- by hand -->\r\n<!DOCTYPE xmeml [ <!ELEMENT xmeml ANY> ]>\r\n<xmeml version=\"5\"><!-- c --><sequence id='s'>\r\n"
              "<marker><name> Door <!-- x --> slam &amp; &lt;crash&gt; &#233;&#x20AC;\r\n\rend </name><in>4<!-- c -->5</in></marker>\r\n"
              "<marker><name><![CDATA[  <raw> & ]]></name><comment>c</comment><in> 7 </in></marker></sequence></xmeml>",
              true },
            { "names in any case, the first of each", "<XMEML><Sequence><Rate><TimeBase>25</TimeBase><timebase>24</timebase></Rate><rate><ntsc>TRUE</ntsc></rate>"
                                                      "<Marker><NAME>A</NAME><name>B</name><IN>1</IN></Marker><timecode><string/><string>01:00:00:00</string></timecode></Sequence></XMEML>",
              true },
            { "text across elements", "<xmeml><sequence><marker><name>a<b/>  <c>b</c><![CDATA[ ]]>c<d/>\xc2\xa0<e/>\xe3\x80\x80</name><in>1<x/>2</in></marker></sequence></xmeml>", true },
            { "the sequence nearest the root", "<xmeml><project><children><sequence id=\"deep\"><marker><in>1</in></marker></sequence></children></project>"
                                               "<sequence id=\"near\"><marker><in>2</in></marker></sequence><sequence><marker><in>3</in></marker></sequence></xmeml>",
              true },
            { "a nested sequence is a clip's", "<xmeml><sequence><media><video><track><clipitem><name>Nest</name><start>0</start><end>10</end>"
                                               "<sequence><marker><in>99</in></marker></sequence></clipitem><transitionitem><start>5</start></transitionitem>"
                                               "<generatoritem><start>7</start></generatoritem></track><track/></video><video><track><clipitem/></track></video></media>"
                                               "<marker><in>3</in></marker></sequence></xmeml>",
              true },
            { "attributes", "<xmeml a = '1>2' b=\"&quot;&#60;\"c=\"\"><sequence\tid=\"x\" /></xmeml>", true },
            { "no sequence", "<xmeml version=\"4\"><project/></xmeml>", true },
            { "text after the root is not read", "<xmeml><sequence><marker><in>1</in></marker></sequence></xmeml> trailing <junk", true },
            { "a close tag that does not match", "<xmeml><sequence><marker><in>1</in></mark><marker><in>2</in></marker></sequence></xmeml>", false },
            { "an unquoted attribute", "<xmeml><sequence><marker id=1><in>1</in></marker></sequence></xmeml>", false },
            { "cut short", "<xmeml><sequence><marker><in>1</in>", false },
            { "an unterminated comment", "<xmeml><sequence><marker><in>1</in></marker><!-- </sequence></xmeml>", false },
            { "a name that is not ASCII", "<xmeml><s\xc3\xa9quence/><sequence><marker><in>1</in></marker></sequence></xmeml>", false },
            { "markup inside a tag", "<xmeml <!-- c -->><sequence><marker><in>1</in></marker></sequence></xmeml>", false },
            { "a space after '<'", "<xmeml><sequence>< marker><in>1</in></marker></sequence></xmeml>", false },
            { "another root", "<project><sequence><marker><in>1</in></marker></sequence></project>", false },
            { "malformed UTF-8", "<xmeml><sequence><marker><name>\xe9</name><in>1</in></marker></sequence></xmeml>", false },
            { "a NUL reference", "<xmeml><sequence><marker><name>A&#0;B</name><in>1</in></marker></sequence></xmeml>", false },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            const markers::View text (c.text);
            const auto scan = markers::scanFinalCutSequence (text);
            EXPECT_EQ (scan.handled, c.onePass);

            if (scan.handled)
            {
                EXPECT_EQ (describe (scan.sequence), describe (markers::parseFinalCutSequence (text)));
            }
        }

        const auto scan = markers::scanFinalCutSequence (cases[1].text);
        EXPECT_EQ (describe (scan.sequence), juce::String::fromUTF8 ("timecode [] []\nno rate\nmarker [45] [Door  slam & <crash> \xc3\xa9\xe2\x82\xac\n\nend] []\n"
                                                                     "marker [7] [<raw> &] [c]"));
    }

    //==============================================================================
    TEST (MarkerFileImport, RefusesFilesItCannotRead)
    {
        juce::TemporaryFile binary (".bin"), midi (".mid"), text (".txt"), big (".txt");
        const char binaryBytes[] = "\x00\x01\x02\x03PK\x03\x04";
        ASSERT_TRUE (binary.getFile().replaceWithData (binaryBytes, sizeof (binaryBytes)));
        const auto midiBytes = midiFile ({ { meta (6, "Only", 0) } });
        ASSERT_TRUE (midi.getFile().replaceWithData (midiBytes.getData(), midiBytes.getSize()));
        ASSERT_TRUE (text.getFile().replaceWithText ("00:00:01:00 Hit\n"));
        ASSERT_TRUE (big.getFile().create());
        ASSERT_TRUE (big.getFile().replaceWithText ("00:00:01:00 Hit\n"));
        std::filesystem::resize_file (big.getFile().getFullPathName().toStdString(), static_cast<std::uintmax_t> (maxMarkerFileBytes) + 1);

        struct Case
        {
            juce::File file;
            juce::String refusal;
            size_t hits;
        };

        const Case cases[] = {
            { binary.getFile(), binary.getFile().getFileName() + " is not a text file.", 0 },
            { big.getFile(), big.getFile().getFileName() + " is larger than 64 MiB, too large for a marker list.", 0 },
            { text.getFile().getSiblingFile ("missing.txt"), "missing.txt could not be read.", 0 },
            { midi.getFile(), "", 1 },
            { text.getFile(), "", 1 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.file.getFileName());
            const auto import = readHitPointFile (c.file, "25");
            EXPECT_EQ (import.refusal, c.refusal);
            EXPECT_EQ (import.hits.size(), c.hits);
            EXPECT_EQ (import.frameRateLabel, "25");
        }

        EXPECT_EQ (noHitPointsMessage ("notes.txt"), "No hit points were found in notes.txt.");
    }

    TEST (MarkerFileImport, LargeAndHostileInput)
    {
        // A name of two million em dashes: trimmed without recursing once per dash.
        const auto dashes = juce::String::repeatedString (juce::String::fromUTF8 ("\xe2\x80\x94"), 2000000);
        const auto named = readHitPoints ("00:00:01:00 " + dashes + "Door" + dashes + "\n" + dashes + " 00:00:02:00", "25");
        EXPECT_EQ (describe (named.hits), "00:00:01:00 Door\n00:00:02:00 ");

        // The clipboard obeys a file's limits.
        const juce::MemoryBlock controls ("\x01\x02\x03\x04 00:00:01:00\x05\x06\x07\x08", 20);
        EXPECT_EQ (markerBytesProblem (controls, clipboardSourceName), "The clipboard is not a text file.");

        juce::MemoryBlock huge (static_cast<size_t> (maxMarkerFileBytes) + 1, true);
        EXPECT_EQ (markerBytesProblem (huge, clipboardSourceName), "The clipboard is larger than 64 MiB, too large for a marker list.");

        // A MIDI file is binary, and read.
        const auto midi = midiFile ({ { meta (6, "Only", 0) } });
        EXPECT_EQ (markerBytesProblem (midi, "cues.mid"), "");
        EXPECT_EQ (readHitPointBytes (midi, "cues.mid", "25").hits.size(), 1u);

        // Bytes that start like a MIDI file but are not one.
        const juce::MemoryBlock broken ("MThd\0\0\0\x06\0\x01\0\x09", 12);
        const auto damaged = readHitPointBytes (broken, "broken.mid", "25");
        EXPECT_EQ (damaged.format, MarkerFormat::StandardMidiFile);
        EXPECT_TRUE (damaged.hits.empty());
        EXPECT_EQ (damaged.skipped.joinIntoString ("\n"), "track 1: the MIDI file is damaged and could not be read");
    }
} // namespace
} // namespace spanmark
