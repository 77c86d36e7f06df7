#pragma once

#include <juce_graphics/juce_graphics.h>

/** The named colours of Spanmark's dark theme. Components derive shades on the spot with
    withAlpha, brighter and darker; nothing else in the interface invents a colour.

    juce::Colour has no constexpr constructor in JUCE 7, so these are inline constants.
*/
namespace spanmark::theme::palette
{
inline const juce::Colour background { 0xff0b0f11 };
inline const juce::Colour backgroundTop { 0xff111618 };
inline const juce::Colour fieldBackground { 0xff0f1516 };
inline const juce::Colour panel { 0xff141b1d };
inline const juce::Colour panelRaised { 0xff161d1f };
inline const juce::Colour panelHighlight { 0xff192123 };
inline const juce::Colour resultTop { 0xff1a2324 };
inline const juce::Colour resultBottom { 0xff121819 };
inline const juce::Colour border { 0xff1f2827 };
inline const juce::Colour outline { 0xff2a3533 };
inline const juce::Colour textPrimary { 0xffe5ebe6 };
inline const juce::Colour textSecondary { 0xffb3bfb7 };
inline const juce::Colour textMuted { 0xff7e8d86 };
inline const juce::Colour accent { 0xff3a8c6c };
inline const juce::Colour accentMid { 0xff247355 };
inline const juce::Colour accentDeep { 0xff1b5a43 };
inline const juce::Colour warning { 0xffd2962f };
inline const juce::Colour standalone { 0xff685981 };
inline const juce::Colour standaloneDeep { 0xff4f4263 };
inline const juce::Colour standaloneBright { 0xff8674a1 };
inline const juce::Colour hitCaught { 0xff4cc38a }; /**< Find Tempo: a hit on the grid. */
inline const juce::Colour hitMissed { 0xffe0574a }; /**< Find Tempo: a hit off the grid. */
inline const juce::Colour shadow { 0x55000000 };
inline const juce::Colour white { 0xffffffff };
inline const juce::Colour transparent { 0x00000000 };
} // namespace spanmark::theme::palette
