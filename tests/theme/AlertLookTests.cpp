#include "AlertTestSupport.h"
#include "MainComponentControls.h"
#include "UiTestSupport.h"
#include "ui/document/UserManual.h"
#include "ui/export/CsvExportFlow.h"

#include <gtest/gtest.h>

namespace spanmark
{
namespace
{
    /** A pixel of the warning icon: clearly red, not the box's grey or the text's white. */
    bool isIconPixel (juce::Colour c)
    {
        return (int) c.getRed() > (int) c.getGreen() + 50 && (int) c.getRed() > (int) c.getBlue() + 50;
    }

    /** The smallest rectangle holding every icon pixel of the image. */
    juce::Rectangle<int> iconBounds (const juce::Image& image)
    {
        juce::Rectangle<int> bounds;
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

        for (auto y = 0; y < image.getHeight(); ++y)
            for (auto x = 0; x < image.getWidth(); ++x)
                if (isIconPixel (pixels.getPixelColour (x, y)))
                    bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : bounds.getUnion ({ x, y, 1, 1 });

        return bounds;
    }

    TEST (AlertLook, TheWarningIconLiesInsideTheBoxInItsColumn)
    {
        if (! test::hasDisplay())
            GTEST_SKIP() << "no display to show a message box on";

        // The main component installs the theme the message boxes are drawn with.
        MainComponent main;
        test::MainComponentControls controls (main);
        ASSERT_TRUE (test::openAlertWindows().empty());

        struct Case
        {
            const char* name;
            std::function<void()> show;
            const char* message;
        };

        const auto manualBeside = findUserManualIn (juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory()) != juce::File();

        const Case cases[] = {
            { "export", []
              { showCsvExportFailure(); },
              "The CSV file could not be saved to the selected location." },
            { "manual", [&]
              { controls.helpButton.triggerClick(); },
              "The user manual could not be found." },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);

            if (juce::String (c.name) == "manual" && manualBeside)
                continue;

            c.show();
            test::dispatchPendingMessages();

            const auto alerts = test::openAlertWindows();
            ASSERT_EQ (alerts.size(), (size_t) 1);
            ASSERT_EQ (test::alertMessage (*alerts[0]), c.message);

            auto& alert = *alerts[0];
            const auto image = alert.createComponentSnapshot (alert.getLocalBounds());
            test::writePng (image, juce::String ("alert_") + c.name);

            // The stock look's 130-pixel triangle starts 13 pixels above and left of the box. Here
            // it fills the 80-pixel icon column less 12-pixel margins, clear of the text.
            const auto icon = iconBounds (image);
            EXPECT_GE (icon.getX(), 11) << icon.toString();
            EXPECT_GE (icon.getY(), 11) << icon.toString();
            EXPECT_LE (icon.getRight(), 70) << icon.toString();
            EXPECT_LE (icon.getBottom(), alert.getHeight() - 11) << icon.toString();
            EXPECT_GE (icon.getWidth(), 52) << icon.toString();
            EXPECT_GE (icon.getHeight(), 50) << icon.toString();

            // The message starts right of the icon column, in the box's text colour.
            EXPECT_EQ (test::countPixels (image, { 0, 0, 80, alert.getHeight() }, [] (juce::Colour p)
                                          { return p.getBrightness() > 0.9f; }),
                       0);
            EXPECT_GT (test::countPixels (image, { 80, 0, alert.getWidth() - 80, 100 }, [] (juce::Colour p)
                                          { return p.getBrightness() > 0.9f; }),
                       100);

            test::dismissAlertWindows();
        }
    }
} // namespace
} // namespace spanmark
