/*
 * Finds the application behind a window or a process by reading window properties, and asks the
 * window manager to activate one. Both lookups end in applicationOf, which turns a window into a
 * process identifier and names; runningApplication and activate first go from process to window
 * through topmostWindowOf. No window is remembered between calls, so two calls in a row may settle
 * on different windows of one process.
 */
#include "platform/x11/X11Workspace.hpp"

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/x11/WindowClient.hpp"

namespace quillmark {
namespace {

/// The 32-bit items of a property's value.
std::vector<std::uint32_t> items32(const std::optional<WindowProperty>& value) {
    if (!value || value->format != 32) {
        return {};
    }
    // The division drops trailing bytes that do not fill an item: 10 bytes give 2 items. The bytes
    // are copied rather than cast, so their alignment does not matter.
    std::vector<std::uint32_t> items(value->bytes.size() / sizeof(std::uint32_t));
    std::memcpy(items.data(), value->bytes.data(), items.size() * sizeof(std::uint32_t));
    return items;
}

}  // namespace

bool processRuns(std::int32_t processIdentifier) {
    if (processIdentifier <= 0) {
        return false;
    }
    std::ifstream stat("/proc/" + std::to_string(processIdentifier) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return false;
    }
    // The state follows the command name, which is in parentheses and may hold anything.
    const auto nameEnd = line.rfind(')');
    // A space separates the name from the state. In "7 (a) b) S 1" the last parenthesis is at
    // index 7 and the state S at 9; a search from the front would stop at 4 and read b.
    if (nameEnd == std::string::npos || nameEnd + 2 >= line.size()) {
        return false;
    }
    const char state = line[nameEnd + 2];
    return state != 'Z' && state != 'X';
}

std::unique_ptr<X11Workspace> X11Workspace::open() {
    auto connection = X11Connection::open();
    if (!connection) {
        return nullptr;
    }
    return std::unique_ptr<X11Workspace>(new X11Workspace(std::move(connection)));
}

X11Workspace::X11Workspace(std::unique_ptr<X11Connection> connection)
    : connection_(std::move(connection)) {}

std::optional<RunningApplication> X11Workspace::frontmostApplication() {
    const xcb_window_t window = frontmostWindow(*connection_);
    if (window == XCB_WINDOW_NONE) {
        return std::nullopt;
    }
    return applicationOf(window);
}

std::optional<RunningApplication> X11Workspace::runningApplication(std::int32_t processIdentifier) {
    if (!processRuns(processIdentifier)) {
        return std::nullopt;
    }
    const xcb_window_t window = topmostWindowOf(processIdentifier);
    if (window == XCB_WINDOW_NONE) {
        // A running process without a window is still reported, with its other fields empty.
        return RunningApplication{processIdentifier, {}, {}};
    }
    return applicationOf(window);
}

void X11Workspace::activate(const RunningApplication& application) {
    const xcb_window_t window = topmostWindowOf(application.processIdentifier);
    if (window == XCB_WINDOW_NONE) {
        return;
    }
    // Without a time no request is sent, and the active window stays as it is.
    const auto time = connection_->serverTime(deadlineIn(timeBound));
    if (!time) {
        return;
    }
    constexpr std::uint32_t sourceApplication = 1;
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = connection_->atom("_NET_ACTIVE_WINDOW");
    request.data.data32[0] = sourceApplication;
    request.data.data32[1] = *time;
    request.data.data32[2] = XCB_WINDOW_NONE;
    // The event is addressed to the root window, with the masks a window manager listens with; the
    // window to activate is named inside the request.
    xcb_send_event(connection_->get(), 0, connection_->root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    // xcb buffers requests, so without the flush this one could wait in the process until a later
    // call.
    connection_->flush();
}

RunningApplication X11Workspace::applicationOf(xcb_window_t window) {
    RunningApplication application;
    // 0 stands for an unknown process. processRuns and topmostWindowOf both refuse it, so
    // activating such an application does nothing.
    application.processIdentifier = static_cast<std::int32_t>(
        connection_->cardinal(window, connection_->atom("_NET_WM_PID")).value_or(0));
    application.classNames = windowClassNames(*connection_, window);
    if (!application.classNames.empty()) {
        application.localizedName = application.classNames.back();
    }
    return application;
}

xcb_window_t X11Workspace::topmostWindowOf(std::int32_t processIdentifier) {
    if (processIdentifier <= 0) {
        return XCB_WINDOW_NONE;
    }
    const xcb_atom_t pidAtom = connection_->atom("_NET_WM_PID");
    auto stacking = items32(
        connection_->property(connection_->root(), connection_->atom("_NET_CLIENT_LIST_STACKING")));
    if (stacking.empty()) {
        stacking = items32(
            connection_->property(connection_->root(), connection_->atom("_NET_CLIENT_LIST")));
    }
    // The stacking list runs from bottom to top, so a search from its end meets the topmost window
    // first. The fallback list is in order of first mapping, so there the newest window is found
    // instead.
    for (auto window = stacking.rbegin(); window != stacking.rend(); ++window) {
        const auto pid = connection_->cardinal(*window, pidAtom);
        if (pid && static_cast<std::int32_t>(*pid) == processIdentifier) {
            return *window;
        }
    }
    return XCB_WINDOW_NONE;
}

}  // namespace quillmark
