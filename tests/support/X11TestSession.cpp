/*
 * Builds a throwaway X11 desktop out of child processes and takes it down again. `start` creates
 * the session's folders, points this process's environment at them, then brings up the server, the
 * bus, the accessibility bus if asked for and the window manager; later programs find earlier ones
 * through variables that spawned programs inherit. `spawn` makes the processes, `ChildProcess`
 * owns and ends their groups, and `waitUntil` is the polling loop behind the readiness checks.
 * Startup errors travel as strings, empty for success. The environment belongs to the whole
 * process, so sessions of one process must follow one another, not overlap.
 */
#include "tests/support/X11TestSession.hpp"
#include "tests/support/Pipe.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <utility>

#include "platform/x11/SelectionReader.hpp"
#include "platform/x11/X11Connection.hpp"

extern char** environ;

namespace quillmark {
namespace {

using namespace std::chrono_literals;

/// Where a spawned program's standard streams go.
struct Streams {
    std::string log;   ///< stdout and stderr appended here, unless `output` is given
    int output = -1;   ///< a pipe for stdout
    int extraFd = -1;  ///< passed to the program as descriptor 3
};

// Returns the child's pid, or -1 when it could not be started. The file actions run in the child
// in the order they are added here, so a descriptor must be opened before a later action
// duplicates it.
pid_t spawn(const std::vector<std::string>& arguments, const Streams& streams) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const std::string log = streams.log.empty() ? "/dev/null" : streams.log;
    // Appending lets several programs or successive commands share one log without overwriting
    // each other's lines.
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (streams.output >= 0) {
        posix_spawn_file_actions_adddup2(&actions, streams.output, 1);
    } else {
        // Duplicating descriptor 2, opened just above, gives both streams one open file, so their
        // output stays in the order it was written.
        posix_spawn_file_actions_adddup2(&actions, 2, 1);
    }
    if (streams.extraFd >= 0) {
        // The 3 matches the `-displayfd 3` and `--print-address=3` arguments that `startServer`
        // and `startBus` pass.
        posix_spawn_file_actions_adddup2(&actions, streams.extraFd, 3);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Group 0 makes the child the leader of a new group whose id is its own pid, which is what
    // lets `stop` signal `-pid_`. The signal mask survives an exec, so without the empty one a
    // child of a thread that blocks SIGTERM would sit through `stop`'s grace period.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);

    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const auto& argument : arguments) {
        // The pointers borrow from `arguments`, which outlives the call; the cast is there for the
        // C signature, which does not write through them.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    // The call returns an error number instead of setting errno, and the pid is unspecified after
    // a failure, hence the reset to -1. Passing `environ` hands over whatever `setenv` has changed
    // so far.
    if (posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

/// One line that a program writes on a pipe, within `timeout`.
std::string readLine(int fd, std::chrono::milliseconds timeout) {
    // One deadline covers the whole line, so a program that trickles out bytes cannot extend the
    // wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string line;
    // A pipe may deliver a line in pieces: "9" and then "9\n" are joined to give "99".
    while (line.find('\n') == std::string::npos) {
        // Rounding up keeps the last fraction of a millisecond: 0.4 ms left becomes a 1 ms poll,
        // where truncation would give 0 and end the wait early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
            return {};
        }
        char buffer[256];
        const auto count = ::read(fd, buffer, sizeof buffer);
        // Zero means that the last write end was closed, normally because the program died. The
        // callers close their own copy first so that this is noticed at once rather than at the
        // timeout.
        if (count <= 0) {
            return {};
        }
        line.append(buffer, static_cast<std::size_t>(count));
    }
    return line.substr(0, line.find('\n'));
}

}  // namespace

// The source is left with pid -1, so its destructor's `stop` returns at once and the group keeps
// running under the new owner.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), exited_(other.exited_), exitCode_(other.exitCode_) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        // The group owned so far is ended before its pid is overwritten; otherwise nothing would
        // stop or reap it.
        stop();
        pid_ = std::exchange(other.pid_, -1);
        exited_ = other.exited_;
        exitCode_ = other.exitCode_;
    }
    return *this;
}

