/*
 * Works out which client a window belongs to and whether two windows come from the same
 * application. `windowClient` gathers identity from the X-Resource extension where the server has
 * it, and from properties of the enclosing client window otherwise; zero or an empty list stands
 * for unknown. `sameApplication` then compares two such records, strongest evidence first. Finding
 * the client window means climbing the window tree to the first window with a WM_CLASS.
 */
#include "platform/x11/WindowClient.hpp"

#include <xcb/res.h>

#include "platform/x11/XcbPointers.hpp"

namespace quillmark {

bool sameApplication(const WindowClient& owner, const WindowClient& front) {
    if (owner.client != 0 && owner.client == front.client) {
        return true;
    }
    // Two known process identifiers settle the matter either way: when they differ, a matching
    // leader and class are not consulted. Those count only if an identifier is missing on one
    // side.
    if (owner.processIdentifier != 0 && front.processIdentifier != 0) {
        return owner.processIdentifier == front.processIdentifier;
    }
    return owner.clientLeader != 0 && owner.clientLeader == front.clientLeader &&
           !owner.classNames.empty() && owner.classNames == front.classNames;
}

WindowClient windowClient(X11Connection& connection, xcb_window_t window) {
    WindowClient client;
    xcb_connection_t* const c = connection.get();
    // A request of an extension the server lacks would close the connection.
    const xcb_query_extension_reply_t* const resource = xcb_get_extension_data(c, &xcb_res_id);
    if (resource != nullptr && resource->present != 0) {
        const xcb_res_client_id_spec_t spec{
            window, XCB_RES_CLIENT_ID_MASK_CLIENT_XID | XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
        const XcbReply<xcb_res_query_client_ids_reply_t> reply(
            xcb_res_query_client_ids_reply(c, xcb_res_query_client_ids(c, 1, &spec), nullptr));
        if (reply) {
            for (auto ids = xcb_res_query_client_ids_ids_iterator(reply.get()); ids.rem > 0;
                 xcb_res_client_id_value_next(&ids)) {
                // The id in the reply is the client's, not that of the window asked about, so two
                // windows of one connection compare equal.
                if (ids.data->spec.mask == XCB_RES_CLIENT_ID_MASK_CLIENT_XID) {
                    client.client = ids.data->spec.client;
                } else if (ids.data->spec.mask == XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID &&
                           xcb_res_client_id_value_value_length(ids.data) > 0) {
                    client.processIdentifier =
                        static_cast<std::int32_t>(*xcb_res_client_id_value_value(ids.data));
                }
            }
        }
    }
    const xcb_window_t topLevel = clientWindowOf(connection, window);
    // A selection owner is often a bare window with no WM_CLASS above it; its own properties are
    // then read instead.
    const xcb_window_t described = topLevel != XCB_WINDOW_NONE ? topLevel : window;
    // The property is set by the client itself, so it only fills in for an identifier the server
    // did not report.
    if (client.processIdentifier == 0) {
        client.processIdentifier = static_cast<std::int32_t>(
            connection.cardinal(described, connection.atom("_NET_WM_PID")).value_or(0));
    }
    client.classNames = windowClassNames(connection, described);
    client.clientLeader =
        connection.cardinal(described, connection.atom("WM_CLIENT_LEADER")).value_or(0);
    return client;
}

xcb_window_t frontmostWindow(X11Connection& connection) {
    const auto active =
        connection.cardinal(connection.root(), connection.atom("_NET_ACTIVE_WINDOW"));
    if (active && *active != XCB_WINDOW_NONE) {
        return *active;
    }
    const XcbReply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(
        connection.get(), xcb_get_input_focus(connection.get()), nullptr));
    // The focus can be on a window inside the client's, hence the climb. It may also be none or
    // PointerRoot, for which the climb returns none at once.
    return focus ? clientWindowOf(connection, focus->focus) : xcb_window_t{XCB_WINDOW_NONE};
}

xcb_window_t clientWindowOf(X11Connection& connection, xcb_window_t window) {
    while (window != XCB_WINDOW_NONE && window != connection.root() &&
           window != XCB_INPUT_FOCUS_POINTER_ROOT) {
        if (connection.property(window, XCB_ATOM_WM_CLASS)) {
            return window;
        }
        const XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(
            connection.get(), xcb_query_tree(connection.get(), window), nullptr));
        // A failed query, as for a window destroyed meanwhile, ends the climb with none.
        window = tree ? tree->parent : xcb_window_t{XCB_WINDOW_NONE};
    }
    return XCB_WINDOW_NONE;
}

std::vector<std::string> windowClassNames(X11Connection& connection, xcb_window_t window) {
    const auto value = connection.property(window, XCB_ATOM_WM_CLASS);
    std::vector<std::string> parts;
    if (!value || value->format != 8) {
        return parts;
    }
    // NUL-separated, each part usually NUL-terminated too.
    std::string::size_type start = 0;
    // For the six bytes `ab\0AB\0`, `start` goes 0, 3, 6 and yields two parts; the final NUL adds
    // no empty one. Without that NUL the last part runs to the end of the value.
    while (start < value->bytes.size()) {
        const auto end = value->bytes.find('\0', start);
        const auto length = (end == std::string::npos ? value->bytes.size() : end) - start;
        parts.push_back(value->bytes.substr(start, length));
        start += length + 1;
    }
    return parts;
}

}  // namespace quillmark
