// The signals that end a desktop program (SIGTERM, SIGINT, SIGHUP) end Quillmark within a second
// even while it waits on owners of the selection and the clipboard that never answer.

#include <gtest/gtest.h>

#include <signal.h>

#include <iostream>
#include <thread>

#include "tests/e2e/QuillmarkDesktop.hpp"
#include "tests/support/TestClipboardPrograms.hpp"

namespace quillmark {
namespace {

using namespace std::chrono_literals;

class EndingSignalDuringAWait : public ::testing::TestWithParam<int> {
  protected:
    void TearDown() override {
        if (HasFailure()) {
            std::cerr << desktop_.logs() << "\n";
        }
    }

    QuillmarkDesktop desktop_;
};

TEST_P(EndingSignalDuringAWait, EndsQuillmarkWithinASecond) {
    ASSERT_EQ(desktop_.start(X11TestSession::WindowManager::openbox), "");
    desktop_.storePreferences(R"({"hasSeenTour": true})");
    ASSERT_TRUE(desktop_.startQuillmark()) << desktop_.logs();
    // Owners that never answer: the selection's read (its owner in front) and the clipboard's
    // snapshot each wait for their whole bound, over a second in all.
    TestClipboardProgram selection(TestClipboardProgram::Role::silentOwner, {}, "PRIMARY",
                                   TestClipboardProgram::Window::inFront);
    TestClipboardProgram clipboard(TestClipboardProgram::Role::silentOwner, {});
    ASSERT_TRUE(
        waitUntil([&] { return desktop_.inFront(selection) && clipboard.ready(); }, deadline));

    ASSERT_TRUE(desktop_.key("super+shift+r"));
    std::this_thread::sleep_for(100ms);  // into the waits
    ASSERT_EQ(::kill(desktop_.quillmark().pid(), GetParam()), 0);
    EXPECT_TRUE(waitUntil([&] { return !desktop_.quillmark().running(); }, 1s))
        << "still running a second after the signal";
    EXPECT_EQ(desktop_.quillmark().exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalDuringAWait,
                         ::testing::Values(SIGTERM, SIGINT, SIGHUP), [](const auto& info) {
                             return info.param == SIGTERM  ? "SIGTERM"
                                    : info.param == SIGINT ? "SIGINT"
                                                           : "SIGHUP";
                         });

}  // namespace
}  // namespace quillmark
