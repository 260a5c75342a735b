// The positions file: the most recent readings first, at most 200, a file that is not a list of
// positions read as none and then replaced, and a writer killed at any moment leaving a file
// that reads whole.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "platform/xdg/JsonPositionStore.hpp"
#include "tests/support/TemporaryFolder.hpp"

namespace quillmark {
namespace {

ReadingIdentity identity(int i) {
    return {"hash" + std::to_string(i), "/doc" + std::to_string(i) + ".txt"};
}

class PositionsFile : public ::testing::Test {
  protected:
    void write(const std::string& contents) {
        std::filesystem::create_directories(path_.parent_path());
        std::ofstream(path_, std::ios::binary) << contents;
    }

    TemporaryFolder state_{"quillmark-state"};
    std::filesystem::path path_ = state_.root() / "quillmark" / "positions.json";
    JsonPositionStore store_{path_};
};

TEST_F(PositionsFile, KeepsTheTwoHundredMostRecentReadings) {
    for (int i = 0; i < 205; ++i) {
        ASSERT_FALSE(store_.remember(identity(i), std::int64_t{i} * 10));
    }
    ASSERT_FALSE(store_.remember(identity(10), 7));  // read again: the most recent now
    const std::vector<RememberedReading> recent = store_.recent();
    ASSERT_EQ(recent.size(), 200u);
    EXPECT_EQ(recent[0], (RememberedReading{identity(10), 7}));
    EXPECT_EQ(recent[1], (RememberedReading{identity(204), 2040}));
    EXPECT_EQ(store_.position(identity(0)), std::nullopt) << "the oldest are dropped";
    EXPECT_EQ(store_.position(identity(4)), std::nullopt);
    EXPECT_EQ(store_.position(identity(5)), 50);
    // A second store on the same file, as the terminal reader beside the desktop program.
    EXPECT_EQ(JsonPositionStore(path_).position(identity(200)), 2000);
}

TEST_F(PositionsFile, AFileThatIsNotAListOfPositionsReadsAsNone) {
    const std::string cases[] = {
        "",
        "not json",
        "[1, 2, 3]",
        R"({"positions": "none"})",
        R"({"positions": [{"hash": 1, "path": "/a", "frame": 3}]})",
    };
    for (const std::string& contents : cases) {
        SCOPED_TRACE(contents);
        write(contents);
        EXPECT_TRUE(store_.recent().empty());
        ASSERT_FALSE(store_.remember(identity(1), 12));
        EXPECT_EQ(store_.position(identity(1)), 12) << "replaced by a file that reads";
    }
    // The entries that read are kept beside those that do not.
    write(R"({"positions": [{"hash": "h", "path": "", "frame": 4}, {"frame": "x"}, 7]})");
    EXPECT_EQ(store_.recent(), (std::vector<RememberedReading>{{{"h", ""}, 4}}));
}

TEST_F(PositionsFile, AWriterKilledAtAnyMomentLeavesAFileThatReads) {
    ASSERT_FALSE(store_.remember(identity(0), 1));
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            JsonPositionStore writer(path_);
            for (int i = 0;; ++i) {
                writer.remember(identity(i % 300), i);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20'000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        std::ifstream in(path_);
        const nlohmann::json stored = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(stored.is_object() && stored["positions"].is_array()) << "round " << round;
        EXPECT_FALSE(store_.recent().empty());
    }
}

}  // namespace
}  // namespace quillmark
