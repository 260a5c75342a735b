// The reader panel and the notice on a real X server under a window manager (openbox): the
// window-manager states and desktop the panel asks for, keys and clicks from the keyboard and
// mouse, and a notice that leaves the focus where it was. One private desktop for the suite.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/Player.hpp"
#include "engine/VirtualScheduler.hpp"
#include "platform/qt/QtEventLoop.hpp"
#include "platform/x11/X11WindowSystem.hpp"
#include "reader/NoticeToast.hpp"
#include "reader/QtTextMeasurer.hpp"
#include "reader/ReaderButton.hpp"
#include "reader/ReaderPanel.hpp"
#include "reader/ReaderView.hpp"
#include "tests/support/X11TestSession.hpp"
#include "widgets/ScreenPlacement.hpp"

namespace quillmark {
namespace {

using namespace std::chrono_literals;

// Drives the real panel and notice windows from outside, with X tools acting as the user and
// reading back what the window manager recorded. The suite starts one X session and then one
// QApplication on it; they are taken down in the opposite order. Each test gets a fresh player,
// view and panel, and the panel's key handler appends to `keys_` so that tests can compare what
// arrived. X requests take effect asynchronously, so the tests wait for a state before they rely
// on it.
class ReaderWindowsOnX11 : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const auto missing =
            missingTools({"Xvfb", "dbus-daemon", "openbox", "xprop", "xwininfo", "xdotool"});
        if (!missing.empty()) {
            startError_ = "missing tools: " + missing.front();
            // Leaves `session_` null, which is why SetUp checks it before asking for the logs. The
            // stored message then fails each test of the suite.
            return;
        }
        session_ = std::make_unique<X11TestSession>();
        startError_ = session_->start(X11TestSession::WindowManager::openbox);
        if (startError_.empty()) {
            // Qt picks its platform plugin while the application object is constructed, so this
            // has to come first.
            qputenv("QT_QPA_PLATFORM", "xcb");
            application_ = std::make_unique<QApplication>(argc_, argv_);
        }
    }

    static void TearDownTestSuite() {
        // The application goes first because it is still a client of the X server that the session
        // provides.
        application_.reset();
        session_.reset();
    }

    void SetUp() override {
        // A fatal failure here keeps the test body from running, so the bodies can use the session
        // and the application unchecked.
        ASSERT_EQ(startError_, "") << (session_ ? session_->logs() : "");
        // No test here runs `scheduler_` forward, so work that the player leaves to it does not
        // come due during a wait.
        player_ =
            std::make_unique<Player>("Words to read on a real desktop. And a second one.", 350, 1,
                                     SmartPauseMode::off, false, 1.0, scheduler_, measurer_);
        auto view = std::make_unique<ReaderView>(
            *player_, [] {}, [] {});
        // Taken before the move below, after which `view` is null.
        view_ = view.get();
        panel_ = std::make_unique<ReaderPanel>(std::move(view), windowSystem_);
        // Only records the code and reports the key as handled. Since the handler never touches
        // the player, a change in playback cannot come from it.
        panel_->setOnKey([this](const KeyDown& key) {
            keys_.push_back(key.keyCode);
            return true;
        });
    }

