/*
 * Runs a headless Wayland desktop (sway, KWin or GNOME Shell) shut off from the machine's own, and
 * lets a test type keys into it, list its windows, read its tray menu and take pictures of it.
 * `start` first makes the namespaces, with a sleeping holder process that keeps them alive, then a
 * session bus, then the desktop. `inside` turns a command into one that enters those namespaces as
 * the session's user with the variables in `environment_`, and `launch` (kept running) and `run`
 * (waited for) both go through it. `environment_` grows as parts come up, so a program sees just
 * what was known when it was started, and the order of the steps matters. Failures to start come
 * back as text with the collected logs, and an empty string means success. The destructor ends
 * what still runs in the network namespace before it lets the holder go.
 */
#include "tests/support/WaylandTestSession.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

namespace quillmark {
namespace {

using namespace std::chrono_literals;

/// The user and group the desktop and its programs run as: sway refuses to run as root; KWin
/// and GNOME Shell run as the user that made the namespaces (root).
std::pair<const char*, const char*> sessionUserOf(WaylandTestSession::Desktop desktop) {
    return desktop == WaylandTestSession::Desktop::sway ? std::pair{"nobody", "nogroup"}
                                                        : std::pair{"root", "root"};
}

/// Variables of the test's own environment that the session's programs keep.
constexpr const char* passedOn[] = {"PATH", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS",
                                    "QT_LOGGING_RULES"};

/// GNOME Shell's system bus, on which nothing runs: without one it does not start.
constexpr const char* systemBusConfig =
    R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=@SOCKET@</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

/// Debian's gnome-shell-extension-appindicator: the StatusNotifierItem host of GNOME's top bar.
constexpr const char* appIndicatorExtension = "ubuntu-appindicators@ubuntu.com";
// Both looked for in `missingToolsFor` and launched in `startGnome`. It is a full path because
// libexec folders are not on PATH.
constexpr const char* gnomeSettingsMediaKeys = "/usr/libexec/gsd-media-keys";

/// The value of a GVariant string as gdbus prints it in single quotes, its escapes undone.
std::string unquoted(std::string_view quoted) {
    // Dropping the backslash and keeping the next character is enough for JSON text, which writes
    // its control characters as escapes of its own: `a\\"b` becomes `a\"b`, still escaped for the
    // JSON parser. A lone backslash at the very end is kept.
    std::string text;
    for (std::size_t at = 0; at < quoted.size(); ++at) {
        if (quoted[at] == '\\' && at + 1 < quoted.size()) {
            ++at;
        }
        text += quoted[at];
    }
    return text;
}

// HEADLESS-1 is the name sway gives its first headless output, and 1280x800 is the size the other
// two desktops get as well. No key is bound here, so typed keys reach the focused window. With
// XWayland disabled, `startSway` has no DISPLAY to look for.
constexpr const char* swayConfig = R"(xwayland disable
output HEADLESS-1 resolution 1280x800 position 0 0 bg #305070 solid_color
default_border normal 2
focus_follows_mouse no
bar {
    position top
    status_command while date +%H:%M:%S; do sleep 1; done
    tray_output *
}
)";

// Best effort: when the user is unknown or the chown is refused, the path keeps its owner and the
// caller is not told.
void ownBy(const char* name, const std::filesystem::path& path) {
    const passwd* user = ::getpwnam(name);
    if (user != nullptr && ::chown(path.c_str(), user->pw_uid, user->pw_gid) != 0) {
        return;
    }
}

// A file that is missing or cannot be opened reads as empty. The polling loops below count on
// that, and so does `findXWayland`, since a process may end between being listed and being read.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

/// The network namespace of process `pid`, as /proc names it: every session has one of its own.
std::string networkNamespace(pid_t pid) {
    // The link's text looks like `net:[4026532000]`, and processes in one namespace have the same
    // text, so comparing strings is enough. With the error code, a process that has just ended
    // gives an empty string instead of an exception.
    std::error_code error;
    return std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/ns/net", error)
        .string();
}

/// The processes in the network namespace `ns`, but `except`.
std::vector<pid_t> processesIn(const std::string& ns, pid_t except) {
    // A snapshot: processes may start or end while /proc is walked, which is why the destructor
    // lists them again before the second signal. Matching by namespace also finds programs that
    // the session's own programs started, which `children_` does not hold.
    std::vector<pid_t> processes;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Processes are the entries of /proc whose names are all digits. Others, such as `self` or
        // `meminfo`, would make `std::stoi` throw.
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const pid_t pid = std::stoi(name);
        if (pid != except && networkNamespace(pid) == ns) {
            processes.push_back(pid);
        }
    }
    return processes;
}

// Walks the tree depth first and appends to `windows`. A container whose name is null is not
// recorded itself, but its children are still visited, so windows nested in splits are found at
// any depth.
void walkSwayTree(const nlohmann::json& node, std::vector<WaylandWindow>& windows) {
    const std::string type = node.value("type", "");
    if ((type == "con" || type == "floating_con") && node.contains("name") &&
        node["name"].is_string()) {
        // Native Wayland windows carry an `app_id`. For X11 windows sway gives null there and puts
        // the class in `window_properties`, hence the test for a string and not just for the key.
        WaylandWindow window;
        if (node.contains("app_id") && node["app_id"].is_string()) {
            window.appId = node["app_id"].get<std::string>();
        } else if (node.contains("window_properties")) {
            window.appId = node["window_properties"].value("class", "");
        }
        window.title = node["name"].get<std::string>();
        window.focused = node.value("focused", false);
        window.floating = type == "floating_con";
        window.width = node["rect"].value("width", 0);
        window.height = node["rect"].value("height", 0);
        windows.push_back(window);
    }
    // Sway keeps floating windows in a list apart from the tiled ones, so both must be followed at
    // every level.
    for (const char* children : {"nodes", "floating_nodes"}) {
        if (node.contains(children)) {
            for (const nlohmann::json& child : node[children]) {
                walkSwayTree(child, windows);
            }
        }
    }
}

}  // namespace

