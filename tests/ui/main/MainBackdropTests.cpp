/*
 * Checks that the main window's backdrop is drawn into an image that is kept while the component's
 * size and display scale stay the same, and drawn again when either changes. It also checks that a
 * resized window paints the same as one built at that size. An image drawn in advance with the
 * static drawInAdvance is taken only by a window of matching size and scale. The image made by
 * drawImage matches the backdrop painted straight onto a canvas at device resolution.
 */
#include "UiTestSupport.h"
#include "ui/main/MainBackdrop.h"
#include "ui/main/MainComponent.h"

#include <gtest/gtest.h>

namespace spanmark
{
namespace
{
    // Renders the component through the snapshot path at the given display scale, so the backdrop
    // is asked for an image of bounds times scale; 1000 x 700 at 2.0 gives 2000 x 1400.
    juce::Image snapshotAt (juce::Component& component, float scale)
    {
        return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
    }

    TEST (MainBackdrop, TheImageIsDrawnOnceForEachSizeAndScale)
    {
        MainComponent main;
        const auto& backdrop = main.getBackdrop();

        test::snapshot (main);
        // The first paint of a new window draws the image once, at the window's starting size of
        // 1280 x 860.
        EXPECT_EQ (backdrop.getNumImagesDrawn(), 1);
        EXPECT_EQ (backdrop.getImage().getBounds(), juce::Rectangle<int> (1280, 860));

        // Painted again at the same size: the same image.
        test::snapshot (main);
        test::snapshot (main);
        // The count is unchanged after two more paints, so the image is kept as long as size and
        // scale match.
        EXPECT_EQ (backdrop.getNumImagesDrawn(), 1);

        // A resize draws it anew, once.
        main.setSize (1000, 700);
        test::snapshot (main);
        test::snapshot (main);
        // Two paints after the resize raise the count by one, not two.
        EXPECT_EQ (backdrop.getNumImagesDrawn(), 2);
        EXPECT_EQ (backdrop.getImage().getBounds(), juce::Rectangle<int> (1000, 700));

        // So does another display scale: the image has the device's resolution.
        snapshotAt (main, 2.0f);
        snapshotAt (main, 2.0f);
        // Two snapshots at scale 2.0 draw once, and the image is sized in device pixels rather
        // than in component bounds.
        EXPECT_EQ (backdrop.getNumImagesDrawn(), 3);
        EXPECT_EQ (backdrop.getImage().getBounds(), juce::Rectangle<int> (2000, 1400));

        test::snapshot (main);
        // Going back to scale 1.0 at the same size draws a fourth time, so only the latest size
        // and scale are kept; the scale-1 image from before was not held alongside the scale-2
        // one.
        EXPECT_EQ (backdrop.getNumImagesDrawn(), 4);
        EXPECT_EQ (backdrop.getImage().getBounds(), juce::Rectangle<int> (1000, 700));
    }

    TEST (MainBackdrop, AfterAResizeTheWindowLooksAsOneBuiltAtThatSize)
    {
        MainComponent resized;
        test::snapshot (resized);

        // The last size is the starting size again, so a window that has been resized back must
        // match a fresh one too.
        for (const auto size : { juce::Point<int> (1000, 700), juce::Point<int> (1920, 1080), juce::Point<int> (1280, 860) })
        {
            SCOPED_TRACE (size.toString());
            resized.setSize (size.x, size.y);

            MainComponent fresh;
            fresh.setSize (size.x, size.y);

            EXPECT_TRUE (test::sameImages (test::snapshot (resized), test::snapshot (fresh)));
            // Compared at a fractional scale as well, where rounding of the device size could show
            // a difference.
            EXPECT_TRUE (test::sameImages (snapshotAt (resized, 1.5f), snapshotAt (fresh, 1.5f)));
        }
    }

    TEST (MainBackdrop, AnImageDrawnInAdvanceIsTakenOnlyForItsSizeAndScale)
    {
        MainComponent plain;
        const auto expected = test::snapshot (plain);

        // For the window's size and scale: the first paint takes it, and it shows the same.
        MainBackdrop::drawInAdvance ({ 1280, 860 }, 1.0f);
        MainComponent taking;
        EXPECT_TRUE (test::sameImages (test::snapshot (taking), expected));
        // The count is 1 whether the image was taken or drawn on the spot, so the pixel comparison
        // above is what shows that the taken image is correct.
        EXPECT_EQ (taking.getBackdrop().getNumImagesDrawn(), 1);

        // For another size: the window draws its own.
        MainBackdrop::drawInAdvance ({ 1000, 700 }, 1.0f);
        MainComponent other;
        // This window has the default 1280 x 860, so the 1000 x 700 image does not fit it; it must
        // draw its own image and still look the same as before.
        EXPECT_TRUE (test::sameImages (test::snapshot (other), expected));
        EXPECT_EQ (other.getBackdrop().getNumImagesDrawn(), 1);

        // Whether that image was taken or dropped, a window of its size looks as always.
        MainComponent small;
        small.setSize (1000, 700);
        MainComponent smallPlain;
        smallPlain.setSize (1000, 700);
        EXPECT_TRUE (test::sameImages (test::snapshot (small), test::snapshot (smallPlain)));
    }

    TEST (MainBackdrop, TheImageHoldsTheBackdropAsPaintedStraightAtTheDevicesResolution)
    {
        const juce::Rectangle<int> bounds (1100, 680);

        for (const auto scale : { 1.0f, 1.25f, 2.0f })
        {
            SCOPED_TRACE (scale);
            const auto image = MainBackdrop::drawImage (bounds, scale);
            // The device size is rounded: at 1.25 the image is 1375 x 850.
            ASSERT_EQ (image.getWidth(), juce::roundToInt (1100.0f * scale));
            ASSERT_EQ (image.getHeight(), juce::roundToInt (680.0f * scale));

            // Reference image: a cleared canvas of the same size, with the free paint function
            // drawn through a scale transform.
            juce::Image straight (juce::Image::RGB, image.getWidth(), image.getHeight(), true);
            {
                juce::Graphics g (straight);
                g.addTransform (juce::AffineTransform::scale (scale));
                paintMainBackdrop (g, bounds);
            }

            EXPECT_TRUE (test::sameImages (image, straight));

            // The cache blits that image pixel for pixel.
            juce::Image blitted (juce::Image::RGB, image.getWidth(), image.getHeight(), true);
            {
                juce::Graphics g (blitted);
                g.addTransform (juce::AffineTransform::scale (scale));
                // A fresh backdrop gets the scale from the graphics context's transform, draws its
                // image once, and blits it into a canvas that must equal the reference.
                MainBackdrop backdrop;
                backdrop.paint (g, bounds);
                EXPECT_EQ (backdrop.getNumImagesDrawn(), 1);
            }

            EXPECT_TRUE (test::sameImages (blitted, straight));
        }
    }
} // namespace
} // namespace spanmark
