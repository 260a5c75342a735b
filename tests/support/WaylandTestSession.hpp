#pragma once

// A private headless Wayland desktop for one test: sway, KWin or GNOME Shell in mount and
// network namespaces of their own (a private /tmp, so that XWayland's display and sockets meet
// no other job's), with a D-Bus session and a temporary HOME and runtime folder; the programs of
// the test run inside it, and every process in it ends with it. Needs root (the namespaces).

#include <sys/types.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/UniqueFd.hpp"
#include "tests/support/TemporaryFolder.hpp"
#include "tests/support/X11TestSession.hpp"

namespace quillmark {

/// One window as the compositor lists it.
struct WaylandWindow {
    std::string appId;  ///< the Wayland app id (or X11 class)
    std::string title;
    bool focused = false;
    bool floating = false;  ///< not tiled: every window on a desktop that does not tile
    int width = 0;
    int height = 0;
};

class WaylandTestSession {
  public:
    enum class Desktop { sway, kwin, gnome };

    /// The programs that `start(desktop)` and the session's tools need.
    static std::vector<std::string> missingToolsFor(Desktop desktop);

    WaylandTestSession();
    WaylandTestSession(const WaylandTestSession&) = delete;
    WaylandTestSession& operator=(const WaylandTestSession&) = delete;
    /// Ends every process of the namespaces and removes the folders.
    ~WaylandTestSession();

    /// Brings the desktop up on one 1280x800 output, with its panel and tray (on GNOME the
    /// appindicator extension, with the settings daemon's media keys for its custom shortcuts).
    /// Empty on success, else what failed.
    std::string start(Desktop desktop);

    const std::filesystem::path& folder() const { return folder_.root(); }
    /// The session user's HOME (its preferences under .config/quillmark).
    std::filesystem::path home() const { return folder_.root() / "home"; }

    /// Writes `content` to `relative` under HOME, for the session's user (the stored
    /// preferences: ".config/quillmark/defaults.json").
    void writeHomeFile(const std::filesystem::path& relative, const std::string& content);

    /// Starts a program in the session, as the session's user with its environment plus
    /// `extra`; its output goes to a log named after it in the session's folder.
    ChildProcess& launch(const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& extra = {});
    /// Runs a command in the session to its end (or `timeout`), collecting its output.
    CommandResult run(const std::vector<std::string>& arguments,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10));

    /// Types through the desktop's own input route, as a keyboard plugged in would: `keys`
    /// ("super", "shift", "ctrl", "alt", "a", "c", "r", "v", "space", "Escape", "Right") pressed in
    /// order, then released in the reverse order. False for a key off that list.
    bool press(const std::vector<std::string>& keys);

    /// The windows the compositor manages now.
    std::vector<WaylandWindow> windows();
    /// The window with the keyboard focus, if any.
    std::optional<WaylandWindow> focusedWindow();

    /// The labels of the menu of the tray icon that the StatusNotifierItem watcher lists (the
    /// only one), as the tray host reads them; empty without one.
    std::vector<std::string> trayMenuLabels();
    /// Picks the item labelled `label` in that menu, as the tray host does on a click
    /// (dbusmenu's "clicked" event); false when there is no such item.
    bool pickTrayMenuItem(const std::string& label);

    /// A screenshot of the whole output through the compositor, as a PNG at `path`.
    bool screenshot(const std::filesystem::path& path);

    /// Sets a GSettings key in the session's store (GNOME: dconf, which the Shell and the
    /// settings daemon read), `value` in GVariant's text form; false when it fails.
    bool setGSetting(const std::string& schema, const std::string& path, const std::string& key,
                     const std::string& value);
    /// A GSettings key's value in GVariant's text form; none when it cannot be read.
    std::optional<std::string> gsetting(const std::string& schema, const std::string& path,
                                        const std::string& key);

    /// The session's logs, for a failure message.
    std::string logs() const;

  private:
    /// `arguments` as run inside the namespaces, as the session's user, in its environment.
    std::vector<std::string> inside(const std::vector<std::string>& arguments,
                                    const std::map<std::string, std::string>& extra) const;
    std::string startNamespaces();
    std::string startSway();
    std::string startKwin();
    std::string startGnome();
    /// XWayland's display and authority file as the compositor started it, into the
    /// environment; false when it has not started within `timeout`.
    bool findXWayland(std::chrono::milliseconds timeout);
    /// Evaluates `script` in GNOME Shell (its unsafe mode's Eval) and returns the value it
    /// gives, as JSON text; none when the Shell does not answer or the script fails.
    std::optional<std::string> shellEval(const std::string& script);
    /// Runs `script` in KWin (its scripting over D-Bus) and returns what it print()ed, each
    /// line once, read from KWin's log.
    std::vector<std::string> kwinScript(const std::string& script);
    /// Sets variables of the bus's activation environment, for the services it starts (the
    /// desktop portal).
    bool setActivationEnvironment(const std::map<std::string, std::string>& variables);
    /// Starts `program` as the session's keyboard, reading lines of keys from a FIFO.
    std::string startKeyboard(const std::vector<std::string>& program);
    /// The tray icon's bus name and menu object, and the menu's layout as gdbus prints it.
    struct TrayMenu {
        std::string service;
        std::string path;
        std::string layout;
    };
    std::optional<TrayMenu> trayMenu();

    TemporaryFolder folder_{"quillmark-wayland"};
    Desktop desktop_ = Desktop::sway;
    pid_t holder_ = -1;
    bool privateTmp_ = false;  ///< a mount namespace of its own too, with a private /tmp
    std::map<std::string, std::string> environment_;
    std::deque<ChildProcess> children_;
    UniqueFd keysWriter_;  ///< keeps the keyboard's FIFO open, so that it never ends
};

/// A desktop's name, for the names of test cases.
inline const char* desktopName(WaylandTestSession::Desktop desktop) {
    switch (desktop) {
        case WaylandTestSession::Desktop::sway:
            return "sway";
        case WaylandTestSession::Desktop::kwin:
            return "kwin";
        case WaylandTestSession::Desktop::gnome:
            break;
    }
    return "gnome";
}

}  // namespace quillmark
