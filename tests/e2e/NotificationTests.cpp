// Desktop notifications on a whole desktop (xfwm4) with Debian's dunst as the notification
// server: a hotkey that another program holds is said in a notification as Quillmark starts,
// and the notification's action opens the settings.

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/x11/X11Connection.hpp"
#include "tests/e2e/QuillmarkDesktop.hpp"

namespace quillmark {
namespace {

using namespace std::chrono_literals;

/// R's X11 key code, and Super+Shift as X11 writes it.
constexpr xcb_keycode_t x11KeyR = 27;
constexpr std::uint16_t superShift = XCB_MOD_MASK_4 | XCB_MOD_MASK_SHIFT;

class NotificationsOnDesktop : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto missing = missingTools({"dunst", "dunstctl"});
        ASSERT_TRUE(missing.empty()) << "missing tool: " << missing.front();
        ASSERT_EQ(desktop_.start(X11TestSession::WindowManager::xfwm4), "");
        // Waited for by its name's owner: asking dunst itself (dunstctl) before it holds the
        // name would have the bus start a dunst of its own, which takes the name and prints
        // nothing.
        const pid_t dunst = desktop_.session().launch({"dunst", "-print"}).pid();
        ASSERT_TRUE(waitUntil(
            [&] {
                return desktop_.session().busNameOwner("org.freedesktop.Notifications") == dunst;
            },
            deadline))
            << desktop_.logs();
        desktop_.storePreferences(R"({"hasSeenTour": true})");
    }

    void TearDown() override {
        if (HasFailure()) {
            std::cerr << desktop_.logs() << desktop_.keepScreenshot() << "\n";
        }
    }

    std::string dunstLog() {
        std::ifstream file(desktop_.session().folder() / "dunst.log");
        std::stringstream content;
        content << file.rdbuf();
        return content.str();
    }

    QuillmarkDesktop desktop_;
};

TEST_F(NotificationsOnDesktop, AHotkeyHeldElsewhereIsNotifiedAtStartAndOpensTheSettings) {
    // Another program holds Super+Shift+R, as a desktop's own keyboard shortcut would.
    const auto other = X11Connection::open();
    ASSERT_TRUE(other);
    const XcbReply<xcb_generic_error_t> grabError(xcb_request_check(
        other->get(), xcb_grab_key_checked(other->get(), 0, other->root(), superShift, x11KeyR,
                                           XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));
    ASSERT_FALSE(grabError);

    ASSERT_TRUE(desktop_.startQuillmark()) << desktop_.logs();
    ASSERT_TRUE(waitUntil(
        [&] { return dunstLog().find("appname: 'Quillmark'") != std::string::npos; }, deadline))
        << "no notification";
    const std::string shown = dunstLog();
    EXPECT_NE(shown.find("summary: 'Quillmark’s hotkey is taken'"), std::string::npos) << shown;
    EXPECT_NE(shown.find("body: 'Super+Shift+R is in use by another application."),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find("icon: 'quillmark'"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\"default\": \"Open settings\""), std::string::npos) << shown;
    EXPECT_EQ(desktop_.session().run({"dunstctl", "count", "displayed"}).output, "1\n");

    ASSERT_EQ(desktop_.session().run({"dunstctl", "action", "0"}).exitCode, 0);
    std::optional<ScreenWindow> settings;
    EXPECT_TRUE(waitUntil(
        [&] { return (settings = desktop_.windowTitled("Quillmark Settings")).has_value(); },
        deadline))
        << "the action opens no settings window";
    ASSERT_TRUE(settings);
    // The window carries the program's icon, not the generic one: _NET_WM_ICON holds images.
    const CommandResult icon = desktop_.session().run(
        {"xprop", "-id", std::to_string(settings->id), "_NET_WM_ICON", "WM_CLASS"});
    EXPECT_NE(icon.output.find("_NET_WM_ICON(CARDINAL) = \tIcon (32 x 32)"), std::string::npos)
        << icon.output.substr(0, 300);
    EXPECT_NE(icon.output.find("Icon (128 x 128)"), std::string::npos);
}

}  // namespace
}  // namespace quillmark