    void TearDown() override {
        if (NoticePanel* notice = currentNotice()) {
            notice->close();
        }
        panel_.reset();
        // Deferred deletions normally wait for a return to the event loop, which a test body does
        // not give them. Sending them here keeps one test's windows out of the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    /// Shows the panel as the controller does, until it is the active window.
    void showAndActivate() {
        centerOnMouseScreen(*panel_);
        panel_->show();
        panel_->activateWindow();
        // A failed ASSERT only returns from this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel_.get()));
    }

    /// Runs the event loop until `condition` holds, for at most five seconds.
    static bool eventually(const std::function<bool()>& condition) {
        return waitUntil(
            [&] {
                // The test runs on the GUI thread, so Qt sees no X events during the wait unless
                // they are processed at each poll.
                QCoreApplication::processEvents();
                return condition();
            },
            5s);
    }

    static std::string windowId(const QWidget& widget) {
        // `windowHandle()` is null until the native window exists, so the widget must have been
        // shown once. The id is decimal, which xprop and xwininfo accept.
        return std::to_string(widget.windowHandle()->winId());
    }

    std::string xprop(const std::vector<std::string>& arguments) {
        std::vector<std::string> command{"xprop"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return session_->run(command).output;
    }

    // NOLINTBEGIN(readability-identifier-naming): members, so suffixed like the others
    static inline std::unique_ptr<X11TestSession> session_;
    static inline std::unique_ptr<QApplication> application_;
    static inline std::string startError_;
    static inline int argc_ = 1;
    static inline char name_[] = "quillmark_reader_x11_tests";
    // QApplication keeps references to `argc_` and `argv_`, so both must outlive it; static
    // storage ensures that.
    static inline char* argv_[] = {name_, nullptr};
    // NOLINTEND(readability-identifier-naming)

    VirtualScheduler scheduler_;
    QtTextMeasurer measurer_;
    X11WindowSystem windowSystem_;
    // Declared before `panel_`, whose view refers to this player, so that it is also destroyed
    // after it.
    std::unique_ptr<Player> player_;
    ReaderView* view_ = nullptr;  // owned by the panel
    std::unique_ptr<ReaderPanel> panel_;
    std::vector<std::uint16_t> keys_;
};

TEST_F(ReaderWindowsOnX11, PanelIsOnEveryDesktopAboveOtherWindowsAndOutOfTheTaskbar) {
    // The window manager drops the state property when a window is withdrawn, so the second round
    // proves that the panel asks for the states again.
    for (const char* showing : {"first show", "shown again after hiding"}) {
        SCOPED_TRACE(showing);
        ASSERT_NO_FATAL_FAILURE(showAndActivate());
        const auto hasStates = [&] {
            const std::string states = xprop({"-id", windowId(*panel_), "_NET_WM_STATE"});
            return states.find("_NET_WM_STATE_SKIP_TASKBAR") != std::string::npos &&
                   states.find("_NET_WM_STATE_SKIP_PAGER") != std::string::npos &&
                   states.find("_NET_WM_STATE_ABOVE") != std::string::npos;
        };
        EXPECT_TRUE(eventually(hasStates)) << xprop({"-id", windowId(*panel_), "_NET_WM_STATE"});
        // 4294967295 is 0xFFFFFFFF, the value by which the window manager hints mark a window as
        // being on all desktops.
        EXPECT_EQ(xprop({"-id", windowId(*panel_), "_NET_WM_DESKTOP"}),
                  "_NET_WM_DESKTOP(CARDINAL) = 4294967295\n");
        EXPECT_FALSE(windowSystem_.isComposited(panel_->winId())) << "no compositor runs here";
        EXPECT_FALSE(panel_->mask().isEmpty()) << "black corners without a mask";
        panel_->hide();
        // A window may be mapped again only once the window manager has withdrawn it; until
        // then it may still strip the states the next show sets.
        ASSERT_TRUE(eventually([&] {
            // A window manager may either set WM_STATE to Withdrawn or remove the property, so
            // both answers count.
            const std::string state = xprop({"-id", windowId(*panel_), "WM_STATE"});
            return !panel_->windowHandle()->isExposed() &&
                   (state.find("Withdrawn") != std::string::npos ||
                    state.find("not found") != std::string::npos);
        }));
    }
}

TEST_F(ReaderWindowsOnX11, KeysTypedOnTheKeyboardReachTheHandlerAsVirtualKeyCodes) {
    ASSERT_NO_FATAL_FAILURE(showAndActivate());
    session_->run({"xdotool", "key", "--delay", "20", "space", "Escape", "Return", "KP_Enter",
                   "Left", "Right", "Up", "Down", "shift+space", "a"});
    // Shift is a key press of its own (56); the space under it reads as plain Space.
    const std::vector<std::uint16_t> expected{49, 53, 36, 76, 123, 124, 126, 125, 56, 49, 0};
    EXPECT_TRUE(eventually([&] { return keys_.size() >= expected.size(); }));
    EXPECT_EQ(keys_, expected);
}

TEST_F(ReaderWindowsOnX11, AClickedButtonLeavesTheKeysToThePanel) {
    ASSERT_NO_FATAL_FAILURE(showAndActivate());
    ReaderButton* playPause = nullptr;
    for (ReaderButton* button : view_->findChildren<ReaderButton*>()) {
        if (button->toolTip() == "Pause / play (space)") {
            playPause = button;
        }
    }
    ASSERT_NE(playPause, nullptr);
    const QPoint centre = playPause->mapToGlobal(playPause->rect().center());
    session_->run({"xdotool", "mousemove", std::to_string(centre.x()), std::to_string(centre.y()),
                   "click", "1"});
    // Playback is the proof that the click reached the button, so the Space below is tested after
    // a real click.
    ASSERT_TRUE(eventually([&] { return player_->isPlaying(); })) << "the click did not land";

    session_->run({"xdotool", "key", "space"});
    EXPECT_TRUE(eventually([&] { return !keys_.empty(); }));
    EXPECT_EQ(keys_, std::vector<std::uint16_t>{49});
    // Had the click moved the focus to the button, Space would have pressed it again and paused
    // the player.
    EXPECT_TRUE(player_->isPlaying()) << "Space pressed the button instead";
    EXPECT_EQ(QApplication::focusWidget(), panel_.get());
}

TEST_F(ReaderWindowsOnX11, NoticeAppearsWithoutTakingTheFocus) {
    ASSERT_NO_FATAL_FAILURE(showAndActivate());
    // Read before the notice exists, so that the same query afterwards shows whether the server's
    // active window changed.
    const std::string active = xprop({"-root", "_NET_ACTIVE_WINDOW"});
    QtEventLoop scheduler;
    showNotice("Select some text first", 5, scheduler, windowSystem_);
    NoticePanel* notice = currentNotice();
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(notice));

    // Override-redirect: the window manager neither manages nor focuses it, on any desktop.
    const std::string info = session_->run({"xwininfo", "-id", windowId(*notice)}).output;
    EXPECT_NE(info.find("Override Redirect State: yes"), std::string::npos) << info;
    EXPECT_NE(info.find("Map State: IsViewable"), std::string::npos) << info;
    EXPECT_EQ(xprop({"-root", "_NET_ACTIVE_WINDOW"}), active);
    // The line above asks the X server; this one asks Qt, which tracks activation on its own.
    EXPECT_EQ(QApplication::activeWindow(), panel_.get());
}

}  // namespace
}  // namespace quillmark