// Names what the machine lacks for this desktop, so that a test can tell before it starts a
// session. A program newly launched or run for a desktop belongs in its list here.
std::vector<std::string> WaylandTestSession::missingToolsFor(Desktop desktop) {
    switch (desktop) {
        case Desktop::sway:
            return missingTools({"unshare", "nsenter", "setpriv", "dbus-daemon", "gdbus", "sway",
                                 "swaymsg", "grim", "mousepad"});
        case Desktop::kwin:
            // The full paths match their uses: `startKwin` copies /usr/bin/kwin_wayland from that
            // very place.
            return missingTools({"unshare", "nsenter", "setpriv", "dbus-daemon", "gdbus",
                                 "/usr/bin/kwin_wayland", "Xwayland", "status-notifier-watcher",
                                 "gtk-sni-tray-standalone", "/usr/libexec/xdg-desktop-portal",
                                 "/usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde",
                                 "mousepad"});
        case Desktop::gnome: {
            std::vector<std::string> missing =
                missingTools({"unshare", "nsenter", "setpriv", "dbus-daemon", "gdbus", "gsettings",
                              "gnome-shell", "Xwayland", gnomeSettingsMediaKeys, "mousepad"});
            // The extension is a folder of scripts, not a program, so it is looked for by its
            // metadata file and reported by its folder.
            const std::filesystem::path extension =
                std::filesystem::path("/usr/share/gnome-shell/extensions") / appIndicatorExtension;
            if (!std::filesystem::exists(extension / "metadata.json")) {
                missing.push_back(extension.string());
            }
            return missing;
        }
    }
    // Reached only by a value outside the enumeration, since each desktop returns from its own
    // case.
    return {};
}

WaylandTestSession::WaylandTestSession() = default;

WaylandTestSession::~WaylandTestSession() {
    // `holder_` is set once the namespaces are up. Without one there is no namespace to search,
    // and just the children are ended.
    if (holder_ > 0) {
        // Read while the holder still lives: once it has gone, its link in /proc can no longer be
        // resolved and nothing could be matched against it.
        const std::string ns = networkNamespace(holder_);
        const std::vector<pid_t> processes = processesIn(ns, holder_);
        for (const pid_t pid : processes) {
            ::kill(pid, SIGTERM);
        }
        // Gives the programs up to two seconds to end by themselves. Whatever is left after that,
        // listed afresh, is killed outright.
        waitUntil([&] { return processesIn(ns, holder_).empty(); }, 2s);
        for (const pid_t pid : processesIn(ns, holder_)) {
            ::kill(pid, SIGKILL);
        }
    }
    while (!children_.empty()) {
        children_.pop_back();  // the holder, started first, ends last
    }
}

