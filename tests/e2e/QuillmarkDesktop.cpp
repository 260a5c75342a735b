/*
 * Runs a whole desktop for the end-to-end tests and plays the person at it: programs are launched
 * in a session, input goes through xdotool, and results are read back from the window tree, window
 * properties and Quillmark's log. start() comes first, as it brings up the session and the
 * connection the window queries use. Starting a tray records its kind in tray_, which decides how
 * the icon is found and how often choose() may click it. Steps that take time are polled until a
 * deadline, and failures come back as a text, false or an empty value.
 */
#include "tests/e2e/QuillmarkDesktop.hpp"

#include <stdlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "platform/x11/SelectionReader.hpp"

namespace quillmark {
namespace {

using namespace std::chrono_literals;

// A file that does not exist yet reads as an empty string, so the log can be polled before
// anything is written to it.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

/// xrandr's monitor geometry: "W/mmW x H/mmH + X + Y".
std::string monitorGeometry(const QRect& monitor) {
    // An 800 by 600 monitor at (800, 0) becomes "800/100x600/100+800+0"; the physical size is a
    // fixed 100 mm each way.
    return std::to_string(monitor.width()) + "/100x" + std::to_string(monitor.height()) + "/100+" +
           std::to_string(monitor.x()) + "+" + std::to_string(monitor.y());
}

}  // namespace

// Returns an empty string on success, otherwise the reason, and stops at the first step that
// fails.
std::string QuillmarkDesktop::start(X11TestSession::WindowManager windowManager,
                                    X11TestSession::Accessibility accessibility) {
    // The test process's own Qt reads the offscreen platform; Quillmark must not inherit it.
    ::unsetenv("QT_QPA_PLATFORM");
    // Checked before anything is launched, so that a missing program is named here and does not
    // show up later as a timeout.
    if (const auto missing = missingTools(
            {"Xvfb", "dbus-daemon", "dbus-send", "openbox", "xfwm4", "trayer",
             "status-notifier-watcher", "gtk-sni-tray-standalone", "mousepad", "featherpad",
             "xterm", "xrandr", "xdotool", "xclip", imageMagickImport, imageMagickConvert});
        !missing.empty()) {
        return "missing tool: " + missing.front();
    }
    if (auto error = session_.start(windowManager, accessibility); !error.empty()) {
        return error;
    }
    // Opened only once the session runs, since it connects to the session's server.
    connection_ = X11Connection::open();
    if (!connection_) {
        return "no connection to the session's server";
    }
    // One virtual screen is split into two monitors. The screen's only output goes to the left
    // one; "none" lets the right one exist without an output. The pointer then goes to its home,
    // where each click also starts.
    const auto split = {
        std::vector<std::string>{"xrandr", "--setmonitor", "left", monitorGeometry(leftMonitor),
                                 "screen"},
        std::vector<std::string>{"xrandr", "--setmonitor", "right", monitorGeometry(rightMonitor),
                                 "none"},
        std::vector<std::string>{"xdotool", "mousemove", std::to_string(pointerHome.x()),
                                 std::to_string(pointerHome.y())},
    };
    for (const auto& command : split) {
        if (session_.run(command).exitCode != 0) {
            return command.front() + " failed:\n" + logs();
        }
    }
    return {};
}

// Replaces the whole file, so anything stored earlier is gone.
void QuillmarkDesktop::storePreferences(const std::string& json) {
    const auto folder = session_.folder() / "home/.config/quillmark";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "defaults.json") << json << "\n";
}

std::string QuillmarkDesktop::storedPreferences() const {
    return readAll(session_.folder() / "home/.config/quillmark/defaults.json");
}

// Ready means that the socket named after the display exists: display ":99" gives
// "quillmark-99.socket". The wait also ends when the process dies, so running() is asked once more
// to tell the two apart. DISPLAY and XDG_RUNTIME_DIR must be set by then.
bool QuillmarkDesktop::startQuillmark() {
    quillmark_ = &session_.launch({QUILLMARK_PROGRAM});
    const char* display = std::getenv("DISPLAY");
    const auto socket = std::filesystem::path(std::getenv("XDG_RUNTIME_DIR")) /
                        ("quillmark-" + std::string(display).substr(1) + ".socket");
    return waitUntil([&] { return std::filesystem::exists(socket) || !quillmark_->running(); },
                     deadline) &&
           quillmark_->running();
}

