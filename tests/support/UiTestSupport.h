#pragma once

#include "TestHelpers.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <functional>

/** Helpers for the component tests, on top of the theme's test helpers: the look-and-feel on one
    component, snapshots on the window's background, pixel counting and synthetic mouse events.
*/
namespace spanmark::test
{
/** Gives a component a look-and-feel (the test theme's) for the life of this object, as the main
    component does for its children in the app.
*/
class ScopedLookAndFeel final
{
public:
    ScopedLookAndFeel (juce::Component& c, juce::LookAndFeel& lookAndFeel)
        : component (c)
    {
        component.setLookAndFeel (&lookAndFeel);
    }

    ~ScopedLookAndFeel()
    {
        component.setLookAndFeel (nullptr);
    }

private:
    juce::Component& component;

    JUCE_DECLARE_NON_COPYABLE (ScopedLookAndFeel)
};

/** The component as it looks in the window: its snapshot over the window background. */
inline juce::Image snapshotOnBackground (juce::Component& component)
{
    const auto image = snapshot (component);

    juce::Image result (juce::Image::ARGB, juce::jmax (1, image.getWidth()), juce::jmax (1, image.getHeight()), true);
    juce::Graphics g (result);
    g.fillAll (theme::palette::background);
    g.drawImageAt (image, 0, 0);
    return result;
}

/** An image of the given size filled with the window background. */
inline juce::Image backgroundImage (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (theme::palette::background);
    return image;
}

/** The number of pixels within an area of the image that pass a test. */
inline int countPixels (const juce::Image& image,
                        juce::Rectangle<int> area,
                        const std::function<bool (juce::Colour)>& test)
{
    area = area.getIntersection (image.getBounds());
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    auto count = 0;

    for (auto y = area.getY(); y < area.getBottom(); ++y)
        for (auto x = area.getX(); x < area.getRight(); ++x)
            if (test (pixels.getPixelColour (x, y)))
                ++count;

    return count;
}

/** The leftmost and rightmost columns (inclusive) of an area that hold a pixel passing a
    test, or an empty range when none does.
*/
inline juce::Range<int> columnsWithPixels (const juce::Image& image,
                                           juce::Rectangle<int> area,
                                           const std::function<bool (juce::Colour)>& test)
{
    area = area.getIntersection (image.getBounds());
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    auto first = -1;
    auto last = -1;

    for (auto x = area.getX(); x < area.getRight(); ++x)
    {
        for (auto y = area.getY(); y < area.getBottom(); ++y)
        {
            if (test (pixels.getPixelColour (x, y)))
            {
                if (first < 0)
                    first = x;

                last = x;
                break;
            }
        }
    }

    return first < 0 ? juce::Range<int>() : juce::Range<int> (first, last);
}

/** True when two images have the same size and the same pixels. */
inline bool sameImages (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);

    for (auto y = 0; y < a.getHeight(); ++y)
        for (auto x = 0; x < a.getWidth(); ++x)
            if (pa.getPixelColour (x, y) != pb.getPixelColour (x, y))
                return false;

    return true;
}

/** The largest difference of any channel of any pixel between two images of the same size,
    or 256 when their sizes differ.
*/
inline int maxChannelDifference (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return 256;

    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);
    auto largest = 0;

    for (auto y = 0; y < a.getHeight(); ++y)
    {
        for (auto x = 0; x < a.getWidth(); ++x)
        {
            const auto p = pa.getPixelColour (x, y);
            const auto q = pb.getPixelColour (x, y);
            largest = std::max ({ largest,
                                  std::abs (p.getRed() - q.getRed()),
                                  std::abs (p.getGreen() - q.getGreen()),
                                  std::abs (p.getBlue() - q.getBlue()),
                                  std::abs (p.getAlpha() - q.getAlpha()) });
        }
    }

    return largest;
}

/** The number of glyphs a recorder saw in a colour, at a font height, bold or not, in the
    monospaced family or the default sans-serif one. Spaces draw no glyph.
*/
inline int countGlyphs (const PaintRecorder& recorder, juce::uint32 colour, float height, bool bold, bool mono)
{
    const auto family = mono ? juce::String (theme::compat::monoFamilyName) : juce::Font::getDefaultSansSerifFontName();
    auto count = 0;

    for (const auto& glyph : recorder.glyphs)
        if (glyph.colour == juce::Colour (colour) && juce::approximatelyEqual (glyph.font.getHeight(), height)
            && glyph.font.isBold() == bold && glyph.font.getTypefaceName() == family)
            ++count;

    return count;
}

/** A left-button mouse event at a position in the component, as JUCE would deliver it. */
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position)
{
    const auto now = juce::Time::getCurrentTime();

    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &component,
             &component,
             now,
             position,
             now,
             1,
             false };
}

/** A press and release at the centre of a component: a click as the component sees it. */
inline void clickCentre (juce::Component& component)
{
    const auto event = mouseEventAt (component, component.getLocalBounds().getCentre().toFloat());
    component.mouseDown (event);
    component.mouseUp (event);
}

/** The first descendant of a component with the given name, or nullptr. */
inline juce::Component* findDescendant (juce::Component& root, const juce::String& name)
{
    for (auto* child : root.getChildren())
    {
        if (child->getName() == name)
            return child;

        if (auto* found = findDescendant (*child, name))
            return found;
    }

    return nullptr;
}

/** The first descendant with the given name, if it has the given type; otherwise nullptr. */
template <typename ComponentType>
ComponentType* findDescendantAs (juce::Component& root, const juce::String& name)
{
    return dynamic_cast<ComponentType*> (findDescendant (root, name));
}
/** A component in a window of its own on the (virtual) display, where it can hold the keyboard
    focus, has accessibility handlers and gets keys as the window system delivers them.
*/
struct OnDesktop
{
    explicit OnDesktop (juce::Component& c)
        : component (c)
    {
        component.setVisible (true);
        component.addToDesktop (0);
    }

    ~OnDesktop()
    {
        component.removeFromDesktop();
    }

    juce::Component& component;

    JUCE_DECLARE_NON_COPYABLE (OnDesktop)
};

} // namespace spanmark::test
