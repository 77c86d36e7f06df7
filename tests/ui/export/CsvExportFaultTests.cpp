#include "AlertTestSupport.h"

#include "ui/export/CsvExportFlow.h"

#include <gtest/gtest.h>

#if JUCE_LINUX
    #include <fcntl.h>
    #include <linux/fs.h>
    #include <sys/ioctl.h>
    #include <sys/mount.h>
    #include <sys/statvfs.h>
    #include <unistd.h>

    #include <cerrno>
    #include <cstring>

/*  Exports that meet a file system that says no: a read-only folder, a folder where the file
    should go, a full disk, and a target that another program replaced while the save dialog was
    open. Each runs what the export command does once its dialog has closed (finishCsvExport with
    the real failure alert) and checks that the alert appears exactly when the write failed and
    that nothing that was on disk is damaged or truncated, and no temporary file is left.

    The tests run as root, which ignores permission bits: read-only folders are read-only mounts,
    and a full disk is a small tmpfs mounted by the test. Where the machine does not allow a
    mount (or the immutable attribute), that case is skipped with a message.
*/
namespace spanmark
{
namespace
{
    juce::String bytesOf (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return data.toString();
    }

    /** Every entry below a folder, hidden ones included, with file contents: a picture of what
        is on disk.
    */
    juce::StringArray snapshotOf (const juce::File& folder)
    {
        juce::StringArray lines;

        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
        {
            const auto& file = entry.getFile();
            const auto name = file.getRelativePathFrom (folder);

            if (file.isSymbolicLink())
                lines.add (name + " -> " + file.getLinkedTarget().getRelativePathFrom (folder));
            else if (file.isDirectory())
                lines.add (name + "/");
            else
                lines.add (name + ": " + juce::String (file.getSize()) + " bytes, " + juce::String::toHexString (bytesOf (file).hashCode64()));
        }

        lines.sort (false);
        return lines;
    }

    /** A mount made by a test, undone when it goes. */
    class ScopedMount final
    {
    public:
        /** A tmpfs of the given size at folder. */
        static std::unique_ptr<ScopedMount> tmpfs (const juce::File& folder, const char* size, juce::String& error)
        {
            const auto options = juce::String ("size=") + size;

            if (::mount ("tmpfs", folder.getFullPathName().toRawUTF8(), "tmpfs", 0, options.toRawUTF8()) != 0)
            {
                error = juce::String ("mounting a tmpfs failed: ") + juce::String (std::strerror (errno));
                return {};
            }

            return std::unique_ptr<ScopedMount> (new ScopedMount (folder));
        }

        /** The folder mounted read-only onto itself, its contents unchanged. */
        static std::unique_ptr<ScopedMount> readOnly (const juce::File& folder, juce::String& error)
        {
            const auto* path = folder.getFullPathName().toRawUTF8();

            if (::mount (path, path, nullptr, MS_BIND, nullptr) != 0)
            {
                error = juce::String ("a bind mount failed: ") + juce::String (std::strerror (errno));
                return {};
            }

            std::unique_ptr<ScopedMount> mounted (new ScopedMount (folder));

            if (::mount (nullptr, path, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            {
                error = juce::String ("remounting read-only failed: ") + juce::String (std::strerror (errno));
                return {};
            }

            return mounted;
        }

        ~ScopedMount() { ::umount2 (folder.getFullPathName().toRawUTF8(), MNT_DETACH); }

    private:
        explicit ScopedMount (const juce::File& f)
            : folder (f) {}

        juce::File folder;

        JUCE_DECLARE_NON_COPYABLE (ScopedMount)
    };

    /** Sets or clears the immutable attribute (chattr +i); false when the file system refuses. */
    bool setImmutable (const juce::File& file, bool immutable)
    {
        const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK);

        if (fd < 0)
            return false;

        int flags = 0;
        auto done = ::ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0;

        if (done)
        {
            flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl (fd, FS_IOC_SETFLAGS, &flags) == 0;
        }

        ::close (fd);
        return done;
    }

