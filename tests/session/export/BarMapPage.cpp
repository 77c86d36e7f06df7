/*  Writes the printable bar map page of a 200-bar cue, for check_bar_map_print.py to print
    with a real browser.

        spanmark_bar_map_page <file.html>
*/

#include "TempoMapSessions.h"

#include "session/export/BarMapExport.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: spanmark_bar_map_page <file.html>\n";
        return 2;
    }

    // 40 hits 19.95 beats apart at 120 BPM in 4/4: the last is on beat 3 of bar 200.
    std::vector<spanmark::SegmentData> typed;

    for (int i = 0; i < 40; ++i)
        typed.push_back (spanmark::test::durationSegment ("Hit " + juce::String (i + 1), "24", 9.975, 4, 4, 120.0));

    const auto rows = spanmark::buildBarMap (spanmark::test::resolved (std::move (typed)));
    const juce::File page (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));

    if (rows.size() != 200 || ! page.getParentDirectory().createDirectory()
        || ! spanmark::writeBarMapFile (page, rows, "Two hundred bars.spanmark", "17 December 2026"))
    {
        std::cerr << "cannot write the page of " << rows.size() << " bars to " << page.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}
