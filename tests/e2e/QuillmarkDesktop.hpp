#pragma once

// A private desktop with the quillmark program on it, as a person has one: an X server split
// into two monitors, a window manager, a tray, an editor nobody here wrote, and the tools that
// work it (xdotool, ImageMagick's import).

#include <QImage>
#include <QRect>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/x11/X11Connection.hpp"
#include "tests/support/TestClipboardPrograms.hpp"
#include "tests/support/X11TestSession.hpp"
#include "tests/support/X11WindowTree.hpp"

namespace quillmark {

/// ImageMagick's own programs (PATH may put look-alikes of the same names first).
inline constexpr std::string_view imageMagickConvert = "/usr/bin/convert";
inline constexpr std::string_view imageMagickImport = "/usr/bin/import";

/// Generous: a deadline only ever ends a wait that has already failed.
inline constexpr std::chrono::seconds deadline{20};

/// A window on screen.
struct ScreenWindow {
    std::uint32_t id = 0;
    QRect frame;  ///< in root coordinates
    bool overrideRedirect = false;
};

/// The items of the tray menu, as the number of Down presses that reach each from a freshly
/// opened menu ("Read selection" is 1; the dividers are skipped).
enum class MenuItem { readClipboard = 2, readFile = 3, recent = 4, settings = 6, quit = 8 };

class QuillmarkDesktop {
  public:
    /// The monitors the screen is split into: Quillmark's windows go on the one holding the
    /// pointer, which the tests keep on the right one.
    static constexpr QRect leftMonitor{0, 0, 400, 800};
    static constexpr QRect rightMonitor{400, 0, 880, 800};
    static constexpr QPoint pointerHome{840, 700};

    /// Starts the session under `windowManager` (with the accessibility bus when asked),
    /// splits the screen and moves the pointer home. Empty on success, else what failed.
    std::string start(
        X11TestSession::WindowManager windowManager,
        X11TestSession::Accessibility accessibility = X11TestSession::Accessibility::off);

    X11TestSession& session() { return session_; }
    /// The session's logs, for a failure message.
    std::string logs() const { return session_.logs(); }

    /// The stored preferences Quillmark starts with (a JSON object).
    void storePreferences(const std::string& json);
    /// The stored preferences as they are now.
    std::string storedPreferences() const;

    /// Starts Quillmark and waits until it answers on its socket; false if it never did.
    bool startQuillmark();
    ChildProcess& quillmark() { return *quillmark_; }
    /// Lines of Quillmark's standard error that hold `text`.
    std::vector<std::string> logLines(std::string_view text) const;
    /// Quillmark's standard error from byte `from` on.
    std::string logSince(std::size_t from) const;
    std::size_t logSize() const;

    /// An XEmbed tray (trayer) at the top right; false if it never mapped.
    bool startXEmbedTray();
    /// A StatusNotifierWatcher with a host registered (gtk-sni-tray-standalone at the top
    /// left); false if either never came.
    bool startStatusNotifierTray();
    /// Where to click Quillmark's icon in the tray that runs, once it is there.
    std::optional<QPoint> trayIconCentre();
    /// Whether Quillmark's tray menu is open.
    bool menuOnScreen();
    /// Opens the tray menu with a click on the icon and picks `item` with the keyboard; empty
    /// on success, else what failed.
    std::string choose(MenuItem item);

    /// Starts `program` on `file` and waits until its window is the active one; its id, or 0.
    std::uint32_t startEditor(const std::string& program, const std::string& file);
    /// Starts the program of `arguments` and waits until a window whose class holds the
    /// program's name is the active one; its id, or 0.
    std::uint32_t startInFront(const std::vector<std::string>& arguments);
    /// A file in the session's folder holding `text`.
    std::string writeFile(const std::string& name, std::string_view text);

    /// The window _NET_ACTIVE_WINDOW names, or 0.
    std::uint32_t activeWindow();
    /// Whether `program` owns its selection and its window is the active one.
    bool inFront(const TestClipboardProgram& program);
    /// Leaves `selection` without an owner.
    bool clearSelection(std::string_view selection);
    /// The window that owns `selection`, or none.
    xcb_window_t selectionOwner(std::string_view selection);
    /// What `xclip -o` prints for the clipboard as `target`.
    CommandResult clipboardAs(const std::string& target);

    /// Quillmark's mapped windows.
    std::vector<ScreenWindow> quillmarkWindows();
    /// The reader panel (Quillmark's 680 × 280 window) on screen, if any.
    std::optional<ScreenWindow> readerPanel();
    /// The visible window titled `title`, if any.
    std::optional<ScreenWindow> windowTitled(const std::string& title);

    /// What a monitor leaves to windows: its part of _NET_WORKAREA.
    QRect visibleFrame(const QRect& monitor);

    /// The whole screen as ImageMagick's import sees it (null on failure).
    QImage screenshot();
    /// Saves the screen for a person to look at after a failure; says where.
    std::string keepScreenshot();

    /// xdotool: keys typed into the focused window, the pointer moved and clicked.
    bool key(const std::string& chord);
    bool click(QPoint at);

  private:
    /// The windows on screen whose `key` is `value`.
    std::vector<ScreenWindow> shownWindows(WindowKey key, const std::string& value);

    X11TestSession session_;
    std::unique_ptr<X11Connection> connection_;
    ChildProcess* quillmark_ = nullptr;  ///< owned by the session
    static constexpr std::chrono::seconds clickSpacing{1};
    std::chrono::steady_clock::time_point lastClick_;
    enum class Tray { none, xembed, statusNotifier } tray_ = Tray::none;
};

}  // namespace quillmark
