// Whole Wayland desktops, each headless in namespaces of its own, with Quillmark on Qt's Wayland
// plugin: a Wayland-native editor (mousepad on GDK's Wayland backend) holds a selected paragraph,
// the hotkey is pressed through the desktop's own input route, the panel shows the paragraph with
// its red focus letter and has the focus, the log counts its words, Escape gives the focus back
// to the editor, "Read clipboard" from the tray's menu reads what the editor copied, the tray
// shows the icon, and the editor's text is never touched.

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/wayland/GnomeKeybindings.hpp"
#include "platform/wayland/SwayBindings.hpp"
#include "tests/e2e/ScreenPixels.hpp"
#include "tests/support/RunProgram.hpp"
#include "tests/support/WaylandTestSession.hpp"

namespace quillmark {
namespace {

using namespace std::chrono_literals;

constexpr const char* paragraph =
    "Quillmark reads this paragraph on a Wayland desktop. It holds enough words for a reading "
    "to start at once when the hotkey is pressed over the editor.";
constexpr int paragraphWords = 27;

/// Where each desktop's tray shows its icons on a 1280x800 output.
QRect trayAreaOf(WaylandTestSession::Desktop desktop, QSize screen) {
    switch (desktop) {
        case WaylandTestSession::Desktop::sway:
            return {screen.width() - 40, 0, 40, 24};  // swaybar, at the top right
        case WaylandTestSession::Desktop::kwin:
            return {1180, 700, 100, 100};  // the tray host's window, placed there
        case WaylandTestSession::Desktop::gnome:
            return {screen.width() - 140, 0, 140, 32};  // the top bar's right end
    }
    return {};
}

/// GSettings as the session's programs see them.
GSettingsAccess gsettingsOf(WaylandTestSession& session) {
    return {[&session](const std::string& schema, const std::string& path, const std::string& key) {
                return session.gsetting(schema, path, key);
            },
            [&session](const std::string& schema, const std::string& path, const std::string& key,
                       const std::string& value) {
                return session.setGSetting(schema, path, key, value);
            }};
}

/// Why sway, which refuses to run as root and so runs as nobody here, cannot show Quillmark on
/// this machine: no /dev/shm for its buffers (a bare chroot), or a build nobody may run (a
/// checkout in root's home); empty when it can.
std::string whySwayCannotRunQuillmark() {
    if (!std::filesystem::is_directory("/dev/shm")) {
        return "no /dev/shm for sway's buffers";
    }
    const auto result = testing::runProgram(
        "/usr/bin/setpriv", {"--reuid=nobody", "--regid=nogroup", "--clear-groups", "--",
                             "/usr/bin/test", "-x", QUILLMARK_PROGRAM});
    return result.exitCode == 0 ? std::string()
                                : std::string("nobody may not run ") + QUILLMARK_PROGRAM;
}

class WaylandDesktopTest : public ::testing::TestWithParam<WaylandTestSession::Desktop> {
  protected:
    void SetUp() override {
        const auto missing = WaylandTestSession::missingToolsFor(GetParam());
        ASSERT_TRUE(missing.empty()) << "missing: " << missing.front();
        if (GetParam() == WaylandTestSession::Desktop::sway) {
            if (const std::string why = whySwayCannotRunQuillmark(); !why.empty()) {
                GTEST_SKIP() << "sway cannot run here: " << why;
            }
        }
        const std::string error = session_.start(GetParam());
        ASSERT_TRUE(error.empty()) << error;
        sample_ = session_.home() / "paragraph.txt";
        session_.writeHomeFile("paragraph.txt", std::string(paragraph) + "\n");
        session_.writeHomeFile(".config/quillmark/defaults.json", R"({"hasSeenTour": true})");
    }

    std::string quillmarkLog() const {
        std::ifstream file(session_.folder() / "quillmark.log");
        std::stringstream content;
        content << file.rdbuf();
        return content.str();
    }

    /// The focused window once its app id is `appId`; nothing if it never is.
    std::optional<WaylandWindow> waitForFocus(const std::string& appId) {
        std::optional<WaylandWindow> focused;
        const bool found = waitUntil(
            [&] {
                focused = session_.focusedWindow();
                return focused && focused->appId == appId;
            },
            20s);
        return found ? focused : std::nullopt;
    }

