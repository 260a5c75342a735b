// A fresh user time through the xcb connection of Qt's X11 platform plugin.

#include "app/WindowActivation.hpp"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>
#include <string_view>

#include "platform/x11/XcbPointers.hpp"

namespace quillmark {

void refreshUserTime(QWindow& window) {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) {
        return;
    }
    // Appending nothing to a property of the window makes the server report the change with its
    // current time; Qt takes the time of every property change of its windows as its own, and
    // reads this one before the window's map notification, where a deferred activation runs.
    constexpr std::string_view name = "_QUILLMARK_USER_TIME";
    const XcbReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr));
    if (!atom) {
        return;
    }
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(window.winId()),
                        atom->atom, XCB_ATOM_INTEGER, 32, 0, nullptr);
    xcb_flush(connection);
}

}  // namespace quillmark