// Builds for example `nsenter -t 4711 -n -m -- setpriv --reuid=nobody --regid=nogroup
// --clear-groups -- env -i HOME=... swaymsg -t get_version`. The order is needed: entering the
// namespaces takes root's rights, so the switch of user comes after it, and `env -i` then drops
// the test's own variables. `holder_` must be set before this is called.
std::vector<std::string> WaylandTestSession::inside(
    const std::vector<std::string>& arguments,
    const std::map<std::string, std::string>& extra) const {
    std::vector<std::string> command{"nsenter", "-t", std::to_string(holder_), "-n"};
    // The fallback in `startNamespaces` unshares the network alone, so there is then no mount
    // namespace of the session's to enter.
    if (privateTmp_) {
        command.emplace_back("-m");
    }
    command.insert(command.end(),
                   {"--", "setpriv", std::string("--reuid=") + sessionUserOf(desktop_).first,
                    std::string("--regid=") + sessionUserOf(desktop_).second, "--clear-groups",
                    "--", "env", "-i"});
    // A copy, so that `extra` overrides or adds variables for this one command and leaves the
    // session's environment as it was.
    std::map<std::string, std::string> variables = environment_;
    for (const auto& [name, value] : extra) {
        variables[name] = value;
    }
    for (const auto& [name, value] : variables) {
        command.push_back(name);
        command.back().append("=").append(value);
    }
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

// Brings up what all three desktops share: the namespaces, the session's folders, its environment
// and its bus. Returns an empty string on success, otherwise what went wrong.
std::string WaylandTestSession::startNamespaces() {
    const std::filesystem::path& root = folder_.root();
    if (root.empty()) {
        return "no temporary folder";
    }
    // Mode 0711: a session that runs as another user must be able to pass through this folder to
    // the files below it, though it cannot list it.
    std::filesystem::permissions(root, std::filesystem::perms::owner_all |
                                           std::filesystem::perms::group_exec |
                                           std::filesystem::perms::others_exec);
    // A private tmpfs on /tmp that holds only the session's folder, at the same path, and the
    // project's source and build folders when they lie under /tmp too (a checkout there): the
    // session's programs run from them.
    const auto underTmp = [](const std::filesystem::path& folder) {
        // `/tmp/session` gives `session`, while `/home/me/src` gives `../home/me/src` and so an
        // empty path, meaning that the folder does not lie under /tmp.
        const std::filesystem::path relative = folder.lexically_relative("/tmp");
        return relative.empty() || relative.native().rfind("..", 0) == 0 ? std::filesystem::path()
                                                                         : relative;
    };
    // The new /tmp is put together on /mnt first, because the folders to be bound into it are
    // reached through the old one. `set -e` ends the script at the first failing mount, so the
    // marker file is not made and the wait below runs out.
    std::string script =
        "set -e\nmount -t tmpfs -o mode=1777 tmpfs /mnt\nmkdir -m 1777 /mnt/.X11-unix\n";
    if (!underTmp(root).empty()) {
        for (const std::filesystem::path& kept : {root, std::filesystem::path(QUILLMARK_SOURCE_DIR),
                                                  std::filesystem::path(QUILLMARK_BINARY_DIR)}) {
            if (const auto relative = underTmp(kept); !relative.empty()) {
                script += "mkdir -p '/mnt/" + relative.string() + "'\nmount --bind '" +
                          kept.string() + "' '/mnt/" + relative.string() + "'\n";
            }
        }
        // Moved last: from here on the old /tmp is covered, and just the folders bound above can
        // be reached at their former paths.
        script += "mount --move /mnt /tmp\n";
    }
    // The marker comes after every mount, so its presence means that they are done. It shows
    // outside because the session's folder is the same one on both sides. `exec` makes the
    // sleeping process take the shell's place, so the child's process id stays that of the
    // namespaces' holder.
    script += "touch '" + (root / "namespaces-ready").string() + "'\nexec sleep infinity\n";
    children_.emplace_back(
        spawnInGroup({"unshare", "-m", "-n", "--propagation", "private", "sh", "-c", script},
                     (root / "namespaces.log").string()));
    const auto ready = [&] { return std::filesystem::exists(root / "namespaces-ready"); };
    // Also remembers the outcome for `inside`, which enters the mount namespace only when this one
    // came up.
    privateTmp_ = waitUntil(ready, 10s);
    if (!privateTmp_) {
        // In a chroot, whose root is no mount point, the mounts' propagation cannot be made
        // private: a network namespace alone, with the chroot's own /tmp (XWayland then picks a
        // display number free there).
        children_.pop_back();
        // Problems with this folder are not reported here. It may well be there already, made by
        // another X server.
        std::error_code error;
        std::filesystem::create_directories("/tmp/.X11-unix", error);
        std::filesystem::permissions(
            "/tmp/.X11-unix", std::filesystem::perms::all | std::filesystem::perms::sticky_bit,
            error);
        children_.emplace_back(spawnInGroup(
            {"unshare", "-n", "sh", "-c",
             "touch '" + (root / "namespaces-ready").string() + "'; exec sleep infinity"},
            (root / "namespaces.log").string()));
        if (!waitUntil(ready, 10s)) {
            return "the namespaces did not come up:\n" + logs();
        }
    }
    // From here on `inside`, and with it `launch` and `run`, can be used, and the destructor
    // searches the namespace for processes.
    holder_ = children_.back().pid();
    // Parents are listed before what they hold, so that each folder is created and handed to the
    // session's user in its turn. `.config` alone would leave `home` belonging to the test's user.
    for (const char* folder : {"home", "home/.config", "run", "shots"}) {
        std::filesystem::create_directories(root / folder);
        ownBy(sessionUserOf(desktop_).first, root / folder);
    }
    // The runtime directory must be open to its owner alone: programs that use XDG_RUNTIME_DIR may
    // complain about or refuse any wider mode.
    std::filesystem::permissions(root / "run", std::filesystem::perms::owner_all);
    // Since `env -i` clears everything else, this is the whole environment the programs start
    // from. The memory backend keeps settings within each process and writes none to disk, and
    // NO_AT_BRIDGE keeps GTK programs from looking for an accessibility bus.
    environment_ = {{"HOME", home().string()},
                    {"XDG_CONFIG_HOME", (home() / ".config").string()},
                    {"XDG_RUNTIME_DIR", (root / "run").string()},
                    {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (root / "run/bus").string()},
                    {"XDG_SESSION_TYPE", "wayland"},
                    {"LANG", "C.UTF-8"},
                    {"NO_AT_BRIDGE", "1"},
                    {"GSETTINGS_BACKEND", "memory"}};
    for (const char* name : passedOn) {
        if (const char* value = std::getenv(name)) {
            environment_[name] = value;
        }
    }
    // `--nofork` keeps the daemon as the very process that was started, so it ends with the
    // session. Its socket file is waited for because what follows connects to it at once.
    launch({"dbus-daemon", "--session", "--address=" + environment_["DBUS_SESSION_BUS_ADDRESS"],
            "--nofork", "--nopidfile"});
    if (!waitUntil([&] { return std::filesystem::exists(root / "run/bus"); }, 10s)) {
        return "the session bus did not start:\n" + logs();
    }
    return {};
}

// `desktop_` is set before anything else because it decides which user owns the folders and runs
// the programs, from `startNamespaces` on. To be called once for a session.
std::string WaylandTestSession::start(Desktop desktop) {
    desktop_ = desktop;
    if (std::string error = startNamespaces(); !error.empty()) {
        return error;
    }
    switch (desktop) {
        case Desktop::sway:
            return startSway();
        case Desktop::kwin:
            return startKwin();
        case Desktop::gnome:
            return startGnome();
    }
    return "no such desktop";
}

// Programs that the bus starts on demand inherit the bus's environment, not `environment_`, so
// variables learnt after the bus came up must be handed to it. The argument is a GVariant
// dictionary such as `{'DISPLAY': ':0', 'QT_QPA_PLATFORM': 'xcb'}`. Values are put in unescaped,
// so they must hold no single quote or backslash.
bool WaylandTestSession::setActivationEnvironment(
    const std::map<std::string, std::string>& variables) {
    std::string dictionary;
    for (const auto& [name, value] : variables) {
        dictionary.append(dictionary.empty() ? "" : ", ").append("'").append(name);
        dictionary.append("': '").append(value).append("'");
    }
    return run({"gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                "/org/freedesktop/DBus", "--method",
                "org.freedesktop.DBus.UpdateActivationEnvironment", "{" + dictionary + "}"})
               .exitCode == 0;
}

// Order matters here: KWin first, then its displays in `environment_`, then the bus's environment,
// then the tray's watcher before its host, and the keyboard last, as it needs a running
// compositor.
std::string WaylandTestSession::startKwin() {
    // The desktop's environment for the portal that the bus starts, too.
    environment_["XDG_CURRENT_DESKTOP"] = "KDE";
    environment_["KDE_FULL_SESSION"] = "true";
    environment_["KDE_SESSION_VERSION"] = "5";
    // The copy keeps the file name, since `launch` names the log after it and `kwinScript` reads
    // `kwin_wayland.log`. Copying carries over the contents and the mode, but not file
    // capabilities that the installed program may have.
    const std::filesystem::path kwin = folder_.root() / "kwin_wayland";
    std::error_code error;
    std::filesystem::copy_file("/usr/bin/kwin_wayland", kwin, error);
    if (error) {
        return "cannot copy kwin_wayland: " + error.message();
    }
    // The logging rule makes the scripts' `print` show up in KWin's log, which is how `kwinScript`
    // gets its answers; it replaces any rule passed on from the test. The two permission variables
    // let the test's own programs use KWin's screenshots and fake input without being asked about.
    launch({kwin.string(), "--virtual", "--xwayland", "--socket", "wayland-quillmark", "--width",
            "1280", "--height", "800", "--no-lockscreen"},
           {{"KWIN_SCREENSHOT_NO_PERMISSION_CHECKS", "1"},
            {"KWIN_WAYLAND_NO_PERMISSION_CHECKS", "1"},
            {"QT_LOGGING_RULES", "kwin_scripting.debug=true"}});
    // Asks for the scripting object rather than just the bus name, because the steps below run
    // scripts through it.
    const bool up = waitUntil(
        [&] {
            return run({"gdbus", "introspect", "--session", "--dest", "org.kde.KWin",
                        "--object-path", "/Scripting"})
                       .exitCode == 0;
        },
        30s);
    if (!up) {
        return "KWin did not start:\n" + logs();
    }
    // Set only now, so that KWin itself starts without it and all programs after it find KWin's
    // display.
    environment_["WAYLAND_DISPLAY"] = "wayland-quillmark";
    if (!findXWayland(20s)) {
        return "KWin started no XWayland:\n" + logs();
    }
    // The KDE portal is a Qt 5 program: on XWayland, since Debian 12 gives Qt 5 no Wayland
    // plugin unless qtwayland5 is installed.
    if (!setActivationEnvironment({{"WAYLAND_DISPLAY", environment_["WAYLAND_DISPLAY"]},
                                   {"DISPLAY", environment_["DISPLAY"]},
                                   {"QT_QPA_PLATFORM", "xcb"},
                                   {"XDG_CURRENT_DESKTOP", "KDE"}})) {
        return "the bus's activation environment cannot be set";
    }
    // The host registers with the watcher, so the watcher gets up to ten seconds to appear on the
    // bus. The start goes on after that in either case.
    launch({"status-notifier-watcher"});
    waitUntil(
        [&] {
            return run({"gdbus", "introspect", "--session", "--dest",
                        "org.kde.StatusNotifierWatcher", "--object-path", "/StatusNotifierWatcher"})
                       .exitCode == 0;
        },
        10s);
    // DISPLAY is set by now as well, so GDK is told to use Wayland.
    launch({"gtk-sni-tray-standalone", "--no-strut"}, {{"GDK_BACKEND", "wayland"}});
    // The tray host's window at the bottom right, above the others.
    const bool placed = waitUntil(
        [&] {
            // The script is run again until the host's window exists, since it prints `placed`
            // only when it finds the window. In the 1280x800 output a window of 100x100 at 1180,
            // 700 ends exactly in the corner: 1180 + 100 = 1280 and 700 + 100 = 800.
            return !kwinScript(R"(
var list = workspace.clientList();
for (var i = 0; i < list.length; ++i) {
    if (list[i].resourceClass == "gtk-sni-tray-standalone") {
        list[i].frameGeometry = {x: 1180, y: 700, width: 100, height: 100};
        list[i].keepAbove = true;
        out("placed");
    }
})")
                        .empty();
        },
        20s);
    if (!placed) {
        return "the tray host did not show:\n" + logs();
    }
    return startKeyboard({QUILLMARK_TEST_KEYS});
}

// Reads the display from the command line of the running XWayland and stores it in `environment_`.
// Returns false, with the environment unchanged, when none shows up within `timeout`.
bool WaylandTestSession::findXWayland(std::chrono::milliseconds timeout) {
    // ":0" alone in a private /tmp; GNOME's comes with an authority file.
    return waitUntil(
        [&] {
            for (const pid_t pid : processesIn(networkNamespace(holder_), holder_)) {
                std::vector<std::string> arguments;
                // The kernel separates the arguments by NUL bytes, so `/usr/bin/Xwayland`, `:0`,
                // `-rootless` come out as three strings. A process that has ended gives an empty
                // text and thus no arguments.
                std::istringstream command(readFile("/proc/" + std::to_string(pid) + "/cmdline"));
                for (std::string argument; std::getline(command, argument, '\0');) {
                    arguments.push_back(argument);
                }
                // The display must be the first argument after the program. The size is tested
                // first, so that the two accesses after it stay within the list.
                if (arguments.size() < 2 || arguments[0] != "/usr/bin/Xwayland" ||
                    arguments[1].rfind(':', 0) != 0) {
                    continue;
                }
                environment_["DISPLAY"] = arguments[1];
                // The authority file is the argument that follows `-auth`. Where there is none,
                // XAUTHORITY stays unset.
                const auto auth = std::find(arguments.begin(), arguments.end(), "-auth");
                if (auth != arguments.end() && auth + 1 != arguments.end()) {
                    environment_["XAUTHORITY"] = *(auth + 1);
                }
                return true;
            }
            return false;
        },
        timeout);
}

// The settings are written before the Shell starts, so that it finds the extension enabled as it
// comes up. All later steps ask the Shell through `shellEval`.
std::string WaylandTestSession::startGnome() {
    environment_["XDG_CURRENT_DESKTOP"] = "GNOME";
    environment_["XDG_SESSION_DESKTOP"] = "gnome";
    // One settings store for the Shell, its settings daemon and the tests: dconf, which the
    // session bus starts, under the session's HOME.
    environment_.erase("GSETTINGS_BACKEND");
    const std::filesystem::path systemBus = folder_.root() / "run" / "system-bus";
    const std::filesystem::path systemConfig = folder_.root() / "system-bus.conf";
    std::string config = systemBusConfig;
    // The placeholder `@SOCKET@` is 8 characters long, and the path that takes its place is known
    // only at run time, since it lies in the session's folder.
    config.replace(config.find("@SOCKET@"), 8, systemBus.string());
    std::ofstream(systemConfig) << config;
    launch({"dbus-daemon", "--config-file=" + systemConfig.string(), "--nofork", "--nopidfile"});
    if (!waitUntil([&] { return std::filesystem::exists(systemBus); }, 10s)) {
        return "the stand-in system bus did not start:\n" + logs();
    }
    // Given to programs launched from here on. The session bus, already running, does not have it.
    environment_["DBUS_SYSTEM_BUS_ADDRESS"] = "unix:path=" + systemBus.string();
    if (!setGSetting("org.gnome.shell", "", "enabled-extensions",
                     std::string("['") + appIndicatorExtension + "']")) {
        return "the appindicator extension cannot be enabled:\n" + logs();
    }
    // In unsafe mode the Shell accepts `Eval` calls, which it otherwise refuses. `windows`,
    // `press` and `screenshot` rest on them on this desktop.
    launch({"gnome-shell", "--wayland", "--headless", "--virtual-monitor", "1280x800",
            "--wayland-display", "wayland-quillmark", "--unsafe-mode"});
    // An answer to the simplest script shows two things at once: that the Shell is on the bus and
    // that it evaluates scripts.
    if (!waitUntil([&] { return shellEval("1").has_value(); }, 30s)) {
        return "GNOME Shell did not start:\n" + logs();
    }
    environment_["WAYLAND_DISPLAY"] = "wayland-quillmark";
    if (!findXWayland(20s)) {
        return "GNOME Shell started no XWayland:\n" + logs();
    }
    // The Shell opens its overview once started up, and its search field takes every key typed.
    const bool desktopShown = waitUntil(
        [&] {
            // Hiding is asked for again at each poll, and the overview must be neither visible nor
            // in motion to count as closed. The expected text has quotes within it because
            // `shellEval` returns the value as JSON.
            return shellEval(R"(Main.layoutManager._startingUp ? 'starting' :
    (Main.overview.hide(), Main.overview.visible || Main.overview.animationInProgress ? 'overview'
                                                                                   : 'desktop'))") ==
                   "\"desktop\"";
        },
        20s);
    if (!desktopShown) {
        return "GNOME Shell's overview does not close:\n" + logs();
    }
    // A service counts as up once its object can be introspected. Returns false after 20 seconds
    // without that.
    const auto answers = [&](const char* service, const char* path) {
        return waitUntil(
            [&] {
                return run({"gdbus", "introspect", "--session", "--dest", service, "--object-path",
                            path})
                           .exitCode == 0;
            },
            20s);
    };
    if (!answers("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher")) {
        return "the appindicator extension hosts no tray:\n" + logs();
    }
    // The settings daemon's media keys run GNOME's custom keyboard shortcuts.
    launch({gnomeSettingsMediaKeys});
    if (!answers("org.gnome.SettingsDaemon.MediaKeys", "/org/gnome/SettingsDaemon/MediaKeys")) {
        return "the settings daemon's media keys did not start:\n" + logs();
    }
    return {};
}

// Returns the script's value as JSON text, so a string comes with its double quotes. Nothing is
// returned when the call fails or the Shell answers `(false, ...)`, as it does for a script that
// throws.
std::optional<std::string> WaylandTestSession::shellEval(const std::string& script) {
    const CommandResult result =
        run({"gdbus", "call", "--session", "--dest", "org.gnome.Shell", "--object-path",
             "/org/gnome/Shell", "--method", "org.gnome.Shell.Eval", script});
    // (true, 'JSON') when it ran, the JSON quoted as a GVariant string.
    static const std::regex answer(R"(^\(true, (['"])(.*)\1\)\s*$)");
    std::smatch parts;
    // GVariant prints a string in double quotes when it contains a single one, so the pattern
    // takes either kind and asks for the same one at the end.
    if (result.exitCode != 0 || !std::regex_match(result.output, parts, answer)) {
        return std::nullopt;
    }
    return unquoted(parts.str(2));
}

