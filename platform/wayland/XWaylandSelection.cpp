/*
 * Reads PRIMARY over an X11 connection of its own, which `open` must obtain first, so that no
 * object exists without one.
 */
#include "platform/wayland/XWaylandSelection.hpp"

#include <utility>

namespace quillmark {

std::unique_ptr<XWaylandSelection> XWaylandSelection::open() {
    auto connection = X11Connection::open();
    if (!connection) {
        return nullptr;
    }
    return std::unique_ptr<XWaylandSelection>(new XWaylandSelection(std::move(connection)));
}

XWaylandSelection::XWaylandSelection(std::unique_ptr<X11Connection> connection)
    : connection_(std::move(connection)), reader_(*connection_) {}

FetchedText XWaylandSelection::focusedSelectedText() {
    // With no owner there is nobody to convert the selection, so the empty result comes back
    // without starting a read.
    if (selectionOwner(*connection_, XCB_ATOM_PRIMARY) == XCB_WINDOW_NONE) {
        return {};
    }
    return reader_.readText(XCB_ATOM_PRIMARY, deadlineIn(readBound));
}

}  // namespace quillmark
