// One Quillmark per session: the lock, the private socket, and a later start's request.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QCoreApplication>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/SingleInstance.hpp"

#include "tests/support/TemporaryFolder.hpp"

namespace quillmark {
namespace {

class SingleInstanceTest : public ::testing::Test {
  protected:
    /// A later start's request, served by this thread's event loop while it waits.
    bool askFromAnotherProcessesPlace() {
        std::atomic<bool> answered = false;
        std::atomic<bool> done = false;
        std::thread later([&] {
            answered = SingleInstance::askToShowSettings(path_);
            done = true;
        });
        while (!done) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        later.join();
        return answered;
    }

    TemporaryFolder folder_{"quillmark-instance"};
    std::filesystem::path path_ = folder_.root() / "quillmark-test";
};

TEST_F(SingleInstanceTest, OneHolderAtATime) {
    auto first = SingleInstance::claim(path_);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SingleInstance::claim(path_), nullptr);
    first.reset();
    EXPECT_NE(SingleInstance::claim(path_), nullptr) << "the lock ends with its holder";
}

TEST_F(SingleInstanceTest, ALaterStartAsksTheHolderForItsSettings) {
    const auto first = SingleInstance::claim(path_);
    ASSERT_NE(first, nullptr);
    int shown = 0;
    ASSERT_TRUE(first->listen([&shown] { ++shown; }));
    EXPECT_TRUE(askFromAnotherProcessesPlace());
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(askFromAnotherProcessesPlace());
    EXPECT_EQ(shown, 2);
}

TEST_F(SingleInstanceTest, TheSocketAndTheLockArePrivateToTheUser) {
    const auto first = SingleInstance::claim(path_);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->listen([] {}));
    for (const char* suffix : {".socket", ".lock"}) {
        struct stat status {};
        ASSERT_EQ(::stat((path_.string() + suffix).c_str(), &status), 0) << suffix;
        EXPECT_EQ(status.st_mode & (S_IRWXG | S_IRWXO), 0u) << suffix;
    }
}

TEST_F(SingleInstanceTest, ASocketLeftByAnEndedHolderIsReplaced) {
    std::ofstream(path_.string() + ".socket") << "left behind";
    const auto first = SingleInstance::claim(path_);
    ASSERT_NE(first, nullptr);
    int shown = 0;
    ASSERT_TRUE(first->listen([&shown] { ++shown; }));
    EXPECT_TRUE(askFromAnotherProcessesPlace());
    EXPECT_EQ(shown, 1);
}

TEST_F(SingleInstanceTest, TheSessionPathIsInTheRuntimeFolderNamedAfterTheDisplay) {
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":7.0");
    const auto path = SingleInstance::sessionPath();
    qputenv("DISPLAY", display);
    EXPECT_EQ(path.filename(), "quillmark-7.0");
}

}  // namespace
}  // namespace quillmark
