#pragma once

// One connection to the X server, with what every service here needs of it: interned atoms, an
// unmapped window of its own, bounded waits for events and fresh server timestamps.

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/x11/XcbPointers.hpp"

namespace quillmark {

/// The value of a window property as the server holds it.
struct WindowProperty {
    xcb_atom_t type = XCB_ATOM_NONE;
    std::uint8_t format = 0;  ///< 8, 16 or 32 bits per item
    std::string bytes;
};

/// The response type of an event, without the flag of events sent by clients.
inline std::uint8_t eventType(const xcb_generic_event_t& event) {
    return event.response_type & 0x7f;
}

/// A connection used by one thread. Every event that no wait asked for goes to the event
/// handler, so that a bounded wait never drops what another part of the service is waiting on.
class X11Connection {
  public:
    using EventHandler = std::function<void(const xcb_generic_event_t&)>;
    using EventFilter = std::function<bool(const xcb_generic_event_t&)>;

    /// Connects to the display that $DISPLAY names; nothing when no X server answers.
    static std::unique_ptr<X11Connection> open();

    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;
    ~X11Connection();

    xcb_connection_t* get() const { return connection_.get(); }
    xcb_window_t root() const { return root_; }
    /// An unmapped input-only window of this connection that reports its property changes:
    /// the requestor of selection transfers and the source of server timestamps.
    xcb_window_t window() const { return window_; }
    /// A new window like `window()`, for the caller to destroy.
    xcb_window_t createWindow();
    /// True once the connection to the server is lost; every request then fails.
    bool broken() const;
    int fileDescriptor() const;

    /// The atom of `name`, interned once per connection; none when the server does not answer.
    xcb_atom_t atom(std::string_view name);
    /// The name of `atom`; empty when it has none.
    std::string atomName(xcb_atom_t atom);

    /// Receives every event that no wait asked for.
    void setEventHandler(EventHandler handler) { handler_ = std::move(handler); }

    /// Flushes, then waits until `deadline` for an event that `wanted` accepts, handing every
    /// other one to the event handler. Null at the deadline, when the connection breaks, or
    /// when the descriptor `interrupt` (none: -1) is readable, however many events keep coming.
    XcbEvent waitForEvent(const EventFilter& wanted, Deadline deadline, int interrupt = -1);

    /// Hands to the event handler every event caused by requests that the server has
    /// processed so far (a round trip first), without waiting for more.
    void dispatchPending();

    /// Hands to the event handler every event already received, without a round trip.
    void dispatchQueued();

    /// The server's current time, from the notice of a zero-length append to a property of
    /// `window()`; nothing when no notice comes by `deadline`.
    std::optional<xcb_timestamp_t> serverTime(Deadline deadline);

    /// The whole value of a property, removed from the window when `remove` is set; nothing
    /// when the window has no such property.
    std::optional<WindowProperty> property(xcb_window_t window, xcb_atom_t property,
                                           bool remove = false);

    /// The first 32-bit item of a property (a window, a cardinal), if it has one.
    std::optional<std::uint32_t> cardinal(xcb_window_t window, xcb_atom_t property);

    void flush() { xcb_flush(connection_.get()); }

    /// Readies the XFixes extension on this connection and gives the number of its first event;
    /// nothing when the server lacks it.
    std::optional<std::uint8_t> xfixesFirstEvent();

  private:
    struct Disconnect {
        void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
    };

    X11Connection(xcb_connection_t* connection, xcb_window_t root);

    std::unique_ptr<xcb_connection_t, Disconnect> connection_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    EventHandler handler_;
    std::unordered_map<std::string, xcb_atom_t> atoms_;
};

}  // namespace quillmark
