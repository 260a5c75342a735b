// Quillmark idle in the tray wakes for nothing: over ten idle seconds its main thread handles no
// timer event at all (QUILLMARK_LOG_TIMER_EVENTS makes it say every one it handles), under
// openbox and under xfwm4, with its icon in an XEmbed tray; a reading afterwards shows that its
// timers are counted.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <iostream>
#include <thread>

#include "tests/e2e/QuillmarkDesktop.hpp"
#include "tests/support/TestClipboardPrograms.hpp"

namespace quillmark {
namespace {

using namespace std::chrono_literals;
using WindowManager = X11TestSession::WindowManager;

constexpr auto idleSpell = 10s;

class IdleOnDesktop : public ::testing::TestWithParam<WindowManager> {
  protected:
    void TearDown() override {
        if (HasFailure()) {
            std::cerr << desktop_.logs() << desktop_.keepScreenshot() << "\n";
        }
    }

    QuillmarkDesktop desktop_;
};

TEST_P(IdleOnDesktop, AnIdleQuillmarkHandlesNoTimerEvent) {
    ASSERT_EQ(desktop_.start(GetParam()), "");
    ASSERT_TRUE(desktop_.startXEmbedTray()) << desktop_.logs();
    desktop_.storePreferences(R"({"hasSeenTour": true})");
    ::setenv("QUILLMARK_LOG_TIMER_EVENTS", "1", 1);
    const bool started = desktop_.startQuillmark();
    ::unsetenv("QUILLMARK_LOG_TIMER_EVENTS");
    ASSERT_TRUE(started) << desktop_.logs();
    ASSERT_TRUE(waitUntil([&] { return desktop_.trayIconCentre().has_value(); }, deadline))
        << "no icon in the tray";

    const std::size_t idleFrom = desktop_.logSize();
    std::this_thread::sleep_for(idleSpell);  // the spell observed, not a wait for something

    EXPECT_EQ(desktop_.logSince(idleFrom), "") << "what woke it";
    ASSERT_TRUE(desktop_.quillmark().running());

    // A reading plays on timers: they are counted, so none above means none ran.
    TestClipboardProgram selection(TestClipboardProgram::Role::owner,
                                   {{"UTF8_STRING", "Some words selected somewhere."}}, "PRIMARY",
                                   TestClipboardProgram::Window::inFront);
    ASSERT_TRUE(waitUntil([&] { return desktop_.inFront(selection); }, deadline));
    ASSERT_TRUE(desktop_.key("super+shift+r"));
    EXPECT_TRUE(waitUntil(
        [&] {
            return desktop_.logSince(idleFrom).find("quillmark: timer event for") !=
                   std::string::npos;
        },
        deadline));
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, IdleOnDesktop,
                         ::testing::Values(WindowManager::openbox, WindowManager::xfwm4),
                         [](const auto& info) { return windowManagerName(info.param); });

}  // namespace
}  // namespace quillmark
