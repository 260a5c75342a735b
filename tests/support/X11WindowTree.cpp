/*
 * Searches a live X server's window tree by title or class and reports where the matches lie on
 * the screen. `find` filters what `walk` visits, and `findShown` narrows that to viewable windows
 * through `placement`. Nothing is cached, and windows can disappear between two requests, so a
 * failed request counts as a window that is gone and is skipped, not reported.
 */
#include "tests/support/X11WindowTree.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/x11/X11Connection.hpp"

namespace quillmark {
namespace {

/// The reply to `cookie`, null when the request failed (the window is gone); the error is
/// dropped rather than left for the connection's event handler.
template <class Reply, class Cookie>
XcbReply<Reply> replyOrNull(xcb_connection_t* x,
                            Reply* (*reply)(xcb_connection_t*, Cookie, xcb_generic_error_t**),
                            Cookie cookie) {
    // Stays null on success, which `free` accepts.
    xcb_generic_error_t* error = nullptr;
    XcbReply<Reply> answer(reply(x, cookie, &error));
    std::free(error);
    return answer;
}

/// WM_CLASS's two NUL-ended names: the instance, then the class.
std::pair<std::string, std::string> classNames(const std::string& bytes) {
    // For "xterm\0XTerm\0" the first NUL is at 5, giving "xterm", and the rest is cut at its own
    // NUL to "XTerm". Without any NUL the whole text is the instance and the class is empty.
    const std::size_t end = std::min(bytes.find('\0'), bytes.size());
    const std::string rest = end < bytes.size() ? bytes.substr(end + 1) : std::string();
    return {bytes.substr(0, end), rest.substr(0, rest.find('\0'))};
}

// No value means that the property is missing, which differs from a property that is present but
// empty.
std::optional<std::string> keyOf(X11Connection& connection, xcb_window_t window, WindowKey key) {
    if (key != WindowKey::title) {
        const auto classes = connection.property(window, XCB_ATOM_WM_CLASS);
        if (!classes) {
            return std::nullopt;
        }
        auto [instance, name] = classNames(classes->bytes);
        return key == WindowKey::instance ? std::move(instance) : std::move(name);
    }
    // The UTF-8 name is preferred; the older WM_NAME is the fallback for programs that set nothing
    // else.
    auto title = connection.property(window, connection.atom("_NET_WM_NAME"));
    if (!title) {
        title = connection.property(window, XCB_ATOM_WM_NAME);
    }
    return title ? std::optional(std::move(title->bytes)) : std::nullopt;
}

}  // namespace

void X11WindowTree::walk(const std::function<void(const TreeWindow&)>& visit) const {
    xcb_connection_t* const x = connection_.get();
    const xcb_window_t root = connection_.root();
    // An explicit stack replaces recursion, so a deep tree cannot exhaust the call stack.
    std::vector<TreeWindow> pending{{root, {}}};
    while (!pending.empty()) {
        const TreeWindow window = std::move(pending.back());
        pending.pop_back();
        const auto tree = replyOrNull(x, xcb_query_tree_reply, xcb_query_tree(x, window.id));
        if (!tree) {
            continue;  // gone, and its children with it
        }
        std::vector<xcb_window_t> lineage = window.ancestors;
        // The root is neither visited nor listed as an ancestor, so a top-level window's lineage
        // is empty. Lineages run from the outermost window inwards.
        if (window.id != root) {
            visit(window);
            lineage.push_back(window.id);
        }
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        // Pushing in reverse makes the first child come off the stack first: children 3, 4, 5 are
        // pushed as 5, 4, 3, and 3 is visited with its whole subtree before 4.
        for (int child = xcb_query_tree_children_length(tree.get()); child-- > 0;) {
            pending.push_back({children[child], lineage});
        }
    }
}

std::vector<TreeWindow> X11WindowTree::find(WindowKey key, std::string_view value) const {
    std::vector<TreeWindow> found;
    walk([&](const TreeWindow& window) {
        // An empty optional equals no string, so a window without the property does not match even
        // an empty `value`.
        if (keyOf(connection_, window.id, key) == value) {
            found.push_back(window);
        }
    });
    return found;
}

std::vector<ShownWindow> X11WindowTree::findShown(WindowKey key, std::string_view value) const {
    std::vector<ShownWindow> shown;
    for (const TreeWindow& window : find(key, value)) {
        // Viewable means that the window and all its ancestors are mapped, so a mapped window
        // inside an unmapped parent is left out.
        if (const auto at = placement(window.id); at && at->viewable) {
            shown.push_back({window.id, *at});
        }
    }
    return shown;
}

std::optional<WindowPlacement> X11WindowTree::placement(xcb_window_t window) const {
    xcb_connection_t* const x = connection_.get();
    // Asked together: one round trip.
    const auto geometryAsked = xcb_get_geometry(x, window);
    const auto cornerAsked = xcb_translate_coordinates(x, window, connection_.root(), 0, 0);
    const auto attributesAsked = xcb_get_window_attributes(x, window);
    // All three replies are collected before any is tested, so a failure of one leaves no other
    // waiting on the connection.
    const auto geometry = replyOrNull(x, xcb_get_geometry_reply, geometryAsked);
    const auto corner = replyOrNull(x, xcb_translate_coordinates_reply, cornerAsked);
    const auto attributes = replyOrNull(x, xcb_get_window_attributes_reply, attributesAsked);
    if (!geometry || !corner || !attributes) {
        return std::nullopt;
    }
    // The translated point lies inside the border, so the border width is taken off to reach the
    // outer corner: 105 with a border of 5 gives 100. Width and height do not include the border.
    return WindowPlacement{
        .x = corner->dst_x - geometry->border_width,
        .y = corner->dst_y - geometry->border_width,
        .width = geometry->width,
        .height = geometry->height,
        .viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE,
        .overrideRedirect = attributes->override_redirect != 0,
    };
}

}  // namespace quillmark