bool WaylandTestSession::setGSetting(const std::string& schema, const std::string& path,
                                     const std::string& key, const std::string& value) {
    // A schema that can be used at several places needs its path appended as `schema:path`; an
    // empty `path` means that the schema has a fixed one. `value` is GVariant text, so a string
    // needs quotes of its own, as in `'text'`.
    return run({"gsettings", "set", path.empty() ? schema : schema + ":" + path, key, value})
               .exitCode == 0;
}

// Gives the value as gsettings prints it, in GVariant text: a string still has its single quotes.
// Nothing is returned when the command fails, for instance for an unknown schema or key.
std::optional<std::string> WaylandTestSession::gsetting(const std::string& schema,
                                                        const std::string& path,
                                                        const std::string& key) {
    const CommandResult result =
        run({"gsettings", "get", path.empty() ? schema : schema + ":" + path, key});
    if (result.exitCode != 0) {
        return std::nullopt;
    }
    // The line break that ends the output is cut off, so that callers can compare the value
    // directly.
    std::string value = result.output;
    while (!value.empty() && (value.back() == '\n' || value.back() == ' ')) {
        value.pop_back();
    }
    return value;
}

// Runs JavaScript within KWin and returns what it passed to `out`, one entry for each line. A
// script has no way to return a value over the bus, so the lines travel through KWin's log. A
// failed call is not reported and shows as an empty result.
std::vector<std::string> WaylandTestSession::kwinScript(const std::string& script) {
    static int scripts = 0;
    // A tag such as `QMT4711x3` marks the lines of this one run, since the log keeps those of all
    // earlier scripts too. The counter makes it new for every call.
    const std::string tag = "QMT" + std::to_string(::getpid()) + "x" + std::to_string(++scripts);
    const std::filesystem::path file = folder_.root() / (tag + ".js");
    // The last line printed tells that the script ran to its end. When it throws before that, the
    // wait below lasts its full five seconds and the lines printed until then are returned.
    std::ofstream(file) << "function out(s) { print('" << tag << " ' + s); }\n"
                        << script << "\nprint('" << tag << " end');\n";
    ::chmod(file.c_str(), 0644);
    const std::vector<std::string> scripting{"gdbus",      "call",         "--session",
                                             "--dest",     "org.kde.KWin", "--object-path",
                                             "/Scripting", "--method"};
    auto call = [&](std::vector<std::string> rest) {
        std::vector<std::string> command = scripting;
        command.insert(command.end(), rest.begin(), rest.end());
        return run(command);
    };
    call({"org.kde.kwin.Scripting.loadScript", file.string(), tag});
    call({"org.kde.kwin.Scripting.start"});
    // The name that `launch` derives from the copied program in `startKwin`; the two must stay in
    // step.
    const std::filesystem::path log = folder_.root() / "kwin_wayland.log";
    waitUntil([&] { return readFile(log).find(tag + " end") != std::string::npos; }, 5s);
    // Unloaded only after the end mark or the timeout, so that a script still running is not cut
    // short.
    call({"org.kde.kwin.Scripting.unloadScript", tag});
    std::vector<std::string> lines;
    std::istringstream text(readFile(log));
    for (std::string line; std::getline(text, line);) {
        // The space after the tag keeps `QMT4711x1` from matching lines of `QMT4711x12`. In `js:
        // QMT4711x3 placed` the tag is found at 4 and is 9 long, so the text begins at 4 + 9 + 1 =
        // 14. Text that begins with `end` would be taken for the end mark, so scripts must not
        // pass any such to `out`.
        const std::size_t at = line.find(tag + " ");
        if (at != std::string::npos && line.find(tag + " end") == std::string::npos) {
            lines.push_back(line.substr(at + tag.size() + 1));
        }
    }
    return lines;
}

