// Reaches a header of each part of spanmark_core, the way another project would.
#include "engine/Timecode.h"
#include "session/export/CsvExport.h"
#include "session/import/HitPointImport.h"
#include "session/io/SessionFile.h"
#include "session/model/AppState.h"

#include <iostream>

int main()
{
    spanmark::AppState state;
    const auto json = spanmark::sessionToJson (state.getSegments(), state.getSelectedIndex());
    const auto read = spanmark::sessionFromJson (json, "consumer");
    std::cout << read.segments.size() << " " << state.getTimelineTotalTimecode() << "\n";
    return 0;
}
