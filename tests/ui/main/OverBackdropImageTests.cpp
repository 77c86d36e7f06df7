#include "UiTestSupport.h"
#include "ui/main/MainComponent.h"
#include "ui/main/OverBackdropImage.h"
#include "ui/main/ResultBoxComponent.h"

#include <gtest/gtest.h>

namespace spanmark
{
namespace
{
    /** Every component below root that paints through an OverBackdropImage. */
    std::vector<juce::Component*> componentsOverBackdrop (juce::Component& root)
    {
        std::vector<juce::Component*> found;

        std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
        {
            if (dynamic_cast<OverBackdropImage*> (c.getCachedComponentImage()) != nullptr)
                found.push_back (&c);

            for (auto* child : c.getChildren())
                visit (*child);
        };

        visit (root);
        return found;
    }

    /** The window as it would look with every component painting straight over the
        backdrop, without the images: what the images must reproduce. */
    juce::Image snapshotWithoutImages (MainComponent& main, float scale)
    {
        auto components = componentsOverBackdrop (main);

        for (auto* c : components)
        {
            c->setCachedComponentImage (nullptr);
            c->setOpaque (false);
        }

        auto image = main.createComponentSnapshot (main.getLocalBounds(), true, scale);

        for (auto* c : components)
            OverBackdropImage::install (*c, main, const_cast<MainBackdrop&> (main.getBackdrop()));

        return image;
    }

    juce::Image snapshotAt (MainComponent& main, float scale)
    {
        return main.createComponentSnapshot (main.getLocalBounds(), true, scale);
    }

    /** Whether the window looks the same with the images as without them. A stroked path lands
        a few levels differently at another device position (the image's origin is the
        component's), so the chain links may differ by up to 3 levels; a misplaced backdrop or a
        stale image differs by far more.
    */
    bool looksAsWithoutImages (MainComponent& main, float scale)
    {
        return test::maxChannelDifference (snapshotAt (main, scale), snapshotWithoutImages (main, scale)) <= 3;
    }

    std::vector<SegmentData> cueList (int count)
    {
        std::vector<SegmentData> segments;

        for (int i = 0; i < count; ++i)
        {
            SegmentData s;
            s.id = i + 1;
            s.name = "Hit " + juce::String (i + 1);
            s.startTimecode = "00:00:" + juce::String (i % 60).paddedLeft ('0', 2) + ":00";
            s.endTimecode = "00:01:" + juce::String (i % 60).paddedLeft ('0', 2) + ":00";
            s.chainedToTimeline = i % 3 != 1;
            segments.push_back (s);
        }

        return segments;
    }

    TEST (OverBackdropImage, TheResultBoxAndTheRowsLookAsPaintedStraightOverTheBackdrop)
    {
        for (const auto numSegments : { 1, 200 })
        {
            MainComponent main;

            if (numSegments > 1)
            {
                // A selection far down the list scrolls it: the rows sit at other places.
                main.getAppState().setSegments (cueList (numSegments));
                main.getAppState().setSelectedIndex (numSegments / 2);
                main.getAppState().dispatchPendingMessages();
            }

            // The result box and every row shown use the image.
            const auto components = componentsOverBackdrop (main);
            ASSERT_GE (components.size(), numSegments > 1 ? (size_t) 5 : (size_t) 2);

            for (const auto scale : { 1.0f, 2.0f, 1.5f })
            {
                SCOPED_TRACE ("segments " + juce::String (numSegments) + ", scale " + juce::String (scale));

                // Twice: the second paint blits the images the first one drew.
                EXPECT_TRUE (looksAsWithoutImages (main, scale));
                EXPECT_TRUE (looksAsWithoutImages (main, scale));
            }
        }
    }

    TEST (OverBackdropImage, AChangeMoveOrResizeDrawsTheImageAnew)
    {
        MainComponent main;
        auto& session = main.getAppState();
        session.setSegments (cueList (40));
        session.setSelectedIndex (0);
        session.dispatchPendingMessages();
        snapshotAt (main, 1.0f);

        const std::vector<std::pair<const char*, std::function<void()>>> changes {
            { "another result", [&]
              { session.updateSegment (0, [] (SegmentData& s)
                                       { s.tempoBpm = 97.0; }); } },
            { "a row renamed", [&]
              { session.updateSegment (1, [] (SegmentData& s)
                                       { s.name = "Door slam"; }); } },
            { "the list scrolled", [&]
              { session.setSelectedIndex (39); } },
            { "a smaller window", [&]
              { main.setSize (1000, 700); } },
        };

        for (const auto& [what, change] : changes)
        {
            SCOPED_TRACE (what);
            change();
            session.dispatchPendingMessages();
            EXPECT_TRUE (looksAsWithoutImages (main, 1.0f));
        }
    }

    TEST (OverBackdropImage, TheResultBoxInsideItsImageKeepsNoImageOfItsOwn)
    {
        MainComponent main;
        ResultBoxComponent* box = nullptr;

        for (auto* c : componentsOverBackdrop (main))
            if (auto* found = dynamic_cast<ResultBoxComponent*> (c))
                box = found;

        ASSERT_NE (box, nullptr);

        snapshotAt (main, 1.0f);
        snapshotAt (main, 2.0f);
        EXPECT_EQ (box->getNumImagesDrawn(), 0);

        // Painted without one, it draws its own image again.
        box->setCachedComponentImage (nullptr);
        snapshotAt (main, 1.0f);
        EXPECT_EQ (box->getNumImagesDrawn(), 1);
    }

    TEST (OverBackdropImage, AnUnchangedWindowBlitsTheImagesWithoutDrawingThem)
    {
        MainComponent main;
        snapshotAt (main, 1.0f);

        const auto components = componentsOverBackdrop (main);
        // The result box and the list's row slots (the one row and the empty ones below it).
        ASSERT_GE (components.size(), (size_t) 2);
        std::vector<int> drawn;
        auto imagesDrawn = 0;

        // Each image was drawn at most once (slots outside the list's view are not painted).
        for (auto* c : components)
        {
            drawn.push_back (dynamic_cast<OverBackdropImage*> (c->getCachedComponentImage())->getNumImagesDrawn());
            EXPECT_LE (drawn.back(), 1);
            imagesDrawn += drawn.back();
        }

        EXPECT_GE (imagesDrawn, 2); // at least the result box and the one row

        snapshotAt (main, 1.0f);
        snapshotAt (main, 1.0f);

        for (size_t i = 0; i < components.size(); ++i)
            EXPECT_EQ (dynamic_cast<OverBackdropImage*> (components[i]->getCachedComponentImage())->getNumImagesDrawn(), drawn[i]);
    }
} // namespace
} // namespace spanmark
