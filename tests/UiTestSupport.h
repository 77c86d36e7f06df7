#pragma once

#include "theme/AppLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Helpers for testing painted components without a window: the theme, snapshots on the
    window's background, pixel counting, PNG artefacts and synthetic mouse events.
*/
namespace spanmark::test
{
/** Installs Spanmark's look-and-feel on one component for the life of this object, as the
    main component does for its children in the app.
*/
class ScopedComponentTheme final
{
public:
    explicit ScopedComponentTheme (juce::Component& c)
        : component (c)
    {
        component.setLookAndFeel (&lookAndFeel);
    }

    ~ScopedComponentTheme()
    {
        component.setLookAndFeel (nullptr);
    }

private:
    juce::Component& component;
    theme::AppLookAndFeel lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE (ScopedComponentTheme)
};

/** The component as it looks in the window: its snapshot over the window background. */
inline juce::Image snapshotOnBackground (juce::Component& component)
{
    const auto snapshot = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);

    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    g.fillAll (theme::palette::background);
    g.drawImageAt (snapshot, 0, 0);
    return image;
}

/** An image of the given size filled with the window background. */
inline juce::Image backgroundImage (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (theme::palette::background);
    return image;
}

/** Writes an image into the test output folder so that a person can look at it. */
inline void saveArtefact (const juce::Image& image, const juce::String& fileName)
{
    const auto folder = juce::File (SPANMARK_TEST_OUTPUT_DIR);
    folder.createDirectory();

    const auto file = folder.getChildFile (fileName);
    file.deleteFile();

    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;

    if (stream.openedOk())
        png.writeImageToStream (image, stream);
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
} // namespace spanmark::test
