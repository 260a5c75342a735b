#pragma once

// The window tree of a test's X server, walked over the test's own connection. Like
// `xwininfo -tree` and `xdotool search` it asks about one window at a time, but where those end on
// the X error of a window that went away meanwhile (menus, tooltips and tray icons come and go),
// this passes over the window and goes on.

#include <xcb/xcb.h>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace quillmark {

class X11Connection;

/// A window met in a walk of the tree.
struct TreeWindow {
    xcb_window_t id = XCB_WINDOW_NONE;
    std::vector<xcb_window_t> ancestors;  ///< the root's child first, the parent last
};

/// Where a window is, as xwininfo places it.
struct WindowPlacement {
    int x = 0;  ///< the outer corner, border included, in root coordinates
    int y = 0;
    int width = 0;  ///< inside the border
    int height = 0;
    bool viewable = false;  ///< mapped, and so are all its ancestors
    bool overrideRedirect = false;
};

/// A viewable window, found by a search.
struct ShownWindow {
    xcb_window_t id = XCB_WINDOW_NONE;
    WindowPlacement at;
};

/// What a search compares with the value it is given, exactly.
enum class WindowKey {
    instance,   ///< WM_CLASS's first name
    className,  ///< WM_CLASS's second name
    title,      ///< _NET_WM_NAME, else WM_NAME
};

class X11WindowTree {
  public:
    explicit X11WindowTree(X11Connection& connection) : connection_(connection) {}

    /// Calls `visit` on every window below the root, each before its children, siblings from
    /// the bottom of the stack up. A window gone by the time the walk reaches it is passed over
    /// with its children; `visit` may be called on one that goes away while it looks.
    void walk(const std::function<void(const TreeWindow&)>& visit) const;

    /// The windows whose `key` is `value`, shown or not, in the walk's order.
    std::vector<TreeWindow> find(WindowKey key, std::string_view value) const;
    /// Those of them viewable now, as `xdotool search --onlyvisible` finds them.
    std::vector<ShownWindow> findShown(WindowKey key, std::string_view value) const;

    /// Where `window` is; nothing once it is gone.
    std::optional<WindowPlacement> placement(xcb_window_t window) const;

  private:
    X11Connection& connection_;
};

}  // namespace quillmark
