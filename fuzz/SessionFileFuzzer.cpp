/*  The session file reader: the input's bytes are decoded as a file's bytes are and read as a
    session document. Reading must never crash; a document it accepts holds a session it could
    have saved (non-empty, selection in range, values within the editors' limits), and that
    session saves to a document that reads back to exactly the same session.
*/

#include "FuzzInput.h"

#include "session/io/SessionFile.h"
#include "session/io/TextDecoding.h"
#include "session/model/InputParsing.h"

#include <cmath>
#include <cstring>
#include <tuple>

namespace spanmark::fuzz
{
namespace
{
    bool sameBits (double a, double b)
    {
        return std::memcmp (&a, &b, sizeof (double)) == 0;
    }

    template <typename Value>
    bool same (const Value& a, const Value& b)
    {
        return a == b;
    }

    bool same (double a, double b)
    {
        return sameBits (a, b);
    }

    /** Every input field the same, doubles bit for bit. */
    bool sameInputs (const SegmentData& a, const SegmentData& b)
    {
        return std::apply ([&b] (const auto&... x)
                           { return std::apply ([&x...] (const auto&... y)
                                                { return (same (x, y) && ...); },
                                                b.inputFields()); },
                           a.inputFields());
    }

    void checkAccepted (const SessionReadResult& read)
    {
        require (! read.segments.empty(), "an accepted session has segments");
        require (read.selectedIndex >= 0 && read.selectedIndex < static_cast<int> (read.segments.size()), "the selection lies in the list");

        for (const auto& s : read.segments)
        {
            require (s.timeSigNumerator >= 1 && s.timeSigNumerator <= maxTypedWholeNumber && s.bars >= 0 && s.bars <= maxTypedWholeNumber,
                     "whole numbers within the editors' limits");
            require (s.tempoBpm >= 0.0 && s.tempoBpm <= maxTypedTempoBpm && s.durationSeconds >= 0.0 && s.durationSeconds <= maxTypedDurationSeconds,
                     "decimals within the editors' limits");
            require (static_cast<int> (s.mode) >= 0 && static_cast<int> (s.mode) <= 3, "the mode is one of the four");
            require (makeWellFormed (s.name) == s.name && makeWellFormed (s.frameRateLabel) == s.frameRateLabel,
                     "texts are well-formed",
                     s.name);
        }
    }
} // namespace
} // namespace spanmark::fuzz

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace spanmark;
    using namespace spanmark::fuzz;

    const auto read = sessionFromJson (decodeExternalText (data, size), "Fuzz.spanmark");

    if (! read.ok)
    {
        require (read.message.startsWith ("Fuzz.spanmark ") && read.message.endsWith ("."), "a refusal names the file", read.message);
        require (read.segments.empty(), "a refusal holds no session");
        return 0;
    }

    checkAccepted (read);

    const auto saved = sessionToJson (read.segments, read.selectedIndex);
    const auto again = sessionFromJson (saved, "Fuzz.spanmark");

    require (again.ok, "a saved session reads back", again.message + "\n" + saved);
    require (again.selectedIndex == read.selectedIndex, "the selection reads back");
    require (again.segments.size() == read.segments.size(), "every segment reads back");

    for (size_t i = 0; i < read.segments.size(); ++i)
        require (sameInputs (again.segments[i], read.segments[i]), "each segment reads back identically", juce::String ((int) i) + "\n" + saved);

    require (sessionToJson (again.segments, again.selectedIndex) == saved, "the document saves the same again");
    return 0;
}
