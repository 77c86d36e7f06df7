#pragma once

#include "MessageLoop.h"
#include "theme/AppLookAndFeel.h"
#include "theme/EmbeddedTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace spanmark::test
{
//==============================================================================
/** The theme as the main component installs it: the embedded typefaces resolvable by family name
    and an AppLookAndFeel holding Inter and JetBrains Mono.

    Declare it before the components under test and give them `lookAndFeel`; they must be
    destroyed (or detached) before it.
*/
struct TestTheme final
{
    TestTheme() { embeddedTheme.installInto (lookAndFeel); }

    theme::EmbeddedTheme embeddedTheme;
    theme::AppLookAndFeel lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE (TestTheme)
};

//==============================================================================
/** Paints the component and its children into an ARGB image of its size, without a window. */
juce::Image snapshot (juce::Component& component);

/** Writes the image as <name>.png into the tests' artefact folder so a person can look at it;
    returns the file written.
*/
juce::File writePng (const juce::Image& image, const juce::String& name);

//==============================================================================
/** A graphics context that records fills and glyphs instead of drawing them, so that a test can
    ask exactly which colours and fonts a painter used. Strokes arrive as path fills.

    Paint with `juce::Graphics g (recorder); component.paintEntireComponent (g, true);` or call a
    look-and-feel method with `g`. Clipping is tracked as a bounding rectangle only.
*/
class PaintRecorder final : public juce::LowLevelGraphicsContext
{
public:
    /** One filled rectangle or path, with its bounds in the recorder's coordinates. */
    struct Fill
    {
        juce::FillType fillType;
        juce::Rectangle<float> bounds;
    };

    /** One glyph drawn, with the font and colour it was drawn in. */
    struct Glyph
    {
        juce::Font font;
        int glyphNumber = 0;
        juce::Colour colour;
    };

    explicit PaintRecorder (juce::Rectangle<int> area);

    std::vector<Fill> fills;
    std::vector<Glyph> glyphs;

    /** The fills made in one solid colour, all 32 bits equal. */
    std::vector<Fill> fillsInColour (juce::Colour colour) const;

    //==============================================================================
    bool isVectorDevice() const override { return false; }
    void setOrigin (juce::Point<int> origin) override;
    void addTransform (const juce::AffineTransform& transform) override;
    float getPhysicalPixelScaleFactor() override { return 1.0f; }
    bool clipToRectangle (const juce::Rectangle<int>& area) override;
    bool clipToRectangleList (const juce::RectangleList<int>& list) override;
    void excludeClipRectangle (const juce::Rectangle<int>&) override {}
    void clipToPath (const juce::Path& path, const juce::AffineTransform& transform) override;
    void clipToImageAlpha (const juce::Image&, const juce::AffineTransform&) override {}
    bool clipRegionIntersects (const juce::Rectangle<int>& area) override;
    juce::Rectangle<int> getClipBounds() const override;
    bool isClipEmpty() const override { return state.clip.isEmpty(); }
    void saveState() override { savedStates.push_back (state); }
    void restoreState() override;
    void beginTransparencyLayer (float) override { saveState(); }
    void endTransparencyLayer() override { restoreState(); }
    void setFill (const juce::FillType& fillType) override { state.fillType = fillType; }
    void setOpacity (float) override {}
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}
    void fillRect (const juce::Rectangle<int>& area, bool) override { record (area.toFloat()); }
    void fillRect (const juce::Rectangle<float>& area) override { record (area); }
    void fillRectList (const juce::RectangleList<float>& list) override { record (list.getBounds()); }
    void fillPath (const juce::Path& path, const juce::AffineTransform& transform) override;
    void drawImage (const juce::Image&, const juce::AffineTransform&) override {}
    void drawLine (const juce::Line<float>& line) override;
    void setFont (const juce::Font& font) override { state.font = font; }
    const juce::Font& getFont() override { return state.font; }
    void drawGlyph (int glyphNumber, const juce::AffineTransform&) override;

private:
    struct State
    {
        juce::AffineTransform transform;
        juce::Rectangle<int> clip;
        juce::FillType fillType;
        juce::Font font;
    };

    void record (juce::Rectangle<float> localBounds);
    juce::Rectangle<int> toDevice (juce::Rectangle<int> area) const;

    State state;
    std::vector<State> savedStates;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PaintRecorder)
};
} // namespace spanmark::test
