/*
 * Gets the selected text by two routes that share one deadline and one idea of the window in
 * front. The window is looked up once, then the asker, if set, may settle the matter: an empty
 * optional from it leads on to PRIMARY, while an empty selection ends the search.
 */
#include "platform/x11/X11Accessibility.hpp"

#include <algorithm>
#include <utility>

#include "platform/x11/WindowClient.hpp"

namespace quillmark {

std::unique_ptr<X11Accessibility> X11Accessibility::open(SelectionAsker ask) {
    auto connection = X11Connection::open();
    if (!connection) {
        return nullptr;
    }
    return std::unique_ptr<X11Accessibility>(
        new X11Accessibility(std::move(connection), std::move(ask)));
}

// reader_ is built from *connection_, so connection_ has to stay declared before it.
X11Accessibility::X11Accessibility(std::unique_ptr<X11Connection> connection, SelectionAsker ask)
    : connection_(std::move(connection)), reader_(*connection_), ask_(std::move(ask)) {}

FetchedText X11Accessibility::focusedSelectedText() {
    const Deadline deadline = deadlineIn(readBound);
    const xcb_window_t front = frontmostWindow(*connection_);
    if (ask_) {
        // The earlier bound wins: if finding the window took 200 ms, the asker gets the remaining
        // 100 ms, not its 150.
        if (auto asked = askedSelection(front, std::min(deadline, deadlineIn(askBound)))) {
            return std::move(*asked);
        }
    }
    return frontmostPrimary(front, deadline);
}

std::optional<FetchedText> X11Accessibility::askedSelection(xcb_window_t front, Deadline deadline) {
    auto selection = ask_(deadline);
    if (!selection) {
        return std::nullopt;
    }
    // The bus's active window can lag behind the window manager's: an answer from another
    // process than the front window's is about another application's selection.
    if (selection->processIdentifier != 0 && front != XCB_WINDOW_NONE) {
        const std::int32_t frontProcess = windowClient(*connection_, front).processIdentifier;
        // An unknown process (0) on either side is no mismatch, so the answer stands.
        if (frontProcess != 0 && frontProcess != selection->processIdentifier) {
            return std::nullopt;
        }
    }
    if (selection->text.empty()) {
        return FetchedText::missing(NoText::none);
    }
    return FetchedText::of(std::move(selection->text));
}

FetchedText X11Accessibility::frontmostPrimary(xcb_window_t front, Deadline deadline) {
    const xcb_window_t owner = selectionOwner(*connection_, XCB_ATOM_PRIMARY);
    if (owner == XCB_WINDOW_NONE) {
        return {};
    }
    // With no known front window the owner cannot be matched, so PRIMARY stays unread.
    if (front == XCB_WINDOW_NONE ||
        !sameApplication(windowClient(*connection_, owner), windowClient(*connection_, front))) {
        return FetchedText::missing(NoText::notInFront);
    }
    return reader_.readText(XCB_ATOM_PRIMARY, deadline);
}

}  // namespace quillmark
