/*
 * Checks that an atomic file write survives being cut short, cleans up after itself and keeps
 * permissions. The tests run against real files in a temporary config folder made afresh for each
 * test or case. Interrupted writes happen in a forked child that exits at a chosen step, after
 * which the parent inspects what is on disk. Temporary files have their modification times set
 * back, so that the age limit on leftovers can be tested without waiting. Opening a
 * JsonFileDefaults store is what triggers the removal of stale leftovers, so the order of placing
 * files, ageing them and opening the store matters.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/xdg/AtomicFile.hpp"
#include "platform/xdg/JsonFileDefaults.hpp"
#include "tests/support/TemporaryFolder.hpp"

namespace quillmark {
namespace {

using namespace std::chrono_literals;

constexpr WriteStep allSteps[] = {WriteStep::createTemporary, WriteStep::writeContents,
                                  WriteStep::syncContents, WriteStep::replaceTarget,
                                  WriteStep::syncDirectory};

/// The temporary files of writes beside `file`, by the names they are made with.
std::vector<std::filesystem::path> temporariesBeside(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        // Matches on the prefix alone, so a temporary file counts whatever its suffix is.
        if (entry.path().filename().string().starts_with(file.filename().string() + ".tmp-")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

void makeOlder(const std::filesystem::path& path, std::chrono::seconds age) {
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - age);
}

/// Runs a write in a child process that dies abruptly (no clean-up of any kind) just before
/// `stopAt`, or finishes the write when there is no such step.
void writeAndDieBefore(const std::filesystem::path& target, const std::string& contents,
                       std::optional<WriteStep> stopAt) {
    // The child leaves through _exit, which runs no destructors or exit handlers, so neither the
    // temporary folder nor the test framework is torn down twice. The ASSERT macros return from
    // this helper only; the calling test carries on.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const auto error = writeFileAtomically(target, contents, [&](WriteStep step) {
            // An empty stopAt equals no step, so the write then runs to its end and the exit
            // status reports its result.
            if (step == stopAt) {
                ::_exit(0);
            }
        });
        ::_exit(error ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
}

TEST(AtomicFile, AWriteStoppedAtAnyStepLeavesTheOldFileOrTheNewOne) {
    const std::string oldContents = R"({"wpm": 350})"
                                    "\n";
    const std::string newContents = R"({"wpm": 425, "chunkSize": 2})"
                                    "\n";
    std::vector<std::optional<WriteStep>> stops(std::begin(allSteps), std::end(allSteps));
    // The empty entry adds an uninterrupted write: six stops, each with and without an old file,
    // give twelve cases.
    stops.push_back(std::nullopt);

    for (const bool hadOldFile : {true, false}) {
        for (const auto stopAt : stops) {
            SCOPED_TRACE(testing::Message() << "old file " << hadOldFile << ", stopped at "
                                            << (stopAt ? static_cast<int>(*stopAt) : -1));
            TemporaryConfigHome home;
            const auto target = defaultsFilePath();
            std::filesystem::create_directories(target.parent_path());
            if (hadOldFile) {
                writeWholeFile(target, oldContents);
            }

            writeAndDieBefore(target, newContents, stopAt);

            // Relies on WriteStep being declared in the order the steps run. Stopping before
            // replaceTarget must still show the old state, while stopping before syncDirectory
            // comes after the replacement and must show the new contents.
            const bool replaced = !stopAt || *stopAt > WriteStep::replaceTarget;
            if (replaced) {
                EXPECT_EQ(readWholeFile(target), newContents);
            } else if (hadOldFile) {
                EXPECT_EQ(readWholeFile(target), oldContents);
            } else {
                EXPECT_FALSE(std::filesystem::exists(target));
            }

            // A store opened afterwards reads whichever file is there and writes past the
            // leftovers of the dead writer.
            JsonFileDefaults store(target, nullptr,
                                   [](const std::string& message) { ADD_FAILURE() << message; });
            // With no file to read, the missing key reads as 0.
            EXPECT_EQ(store.integer("wpm"), replaced ? 425 : hadOldFile ? 350 : 0);
            store.setBool("speedRamp", true);
            EXPECT_TRUE(JsonFileDefaults(target).boolean("speedRamp"));

            // The dead writer's temporary file is young, as a live writer's would be: kept
            // until it is old, then removed by the next store to start.
            const bool leftOne = stopAt && *stopAt > WriteStep::createTemporary &&
                                 *stopAt <= WriteStep::replaceTarget;
            // Stopping before writeContents, syncContents or replaceTarget leaves one file. Before
            // createTemporary there is none yet, and by syncDirectory it has become the target.
            // The stores opened above must not have removed it.
            const auto leftovers = temporariesBeside(target);
            EXPECT_EQ(leftovers.size(), leftOne ? 1u : 0u);
            for (const auto& leftover : leftovers) {
                makeOlder(leftover, leftoverAge + 5s);
            }
            JsonFileDefaults restarted(target);
            EXPECT_TRUE(temporariesBeside(target).empty());
        }
    }
}

TEST(AtomicFile, AFailedWriteLeavesTheTargetAndNoTemporaryFile) {
    TemporaryConfigHome home;
    const auto target = home.root() / "missing-folder" / "defaults.json";
    EXPECT_TRUE(writeFileAtomically(target, "{}"));
    EXPECT_FALSE(std::filesystem::exists(target.parent_path()));

    const auto blocked = home.root() / "blocked";
    // A file cannot be renamed over a directory, so this write has to fail although its parent
    // folder exists. The listing below then shows that no temporary file stays behind.
    std::filesystem::create_directories(blocked / "target-is-a-folder" / "inside");
    EXPECT_TRUE(writeFileAtomically(blocked / "target-is-a-folder", "{}"));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(blocked)) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"target-is-a-folder"});
}

TEST(AtomicFile, TheReplacedFileKeepsItsPermissionsAndANewOneIsPrivate) {
    TemporaryConfigHome home;
    const auto target = home.root() / "defaults.json";
    const auto modeOf = [&] {
        // EXPECT is used because ASSERT cannot appear in a lambda that returns a value. The mask
        // drops the file type and keeps the permission bits.
        struct stat status {};
        EXPECT_EQ(::stat(target.c_str(), &status), 0);
        return status.st_mode & 07777;
    };
    for (const mode_t mode : {0600, 0640, 0644, 0660}) {
        SCOPED_TRACE(testing::Message() << std::oct << mode);
        writeWholeFile(target, "old");
        // Set by chmod because the umask does not affect it. Under a umask of 022, a file merely
        // created with 0660 would end up as 0640.
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        EXPECT_FALSE(writeFileAtomically(target, "new"));
        EXPECT_EQ(readWholeFile(target), "new");
        EXPECT_EQ(modeOf(), mode);
    }
    std::filesystem::remove(target);
    EXPECT_FALSE(writeFileAtomically(target, "new"));
    EXPECT_EQ(modeOf(), 0600u);
}

TEST(AtomicFile, AStoreStartingRemovesOnlyStaleTemporaryFilesOfItsOwnWrites) {
    struct Case {
        std::string name;  ///< NAME stands for the name of the file written
        std::chrono::seconds age;
        bool folder;
        bool removed;
    };
    // To be removed, an entry must be a regular file, older than leftoverAge, and named after the
    // written file plus ".tmp-" and six letters or digits. Most rows miss by one condition, such
    // as five or seven characters. The 5s margins leave time for the test itself to run.
    const Case cases[] = {
        {"NAME.tmp-a1B2c3", leftoverAge + 5s, false, true},
        {"NAME.tmp-Zz09yY", 24h, false, true},
        {"NAME.tmp-d4E5f6", leftoverAge - 5s, false, false},  // a write under way, maybe
        {"NAME.tmp-g7H8i9", 0s, false, false},
        {"NAME.tmp-a1B2c", 24h, false, false},
        {"NAME.tmp-a1B2c3d", 24h, false, false},
        {"NAME.tmp-a1-2c3", 24h, false, false},
        {"NAME.tmp.a1B2c3", 24h, false, false},
        {"NAME.old.tmp-a1B2c3", 24h, false, false},
        {"NAME.corrupt-1700000000", 24h, false, false},
        {"NAME.lock", 24h, false, false},
        {"other.json.tmp-a1B2c3", 24h, false, false},
        {"NAME.tmp-j1K2l3", 24h, true, false},
    };
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "written through a link" : "a plain file");
        TemporaryConfigHome home;
        const auto link = defaultsFilePath();
        const auto written = linked ? home.root() / "dotfiles" / "prefs.json" : link;
        writeWholeFile(written, "{}");
        if (linked) {
            std::filesystem::create_directories(link.parent_path());
            // A relative link target resolves from the link's own folder, here one level below the
            // root.
            std::filesystem::create_symlink("../dotfiles/prefs.json", link);
        }
        const auto place = [](const std::filesystem::path& file, const Case& c) {
            std::string name = c.name;
            if (name.starts_with("NAME")) {
                // For prefs.json, "NAME.tmp-a1B2c3" becomes "prefs.json.tmp-a1B2c3";
                // "other.json.tmp-a1B2c3" stays as it is.
                name.replace(0, 4, file.filename().string());
            }
            auto path = file.parent_path() / name;
            if (c.folder) {
                std::filesystem::create_directory(path);
            } else {
                writeWholeFile(path, "left over");
            }
            // Comes last, since writing the file would reset its time.
            makeOlder(path, c.age);
            return path;
        };
        std::vector<std::filesystem::path> placed;
        std::vector<std::filesystem::path> besideTheLink;
        for (const Case& c : cases) {
            placed.push_back(place(written, c));
            if (linked) {
                // These carry the link's own file name, so even the stale ones must stay: clean-up
                // belongs beside the file the link points to.
                besideTheLink.push_back(place(link, c));
            }
        }

        const JsonFileDefaults store(link);
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(std::filesystem::exists(placed[i]), !cases[i].removed) << placed[i];
        }
        for (const auto& path : besideTheLink) {
            EXPECT_TRUE(std::filesystem::exists(path)) << path << ", not beside the file written";
        }
    }
}

}  // namespace
}  // namespace quillmark