// Sway picks the names of its sockets itself, so they are found by looking into the runtime
// directory. The keyboard comes last, since it connects to the display found there.
std::string WaylandTestSession::startSway() {
    const std::filesystem::path config = folder_.root() / "sway.config";
    std::ofstream(config) << swayConfig;
    environment_["XDG_CURRENT_DESKTOP"] = "sway";
    // One virtual output, drawn in software and with no input devices, so that neither a graphics
    // card nor a seat is needed.
    launch({"sway", "-c", config.string()}, {{"WLR_BACKENDS", "headless"},
                                             {"WLR_RENDERER", "pixman"},
                                             {"WLR_LIBINPUT_NO_DEVICES", "1"},
                                             {"WLR_HEADLESS_OUTPUTS", "1"}});
    const std::filesystem::path runtime = folder_.root() / "run";
    std::filesystem::path socket;
    std::string display;
    const bool up = waitUntil(
        [&] {
            // The folder holds entries like `sway-ipc.65534.4711.sock`, `wayland-1` and
            // `wayland-1.lock`. The lock file begins like the display's socket and must be passed
            // over, or it could be taken for the display's name.
            for (const auto& entry : std::filesystem::directory_iterator(runtime)) {
                const std::string name = entry.path().filename().string();
                if (name.rfind("sway-ipc.", 0) == 0) {
                    socket = entry.path();
                } else if (name.rfind("wayland-", 0) == 0 && entry.path().extension() != ".lock") {
                    display = name;
                }
            }
            // Both are needed: one for swaymsg, the other for the session's programs. They may
            // appear in either order, so what one poll found is kept for the next.
            return !socket.empty() && !display.empty();
        },
        20s);
    if (!up) {
        return "sway did not start:\n" + logs();
    }
    environment_["SWAYSOCK"] = socket.string();
    environment_["WAYLAND_DISPLAY"] = display;
    // A socket file can exist before sway serves it, so a real request is made before the session
    // counts as started.
    const bool answering = waitUntil(
        [&] {
            return run({"swaymsg", "-t", "get_version"}).exitCode == 0;
        },
        10s);
    if (!answering) {
        return "sway does not answer on its socket:\n" + logs();
    }
    return startKeyboard({QUILLMARK_TEST_KEYS});
}

