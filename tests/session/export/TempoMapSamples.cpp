/*  Writes the tempo map of every session of TempoMapSessions.h as <name>.mid into a folder,
    beside <name>.json with what the file must hold, for check_tempo_map.py to read with mido.

        spanmark_tempo_map_samples <folder>
*/

#include "TempoMapSessions.h"

#include "session/export/TempoMapExport.h"

#include <iostream>

namespace
{
juce::String jsonText (const juce::String& text)
{
    return juce::JSON::toString (juce::var (text));
}

juce::String expectationJson (const spanmark::test::TempoMapSession& session)
{
    const auto& e = session.expected;
    juce::StringArray hits, markers, meters, smpte;

    for (auto hit : e.hits)
        hits.add (juce::String (hit, 9)); // fixed decimals: far finer than the millisecond checked

    for (const auto& marker : e.markers)
        markers.add (jsonText (marker));

    for (const auto& m : e.meters)
        meters.add ("{\"seconds\": " + juce::String (m.seconds, 9) + ", \"numerator\": " + juce::String (m.numerator)
                    + ", \"denominator\": " + juce::String (m.denominator) + "}");

    for (auto byte : e.smpte)
        smpte.add (juce::String (byte));

    return "{\n  \"hits\": [" + hits.joinIntoString (", ") + "],\n"
           + "  \"markers\": [" + markers.joinIntoString (", ") + "],\n"
           + "  \"meters\": [" + meters.joinIntoString (", ") + "],\n"
           + "  \"smpte\": [" + smpte.joinIntoString (", ") + "]\n}\n";
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: spanmark_tempo_map_samples <folder>\n";
        return 2;
    }

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));

    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    for (const auto& session : spanmark::test::tempoMapSessions())
    {
        const auto map = spanmark::buildTempoMapMidi (session.segments);
        const auto mid = folder.getChildFile (session.name + ".mid");
        const auto json = folder.getChildFile (session.name + ".json");

        if (! mid.replaceWithData (map.bytes.getData(), map.bytes.getSize())
            || ! json.replaceWithText (expectationJson (session)))
        {
            std::cerr << "cannot write " << session.name << " into " << folder.getFullPathName() << "\n";
            return 1;
        }
    }

    return 0;
}
