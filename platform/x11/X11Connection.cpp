/*
 * Wraps an xcb connection so that requests, replies and events can be mixed on one thread. Waits
 * and dispatches take events from the same xcb queue; a wait returns the one its filter accepts
 * and passes the others it meets to the shared handler, if one is set. The server timestamp is
 * built on such a wait, using the connection's own window, while atoms and properties are plain
 * round trips that block until the reply.
 */
#include "platform/x11/X11Connection.hpp"

#include <poll.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <cstring>

namespace quillmark {

std::unique_ptr<X11Connection> X11Connection::open() {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect() returns an object even when it fails, and that object still has to be released
    // with xcb_disconnect().
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Steps to the screen that $DISPLAY names: for screen 1 the iterator advances once. rem
    // reaches 0 when the server has fewer screens.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    if (screens.rem == 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<X11Connection>(new X11Connection(connection, screens.data->root));
}

// createWindow() reads connection_ and root_, so both must stay declared before window_.
X11Connection::X11Connection(xcb_connection_t* connection, xcb_window_t root)
    : connection_(connection), root_(root), window_(createWindow()) {
    flush();
}

X11Connection::~X11Connection() {
    xcb_destroy_window(connection_.get(), window_);
    flush();
}

// Only queues the request: the window reaches the server with the next flush or reply wait.
// Property-change events are selected because serverTime() waits for them.
xcb_window_t X11Connection::createWindow() {
    const xcb_window_t window = xcb_generate_id(connection_.get());
    const std::uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection_.get(), XCB_COPY_FROM_PARENT, window, root_, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &eventMask);
    return window;
}

bool X11Connection::broken() const {
    return xcb_connection_has_error(connection_.get()) != 0;
}

int X11Connection::fileDescriptor() const {
    return xcb_get_file_descriptor(connection_.get());
}

xcb_atom_t X11Connection::atom(std::string_view name) {
    const std::string key(name);
    if (const auto found = atoms_.find(key); found != atoms_.end()) {
        return found->second;
    }
    const auto cookie =
        xcb_intern_atom(connection_.get(), 0, static_cast<std::uint16_t>(key.size()), key.data());
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection_.get(), cookie, nullptr));
    // A failure is not cached, so the next call for the name asks again.
    if (!reply) {
        return XCB_ATOM_NONE;
    }
    atoms_.emplace(key, reply->atom);
    return reply->atom;
}

std::string X11Connection::atomName(xcb_atom_t atom) {
    const XcbReply<xcb_get_atom_name_reply_t> reply(xcb_get_atom_name_reply(
        connection_.get(), xcb_get_atom_name(connection_.get(), atom), nullptr));
    if (!reply) {
        return {};
    }
    return std::string(xcb_get_atom_name_name(reply.get()),
                       static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get())));
}

XcbEvent X11Connection::waitForEvent(const EventFilter& wanted, Deadline deadline, int interrupt) {
    flush();
    const auto left = [&] {
        // Rounding up keeps a last 0.4 ms as 1 ms; rounded down it would be 0 and end the wait
        // before the deadline.
        return std::chrono::ceil<std::chrono::milliseconds>(deadline -
                                                            std::chrono::steady_clock::now())
            .count();
    };
    pollfd ready[] = {{fileDescriptor(), POLLIN, 0}, {interrupt, POLLIN, 0}};
    for (;;) {
        // Before the events already queued, so that a stream of them cannot hold the wait past
        // the deadline or the interrupt. poll() skips a negative descriptor.
        if (broken() || left() <= 0 || ::poll(&ready[1], 1, 0) > 0) {
            return nullptr;
        }
        // Drains the queue before sleeping: events xcb has already read off the socket do not make
        // the descriptor readable. Each sleep is then capped at 1000 ms, after which the checks
        // above run again.
        while (XcbEvent event{xcb_poll_for_event(connection_.get())}) {
            if (wanted(*event)) {
                return event;
            }
            if (handler_) {
                handler_(*event);
            }
        }
        ::poll(ready, 2, static_cast<int>(std::clamp<std::int64_t>(left(), 0, 1000)));
    }
}

void X11Connection::dispatchPending() {
    // The server answers requests in order, so once this reply is here, events caused by earlier
    // requests are in xcb's queue. The focus it reports is not used.
    const XcbReply<xcb_get_input_focus_reply_t> roundTrip(xcb_get_input_focus_reply(
        connection_.get(), xcb_get_input_focus(connection_.get()), nullptr));
    dispatchQueued();
}

void X11Connection::dispatchQueued() {
    while (XcbEvent event{xcb_poll_for_event(connection_.get())}) {
        if (handler_) {
            handler_(*event);
        }
    }
}

std::optional<xcb_timestamp_t> X11Connection::serverTime(Deadline deadline) {
    const xcb_atom_t probe = atom("_QUILLMARK_TIMESTAMP");
    // Appending nothing leaves the value alone but still makes the server send a PropertyNotify
    // that carries its time.
    xcb_change_property(connection_.get(), XCB_PROP_MODE_APPEND, window_, probe, XCB_ATOM_STRING, 8,
                        0, nullptr);
    const XcbEvent notice = waitForEvent(
        [&](const xcb_generic_event_t& event) {
            if (eventType(event) != XCB_PROPERTY_NOTIFY) {
                return false;
            }
            const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            return change.window == window_ && change.atom == probe;
        },
        deadline);
    if (!notice) {
        return std::nullopt;
    }
    return reinterpret_cast<const xcb_property_notify_event_t*>(notice.get())->time;
}

std::optional<WindowProperty> X11Connection::property(xcb_window_t window, xcb_atom_t property,
                                                      bool remove) {
    // The length counts 4-byte units, so UINT32_MAX / 4 asks for nearly 4 GiB and the value comes
    // in one reply.
    const auto cookie = xcb_get_property(connection_.get(), remove ? 1 : 0, window, property,
                                         XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4);
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection_.get(), cookie, nullptr));
    // Type none marks an absent property; one that exists but is empty still yields a
    // WindowProperty with empty bytes.
    if (!reply || reply->type == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
    const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
    return WindowProperty{reply->type, reply->format, std::string(data, length)};
}

std::optional<std::uint32_t> X11Connection::cardinal(xcb_window_t window, xcb_atom_t property) {
    const auto value = this->property(window, property);
    if (!value || value->format != 32 || value->bytes.size() < sizeof(std::uint32_t)) {
        return std::nullopt;
    }
    std::uint32_t item = 0;
    std::memcpy(&item, value->bytes.data(), sizeof item);
    return item;
}

std::optional<std::uint8_t> X11Connection::xfixesFirstEvent() {
    xcb_connection_t* const c = connection_.get();
    const xcb_query_extension_reply_t* const xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (xfixes == nullptr || xfixes->present == 0) {
        return std::nullopt;
    }
    // XFixes expects a client to negotiate the version before its other requests; only the arrival
    // of the reply matters here.
    const XcbReply<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
        c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
        nullptr));
    if (!version) {
        return std::nullopt;
    }
    return xfixes->first_event;
}

}  // namespace quillmark