// Starts `program` with the FIFO and the answer file as its last two arguments. `press` later uses
// the same two files.
std::string WaylandTestSession::startKeyboard(const std::vector<std::string>& program) {
    // A FIFO the tests write lines of keys to, held open here so that the keyboard never reads
    // its end; the keyboard appends each line it has typed to keys-done.
    const std::filesystem::path fifo = folder_.root() / "keys";
    const std::filesystem::path done = folder_.root() / "keys-done";
    // The mode given to mkfifo is narrowed by the umask, so it is set once more. The keyboard runs
    // as the session's user, who may not be the one that creates the files.
    if (::mkfifo(fifo.c_str(), 0666) != 0 || ::chmod(fifo.c_str(), 0666) != 0) {
        return "no FIFO for the keyboard";
    }
    // Created before the keyboard starts, so that it only has to append to a file it may write to.
    std::ofstream(done).close();
    ::chmod(done.c_str(), 0666);
    // Opened for reading and writing, a FIFO on Linux does not wait for the other side. Opened for
    // writing alone it would block here, as the keyboard that reads it is not yet started.
    keysWriter_ = UniqueFd(::open(fifo.c_str(), O_RDWR | O_CLOEXEC));
    std::vector<std::string> command = program;
    command.insert(command.end(), {fifo.string(), done.string()});
    launch(command);
    std::ofstream(fifo, std::ios::app) << std::endl;  // no keys: answered once it is up
    // The keyboard answers even an empty line, with a line break, so any content means that it has
    // connected and reads its commands.
    const bool up = waitUntil([&] { return !readFile(done).empty(); }, 10s);
    return up ? std::string() : "the test keyboard did not start:\n" + logs();
}

// `relative` is a path below the session's home, and an existing file is overwritten. Call it
// after `start`, which makes the home folder and settles whose files these are.
void WaylandTestSession::writeHomeFile(const std::filesystem::path& relative,
                                       const std::string& content) {
    std::filesystem::path path = home();
    // Goes down one folder at a time, for `.config/app/file` first `.config` and then
    // `.config/app`, so that each one is handed to the session's user. Creating them in one call
    // would leave the new ones with the test's user, and programs could not write there.
    for (const auto& part : relative.parent_path()) {
        path /= part;
        std::filesystem::create_directories(path);
        ownBy(sessionUserOf(desktop_).first, path);
    }
    std::ofstream(home() / relative) << content;
    ownBy(sessionUserOf(desktop_).first, home() / relative);
}

