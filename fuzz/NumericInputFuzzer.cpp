/*  The number editors: what the numerator, denominator, tempo, bars and duration editors read
    from typed text (readWholeNumber, readDecimalNumber) with the clamps they store it with, then
    the result of the selected segment in every mode, Musical Mode off and on.

    Input: one byte of settings, then the texts of the numerator, denominator, tempo, bars and
    duration editors and of the end timecode editor, separated by line feeds. Settings: bit 0 lets
    every character through (as pasting into an editor without input restrictions would), bit 5
    gives the span by end timecode instead of by duration, bits 1-4 pick the frame rate (past the
    table: an unknown label).
*/

#include "FuzzInput.h"
#include "PropertyChecks.h"
#include "engine/NumberText.h"
#include "session/model/InputParsing.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace spanmark::fuzz
{
namespace
{
    using test::csvFault;
    using test::resultFault;
    using test::shapeFault;

    /** What an editor with input restrictions lets through of a typed text. */
    juce::String restrictTo (const juce::String& text, const char* allowed, bool restricted)
    {
        return restricted ? text.retainCharacters (allowed) : text;
    }

    /** atoi's reading of the trimmed text, done by strtoll and clamped to the int range. */
    int referenceWholeNumber (const juce::String& text)
    {
        const auto trimmed = text.trim().toStdString();
        errno = 0;
        const auto value = std::strtoll (trimmed.c_str(), nullptr, 10);
        return static_cast<int> (juce::jlimit<long long> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value));
    }

    /** The lengths of the text after each keystroke: the first 64, then the whole text (longer
        texts would make every input cost quadratic time without reaching new code).
    */
    std::vector<int> keystrokes (const juce::String& typed)
    {
        std::vector<int> lengths;

        for (int length = 0; length <= juce::jmin (typed.length(), 64); ++length)
            lengths.push_back (length);

        if (typed.length() > 64)
            lengths.push_back (typed.length());

        return lengths;
    }

    /** A whole-number editor: every keystroke stores what the text reads, clamped to minimum
        and maximum; completing the edit shows the stored value, which must read back as itself.
    */
    int typeWholeNumber (const juce::String& typed, int minimum, int maximum)
    {
        for (const auto length : keystrokes (typed))
        {
            const auto text = typed.substring (0, length);
            const auto value = readWholeNumber (text);
            require (value == referenceWholeNumber (text), "a whole number reads as atoi would, saturated", "\"" + text + "\" read " + juce::String (value) + ", atoi " + juce::String (referenceWholeNumber (text)));
        }

        const auto stored = readTypedWholeNumber (typed, minimum, maximum);
        const auto shown = juce::String (stored);
        require (readWholeNumber (shown) == stored, "a completed whole number reads back as itself", shown);
        return stored;
    }

    /** A decimal editor: the value is finite whatever was typed; completing shows it with three
        decimals, and completing that text again shows the same.
    */
    double typeDecimalNumber (const juce::String& typed, double maximum, bool restricted)
    {
        for (const auto length : keystrokes (typed))
        {
            const auto text = typed.substring (0, length);
            const auto value = readDecimalNumber (text);
            require (std::isfinite (value), "a typed decimal reads as a finite number", text);

            if (restricted)
                require (value >= 0.0, "digits, points and commas read as a number >= 0", text);

            // juce::String's own reader overflows on long exponents, so it is the reference
            // only for texts without one. A decimal comma reads as the point.
            if (text.trim().isNotEmpty() && ! text.containsAnyOf ("eE"))
            {
                const auto plain = text.trim().replaceCharacter (',', '.').getDoubleValue();

                if (std::isfinite (plain))
                    require (value == plain, "a decimal reads as juce::String does", text);
            }
        }

        const auto value = readTypedDecimal (typed, maximum);
        require (value <= maximum, "a typed decimal is held at its limit", typed.substring (0, 400));
        const auto shown = formatFixed (value, 3);
        require (shown.isNotEmpty() && shapeFault (shown, { "N.DDD" }, true).isEmpty() && ! test::holdsNanOrInf (shown),
                 "a completed decimal shows three decimals",
                 shown.substring (0, 400));
        require (formatFixed (readDecimalNumber (shown), 3) == shown, "completing a decimal twice changes nothing", shown.substring (0, 400));
        return value;
    }

    bool sameText (const CalcResult& a, const CalcResult& b)
    {
        return a.headline == b.headline && a.lines == b.lines;
    }
} // namespace
} // namespace spanmark::fuzz

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace spanmark;
    using namespace spanmark::fuzz;

    if (size == 0)
        return 0;

    const auto settings = data[0];
    const auto restricted = (settings & 1) == 0;
    const auto byTimecode = (settings & 32) != 0;
    const auto rateIndex = static_cast<size_t> ((settings >> 1) & 15);
    const auto& rates = getFrameRates();
    const auto rateLabel = rateIndex < rates.size() ? rates[rateIndex].label : juce::String ("23.98");

    auto pieces = juce::StringArray::fromLines (textFromBytes (data + 1, size - 1));
    pieces.removeRange (6, pieces.size());

    while (pieces.size() < 6)
        pieces.add ({});

    constexpr auto wholeChars = "0123456789";
    constexpr auto decimalChars = "0123456789.,";
    constexpr auto timecodeChars = "0123456789:;";

    // The denominator is chosen from a list; its reader is the numerator's without the limit.
    const auto numerator = typeWholeNumber (restrictTo (pieces[0], wholeChars, restricted), 1, maxTypedWholeNumber);
    const auto denominator = typeWholeNumber (restrictTo (pieces[1], wholeChars, restricted), 1, std::numeric_limits<int>::max());
    const auto tempo = typeDecimalNumber (restrictTo (pieces[2], decimalChars, restricted), maxTypedTempoBpm, restricted);
    const auto bars = typeWholeNumber (restrictTo (pieces[3], wholeChars, restricted), 0, maxTypedWholeNumber);
    const auto duration = typeDecimalNumber (restrictTo (pieces[4], decimalChars, restricted), maxTypedDurationSeconds, restricted);
    const auto endTyped = restrictTo (pieces[5], timecodeChars, restricted);

    AppState session;
    session.updateSelectedSegment ([&] (SegmentData& s)
                                   {
                                       s.frameRateLabel = rateLabel;
                                       s.timeSigNumerator = numerator;
                                       s.timeSigDenominator = denominator;
                                       s.tempoBpm = tempo;
                                       s.bars = bars;
                                       s.durationInput = ! byTimecode;
                                       s.durationSeconds = duration;
                                       s.endTimecode = normaliseTimecode (endTyped, findFrameRate (rateLabel)); });

    const auto& segment = session.getSelectedSegment();
    require (std::isfinite (segment.resolvedDuration) && segment.resolvedDuration >= 0.0, "a typed span is finite and >= 0", juce::String (segment.resolvedDuration));
    require (shapeFault (session.getSelectedDurationText(), { "N.DDD s" }, false).isEmpty(), "the time difference reads N.DDD s", session.getSelectedDurationText());

    for (int mode = 0; mode < 4; ++mode)
    {
        CalcResult plain;

        for (const auto musical : { false, true })
        {
            session.updateSelectedSegment ([&] (SegmentData& s)
                                           {
                                               s.mode = static_cast<CalcMode> (mode);
                                               s.musicalMode = musical; });

            const auto result = session.calculateSelected();
            const auto fault = resultFault (result, session.getSelectedSegment(), ! restricted);
            require (fault.isEmpty(), "the result has its mode's shape", fault);

            if (! musical)
                plain = result;
            else if (mode == 1 || mode == 2)
                require (sameText (plain, result), "Musical Mode changes nothing in Tempo and Duration", result.headline);
        }

        const auto csv = session.buildCsv();
        const auto fault = csvFault (csv, session);
        require (fault.isEmpty(), "the CSV document matches the session", fault);
    }

    return 0;
}
