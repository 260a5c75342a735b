// The frontmost application and activation, under window managers with and without
// focus-stealing prevention.

#include <gtest/gtest.h>

#include <unistd.h>

#include "tests/platform/x11/X11Fixture.hpp"

namespace quillmark {
namespace {

using WindowManager = X11TestSession::WindowManager;

// The window manager is the test parameter, so each test runs once under openbox and once under
// xfwm4, with SetUp starting the session for the one at hand.
class X11WorkspaceTest : public X11SessionTest,
                         public ::testing::WithParamInterface<WindowManager> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startSession(GetParam(), {"Xvfb", "dbus-daemon", "openbox", "xfwm4",
                                                          "xdotool", "mousepad", "xterm"}));
    }

    /// The process whose window has the keyboard focus, as xdotool finds it.
    std::string focusedProcess() {
        // xdotool chains the commands: getwindowpid acts on the window that getwindowfocus found.
        auto result = session_.run({"xdotool", "getwindowfocus", "getwindowpid"});
        // The trailing newline is stripped so that callers can compare the result with
        // std::to_string of a process id.
        while (!result.output.empty() && result.output.back() == '\n') {
            result.output.pop_back();
        }
        return result.output;
    }
};

TEST_P(X11WorkspaceTest, TheFrontmostApplicationIsFoundWithItsProcessAndName) {
    ChildProcess& editor = launchInFront({"mousepad", writeFile("note.txt", "text")});
    const RunningApplication expected{editor.pid(), "Mousepad", {"mousepad", "Mousepad"}};

    EXPECT_EQ(services_->workspace->frontmostApplication(), expected);
    EXPECT_EQ(services_->workspace->runningApplication(editor.pid()), expected);
    // The lookup by id also works for a process that is not in front: the editor is, and this test
    // is found all the same.
    EXPECT_EQ(services_->workspace->runningApplication(::getpid())->processIdentifier, ::getpid());

    editor.stop();
    // `expected` still holds the id after the editor has stopped, and an id whose process has
    // ended must give nullopt.
    EXPECT_EQ(services_->workspace->runningApplication(expected.processIdentifier), std::nullopt);
}

TEST_P(X11WorkspaceTest, ActivatingARememberedApplicationGivesItTheFocus) {
    ChildProcess& editor = launchInFront({"mousepad", writeFile("note.txt", "text")});
    const auto remembered = services_->workspace->frontmostApplication();
    ASSERT_TRUE(remembered);
    launchInFront({"xterm"});
    // The user types in the terminal: anything stamped before this is stale.
    ASSERT_NO_FATAL_FAILURE(key("a"));
    // Without this precondition the test could pass with activate() doing nothing, because the
    // editor might never have lost the focus.
    ASSERT_NE(focusedProcess(), std::to_string(editor.pid()));

    services_->workspace->activate(*remembered);

    // Both views must agree: the application reported as frontmost and the window holding the
    // keyboard focus. Activation takes effect asynchronously, hence the polling.
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto front = services_->workspace->frontmostApplication();
            return front && front->processIdentifier == editor.pid() &&
                   focusedProcess() == std::to_string(editor.pid());
        },
        5s))
        << "mousepad is process " << editor.pid() << "; the active window's is "
        << services_->workspace->frontmostApplication()
               .value_or(RunningApplication{})
               .processIdentifier
        << "; the focus is on " << focusedProcess() << "'s\n"
        << session_.logs();
}

// The generator puts the window manager's name into each test's name, so a failure shows which one
// it happened under.
INSTANTIATE_TEST_SUITE_P(WindowManagers, X11WorkspaceTest,
                         ::testing::Values(WindowManager::openbox, WindowManager::xfwm4),
                         [](const auto& info) { return windowManagerName(info.param); });

}  // namespace
}  // namespace quillmark