// Follows the tray's chain on the bus: the watcher names an item, the item names its menu's
// object, and that object gives the layout. Nothing is returned while no item is registered or it
// has no menu, so a test can poll it. The first item listed is the one used.
std::optional<WaylandTestSession::TrayMenu> WaylandTestSession::trayMenu() {
    const CommandResult items = run(
        {"gdbus", "call", "--session", "--dest", "org.kde.StatusNotifierWatcher", "--object-path",
         "/StatusNotifierWatcher", "--method", "org.freedesktop.DBus.Properties.Get",
         "org.kde.StatusNotifierWatcher", "RegisteredStatusNotifierItems"});
    // (<['ORIGIN/PATH']>,): ORIGIN a bus name, PATH the item's object (the default one when a
    // watcher lists the bus name alone); GNOME's appindicator extension puts an '@' between them.
    std::smatch item;
    static const std::regex itemPattern(R"('([^'/@]+)@?(/[^']*)?')");
    // `':1.42@/org/item'` gives the name `:1.42` and the path `/org/item`. For `':1.42'` the
    // second group stays unmatched.
    if (!std::regex_search(items.output, item, itemPattern)) {
        return std::nullopt;
    }
    const std::string itemPath = item[2].matched ? std::string(item[2]) : "/StatusNotifierItem";
    TrayMenu menu{item[1], {}, {}};
    const CommandResult property = run(
        {"gdbus", "call", "--session", "--dest", menu.service, "--object-path", itemPath,
         "--method", "org.freedesktop.DBus.Properties.Get", "org.kde.StatusNotifierItem", "Menu"});
    std::smatch path;
    static const std::regex pathPattern(R"(objectpath '([^']+)')");
    if (!std::regex_search(property.output, path, pathPattern)) {
        return std::nullopt;
    }
    menu.path = path[1];
    // Parent 0 is the menu's root, depth -1 asks for all levels and the empty list for all
    // properties. The `--` keeps gdbus from reading -1 as an option.
    menu.layout =
        run({"gdbus", "call", "--session", "--dest", menu.service, "--object-path", menu.path,
             "--method", "com.canonical.dbusmenu.GetLayout", "--", "0", "-1", "[]"})
            .output;
    return menu;
}

// The labels in the order of the layout, submenus included. The list is empty both when there is
// no menu and when no entry has a label.
std::vector<std::string> WaylandTestSession::trayMenuLabels() {
    std::vector<std::string> labels;
    if (const std::optional<TrayMenu> menu = trayMenu()) {
        static const std::regex label(R"('label': <'([^']*)'>)");
        for (auto it = std::sregex_iterator(menu->layout.begin(), menu->layout.end(), label);
             it != std::sregex_iterator(); ++it) {
            labels.push_back((*it)[1]);
        }
    }
    return labels;
}

// Looks up the entry's number in a fresh layout and sends it a click. True means that the call was
// delivered, not that the program has finished acting on it.
bool WaylandTestSession::pickTrayMenuItem(const std::string& label) {
    const std::optional<TrayMenu> menu = trayMenu();
    std::smatch entry;
    // In `(3, {'label': <'Quit'>}` this captures 3. `[^}]*` stays within one entry's properties,
    // so a number is not joined with the label of a later entry. `label` becomes part of the
    // pattern, so characters with a meaning in regular expressions must come escaped.
    const std::regex labelled(R"(\((\d+), \{[^}]*'label': <')" + label + R"('>)");
    if (!menu || !std::regex_search(menu->layout, entry, labelled)) {
        return false;
    }
    return run({"gdbus", "call", "--session", "--dest", menu->service, "--object-path", menu->path,
                "--method", "com.canonical.dbusmenu.Event", "--", entry[1], "clicked", "<int32 0>",
                "0"})
               .exitCode == 0;
}

// Starts a program that runs until the session ends. New children go to the back of `children_`,
// and the destructor takes them from there, so the last one started is the first to end.
ChildProcess& WaylandTestSession::launch(const std::vector<std::string>& arguments,
                                         const std::map<std::string, std::string>& extra) {
    // Named after the program without its folder: /usr/libexec/gsd-media-keys logs to
    // `gsd-media-keys.log`. Programs of the same name share a log name. `logs` finds the files by
    // their extension.
    const auto log =
        folder_.root() / (std::filesystem::path(arguments.front()).filename().string() + ".log");
    children_.emplace_back(spawnInGroup(inside(arguments, extra), log.string()));
    return children_.back();
}

CommandResult WaylandTestSession::run(const std::vector<std::string>& arguments,
                                      std::chrono::milliseconds timeout) {
    // No extra variables: the command sees `environment_` as it stands at the time of the call, so
    // queries made during a start lack what is set later.
    return runToEnd(inside(arguments, {}), (folder_.root() / "commands.log").string(), timeout);
}

// Types a chord: the keys go down in the order given and come up in reverse, so modifiers named
// first are held throughout. `{"ctrl", "c"}` becomes `+29 +46 -46 -29`. Returns whether the keys
// were taken by the desktop, not whether a program has reacted.
bool WaylandTestSession::press(const std::vector<std::string>& keys) {
    static const std::map<std::string, int, std::less<>> evdevCodes{
        {"super", 125}, {"shift", 42}, {"ctrl", 29}, {"alt", 56},   {"Escape", 1}, {"a", 30},
        {"c", 46},      {"r", 19},     {"v", 47},    {"space", 57}, {"Right", 106}};
    std::string line;
    std::string releases;
    for (const std::string& key : keys) {
        const auto code = evdevCodes.find(key);
        // The whole line is built before anything is sent, so an unknown name types nothing at
        // all.
        if (code == evdevCodes.end()) {
            return false;
        }
        line.append("+").append(std::to_string(code->second)).append(" ");
        // Appended rather than `"-" + string`, which GCC 12 at -O3 takes for an overlapping
        // copy under -Wrestrict.
        std::string release("-");
        release.append(std::to_string(code->second)).append(" ");
        // Put in front of the earlier releases, which is what reverses their order.
        releases.insert(0, release);
    }
    line += releases;
    if (desktop_ == Desktop::gnome) {
        // A virtual keyboard of Clutter's, made in the Shell once, types each press and release.
        std::istringstream events(line);
        for (std::string event; events >> event;) {
            const bool pressed = event[0] == '+';
            // The device is kept on the Shell's `global` object, so later calls find it again. The
            // closing `1` gives the script a plain value to return.
            const std::string script =
                "const {Clutter, GLib} = imports.gi; if (!global._quillmarkKeys) "
                "global._quillmarkKeys = Clutter.get_default_backend().get_default_seat()"
                ".create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE); "
                "global._quillmarkKeys.notify_key(GLib.get_monotonic_time(), " +
                event.substr(1) + ", Clutter.KeyState." + (pressed ? "PRESSED" : "RELEASED") +
                "); 1";
            // Each event is a call of its own, so on failure the ones before it have already been
            // typed.
            if (!shellEval(script)) {
                return false;
            }
        }
        return true;
    }
    const std::filesystem::path done = folder_.root() / "keys-done";
    const auto linesDone = [&] {
        const std::string text = readFile(done);
        return std::count(text.begin(), text.end(), '\n');
    };
    // Counted before the line is written: the keyboard may answer at once, and a count taken
    // afterwards could already include that answer, leaving the wait to run out.
    const auto before = linesDone();
    // The line break matters, as the keyboard acts on complete lines, and `std::endl` also flushes
    // it into the FIFO.
    std::ofstream(folder_.root() / "keys", std::ios::app) << line << std::endl;
    return waitUntil([&] { return linesDone() > before; }, 10s);
}

