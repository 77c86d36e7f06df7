// What the app should produce for the end-to-end scenario, computed through the session alone
// (no window): a fresh session whose first segment gets the first tempo, then one hit point
// added for each further tempo, each given its tempo.
//
//   spanmark_e2e_expected results <file> <tempo> [<tempo>...]
//       Writes the text Copy Result puts on the clipboard.
//   spanmark_e2e_expected csv <file> <tempo> [<tempo>...]
//       Writes the CSV file an export writes.
//   spanmark_e2e_expected import <file> <marker file>
//       Writes the text Copy Result gives after a fresh session imported the marker file.
//   spanmark_e2e_expected session <file> <tempo>
//       Writes a session file of one fresh hit point with that tempo.

#include "session/export/CsvExport.h"
#include "session/import/HitPointImport.h"
#include "session/io/SessionFile.h"
#include "session/model/AppState.h"

#include <cstdio>
#include <cstring>

namespace
{
bool writeText (const juce::File& file, const juce::String& text)
{
    // The clipboard holds the text exactly, in UTF-8, with no line break added.
    return file.replaceWithData (text.toRawUTF8(), text.getNumBytesAsUTF8());
}
}

int main (int argc, char** argv)
{
    if (argc == 4 && std::strcmp (argv[1], "session") == 0)
    {
        spanmark::SegmentData segment;
        segment.tempoBpm = juce::String (argv[3]).getDoubleValue();
        return spanmark::writeSessionFile (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]), { segment }, 0) ? 0 : 1;
    }

    if (argc == 4 && std::strcmp (argv[1], "import") == 0)
    {
        spanmark::AppState state;
        const auto import = spanmark::readHitPointFile (juce::File::getCurrentWorkingDirectory().getChildFile (argv[3]),
                                                        state.getSelectedSegment().frameRateLabel);

        if (import.refusal.isNotEmpty())
            return 1;

        state.setSegments (spanmark::segmentsFromHits (import, state.getSelectedSegment()));
        return writeText (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]), state.getAllResultsText()) ? 0 : 1;
    }

    if (argc < 4 || (std::strcmp (argv[1], "results") != 0 && std::strcmp (argv[1], "csv") != 0))
    {
        std::fprintf (stderr, "usage: %s results|csv <file> <tempo> [<tempo>...] | import <file> <marker file>\n", argv[0]);
        return 2;
    }

    const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
    spanmark::AppState state;

    for (int i = 3; i < argc; ++i)
    {
        if (i > 3)
            state.addSegment();

        const auto tempo = juce::String (argv[i]).getDoubleValue();
        state.updateSelectedSegment ([tempo] (spanmark::SegmentData& segment)
                                     { segment.tempoBpm = tempo; });
    }

    if (std::strcmp (argv[1], "csv") == 0)
        return spanmark::writeCsvFile (file, state.buildCsv()) ? 0 : 1;

    return writeText (file, state.getAllResultsText()) ? 0 : 1;
}