    /** Fills a file system until fewer than leaveFree bytes are left; returns what is left. */
    juce::int64 fillUp (const juce::File& folder, juce::int64 leaveFree)
    {
        struct statvfs info
        {
        };
        ::statvfs (folder.getFullPathName().toRawUTF8(), &info);
        auto space = static_cast<juce::int64> (info.f_bavail) * static_cast<juce::int64> (info.f_frsize);

        juce::FileOutputStream filler (folder.getChildFile ("filler.bin"), 0);
        const juce::HeapBlock<char> block (4096, true);

        while (space - leaveFree >= 4096 && filler.write (block, 4096))
            space -= 4096;

        filler.flush();
        ::statvfs (folder.getFullPathName().toRawUTF8(), &info);
        return static_cast<juce::int64> (info.f_bavail) * static_cast<juce::int64> (info.f_frsize);
    }

    //==============================================================================
    class CsvExportFaults : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            root = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("spanmark_export_faults", {}, false);
            ASSERT_TRUE (root.createDirectory());
            folder = root.getChildFile ("cues");
            ASSERT_TRUE (folder.createDirectory());
            test::dismissAlertWindows();
        }

        void TearDown() override
        {
            test::dismissAlertWindows();
            root.deleteRecursively();
        }

        /** What the export command does after its dialog closed with `chosen`, the real alert
            included; checks the alert and returns the outcome.
        */
        CsvExportOutcome exportTo (const juce::File& chosen, const AppState& state)
        {
            auto failures = 0;
            const auto outcome = finishCsvExport (chosen, state, [&failures]
                                                  {
                                                      ++failures;

                                                      if (test::hasDisplay())
                                                          showCsvExportFailure(); });

            EXPECT_EQ (failures, outcome == CsvExportOutcome::Failed ? 1 : 0);

            if (test::hasDisplay())
            {
                test::dispatchPendingMessages();
                const auto alerts = test::openAlertWindows();

                if (outcome == CsvExportOutcome::Failed)
                {
                    EXPECT_EQ (alerts.size(), 1u);

                    for (auto* alert : alerts)
                    {
                        EXPECT_EQ (alert->getName(), "Export CSV");
                        EXPECT_EQ (test::alertMessage (*alert), "The CSV file could not be saved to the selected location.");
                        EXPECT_EQ (alert->getAlertType(), juce::MessageBoxIconType::WarningIcon);
                    }
                }
                else
                {
                    EXPECT_TRUE (alerts.empty());
                }

                test::dismissAlertWindows();
            }

            return outcome;
        }

        /** A failed export must leave the folder exactly as it was. */
        void expectFailureChangesNothing (const juce::File& chosen, const AppState& state)
        {
            const auto before = snapshotOf (root);
            EXPECT_EQ (exportTo (chosen, state), CsvExportOutcome::Failed);
            EXPECT_EQ (snapshotOf (root), before);
        }

        juce::File root, folder;
    };

    //==============================================================================
    TEST_F (CsvExportFaults, AReadOnlyFolderShowsTheAlertAndKeepsTheFileThere)
    {
        const auto existing = folder.getChildFile ("cues.csv");
        ASSERT_TRUE (existing.replaceWithText ("the export of yesterday"));

        juce::String error;
        const auto mounted = ScopedMount::readOnly (folder, error);

        if (mounted == nullptr)
            GTEST_SKIP() << "cannot make a read-only folder here (" << error << ")";

        AppState state;
        expectFailureChangesNothing (existing, state);
        expectFailureChangesNothing (folder.getChildFile ("new.csv"), state);
        EXPECT_EQ (bytesOf (existing), "the export of yesterday");
    }

    TEST_F (CsvExportFaults, AFolderWhereTheFileShouldGoShowsTheAlertAndKeepsTheFolder)
    {
        const auto takes = folder.getChildFile ("takes.csv");
        ASSERT_TRUE (takes.createDirectory());
        ASSERT_TRUE (takes.getChildFile ("take1.csv").replaceWithText ("kept"));

        AppState state;
        expectFailureChangesNothing (takes, state);
        expectFailureChangesNothing (folder.getChildFile ("takes.txt"), state); // becomes takes.csv
        EXPECT_EQ (bytesOf (takes.getChildFile ("take1.csv")), "kept");
    }