// Asks the desktop anew at every call. An answer that cannot be read gives an empty list, which
// looks the same as a desktop without windows.
std::vector<WaylandWindow> WaylandTestSession::windows() {
    std::vector<WaylandWindow> found;
    if (desktop_ == Desktop::kwin) {
        for (const std::string& line : kwinScript(R"(
var list = workspace.clientList();
for (var i = 0; i < list.length; ++i) {
    var c = list[i];
    if (c.specialWindow || c.resourceClass == "gtk-sni-tray-standalone") continue;
    out(JSON.stringify({appId: String(c.resourceClass), title: String(c.caption),
        focused: workspace.activeClient === c, width: c.frameGeometry.width,
        height: c.frameGeometry.height}));
})")) {
            // Parsed without exceptions: a damaged line becomes a discarded value, which is no
            // object and is passed over.
            const nlohmann::json window = nlohmann::json::parse(line, nullptr, false);
            if (window.is_object()) {
                // The values follow the order of the struct's fields. The fixed `true` stands for
                // `floating`, which these two desktops' scripts do not report.
                found.push_back({window.value("appId", ""), window.value("title", ""),
                                 window.value("focused", false), true, window.value("width", 0),
                                 window.value("height", 0)});
            }
        }
        return found;
    }
    if (desktop_ == Desktop::gnome) {
        const std::optional<std::string> listed = shellEval(R"(JSON.stringify(
global.get_window_actors().map(a => a.meta_window).filter(w => w.get_wm_class() != 'Gnome-shell')
    .map(w => ({appId: String(w.get_wm_class()), title: String(w.get_title()),
                focused: w.has_focus(), width: w.get_frame_rect().width,
                height: w.get_frame_rect().height}))))");
        // The script's value is the JSON text of the list, itself given as a JSON string.
        const nlohmann::json text = nlohmann::json::parse(listed.value_or(""), nullptr, false);
        // Without an answer the empty string fails to parse, `text` is then no string, and the
        // loop below runs over an empty array.
        const nlohmann::json list =
            text.is_string() ? nlohmann::json::parse(text.get<std::string>(), nullptr, false)
                             : nlohmann::json();
        for (const nlohmann::json& window : list.is_array() ? list : nlohmann::json::array()) {
            found.push_back({window.value("appId", ""), window.value("title", ""),
                             window.value("focused", false), true, window.value("width", 0),
                             window.value("height", 0)});
        }
        return found;
    }
    const CommandResult tree = run({"swaymsg", "-r", "-t", "get_tree"});
    const nlohmann::json parsed = nlohmann::json::parse(tree.output, nullptr, false);
    // Output that is not JSON, as when swaymsg fails, leaves the list empty.
    if (!parsed.is_discarded()) {
        walkSwayTree(parsed, found);
    }
    return found;
}

// Takes one fresh listing and returns the first window marked as focused, or nothing when none is,
// for instance on an empty desktop.
std::optional<WaylandWindow> WaylandTestSession::focusedWindow() {
    for (const WaylandWindow& window : windows()) {
        if (window.focused) {
            return window;
        }
    }
    return std::nullopt;
}

bool WaylandTestSession::screenshot(const std::filesystem::path& path) {
    // The session's programs write to a folder of their own, as they may neither see `path` in
    // their private /tmp nor have the right to write there. The test's process then copies the
    // picture out.
    const std::filesystem::path shot = folder_.root() / "shots" / path.filename();
    if (desktop_ == Desktop::gnome) {
        std::error_code error;
        // A picture left from an earlier call with the same name would pass the check for
        // completeness before the new one is written.
        std::filesystem::remove(shot, error);
        const std::string script =
            "const {Shell, Gio} = imports.gi; let shot = new Shell.Screenshot(); let stream = "
            "Gio.File.new_for_path('" +
            shot.string() +
            "').replace(null, false, 0, null); shot.screenshot(false, stream, (o, result) => "
            "{ shot.screenshot_finish(result); stream.close(null); }); 1";
        // Written once the Shell has painted its next frame: whole when the PNG's last chunk
        // is there.
        const auto written = [&] {
            // A PNG ends with a 12-byte chunk: four zero bytes of length, `IEND` and a four-byte
            // checksum. The first 8 of these are compared, and the string needs its length given
            // because it begins with NULs. The size test keeps the subtraction from wrapping
            // around on a short file.
            const std::string png = readFile(shot);
            return png.size() > 12 &&
                   png.compare(png.size() - 12, 8, std::string("\0\0\0\0IEND", 8)) == 0;
        };
        if (!shellEval(script) || !waitUntil(written, 5s)) {
            return false;
        }
        std::filesystem::copy_file(shot, path, std::filesystem::copy_options::overwrite_existing,
                                   error);
        return !error;
    }
    // Both programs are waited for, so the file is complete when they exit with 0 and needs no
    // check of its contents.
    const std::vector<std::string> command =
        desktop_ == Desktop::kwin
            ? std::vector<std::string>{QUILLMARK_TEST_KWIN_SHOT, shot.string()}
            : std::vector<std::string>{"grim", shot.string()};
    if (run(command).exitCode != 0) {
        return false;
    }
    std::error_code error;
    std::filesystem::copy_file(shot, path, std::filesystem::copy_options::overwrite_existing,
                               error);
    return !error;
}

// Joins every log at the top of the session's folder, each under its file name, in whatever order
// the folder lists them. The start methods append this to their error texts, since the folder may
// be gone by the time a failure is read.
std::string WaylandTestSession::logs() const {
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.root())) {
        if (entry.path().extension() == ".log") {
            all += "--- " + entry.path().filename().string() + "\n" + readFile(entry.path());
        }
    }
    return all;
}

}  // namespace quillmark