bool ChildProcess::running() {
    // Once the process has been reaped its pid may be reused, so the remembered result is returned
    // instead of waiting on it again.
    if (pid_ <= 0 || exited_) {
        return false;
    }
    int status = 0;
    const pid_t waited = ::waitpid(pid_, &status, WNOHANG);
    // A negative result means there is no such child left to wait for; it counts as exited, with
    // code -1. A process that calls exit(3) yields 3, and one ended by a signal yields -1.
    if (waited == pid_ || waited < 0) {
        exited_ = true;
        exitCode_ = waited == pid_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return !exited_;
}

// Calling this again does nothing, because the pid is cleared at the end. The exit code stays
// readable afterwards.
void ChildProcess::stop() {
    if (pid_ <= 0) {
        return;
    }
    ::kill(-pid_, SIGTERM);
    // `running` reaps the process as soon as it has exited, so the blocking wait below is reached
    // only when it outlived the two seconds. SIGKILL cannot be caught, which lets that wait do
    // without a timeout.
    if (running() && !waitUntil([this] { return !running(); }, 2s)) {
        ::kill(-pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    ::kill(-pid_, SIGKILL);  // whatever the program left behind in its group
    pid_ = -1;
}

// The caller owns the returned pid: nothing here reaps or ends it unless it is put into a
// `ChildProcess`.
pid_t spawnInGroup(const std::vector<std::string>& arguments, const std::string& log, int output) {
    return spawn(arguments, {log, output, -1});
}

CommandResult runToEnd(const std::vector<std::string>& arguments, const std::string& log,
                       std::chrono::milliseconds timeout) {
    Pipe output(false);
    // The child has an owner from the start, so the early returns below end its group too. With
    // pid -1 the owner does nothing.
    ChildProcess child(spawn(arguments, {log, output.writeEnd(), -1}));
    // Our copy of the write end has to go, or the read loop would never see the end of the output.
    output.closeWrite();
    CommandResult result;
    if (child.pid() <= 0) {
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{output.readEnd(), POLLIN, 0};
        // On a timeout the output gathered so far is returned, with the exit code still -1.
        if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
            return result;  // the child is killed with its group
        }
        char buffer[65536];
        const auto count = ::read(output.readEnd(), buffer, sizeof buffer);
        // The end comes when the last holder of the write end closes it. A background process that
        // inherited the command's output therefore keeps this loop waiting, up to the deadline.
        if (count <= 0) {
            break;
        }
        result.output.append(buffer, static_cast<std::size_t>(count));
    }
    // A program can close its output before it exits, so the rest of the same deadline is spent
    // waiting for the exit. Even with no time left, `waitUntil` checks once.
    if (waitUntil([&] { return !child.running(); },
                  std::chrono::ceil<std::chrono::milliseconds>(deadline -
                                                               std::chrono::steady_clock::now()))) {
        result.exitCode = child.exitCode();
    }
    return result;
}

std::vector<std::string> missingTools(std::initializer_list<std::string_view> tools) {
    std::vector<std::string> missing;
    // Constructing a string from a null pointer is undefined, so an unset PATH is read as an empty
    // one.
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    for (const auto tool : tools) {
        // A name with a slash is tested as a path first, relative to the current folder if it is
        // not absolute.
        bool found = tool.find('/') != std::string_view::npos &&
                     ::access(std::string(tool).c_str(), X_OK) == 0;
        std::stringstream folders(path);
        for (std::string folder; !found && std::getline(folders, folder, ':');) {
            // Joining an absolute `tool` to a folder yields `tool` itself, so absolute paths get
            // the same answer here as above.
            found = ::access((std::filesystem::path(folder) / tool).c_str(), X_OK) == 0;
        }
        if (!found) {
            missing.emplace_back(tool);
        }
    }
    return missing;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Testing before looking at the clock guarantees one check even for a zero or negative
        // timeout. The time the condition itself takes is not bounded, so a slow one can overrun
        // the deadline.
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
}

X11TestSession::X11TestSession() = default;

X11TestSession::~X11TestSession() {
    // The newest program goes first, so that window managers and clients end before the bus they
    // may be using, and all of them before the server.
    while (!children_.empty()) {
        children_.pop_back();
    }
    server_.stop();
    // The document portal that a GTK program's bus may start mounts its FUSE folder in the
    // session's runtime folder and can leave it behind, which the folder's removal cannot pass.
    ::umount2((folder_.root() / "runtime" / "doc").c_str(), MNT_DETACH);
    // The folder is gone: a later test of the same process makes its own in the one it had.
    if (temporaryBefore_ && !temporaryBefore_->empty()) {
        ::setenv("TMPDIR", temporaryBefore_->c_str(), 1);
    } else if (temporaryBefore_) {
        ::unsetenv("TMPDIR");
    }
}

// Stops at the first failure and returns its message; whatever is already running stays up until
// the destructor.
std::string X11TestSession::start(WindowManager windowManager, Accessibility accessibility) {
    const auto home = folder_.root() / "home";
    const auto runtime = folder_.root() / "runtime";
    std::filesystem::create_directories(home / ".config");
    std::filesystem::create_directories(home / ".cache");
    std::filesystem::create_directories(home / ".local/share");
    std::filesystem::create_directories(home / ".local/state");
    std::filesystem::create_directories(runtime);
    // The XDG base directory rules require a runtime folder that its owner alone can access, and
    // programs may refuse another.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (home / ".local/state").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // Single-instance programs (Qt's local sockets among them) find one another through the
    // temporary folder: one of its own keeps each session's programs apart from other
    // sessions' running beside it.
    const auto temporary = folder_.root() / "tmp";
    std::filesystem::create_directories(temporary);
    const char* before = std::getenv("TMPDIR");
    // The value is copied before `setenv` below, which may invalidate the pointer that `getenv`
    // returned.
    temporaryBefore_ = before != nullptr ? before : "";
    ::setenv("TMPDIR", temporary.c_str(), 1);
    // Quiet, quick toolkits: no settings daemon, and no accessibility bus unless asked for.
    if (accessibility == Accessibility::on) {
        ::unsetenv("NO_AT_BRIDGE");
    } else {
        ::setenv("NO_AT_BRIDGE", "1", 1);
    }
    ::setenv("GSETTINGS_BACKEND", "memory", 1);
    ::unsetenv("SESSION_MANAGER");
    // An X11 session, whatever session the tests run in.
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("XDG_SESSION_TYPE", "x11", 1);
    // The server comes first so that the bus daemon, and the services it activates, inherit a
    // DISPLAY that already points at this session.
    for (const auto& step : {&X11TestSession::startServer, &X11TestSession::startBus}) {
        if (auto error = (this->*step)(); !error.empty()) {
            return error;
        }
    }
    // This needs the session bus running, since the launcher registers there and the check for it
    // asks there.
    if (accessibility == Accessibility::on) {
        if (auto error = startAccessibilityBus(); !error.empty()) {
            return error;
        }
    }
    return startWindowManager(windowManager);
}

// With `-displayfd` the server picks a free display number itself and writes it once it is ready,
// so reading the line both finds the display and waits for startup. A line of "99" gives DISPLAY
// ":99".
std::string X11TestSession::startServer() {
    Pipe display(false);
    const pid_t pid =
        spawn({"Xvfb", "-displayfd", "3", "-screen", "0", screen_, "-nolisten", "tcp", "-noreset"},
              {(folder_.root() / "xvfb.log").string(), -1, display.writeEnd()});
    if (pid <= 0) {
        return "Xvfb did not start";
    }
    // Ownership is taken before the wait, so a server that reports nothing is still ended with the
    // session.
    server_ = ChildProcess(pid);
    display.closeWrite();
    const std::string number = readLine(display.readEnd(), 10s);
    if (number.empty()) {
        return "Xvfb gave no display:\n" + logs();
    }
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
    return {};
}

// The same handshake as `startServer`, with the bus address as the line. `--nofork` keeps the
// daemon in the process whose pid is held here.
std::string X11TestSession::startBus() {
    Pipe address(false);
    const pid_t pid =
        spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=3"},
              {(folder_.root() / "dbus.log").string(), -1, address.writeEnd()});
    if (pid <= 0) {
        return "dbus-daemon did not start";
    }
    children_.emplace_back(pid);
    address.closeWrite();
    const std::string bus = readLine(address.readEnd(), 10s);
    if (bus.empty()) {
        return "dbus-daemon gave no address:\n" + logs();
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
    return {};
}

std::string X11TestSession::startAccessibilityBus() {
    // Started here rather than by the bus's activation, so that it ends with the session.
    const pid_t launcher =
        launch({std::string(accessibilityBusLauncher), "--launch-immediately", "--a11y=1"}).pid();
    // Comparing the owner's pid with the launcher's, rather than testing for any owner, rejects an
    // instance that something else started.
    const bool registered =
        waitUntil([&] { return busNameOwner("org.a11y.Bus") == launcher; }, 10s);
    return registered ? std::string() : "the accessibility bus did not start:\n" + logs();
}

std::string X11TestSession::startWindowManager(WindowManager windowManager) {
    switch (windowManager) {
        case WindowManager::none:
            return {};
        case WindowManager::openbox:
            launch({"openbox", "--sm-disable"});
            break;
        case WindowManager::xfwm4:
            launch({"xfwm4", "--compositor=off", "--sm-client-disable"});
            break;
    }
    auto connection = X11Connection::open();
    if (!connection) {
        return "no connection to the session's server";
    }
    const xcb_atom_t check = connection->atom("_NET_SUPPORTING_WM_CHECK");
    const xcb_atom_t wmSelection = connection->atom("WM_S0");
    // Both signs are awaited: the check property on the root window and an owner for the WM_S0
    // selection. They show that a window manager is present, and `managesWindows` then shows that
    // it works.
    const bool announced = waitUntil(
        [&] {
            return connection->cardinal(connection->root(), check).has_value() &&
                   selectionOwner(*connection, wmSelection) != XCB_WINDOW_NONE;
        },
        10s);
    if (!announced || !managesWindows(*connection)) {
        return "the window manager did not start:\n" + logs();
    }
    return {};
}

bool X11TestSession::managesWindows(X11Connection& connection) {
    // A window manager takes its selection first thing, long before it manages windows (on a
    // loaded machine, seconds before), and openbox never manages a window whose map came in
    // that time: the window manager is ready once a window of our own has been managed, its
    // map asked for again while it has not been. The window takes no focus (its hints say so),
    // so the focus the tests give their own windows is never moved for it.
    xcb_connection_t* const x = connection.get();
    const xcb_window_t probe = xcb_generate_id(x);
    // No attributes are set, so override-redirect stays off; with it on, the map would bypass the
    // window manager and the probe would prove nothing.
    xcb_create_window(x, XCB_COPY_FROM_PARENT, probe, connection.root(), 0, 0, 16, 16, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    constexpr std::uint32_t inputHint = 1;
    const std::uint32_t hints[9] = {inputHint, 0, 0, 0, 0, 0, 0, 0, 0};  // flags, input: none
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, probe, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                        9, hints);
    // A window manager puts WM_STATE on the windows it manages, so finding it on the probe is the
    // proof sought.
    const xcb_atom_t wmState = connection.atom("WM_STATE");
    // A default time point is the clock's epoch, far enough back for the first pass to map the
    // window without delay. Later passes ask again after more than a second.
    auto lastMap = std::chrono::steady_clock::time_point();
    const bool managed = waitUntil(
        [&] {
            if (connection.property(probe, wmState).has_value()) {
                return true;
            }
            if (std::chrono::steady_clock::now() - lastMap > 1s) {
                xcb_map_window(x, probe);
                connection.flush();
                lastMap = std::chrono::steady_clock::now();
            }
            return false;
        },
        20s);
    // The probe is destroyed whether or not it was managed, so a failed attempt leaves no window
    // behind.
    xcb_destroy_window(x, probe);
    connection.flush();
    // Gone from the window manager's list too, so that nothing of it is left to handle.
    const xcb_atom_t clients = connection.atom("_NET_CLIENT_LIST");
    return managed && waitUntil(
                          [&] {
                              const auto list = connection.property(connection.root(), clients);
                              // With no list on the root there is nothing that could still name
                              // the probe.
                              if (!list) {
                                  return true;
                              }
                              const auto& bytes = list->bytes;
                              // The property is an array of 32-bit window ids: 8 bytes are read at
                              // offsets 0 and 4. Copying each id out avoids relying on the
                              // buffer's alignment.
                              for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
                                  xcb_window_t listed = XCB_WINDOW_NONE;
                                  std::memcpy(&listed, bytes.data() + at, 4);
                                  if (listed == probe) {
                                      return false;
                                  }
                              }
                              return true;
                          },
                          5s);
}

// `arguments` must not be empty. The log is named after the program's file name, so
// "/usr/libexec/at-spi-bus-launcher" writes to "at-spi-bus-launcher.log", and a second launch
// appends to it. A program that could not be started still gets an entry, with pid -1.
ChildProcess& X11TestSession::launch(const std::vector<std::string>& arguments) {
    const auto log =
        folder_.root() / (std::filesystem::path(arguments.front()).filename().string() + ".log");
    children_.emplace_back(spawn(arguments, {log.string(), -1, -1}));
    return children_.back();
}

CommandResult X11TestSession::run(const std::vector<std::string>& arguments,
                                  std::chrono::milliseconds timeout) {
    return runToEnd(arguments, (folder_.root() / "commands.log").string(), timeout);
}

std::optional<pid_t> X11TestSession::busNameOwner(std::string_view name) {
    const CommandResult owner =
        run({"dbus-send", "--session", "--print-reply=literal", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.GetConnectionUnixProcessID",
             "string:" + std::string(name)});
    // The reply holds text such as "uint32 1234"; skipping the 7 characters of "uint32 " leaves
    // the number, and `stol` stops at whatever follows it. A name without an owner makes dbus-send
    // exit with an error, which gives no value.
    const auto number = owner.output.find("uint32 ");
    if (owner.exitCode != 0 || number == std::string::npos) {
        return std::nullopt;
    }
    return static_cast<pid_t>(std::stol(owner.output.substr(number + 7)));
}

std::vector<pid_t> X11TestSession::processesOf(const std::filesystem::path& program) const {
    // Requires a DISPLAY in the environment, so `start` must have got as far as the server.
    const std::string display = std::string("DISPLAY=") + std::getenv("DISPLAY");
    // The `exe` links in /proc hold resolved paths, so links in `program` are resolved as well.
    // This throws if the program does not exist.
    const std::filesystem::path wanted = std::filesystem::canonical(program);
    std::vector<pid_t> processes;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::error_code error;
        // Processes may vanish or be unreadable while the folder is listed. The error then yields
        // an empty path, which does not match, instead of an exception.
        if (std::filesystem::read_symlink(entry.path() / "exe", error) != wanted) {
            continue;
        }
        // The state follows the command's closing parenthesis.
        std::ifstream statFile(entry.path() / "stat");
        const std::string stat{std::istreambuf_iterator<char>(statFile), {}};
        // A command name may itself contain ") ", so the last one is taken: in "12 (a) b) S 1" the
        // state found is S.
        const auto state = stat.rfind(") ");
        if (state == std::string::npos || stat.compare(state + 2, 1, "Z") == 0) {
            continue;
        }
        std::ifstream environFile(entry.path() / "environ", std::ios::binary);
        const std::string environment{std::istreambuf_iterator<char>(environFile), {}};
        // Entries in `environ` are separated by NULs. The added leading NUL lets the first entry
        // match, and the closing one keeps ":9" from matching ":99".
        if (('\0' + environment).find('\0' + display + '\0') != std::string::npos) {
            processes.push_back(static_cast<pid_t>(std::stol(name)));
        }
    }
    return processes;
}

std::string X11TestSession::logs() const {
    std::string all;
    // Only the session folder's top level is read, so logs that programs write under the private
    // HOME are left out. The order of the files is unspecified.
    for (const auto& entry : std::filesystem::directory_iterator(folder_.root())) {
        if (entry.path().extension() == ".log") {
            std::ifstream file(entry.path());
            std::stringstream content;
            content << file.rdbuf();
            all += "--- " + entry.path().filename().string() + "\n" + content.str();
        }
    }
    return all;
}

}  // namespace quillmark