    TEST_F (CsvExportFaults, AFullDiskShowsTheAlertAndKeepsTheExistingFileWhole)
    {
        juce::String error;
        const auto mounted = ScopedMount::tmpfs (folder, "256k", error);

        if (mounted == nullptr)
            GTEST_SKIP() << "cannot mount a small file system here (" << error << ")";

        const auto existing = folder.getChildFile ("cues.csv");
        ASSERT_TRUE (existing.replaceWithText ("the export of yesterday"));

        // A long session, so that its document cannot fit where some room is left.
        AppState state;

        for (int i = 0; i < 600; ++i)
            state.addSegment();

        ASSERT_GT (state.buildCsv().getNumBytesAsUTF8(), (size_t) 40000);

        struct Case
        {
            const char* what;
            juce::int64 leaveFree;
        };

        const Case cases[] = {
            { "some room, not enough", 16384 },
            { "no room at all", 0 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            folder.getChildFile ("filler.bin").deleteFile();
            const auto left = fillUp (folder, c.leaveFree);
            ASSERT_LT (left, (juce::int64) 40000);

            expectFailureChangesNothing (existing, state);
            expectFailureChangesNothing (folder.getChildFile ("other.csv"), state);
            EXPECT_EQ (bytesOf (existing), "the export of yesterday");
        }

        // With room again the same export goes through.
        folder.getChildFile ("filler.bin").deleteFile();
        EXPECT_EQ (exportTo (existing, state), CsvExportOutcome::Written);
        EXPECT_EQ (bytesOf (existing), state.buildCsv().replace ("\n", "\r\n"));
    }

    TEST_F (CsvExportFaults, ATargetReplacedWhileTheDialogWasOpen)
    {
        // The dialog returned cues.csv, an existing export; before the write another program
        // changed what lies under that name.
        const auto chosen = folder.getChildFile ("cues.csv");
        const auto precious = root.getChildFile ("precious.txt");
        AppState state;
        const auto document = state.buildCsv().replace ("\n", "\r\n");

        const auto startOver = [&]
        {
            test::dismissAlertWindows();
            folder.deleteRecursively();
            precious.deleteFile();
            ASSERT_TRUE (folder.createDirectory());
            ASSERT_TRUE (chosen.replaceWithText ("the export the dialog saw"));
            ASSERT_TRUE (precious.replaceWithText ("someone else's file"));
        };

        {
            SCOPED_TRACE ("replaced by a folder");
            startOver();
            ASSERT_TRUE (chosen.deleteFile());
            ASSERT_TRUE (chosen.createDirectory());
            ASSERT_TRUE (chosen.getChildFile ("inside.txt").replaceWithText ("kept"));
            expectFailureChangesNothing (chosen, state);
        }

        {
            SCOPED_TRACE ("its folder removed");
            startOver();
            ASSERT_TRUE (folder.deleteRecursively());
            expectFailureChangesNothing (chosen, state);
        }

        {
            SCOPED_TRACE ("replaced by a link to another file");
            startOver();
            ASSERT_TRUE (chosen.deleteFile());
            ASSERT_TRUE (precious.createSymbolicLink (chosen, true));
            EXPECT_EQ (exportTo (chosen, state), CsvExportOutcome::Written);
            EXPECT_EQ (bytesOf (precious), "someone else's file") << "the export goes to the name, not through the link";
            EXPECT_FALSE (chosen.isSymbolicLink());
            EXPECT_EQ (bytesOf (chosen), document);
        }

        {
            SCOPED_TRACE ("saved again by another program");
            startOver();
            ASSERT_TRUE (chosen.replaceWithText ("a newer export from elsewhere, longer than before"));
            EXPECT_EQ (exportTo (chosen, state), CsvExportOutcome::Written); // the user chose to replace it
            EXPECT_EQ (bytesOf (chosen), document);
            EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
        }

        {
            SCOPED_TRACE ("made immutable");
            startOver();

            if (! setImmutable (chosen, true))
            {
                std::cout << "[  SKIPPED ] the immutable attribute is not available here" << std::endl;
            }
            else
            {
                expectFailureChangesNothing (chosen, state);
                setImmutable (chosen, false);
                EXPECT_EQ (bytesOf (chosen), "the export the dialog saw");
            }
        }
    }
} // namespace
} // namespace spanmark
#endif
