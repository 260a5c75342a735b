#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/xdg/AtomicFile.hpp"
#include "platform/xdg/JsonFileDefaults.hpp"
#include "tests/support/TemporaryFolder.hpp"

namespace quillmark {
namespace {

constexpr WriteStep allSteps[] = {WriteStep::createTemporary, WriteStep::writeContents,
                                  WriteStep::syncContents, WriteStep::replaceTarget,
                                  WriteStep::syncDirectory};

/// Runs a write in a child process that dies abruptly (no clean-up of any kind) just before
/// `stopAt`, or finishes the write when there is no such step.
void writeAndDieBefore(const std::filesystem::path& target, const std::string& contents,
                       std::optional<WriteStep> stopAt) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const auto error = writeFileAtomically(target, contents, [&](WriteStep step) {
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
            EXPECT_EQ(store.integer("wpm"), replaced ? 425 : hadOldFile ? 350 : 0);
            store.setBool("speedRamp", true);
            EXPECT_TRUE(JsonFileDefaults(target).boolean("speedRamp"));
        }
    }
}

TEST(AtomicFile, AFailedWriteLeavesTheTargetAndNoTemporaryFile) {
    TemporaryConfigHome home;
    const auto target = home.root() / "missing-folder" / "defaults.json";
    EXPECT_TRUE(writeFileAtomically(target, "{}"));
    EXPECT_FALSE(std::filesystem::exists(target.parent_path()));

    const auto blocked = home.root() / "blocked";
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
        struct stat status {};
        EXPECT_EQ(::stat(target.c_str(), &status), 0);
        return status.st_mode & 07777;
    };
    for (const mode_t mode : {0600, 0640, 0644, 0660}) {
        SCOPED_TRACE(testing::Message() << std::oct << mode);
        writeWholeFile(target, "old");
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        EXPECT_FALSE(writeFileAtomically(target, "new"));
        EXPECT_EQ(readWholeFile(target), "new");
        EXPECT_EQ(modeOf(), mode);
    }
    std::filesystem::remove(target);
    EXPECT_FALSE(writeFileAtomically(target, "new"));
    EXPECT_EQ(modeOf(), 0600u);
}

}  // namespace
}  // namespace quillmark
