#pragma once

// A private X11 desktop for one test: its own Xvfb on a free display, a D-Bus session, a window
// manager when asked, and a temporary HOME and XDG folders, all stopped and removed afterwards.

#include <sys/types.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/TemporaryFolder.hpp"

namespace quillmark {

class X11Connection;

/// A child process in a process group of its own; the group is ended when this is destroyed.
class ChildProcess {
  public:
    ChildProcess() = default;
    explicit ChildProcess(pid_t pid) : pid_(pid) {}
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { stop(); }

    pid_t pid() const { return pid_; }
    /// False once the process has exited (it is reaped then).
    bool running();
    /// The exit status once it has exited normally, else -1.
    int exitCode() const { return exitCode_; }
    /// SIGTERM to the group, SIGKILL after a grace period; waits for the process.
    void stop();

  private:
    pid_t pid_ = -1;
    bool exited_ = false;
    int exitCode_ = -1;
};

/// What a command printed on its standard output, and how it ended (-1: killed at the timeout).
struct CommandResult {
    int exitCode = -1;
    std::string output;
};

/// Starts `arguments` (the program looked up on PATH) in a process group of its own, standard
/// input from /dev/null, standard error appended to `log` (or dropped when it is empty), standard
/// output to `output` when given, else to the log; -1 when it cannot be started.
pid_t spawnInGroup(const std::vector<std::string>& arguments, const std::string& log,
                   int output = -1);

/// Runs `arguments` to its end (or `timeout`, when its group is ended), collecting its standard
/// output; its standard error is appended to `log`.
CommandResult runToEnd(const std::vector<std::string>& arguments, const std::string& log,
                       std::chrono::milliseconds timeout);

/// The names in `tools` that are not programs on PATH (or, given as paths, not programs).
std::vector<std::string> missingTools(std::initializer_list<std::string_view> tools);

/// Polls `condition` every 20 ms until it holds or `timeout` has passed.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

class X11TestSession {
  public:
    enum class WindowManager { none, openbox, xfwm4 };
    /// on: an accessibility bus (at-spi2-core's launcher, with its toolkit setting on), and
    /// the programs started after it join it.
    enum class Accessibility { off, on };
    /// at-spi2-core's program that starts the accessibility bus, for `missingTools`.
    static constexpr std::string_view accessibilityBusLauncher = "/usr/libexec/at-spi-bus-launcher";

    X11TestSession();
    X11TestSession(const X11TestSession&) = delete;
    X11TestSession& operator=(const X11TestSession&) = delete;
    /// Stops every program it started, the X server last, and removes the folders.
    ~X11TestSession();

    /// Starts the server, the bus, the accessibility bus when asked and the window manager and
    /// points this process's DISPLAY, HOME, XDG folders and bus address at them. Empty on
    /// success, else what failed.
    std::string start(WindowManager windowManager,
                      Accessibility accessibility = Accessibility::off);

    /// The screen the server starts with, as Xvfb writes it ("1280x800x24" unless set before
    /// `start`).
    void setScreen(std::string geometry) { screen_ = std::move(geometry); }

    const std::filesystem::path& folder() const { return folder_.root(); }

    /// Starts a program in the session; its output goes to a log in the session's folder.
    ChildProcess& launch(const std::vector<std::string>& arguments);

    /// Runs a command to its end (or `timeout`), collecting its standard output.
    CommandResult run(const std::vector<std::string>& arguments,
                      std::chrono::milliseconds timeout = std::chrono::seconds(5));

    /// The process that owns `name` on the session's bus, if one does. Asking starts no service
    /// for the name, where asking the name itself would have the bus start its own.
    std::optional<pid_t> busNameOwner(std::string_view name);

    /// The processes that run `program` on this session's display, wherever they were started
    /// from (exited ones not yet reaped are not counted).
    std::vector<pid_t> processesOf(const std::filesystem::path& program) const;

    /// Ends the X server now, as a session's end does; the other programs stay.
    void stopServer() { server_.stop(); }

    /// The session's logs, for a failure message.
    std::string logs() const;

  private:
    std::string startServer();
    std::string startBus();
    std::string startAccessibilityBus();
    std::string startWindowManager(WindowManager windowManager);
    /// Whether the window manager manages a window mapped now, within a bound.
    static bool managesWindows(X11Connection& connection);

    TemporaryFolder folder_{"quillmark-x11"};  // removed after the programs have ended
    std::deque<ChildProcess> children_;        // references stay valid as it grows
    ChildProcess server_;
    std::string screen_ = "1280x800x24";
    /// TMPDIR as it was before `start` changed it ("": unset).
    std::optional<std::string> temporaryBefore_;
};

/// A window manager's name, for the names of test cases.
inline const char* windowManagerName(X11TestSession::WindowManager windowManager) {
    switch (windowManager) {
        case X11TestSession::WindowManager::none:
            return "none";
        case X11TestSession::WindowManager::openbox:
            return "openbox";
        case X11TestSession::WindowManager::xfwm4:
            break;
    }
    return "xfwm4";
}

}  // namespace quillmark