// Searches the log from its beginning on each call, so lines from before the caller's last step
// match too.
std::vector<std::string> QuillmarkDesktop::logLines(std::string_view text) const {
    std::istringstream log(logSince(0));
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) {
        if (line.find(text) != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

// `from` is a byte offset, as logSize() gives it. At or past the end the result is empty; substr
// alone would throw past the end.
std::string QuillmarkDesktop::logSince(std::size_t from) const {
    const std::string log = readAll(session_.folder() / "quillmark.log");
    return from < log.size() ? log.substr(from) : std::string();
}

std::size_t QuillmarkDesktop::logSize() const {
    return readAll(session_.folder() / "quillmark.log").size();
}

bool QuillmarkDesktop::startXEmbedTray() {
    session_.launch({"trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                     "--height", "24", "--SetDockType", "true"});
    tray_ = Tray::xembed;
    return waitUntil(
        [&] { return !X11WindowTree(*connection_).find(WindowKey::instance, "trayer").empty(); },
        deadline);
}

bool QuillmarkDesktop::startStatusNotifierTray() {
    // Returns the raw reply of dbus-send, in which callers look for the typed value; while nobody
    // owns the name there is no such value.
    const auto watcher = [&](const char* property) {
        return session_
            .run({"dbus-send", "--session", "--print-reply", "--dest=org.kde.StatusNotifierWatcher",
                  "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties.Get",
                  "string:org.kde.StatusNotifierWatcher", std::string("string:") + property})
            .output;
    };
    session_.launch({"status-notifier-watcher"});
    // The watcher must answer on the bus before the host starts, because the host registers with
    // it.
    if (!waitUntil([&] { return watcher("ProtocolVersion").find("int32") != std::string::npos; },
                   deadline)) {
        return false;
    }
    session_.launch({"gtk-sni-tray-standalone", "--top"});
    tray_ = Tray::statusNotifier;
    return waitUntil(
        [&] {
            // Only a registered host shows icons, so its process running is not enough.
            return watcher("IsStatusNotifierHostRegistered").find("boolean true") !=
                   std::string::npos;
        },
        deadline);
}

// Gives nothing while the icon is not there yet, so tests can poll it.
std::optional<QPoint> QuillmarkDesktop::trayIconCentre() {
    switch (tray_) {
        case Tray::none:
            return std::nullopt;
        case Tray::xembed:
            // Our icon window, embedded in trayer's panel.
            for (const ScreenWindow& window : quillmarkWindows()) {
                // Small both ways: this leaves out Quillmark's menu, reader panel and other large
                // windows.
                if (window.frame.width() < 64 && window.frame.height() < 64) {
                    return window.frame.center();
                }
            }
            return std::nullopt;
        case Tray::statusNotifier: {
            // The host draws the icons itself, square, from its left end; ours is the only one.
            for (const ScreenWindow& host :
                 shownWindows(WindowKey::instance, "gtk-sni-tray-standalone")) {
                const QRect& bar = host.frame;
                // Takes the middle of the first square: a bar of 300 by 24 at (0, 0) gives (12,
                // 12).
                if (bar.width() > bar.height()) {
                    return QPoint(bar.x() + bar.height() / 2, bar.y() + bar.height() / 2);
                }
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Told by shape alone: taller than an icon, and narrower than the reader panel, which is 680 wide.
bool QuillmarkDesktop::menuOnScreen() {
    for (const ScreenWindow& window : quillmarkWindows()) {
        if (window.frame.height() > 100 && window.frame.width() < 400) {
            return true;
        }
    }
    return false;
}

// Returns an empty string on success. A menu that is already open is used without a click.
std::string QuillmarkDesktop::choose(MenuItem item) {
    // WORKAROUND: gtk-sni-tray-standalone asks for the activation on the button's press, so our
    // menu grabs the pointer before the host has seen the release, and now and then the host
    // lets the next click pass without asking (the item never hears of it). A person clicks
    // again; so does the test, on that host only. Goes when the host activates on the release.
    const int clicks = tray_ == Tray::statusNotifier ? 3 : 1;
    for (int click = 0; click < clicks && !menuOnScreen(); ++click) {
        // Looked up afresh: a tray may move its icons as it lays itself out.
        const std::optional<QPoint> icon = trayIconCentre();
        if (!icon) {
            return "no icon in the tray";
        }
        if (!this->click(*icon)) {
            return "the click on the icon failed";
        }
        // The result is not needed, as the loop's condition and the check below look again. With
        // three clicks the first two wait 5 s each and the last one the full deadline.
        waitUntil([&] { return menuOnScreen(); }, click + 1 < clicks ? 5s : deadline);
    }
    if (!menuOnScreen()) {
        return "no menu";
    }
    // The item's number is the count of Down presses: 2 means Down twice, then Return. The enum
    // must therefore follow the menu's order.
    for (int press = 0; press < static_cast<int>(item); ++press) {
        if (!key("Down")) {
            return "xdotool failed";
        }
    }
    return key("Return") ? std::string() : "xdotool failed";
}

std::uint32_t QuillmarkDesktop::startEditor(const std::string& program, const std::string& file) {
    return startInFront({program, file});
}

// Returns the window's id, or 0 if no matching window became active in time. The first argument
// must be text found in the program's WM_CLASS, so a bare name and not a path.
std::uint32_t QuillmarkDesktop::startInFront(const std::vector<std::string>& arguments) {
    const std::string& program = arguments.front();
    session_.launch(arguments);
    std::uint32_t editor = 0;
    waitUntil(
        [&] {
            const std::uint32_t active = activeWindow();
            if (active == 0) {
                return false;
            }
            // WM_CLASS holds the instance and the class names, and the search covers both, minding
            // case. Another program's window still in front does not match, so the wait goes on.
            const auto classes = connection_->property(active, XCB_ATOM_WM_CLASS);
            if (classes && classes->bytes.find(program) != std::string::npos) {
                editor = active;
            }
            return editor != 0;
        },
        deadline);
    return editor;
}

std::string QuillmarkDesktop::writeFile(const std::string& name, std::string_view text) {
    const auto path = session_.folder() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

// Returns 0 when the property is absent or too short, as before the window manager has set it.
std::uint32_t QuillmarkDesktop::activeWindow() {
    const auto active =
        connection_->property(connection_->root(), connection_->atom("_NET_ACTIVE_WINDOW"));
    std::uint32_t window = 0;
    if (active && active->bytes.size() >= sizeof window) {
        std::memcpy(&window, active->bytes.data(), sizeof window);
    }
    return window;
}

bool QuillmarkDesktop::inFront(const TestClipboardProgram& program) {
    // Without the test for XCB_WINDOW_NONE, which is 0, a program with no window would count as in
    // front whenever no window is active.
    return program.ready() && program.topLevel() != XCB_WINDOW_NONE &&
           activeWindow() == program.topLevel();
}

bool QuillmarkDesktop::clearSelection(std::string_view selection) {
    // XCB_CURRENT_TIME makes the server use its own time, so the request is not ignored as older
    // than the last change of owner.
    xcb_set_selection_owner(connection_->get(), XCB_WINDOW_NONE, connection_->atom(selection),
                            XCB_CURRENT_TIME);
    return waitUntil([&] { return selectionOwner(selection) == XCB_WINDOW_NONE; }, deadline);
}

xcb_window_t QuillmarkDesktop::selectionOwner(std::string_view selection) {
    // Qualified, because the plain name would find this method and hide the free function.
    return quillmark::selectionOwner(*connection_, connection_->atom(selection));
}

// Has a time limit because xclip waits for the selection's owner to answer.
CommandResult QuillmarkDesktop::clipboardAs(const std::string& target) {
    return session_.run({"xclip", "-o", "-selection", "clipboard", "-t", target}, deadline);
}

std::vector<ScreenWindow> QuillmarkDesktop::shownWindows(WindowKey key, const std::string& value) {
    std::vector<ScreenWindow> windows;
    for (const ShownWindow& shown : X11WindowTree(*connection_).findShown(key, value)) {
        windows.push_back({shown.id, QRect(shown.at.x, shown.at.y, shown.at.width, shown.at.height),
                           shown.at.overrideRedirect});
    }
    return windows;
}

std::vector<ScreenWindow> QuillmarkDesktop::quillmarkWindows() {
    return shownWindows(WindowKey::instance, "quillmark");
}

// Recognised by its exact size of 680 by 280, which must change together with the panel's.
std::optional<ScreenWindow> QuillmarkDesktop::readerPanel() {
    for (const ScreenWindow& window : quillmarkWindows()) {
        if (window.frame.size() == QSize(680, 280)) {
            return window;
        }
    }
    return std::nullopt;
}

// When several windows share the title, the first one found is returned.
std::optional<ScreenWindow> QuillmarkDesktop::windowTitled(const std::string& title) {
    const auto windows = shownWindows(WindowKey::title, title);
    if (windows.empty()) {
        return std::nullopt;
    }
    return windows.front();
}

// The part of the monitor that panels leave free, or all of it when no work area is published. A
// monitor of 800 by 600 at (800, 0) with a work area of 1600 by 576 at (0, 24) gives 800 by 576 at
// (800, 24).
QRect QuillmarkDesktop::visibleFrame(const QRect& monitor) {
    const auto area =
        connection_->property(connection_->root(), connection_->atom("_NET_WORKAREA"));
    if (!area || area->bytes.size() < 16) {
        return monitor;
    }
    // Four 32-bit values, x, y, width and height, make the 16 bytes checked above; later desktops'
    // areas are not read.
    std::uint32_t values[4];
    std::memcpy(values, area->bytes.data(), sizeof values);
    const QRect workArea(static_cast<int>(values[0]), static_cast<int>(values[1]),
                         static_cast<int>(values[2]), static_cast<int>(values[3]));
    return monitor.intersected(workArea);
}

// A failed capture gives a null image. The fixed format lets callers read pixels the same way
// whatever the PNG held.
QImage QuillmarkDesktop::screenshot() {
    const CommandResult shot =
        session_.run({std::string(imageMagickImport), "-window", "root", "png:-"}, deadline);
    QImage image;
    if (shot.exitCode == 0) {
        image.loadFromData(reinterpret_cast<const uchar*>(shot.output.data()),
                           static_cast<int>(shot.output.size()), "PNG");
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

std::string QuillmarkDesktop::keepScreenshot() {
    // Beside the session's folder, not in it: /tmp/abc gives /tmp/abc-failure.png.
    const auto path =
        session_.folder().parent_path() / (session_.folder().filename().string() + "-failure.png");
    return screenshot().save(QString::fromStdString(path.string()))
               ? "the screen at the failure: " + path.string()
               : std::string("no screenshot of the failure");
}

// True means only that xdotool ran without an error; whether a program reacted has to be waited
// for.
bool QuillmarkDesktop::key(const std::string& chord) {
    return session_.run({"xdotool", "key", chord}).exitCode == 0;
}

bool QuillmarkDesktop::click(QPoint at) {
    // Clicks closer together read as a double click to the toolkits, which a person's separate
    // clicks are not.
    std::this_thread::sleep_until(lastClick_ + clickSpacing);
    // Taken before xdotool runs, so the spacing counts from the start of this click; the sleep
    // above returns at once when enough time has passed.
    lastClick_ = std::chrono::steady_clock::now();
    // From the pointer's home, as a hand comes to the place, so that the window there sees the
    // pointer enter before the click.
    return session_
               .run({"xdotool", "mousemove", std::to_string(pointerHome.x()),
                     std::to_string(pointerHome.y()), "mousemove", std::to_string(at.x()),
                     std::to_string(at.y()), "click", "1"})
               .exitCode == 0;
}

}  // namespace quillmark
