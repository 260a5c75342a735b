#include "platform/x11/X11WindowSystem.hpp"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include "platform/x11/XcbPointers.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {
namespace {

/// Qt's own connection to the X server, or none when the application does not run on X11.
xcb_connection_t* x11Connection() {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* connection, std::string_view name) {
    const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

/// The number of the X screen whose root window is `window`'s root.
int screenNumber(xcb_connection_t* connection, xcb_window_t window) {
    const XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    int number = 0;
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem;
         xcb_screen_next(&screens), ++number) {
        if (geometry && screens.data->root == geometry->root) {
            return number;
        }
    }
    return 0;
}

}  // namespace

void X11WindowSystem::keepOnAllDesktops(WindowId window) {
    xcb_connection_t* connection = x11Connection();
    if (!connection) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window);

    // Added to the states already set, which Qt merges with its own when it maps the window.
    const xcb_atom_t netWmState = atom(connection, "_NET_WM_STATE");
    std::vector<xcb_atom_t> states;
    const XcbReply<xcb_get_property_reply_t> current(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, netWmState, XCB_ATOM_ATOM, 0, 1024),
        nullptr));
    if (current && current->type == XCB_ATOM_ATOM && current->format == 32) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(current.get()));
        states.assign(values, values + xcb_get_property_value_length(current.get()) / 4);
    }
    // Xfwm4 reads a desktop of 0xFFFFFFFF as its last desktop unless the window is also sticky.
    for (const std::string_view name :
         {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_STICKY"}) {
        const xcb_atom_t state = atom(connection, name);
        if (std::ranges::find(states, state) == states.end()) {
            states.push_back(state);
        }
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netWmState, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.data());

    const std::uint32_t allDesktops = 0xFFFFFFFF;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom(connection, "_NET_WM_DESKTOP"),
                        XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    xcb_flush(connection);
}

bool X11WindowSystem::isComposited(WindowId window) {
    xcb_connection_t* connection = x11Connection();
    if (!connection) {
        return false;
    }
    const auto id = static_cast<xcb_window_t>(window);
    const std::string selection = "_NET_WM_CM_S" + std::to_string(screenNumber(connection, id));
    const XcbReply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, atom(connection, selection)), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

void X11WindowSystem::refreshUserTime(WindowId window) {
    xcb_connection_t* connection = x11Connection();
    if (!connection) {
        return;
    }
    // Appending nothing to a property of the window makes the server report the change with its
    // current time; Qt takes the time of every property change of its windows as its own, and
    // reads this one before the window's map notification, where a deferred activation runs.
    const xcb_atom_t userTime = atom(connection, "_QUILLMARK_USER_TIME");
    if (userTime == XCB_ATOM_NONE) {
        return;
    }
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(window),
                        userTime, XCB_ATOM_INTEGER, 32, 0, nullptr);
    xcb_flush(connection);
}

}  // namespace quillmark
