#include "platform/x11/X11Accessibility.hpp"

#include <utility>

#include "platform/x11/WindowClient.hpp"

namespace quillmark {

std::unique_ptr<X11Accessibility> X11Accessibility::open(std::unique_ptr<Accessibility> first) {
    auto connection = X11Connection::open();
    if (!connection) {
        return nullptr;
    }
    return std::unique_ptr<X11Accessibility>(
        new X11Accessibility(std::move(connection), std::move(first)));
}

X11Accessibility::X11Accessibility(std::unique_ptr<X11Connection> connection,
                                   std::unique_ptr<Accessibility> first)
    : connection_(std::move(connection)), reader_(*connection_), first_(std::move(first)) {}

FetchedText X11Accessibility::focusedSelectedText() {
    if (first_) {
        FetchedText answer = first_->focusedSelectedText();
        if (answer.text || answer.tooLarge || answer.noText != NoText::noAnswer) {
            return answer;
        }
    }
    return frontmostPrimary();
}

FetchedText X11Accessibility::frontmostPrimary() {
    const xcb_window_t owner = selectionOwner(*connection_, XCB_ATOM_PRIMARY);
    if (owner == XCB_WINDOW_NONE) {
        return {};
    }
    const xcb_window_t front = frontmostWindow(*connection_);
    if (front == XCB_WINDOW_NONE ||
        !sameApplication(windowClient(*connection_, owner), windowClient(*connection_, front))) {
        return FetchedText::missing(NoText::notInFront);
    }
    return reader_.readText(XCB_ATOM_PRIMARY, deadlineIn(readBound));
}

}  // namespace quillmark
