/*
 * Runs one segment's calculation for its mode and formats the results of many segments as plain
 * text. calculate dispatches on the mode and fills a CalcResult from that mode's own calculation.
 * addBlock calls it for each segment and writes either the headline and lines or, for Perfect Fit,
 * the target line and every strategy. All blocks go into one TextBuilder, which resultsToText
 * sizes up front.
 */
#include "engine/Calculation.h"

#include "engine/MusicalMeasures.h"
#include "engine/TextBuilder.h"

namespace spanmark
{
namespace
{
    using detail::TextBuilder;

    // Joins the lines with line feeds and adds none after the last, so the caller decides what
    // follows.
    void addLines (TextBuilder& text, const juce::StringArray& lines)
    {
        for (int i = 0; i < lines.size(); ++i)
        {
            if (i > 0)
                text.add ('\n');

            text.add (lines[i]);
        }
    }

    void addBlock (TextBuilder& text, const SegmentData& segment)
    {
        const auto result = calculate (segment);

        text.add ("--- ").add (segment.name).add (" ---\n");

        // Perfect Fit results carry a subtitle and strategies instead of plain lines, so they take
        // their own layout. A strategy's summary is written only when it is not empty.
        if (result.isPerfectFit)
        {
            text.add ("Result: Perfect Fit\n").add (result.subtitle).add ('\n');

            for (const auto& strategy : result.strategies)
            {
                text.add (strategy.title).add (":\n");

                if (strategy.summary.isNotEmpty())
                    text.add (strategy.summary).add ('\n');

                addLines (text, strategy.lines);
                text.add ('\n');
            }
        }
        else
        {
            text.add ("Result: ").add (result.headline).add ('\n');
            addLines (text, result.lines);
        }
    }
} // namespace

CalcResult calculate (const SegmentData& segment)
{
    CalcResult result;

    // Musical Mode is part of each mode's own calculation: it changes only the Bars / Beats
    // headline and the first line of "Keep Tempo", and nothing in the other modes.
    const auto storeModeText = [&result] (ModeText&& text)
    {
        result.headline = std::move (text.headline);
        result.lines = std::move (text.lines);
    };

    // There is no default case, so an unknown mode leaves the result default-built, with an empty
    // headline.
    switch (segment.mode)
    {
        case CalcMode::BarsBeats:
            storeModeText (calculateBarsBeats (segment));
            break;

        case CalcMode::Tempo:
            storeModeText (calculateTempo (segment));
            break;

        case CalcMode::Duration:
            storeModeText (calculateDuration (segment));
            break;

        case CalcMode::PerfectFit:
        {
            // Built once and shared by every Perfect Fit result.
            static const juce::String perfectFitHeadline ("Perfect Fit");
            auto answer = calculatePerfectFit (segment);
            result.headline = perfectFitHeadline;
            result.isPerfectFit = true;
            result.subtitle = std::move (answer.targetLine);
            result.strategies = std::move (answer.strategies);
            break;
        }
    }

    return result;
}

juce::String resultsToText (const std::vector<SegmentData>& segments)
{
    // A Perfect Fit block is about 300 bytes, a direct mode's about 120.
    TextBuilder text (segments.size() * 320);

    for (size_t i = 0; i < segments.size(); ++i)
    {
        // The separator goes between blocks, not after them, so an empty list gives an empty text
        // and no separator trails the last block.
        if (i > 0)
            text.add ("\n\n");

        addBlock (text, segments[i]);
    }

    return text.toString();
}

} // namespace spanmark