    /// A screenshot, kept in the session's folder under `name`.
    QImage screenshot(const std::string& name) {
        const std::filesystem::path path = session_.folder() / name;
        return session_.screenshot(path) ? QImage(QString::fromStdString(path.string())) : QImage();
    }

    /// Whether `shot` shows the reader: its dark body with a red focus letter in it (once the
    /// lead-in has passed).
    static bool showsThePanel(const QImage& shot) {
        const QRect screen(0, 0, shot.width(), shot.height());
        const auto body = boundsOf(shot, screen, isBodyColour);
        const auto red = body ? boundsOf(shot, *body, isFocusRed) : std::nullopt;
        return body && body->width() > 400 && red && red->width() >= 3;
    }

    /// With QUILLMARK_KEEP_SESSION naming a folder, a failed test leaves its screenshots and
    /// logs there.
    void TearDown() override {
        if (HasFailure() && std::getenv("QUILLMARK_KEEP_SESSION") != nullptr) {
            for (const auto& entry : std::filesystem::directory_iterator(session_.folder())) {
                if (entry.is_regular_file()) {
                    std::filesystem::copy(entry.path(), std::getenv("QUILLMARK_KEEP_SESSION"),
                                          std::filesystem::copy_options::overwrite_existing);
                }
            }
        }
    }

