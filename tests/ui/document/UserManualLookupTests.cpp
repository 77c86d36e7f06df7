/*
 * Tests how the user manual is found, what the Help button does when it is not found, and how a
 * browser launch reports a failed open and reaps its child. The lookup cases build a scratch tree
 * with a Resources folder and put a file or a folder of the manual's name in each place, then
 * compare findUserManualIn's choice with the expected path. The Help test clicks twice and counts
 * the open alert windows after each click. The launch test runs shell commands through
 * BrowserLaunch and pumps the message loop until it stops watching. It then scans /proc for
 * children that ended but were not reaped.
 */
#include "AlertTestSupport.h"
#include "MainComponentControls.h"

#include "ui/document/BrowserLaunch.h"
#include "ui/document/UserManual.h"

#include <gtest/gtest.h>

namespace spanmark
{
namespace
{
    // Which of the two candidate paths a case expects findUserManualIn to return; none maps to an
    // empty juce::File.
    enum class Found
    {
        none,
        inResources,
        besideTheExecutable
    };

    // One scenario: for each of the two places, whether a regular file or a folder bears the
    // manual's name.
    struct LookupCase
    {
        const char* what;
        bool fileInResources, folderInResources, fileBeside, folderBeside;
        Found expected;
    };

    TEST (UserManualLookup, LooksInResourcesFirstThenBesideTheExecutableAndSkipsFolders)
    {
        // Traced rule: a regular file in Resources wins; a folder there is passed over for the
        // file beside, and folders in both places give nothing.
        const LookupCase cases[] = {
            { "only beside the executable", false, false, true, false, Found::besideTheExecutable },
            { "only in Resources", true, false, false, false, Found::inResources },
            { "in both places", true, false, true, false, Found::inResources },
            { "a folder of that name in Resources", false, true, true, false, Found::besideTheExecutable },
            { "folders of that name in both places", false, true, false, true, Found::none },
            { "nowhere", false, false, false, false, Found::none },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);

            // A fresh unused name per case keeps the cases apart; the whole tree is deleted at the
            // end of each pass.
            const auto dir = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                 .getNonexistentChildFile ("spanmark_manual_test", {}, false);
            const auto inResources = dir.getChildFile ("Resources").getChildFile (userManualFileName);
            const auto beside = dir.getChildFile (userManualFileName);

            // Creating Resources creates dir as well, so both exist before any file or folder is
            // laid out.
            ASSERT_TRUE (dir.getChildFile ("Resources").createDirectory());

            if (c.fileInResources)
                inResources.replaceWithText ("<html></html>");

            if (c.folderInResources)
                inResources.createDirectory();

            if (c.fileBeside)
                beside.replaceWithText ("<html></html>");

            if (c.folderBeside)
                beside.createDirectory();

            const auto found = findUserManualIn (dir);
            // For none the expected path is empty, so the comparison also checks that nothing was
            // found.
            const auto expected = c.expected == Found::inResources           ? inResources
                                  : c.expected == Found::besideTheExecutable ? beside
                                                                             : juce::File();
            EXPECT_EQ (found.getFullPathName(), expected.getFullPathName());

            dir.deleteRecursively();
        }

        // An empty folder to search yields an empty file.
        EXPECT_EQ (findUserManualIn (juce::File()), juce::File());
    }

    TEST (UserManualLookup, HelpWithoutAManualSaysSoOnEveryClick)
    {
        const auto executableFolder = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();

        // A manual beside the test program would make the lookup from that folder succeed, so the
        // missing-manual path could not be reached.
        if (findUserManualIn (executableFolder) != juce::File())
            GTEST_SKIP() << "a manual lies beside the test program";

        if (! test::hasDisplay())
            GTEST_SKIP() << "no display to show a message box on";

        MainComponent main;
        test::MainComponentControls controls (main);
        ASSERT_TRUE (test::openAlertWindows().empty());

        // Each click must open a new warning rather than being ignored, so after click n there are
        // n alerts, and every open one is checked.
        for (int click = 1; click <= 2; ++click)
        {
            controls.helpButton.triggerClick();
            test::dispatchPendingMessages();

            const auto alerts = test::openAlertWindows();
            ASSERT_EQ (alerts.size(), (size_t) click);

            for (auto* alert : alerts)
            {
                EXPECT_EQ (alert->getName(), "Help");
                EXPECT_EQ (test::alertMessage (*alert), "The user manual could not be found.");
                EXPECT_EQ (alert->getAlertType(), juce::MessageBoxIconType::WarningIcon);
                EXPECT_EQ (alert->getNumButtons(), 1);
            }
        }

        test::dismissAlertWindows();
        EXPECT_TRUE (test::openAlertWindows().empty());
    }
} // namespace
} // namespace spanmark

namespace spanmark
{
namespace
{
    /** The children of this process that have ended but were not reaped ("defunct"). */
    int defunctChildren()
    {
        // Walks every thread's task folder, because each thread's children list holds only the
        // children that thread started.
        auto count = 0;

        for (const auto& task : juce::RangedDirectoryIterator (juce::File ("/proc/self/task"), false, "*", juce::File::findDirectories))
        {
            for (const auto& pid : juce::StringArray::fromTokens (task.getFile().getChildFile ("children").loadFileAsString(), false))
            {
                const auto stat = juce::File ("/proc/" + pid + "/stat").loadFileAsString();
                // The state letter follows the last closing parenthesis, which ends the command
                // name even when that name holds spaces or parentheses; Z marks a zombie.
                count += stat.fromLastOccurrenceOf (")", false, false).trimStart().startsWithChar ('Z') ? 1 : 0;
            }
        }

        return count;
    }

    TEST (BrowserLaunch, AFailedOpenIsToldAndTheChildIsReaped)
    {
        const juce::TemporaryFile manual (".html");
        ASSERT_TRUE (manual.getFile().replaceWithText ("<html></html>"));

        // Shell rules fix the counts: the first command exits non-zero unless $1 is empty, so one
        // failure is told; the second exits zero when $1 names an existing file, so none.
        const struct
        {
            const char* command;
            int failures;
        } cases[] = {
            { "spanmark-no-such-browser \"$1\" || test -z \"$1\"", 1 },
            { "test -f \"$1\"", 0 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.command);
            BrowserLaunch launch (c.command);
            auto failures = 0;
            launch.open (manual.getFile(), [&failures]
                         { ++failures; });

            // Pumps the message loop in 20 ms slices for at most 5000 ms, about 250 slices, so the
            // end of the child can be delivered.
            for (auto waited = 0; launch.isWatching() && waited < 5000; waited += 20)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

            EXPECT_FALSE (launch.isWatching());
            EXPECT_EQ (failures, c.failures);

            // A child that ended but was not waited for would stay defunct and be counted here.
            EXPECT_EQ (defunctChildren(), 0) << "the child was not reaped";
        }
    }
} // namespace
} // namespace spanmark
