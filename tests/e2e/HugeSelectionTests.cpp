// A selection far too large to read, on a whole desktop under openbox and under xfwm4: 200 MB
// served by INCR, announced or streamed without a size, by the application in front. Quillmark says
// the text is too long, stays small, keeps answering its tray and later starts while it reads, and
// ends within a second of SIGTERM in the middle of a read.

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "app/AppController.hpp"
#include "platform/memory/MemoryWindowSystem.hpp"
#include "reader/NoticeToast.hpp"
#include "tests/e2e/QuillmarkDesktop.hpp"
#include "tests/support/TestClipboardPrograms.hpp"

namespace quillmark {
namespace {

using namespace std::chrono_literals;
using WindowManager = X11TestSession::WindowManager;
using Delivery = GeneratedTarget::Delivery;

constexpr std::size_t hugeSelection = 200'000'000;
constexpr std::size_t megabyte = 1'000'000;

/// A figure of /proc/<pid>/status in bytes ("VmRSS", "VmHWM"); 0 when it cannot be read.
std::size_t statusBytes(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ":", 0) == 0) {
            std::istringstream value(line.substr(field.size() + 1));
            std::size_t kilobytes = 0;
            value >> kilobytes;
            return kilobytes * 1024;
        }
    }
    return 0;
}

/// Starts Quillmark with ASan's quarantines (global and per thread) off, as the soak does: the
/// freed memory they hold back for use-after-free checks would read as resident.
bool startWithoutQuarantine(QuillmarkDesktop& desktop) {
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string before = options != nullptr ? options : "";
    ::setenv("ASAN_OPTIONS",
             (before + ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0").c_str(), 1);
    const bool started = desktop.startQuillmark();
    if (options != nullptr) {
        ::setenv("ASAN_OPTIONS", before.c_str(), 1);
    } else {
        ::unsetenv("ASAN_OPTIONS");
    }
    return started;
}

class HugeSelectionOnDesktop : public ::testing::TestWithParam<WindowManager> {
  protected:
    void SetUp() override {
        ASSERT_EQ(desktop_.start(GetParam()), "");
        ASSERT_TRUE(desktop_.startXEmbedTray()) << desktop_.logs();
        desktop_.storePreferences(R"({"hasSeenTour": true})");
        ASSERT_TRUE(startWithoutQuarantine(desktop_)) << desktop_.logs();
        ASSERT_TRUE(waitUntil([&] { return desktop_.trayIconCentre().has_value(); }, deadline))
            << "no icon in the tray";
    }

    void TearDown() override {
        if (HasFailure()) {
            std::cerr << desktop_.logs() << desktop_.keepScreenshot() << "\n";
        }
    }

    /// The notice on screen, if any: Quillmark's override-redirect window wider than an icon.
    std::optional<ScreenWindow> notice() {
        for (const ScreenWindow& window : desktop_.quillmarkWindows()) {
            if (window.overrideRedirect && window.frame.width() > 64) {
                return window;
            }
        }
        return std::nullopt;
    }

    bool menuOnScreen() {
        for (const ScreenWindow& window : desktop_.quillmarkWindows()) {
            if (window.overrideRedirect && window.frame.height() > 100 &&
                window.frame.width() < 400) {
                return true;
            }
        }
        return false;
    }

    QuillmarkDesktop desktop_;
};

TEST_P(HugeSelectionOnDesktop, IsTooLongToReadAndQuillmarkKeepsAnsweringWhileItTries) {
    const pid_t quillmark = desktop_.quillmark().pid();
    std::this_thread::sleep_for(2s);  // settled after the start, for the idle figure
    const std::size_t idle = statusBytes(quillmark, "VmRSS");
    ASSERT_GT(idle, 0u);
    std::ofstream("/proc/" + std::to_string(quillmark) + "/clear_refs") << "5";  // peak := now

    {
        // An owner that announces its size: nothing of it need be read.
        TestClipboardProgram selection({}, {{"UTF8_STRING", hugeSelection, Delivery::incremental}},
                                       "PRIMARY", TestClipboardProgram::Window::inFront);
        ASSERT_TRUE(waitUntil([&] { return desktop_.inFront(selection); }, deadline));
        ASSERT_TRUE(desktop_.key("super+shift+r"));
        std::optional<ScreenWindow> shown;
        ASSERT_TRUE(waitUntil([&] { return (shown = notice()).has_value(); }, deadline))
            << "no notice";
        MemoryWindowSystem windowSystem;
        const NoticePanel expected(
            QString::fromUtf8(tooLongNotice.message.data(), tooLongNotice.message.size()),
            windowSystem);
        EXPECT_EQ(shown->frame.size(), expected.size()) << "the notice of another message";
        // Read through the selection alone: no copy chord went.
        EXPECT_TRUE(waitUntil(
            [&] { return !desktop_.logLines(": too large via accessibility").empty(); }, deadline))
            << desktop_.logSince(0);
        EXPECT_FALSE(desktop_.readerPanel().has_value());
    }

    // An owner that streams without a size, the hotkey pressed over and over meanwhile.
    TestClipboardProgram selection({},
                                   {{"UTF8_STRING", hugeSelection, Delivery::incrementalUnsized}},
                                   "PRIMARY", TestClipboardProgram::Window::inFront);
    ASSERT_TRUE(waitUntil([&] { return desktop_.inFront(selection); }, deadline));
    ChildProcess& presses = desktop_.session().launch(
        {"sh", "-c", "while :; do xdotool key super+shift+r; sleep 0.1; done"});
    ASSERT_TRUE(waitUntil([&] { return selection.bytesServed() > 0; }, deadline))
        << "no read began";

    const CommandResult second = desktop_.session().run({QUILLMARK_PROGRAM}, deadline);
    EXPECT_EQ(second.exitCode, 0) << "a second start had no answer";
    EXPECT_TRUE(waitUntil([&] { return desktop_.windowTitled("Quillmark Settings").has_value(); },
                          deadline))
        << "no settings window for the second start";

    const std::optional<QPoint> icon = desktop_.trayIconCentre();
    ASSERT_TRUE(icon.has_value());
    ASSERT_TRUE(desktop_.click(*icon));
    EXPECT_TRUE(waitUntil([&] { return menuOnScreen(); }, deadline)) << "no tray menu";
    presses.stop();
    // Until the menu has the keyboard, Escape goes elsewhere; the menu would then keep it, and
    // under load xfwm4 may leave the keyboard elsewhere for good: a click outside closes it too.
    ASSERT_TRUE(waitUntil(
        [&] {
            if (desktop_.key("Escape") && !menuOnScreen()) {
                return true;
            }
            desktop_.session().run({"xdotool", "mousemove", "--window",
                                    std::to_string(selection.topLevel()), "20", "20", "click",
                                    "1"});
            return !menuOnScreen();
        },
        deadline))
        << "the menu stayed";

    const std::size_t peak = statusBytes(quillmark, "VmHWM");
    EXPECT_LT(peak, idle + 100 * megabyte)
        << "idle " << idle / megabyte << " MB, peak " << peak / megabyte << " MB";

    // Ended during a read of the stream (a press while a capture runs starts none), its owner
    // in front again after the settings window.
    ASSERT_EQ(desktop_.session()
                  .run({"xdotool", "windowactivate", std::to_string(selection.topLevel())})
                  .exitCode,
              0);
    ASSERT_TRUE(waitUntil([&] { return desktop_.inFront(selection); }, deadline));
    ASSERT_TRUE(waitUntil(
        [&] { return selection.transfersUnderWay() > 0 || !desktop_.key("super+shift+r"); },
        deadline));
    ASSERT_GT(selection.transfersUnderWay(), 0u) << "no read began";
    ASSERT_EQ(::kill(quillmark, SIGTERM), 0);
    EXPECT_TRUE(waitUntil([&] { return !desktop_.quillmark().running(); }, 1s))
        << "still running a second after SIGTERM";
    EXPECT_EQ(desktop_.quillmark().exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, HugeSelectionOnDesktop,
                         ::testing::Values(WindowManager::openbox, WindowManager::xfwm4),
                         [](const auto& info) { return windowManagerName(info.param); });

}  // namespace
}  // namespace quillmark