    WaylandTestSession session_;
    std::filesystem::path sample_;
};

TEST_P(WaylandDesktopTest, TheHotkeyReadsTheEditorsSelectionAndTheFocusComesBack) {
    session_.launch({"mousepad", sample_.string()}, {{"GDK_BACKEND", "wayland"}});
    const std::optional<WaylandWindow> editor = waitForFocus("mousepad");
    ASSERT_TRUE(editor) << session_.logs();
    ASSERT_TRUE(session_.press({"ctrl", "a"}));  // the paragraph selected
    const QImage before = screenshot("before.png");

    if (GetParam() == WaylandTestSession::Desktop::gnome) {
        // What "Add to GNOME's keyboard shortcuts" writes, through the same writer.
        ASSERT_TRUE(addCustomKeybinding(gsettingsOf(session_), triggerCommand(QUILLMARK_PROGRAM),
                                        "<Super><Shift>r"));
    }
    ChildProcess& quillmark = session_.launch({QUILLMARK_PROGRAM});
    const auto hasMenu = [&] {
        const std::vector<std::string> labels = session_.trayMenuLabels();
        return std::find(labels.begin(), labels.end(), "Read clipboard") != labels.end();
    };
    ASSERT_TRUE(waitUntil(hasMenu, 20s)) << "the tray host lists the icon with its menu\n"
                                         << session_.logs();
    EXPECT_NE(quillmarkLog().find("Wayland session on"), std::string::npos) << quillmarkLog();
    // The icon in the panel's tray, at its right end: it was not there before.
    const QImage withIcon = screenshot("tray.png");
    const QRect trayArea = trayAreaOf(GetParam(), withIcon.size());
    EXPECT_FALSE(sameArea(before, withIcon, trayArea)) << "no icon in the tray";
    ASSERT_TRUE(waitForFocus("mousepad")) << "starting takes no focus";

    // The hotkey: the panel over the editor, with the focus, floating at its fixed size.
    ASSERT_TRUE(session_.press({"super", "shift", "r"}));
    const std::optional<WaylandWindow> panel = waitForFocus("quillmark");
    ASSERT_TRUE(panel) << quillmarkLog();
    EXPECT_TRUE(panel->floating);
    EXPECT_EQ(quillmarkLog().find("selection from"), quillmarkLog().rfind("selection from"));
    EXPECT_NE(
        quillmarkLog().find(": " + std::to_string(paragraphWords) + " words via accessibility"),
        std::string::npos)
        << quillmarkLog();
    EXPECT_TRUE(waitUntil([&] { return showsThePanel(screenshot("panel.png")); }, 10s));

    ASSERT_TRUE(session_.press({"Escape"}));
    const std::optional<WaylandWindow> back = waitForFocus("mousepad");
    ASSERT_TRUE(back) << "the focus back on the editor";
    EXPECT_EQ(back->title, editor->title) << "nothing typed into the editor (no \"R\")";

    // "Read clipboard" from the tray's menu, with the editor focused: its copy, read.
    ASSERT_TRUE(session_.press({"ctrl", "c"}));
    ASSERT_TRUE(session_.pickTrayMenuItem("Read clipboard"));
    ASSERT_TRUE(waitForFocus("quillmark")) << quillmarkLog();
    EXPECT_TRUE(waitUntil([&] { return showsThePanel(screenshot("clipboard.png")); }, 10s));
    ASSERT_TRUE(session_.press({"Escape"}));
    const std::optional<WaylandWindow> again = waitForFocus("mousepad");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->title, editor->title);
    EXPECT_TRUE(quillmark.running());
}

/// GNOME without XWayland (no DISPLAY for Quillmark): no route reads the selection or the
/// clipboard without the focus, so the panel shows first and reads them once it has it.
class WaylandFocusedReadTest : public WaylandDesktopTest {};

TEST_P(WaylandFocusedReadTest, ThePanelShownFirstReadsTheSelectionAndTheClipboardWithTheFocus) {
    session_.launch({"mousepad", sample_.string()}, {{"GDK_BACKEND", "wayland"}});
    const std::optional<WaylandWindow> editor = waitForFocus("mousepad");
    ASSERT_TRUE(editor) << session_.logs();
    ASSERT_TRUE(session_.press({"ctrl", "a"}));
    ASSERT_TRUE(addCustomKeybinding(gsettingsOf(session_), triggerCommand(QUILLMARK_PROGRAM),
                                    "<Super><Shift>r"));
    ChildProcess& quillmark =
        session_.launch({QUILLMARK_PROGRAM}, {{"DISPLAY", ""}, {"XAUTHORITY", ""}});
    ASSERT_TRUE(waitUntil([&] { return !session_.trayMenuLabels().empty(); }, 20s))
        << quillmarkLog();
    EXPECT_NE(quillmarkLog().find("the selection and the clipboard read once the panel has the "
                                  "focus, the hotkey"),
              std::string::npos)
        << quillmarkLog();

    ASSERT_TRUE(session_.press({"super", "shift", "r"}));
    ASSERT_TRUE(waitForFocus("quillmark")) << quillmarkLog();
    EXPECT_TRUE(waitUntil([&] { return showsThePanel(screenshot("panel.png")); }, 10s));
    EXPECT_NE(quillmarkLog().find(": " + std::to_string(paragraphWords) + " words via focus"),
              std::string::npos)
        << quillmarkLog();
    ASSERT_TRUE(session_.press({"Escape"}));
    ASSERT_TRUE(waitForFocus("mousepad"));

    ASSERT_TRUE(session_.press({"ctrl", "c"}));
    ASSERT_TRUE(session_.pickTrayMenuItem("Read clipboard"));
    ASSERT_TRUE(waitForFocus("quillmark")) << quillmarkLog();
    EXPECT_TRUE(waitUntil([&] { return showsThePanel(screenshot("clipboard.png")); }, 10s));
    ASSERT_TRUE(session_.press({"Escape"}));
    ASSERT_TRUE(waitForFocus("mousepad"));

    // Nothing selected: the panel says so in itself, then closes and the editor has the focus.
    ASSERT_TRUE(session_.press({"Right"}));
    ASSERT_TRUE(session_.press({"super", "shift", "r"}));
    EXPECT_TRUE(waitUntil(
        [&] { return quillmarkLog().find("nothing selected with the focus") != std::string::npos; },
        10s))
        << quillmarkLog();
    const std::optional<WaylandWindow> back = waitForFocus("mousepad");
    ASSERT_TRUE(back) << "the panel closes after its notice";
    EXPECT_EQ(back->title, editor->title) << "nothing typed into the editor (no \"R\")";
    EXPECT_TRUE(quillmark.running());
}

INSTANTIATE_TEST_SUITE_P(Gnome, WaylandFocusedReadTest,
                         ::testing::Values(WaylandTestSession::Desktop::gnome),
                         [](const auto& info) { return desktopName(info.param); });

INSTANTIATE_TEST_SUITE_P(Desktops, WaylandDesktopTest,
                         ::testing::Values(WaylandTestSession::Desktop::sway,
                                           WaylandTestSession::Desktop::kwin,
                                           WaylandTestSession::Desktop::gnome),
                         [](const auto& info) { return desktopName(info.param); });

}  // namespace
}  // namespace quillmark
