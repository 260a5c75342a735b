#pragma once

// The running applications on X11, as the window manager publishes them (EWMH): the active
// window, each window's process and class, and activation by request to the window manager.

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/Workspace.hpp"
#include "platform/x11/X11Connection.hpp"

namespace quillmark {

/// An application is known by the process of its windows (`_NET_WM_PID`), its names by the
/// window's WM_CLASS. Works on a connection of its own.
class X11Workspace final : public Workspace {
  public:
    /// How long the server may take to give a timestamp for an activation.
    static constexpr std::chrono::milliseconds timeBound{300};

    /// Connects to $DISPLAY; nothing when no X server answers.
    static std::unique_ptr<X11Workspace> open();

    /// The application of the active window, or of the focused window's top-level window when
    /// the window manager names no active window. A window without `_NET_WM_PID` gives an
    /// application with process identifier 0, still known by its class.
    std::optional<RunningApplication> frontmostApplication() override;

    /// Nothing once the process has ended (or is a zombie). Its names come from its topmost
    /// window, when it has one.
    std::optional<RunningApplication> runningApplication(std::int32_t processIdentifier) override;

    /// Asks the window manager to activate the application's topmost window, with a fresh
    /// server time: window managers that prevent focus stealing refuse requests older than
    /// the user's last input, and the copy chord counts as input.
    void activate(const RunningApplication& application) override;

  private:
    explicit X11Workspace(std::unique_ptr<X11Connection> connection);

    RunningApplication applicationOf(xcb_window_t window);
    /// The topmost managed window of the process, or none.
    xcb_window_t topmostWindowOf(std::int32_t processIdentifier);

    std::unique_ptr<X11Connection> connection_;
};

/// Whether the process runs (a zombie has ended).
bool processRuns(std::int32_t processIdentifier);

}  // namespace quillmark
