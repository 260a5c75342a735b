#pragma once

// Which application a window belongs to on X11, where the owner of a selection is often a
// window nobody sees (an unmapped helper of the toolkit) rather than the application's
// top-level window: the X client that made it, its process, its class and its client leader.

#include <xcb/xcb.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/x11/X11Connection.hpp"

namespace quillmark {

/// What the X server and a window's properties tell of the client that made the window; 0 or
/// empty where they tell nothing.
struct WindowClient {
    /// The X connection that made the window, as its resource base (X-Resource): every
    /// window, helper or top-level, that one connection makes has the same.
    std::uint32_t client = 0;
    /// The process of that connection (X-Resource, for local clients), else the
    /// `_NET_WM_PID` of the window's top-level.
    std::int32_t processIdentifier = 0;
    /// WM_CLASS of the window's top-level (or of the window), and its WM_CLIENT_LEADER.
    std::vector<std::string> classNames;
    std::uint32_t clientLeader = 0;
};

/// Whether the window described by `owner` belongs to the application whose window is
/// described by `front`. The same X connection decides at once; then the process, when both
/// are known, whichever connection made the windows; only when a process is unknown (a
/// client on another machine, a server without X-Resource) the client leader and the class,
/// both known and both the same. Otherwise it belongs to another application: nothing that is
/// not known to be the front application's is read.
bool sameApplication(const WindowClient& owner, const WindowClient& front);

/// What the server and the properties tell of the client that made `window`.
WindowClient windowClient(X11Connection& connection, xcb_window_t window);

/// The window of the application in front: the active window the window manager names
/// (EWMH), else the top-level of the window with the input focus; none when neither is known.
xcb_window_t frontmostWindow(X11Connection& connection);

/// The top-level window at or above `window` that carries WM_CLASS, or none.
xcb_window_t clientWindowOf(X11Connection& connection, xcb_window_t window);

/// The two parts of the window's WM_CLASS (instance, class); empty when it has none.
std::vector<std::string> windowClassNames(X11Connection& connection, xcb_window_t window);

}  // namespace quillmark
