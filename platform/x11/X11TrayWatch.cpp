/*
 * Watches for a system tray by following the owner of the screen's tray selection. The constructor
 * subscribes to owner changes, and the event loop then calls back whenever the connection has
 * data, which leads through the connection's event handler to the registered callback. Whether a
 * tray is present now is asked separately and does not depend on events seen so far.
 */
#include "platform/x11/X11TrayWatch.hpp"

#include <xcb/xfixes.h>

#include <string>
#include <utility>

#include "platform/x11/SelectionReader.hpp"

namespace quillmark {
namespace {

/// The number of the X screen whose root window is `root`.
int screenNumber(xcb_connection_t* connection, xcb_window_t root) {
    int number = 0;
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem;
         xcb_screen_next(&screens), ++number) {
        if (screens.data->root == root) {
            return number;
        }
    }
    // Falls back to the first screen when no root matches.
    return 0;
}

}  // namespace

std::unique_ptr<X11TrayWatch> X11TrayWatch::open(EventLoop& loop) {
    auto connection = X11Connection::open();
    if (!connection) {
        return nullptr;
    }
    xcb_connection_t* const c = connection->get();
    const std::optional<std::uint8_t> xfixesFirstEvent = connection->xfixesFirstEvent();
    if (!xfixesFirstEvent) {
        return nullptr;
    }
    // The selection is named per screen: on the second one, number 1, it is "_NET_SYSTEM_TRAY_S1".
    const xcb_atom_t selection = connection->atom(
        "_NET_SYSTEM_TRAY_S" + std::to_string(screenNumber(c, connection->root())));
    std::unique_ptr<X11TrayWatch> watch(new X11TrayWatch(
        std::move(connection), selection, *xfixesFirstEvent + XCB_XFIXES_SELECTION_NOTIFY));
    // Capturing the raw pointer works because returning the unique_ptr leaves the watch at the
    // same address.
    watch->readable_ = loop.whenReadable(watch->connection_->fileDescriptor(),
                                         [raw = watch.get()] { raw->readEvents(); });
    return watch;
}

X11TrayWatch::X11TrayWatch(std::unique_ptr<X11Connection> connection, xcb_atom_t selection,
                           std::uint8_t selectionNotifyEvent)
    : connection_(std::move(connection)),
      selection_(selection),
      selectionNotifyEvent_(selectionNotifyEvent) {
    connection_->setEventHandler([this](const xcb_generic_event_t& event) {
        if (eventType(event) != selectionNotifyEvent_) {
            return;
        }
        const auto& notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(event);
        // Giving up the selection is reported under the same mask with no owner, and must not
        // count as a tray appearing.
        if (notify.selection == selection_ && notify.owner != XCB_WINDOW_NONE && onTrayAppeared_) {
            onTrayAppeared_();
        }
    });
    xcb_xfixes_select_selection_input(connection_->get(), connection_->window(), selection_,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
    // Without a flush the subscription could sit in xcb's output buffer, as nothing here waits for
    // a reply.
    connection_->flush();
}

bool X11TrayWatch::trayPresent() {
    return selectionOwner(*connection_, selection_) != XCB_WINDOW_NONE;
}

void X11TrayWatch::readEvents() {
    connection_->dispatchQueued();
    if (connection_->broken()) {
        // Left in place, the watch would wake the loop again and again with nothing to read.
        readable_.cancel();  // a closed connection stays readable
    }
}

}  // namespace quillmark
