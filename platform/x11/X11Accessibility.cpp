#include "platform/x11/X11Accessibility.hpp"

namespace quillmark {

std::unique_ptr<X11Accessibility> X11Accessibility::open() {
    auto connection = X11Connection::open();
    if (!connection) {
        return nullptr;
    }
    return std::unique_ptr<X11Accessibility>(new X11Accessibility(std::move(connection)));
}

X11Accessibility::X11Accessibility(std::unique_ptr<X11Connection> connection)
    : connection_(std::move(connection)), reader_(*connection_) {}

FetchedText X11Accessibility::focusedSelectedText() {
    return reader_.readText(XCB_ATOM_PRIMARY, deadlineIn(readBound));
}

}  // namespace quillmark
