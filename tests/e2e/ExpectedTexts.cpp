// What the app should produce for the end-to-end scenario, computed through the session alone
// (no window): a fresh session whose first segment's tempo is set, then hit points added.
//
//   spanmark_e2e_expected <tempo> <hit points added> results <file>
//       Writes the text Copy Result puts on the clipboard.
//   spanmark_e2e_expected <tempo> <hit points added> csv <file>
//       Writes the CSV file an export writes.

#include "session/AppState.h"
#include "session/CsvExport.h"

#include <cstdio>
#include <cstring>

int main (int argc, char** argv)
{
    if (argc != 5 || (std::strcmp (argv[3], "results") != 0 && std::strcmp (argv[3], "csv") != 0))
    {
        std::fprintf (stderr, "usage: %s <tempo> <hit points added> results|csv <file>\n", argv[0]);
        return 2;
    }

    const auto tempo = juce::String (argv[1]).getDoubleValue();
    const auto added = juce::String (argv[2]).getIntValue();
    const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (argv[4]));

    spanmark::AppState state;
    state.updateSelectedSegment ([tempo] (spanmark::SegmentData& segment)
                                 { segment.tempoBpm = tempo; });

    for (int i = 0; i < added; ++i)
        state.addSegment();

    if (std::strcmp (argv[3], "csv") == 0)
        return spanmark::writeCsvFile (file, state.buildCsv()) ? 0 : 1;

    // The clipboard holds the text exactly, in UTF-8, with no line break added.
    return file.replaceWithData (state.getAllResultsText().toRawUTF8(), state.getAllResultsText().getNumBytesAsUTF8()) ? 0 : 1;
}
