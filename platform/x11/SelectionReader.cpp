#include "platform/x11/SelectionReader.hpp"

#include <cstring>

#include "platform/SignalPipe.hpp"
#include "platform/x11/SelectionTargets.hpp"

namespace quillmark {

xcb_window_t selectionOwner(X11Connection& connection, xcb_atom_t selection) {
    const XcbReply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
        connection.get(), xcb_get_selection_owner(connection.get(), selection), nullptr));
    return reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
}

SelectionReader::SelectionReader(X11Connection& connection) : connection_(connection) {}

SelectionReader::Answer SelectionReader::read(xcb_atom_t selection, xcb_atom_t target,
                                              xcb_timestamp_t time, Deadline deadline) {
    const xcb_window_t window = connection_.window();
    const xcb_atom_t property = connection_.atom("_QUILLMARK_SELECTION");
    xcb_delete_property(connection_.get(), window, property);
    xcb_convert_selection(connection_.get(), window, selection, target, property, time);
    const XcbEvent answer = connection_.waitForEvent(
        [&](const xcb_generic_event_t& event) {
            if (eventType(event) != XCB_SELECTION_NOTIFY) {
                return false;
            }
            const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(event);
            return notify.requestor == window && notify.selection == selection &&
                   notify.target == target &&
                   (notify.time == time || notify.time == XCB_CURRENT_TIME);
        },
        deadline, SignalPipe::liveFd());
    if (!answer) {
        return {Status::timedOut, {}};
    }
    if (reinterpret_cast<const xcb_selection_notify_event_t*>(answer.get())->property ==
        XCB_ATOM_NONE) {
        return {Status::refused, {}};
    }
    auto value = connection_.property(window, property, true);
    if (!value) {
        return {Status::refused, {}};
    }
    if (value->type == connection_.atom("INCR")) {
        return readIncrementally(property, deadline);
    }
    return {Status::delivered, std::move(*value)};
}

SelectionReader::Answer SelectionReader::readIncrementally(xcb_atom_t property, Deadline deadline) {
    const xcb_window_t window = connection_.window();
    WindowProperty whole;
    for (;;) {
        const XcbEvent chunkReady = connection_.waitForEvent(
            [&](const xcb_generic_event_t& event) {
                if (eventType(event) != XCB_PROPERTY_NOTIFY) {
                    return false;
                }
                const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
                return change.window == window && change.atom == property &&
                       change.state == XCB_PROPERTY_NEW_VALUE;
            },
            deadline, SignalPipe::liveFd());
        if (!chunkReady) {
            return {Status::timedOut, {}};
        }
        auto chunk = connection_.property(window, property, true);
        if (!chunk) {
            continue;
        }
        if (chunk->bytes.empty()) {
            return {Status::delivered, std::move(whole)};
        }
        whole.type = chunk->type;
        whole.format = chunk->format;
        whole.bytes += chunk->bytes;
    }
}

std::optional<std::vector<xcb_atom_t>> SelectionReader::readTargets(xcb_atom_t selection,
                                                                    xcb_timestamp_t time,
                                                                    Deadline deadline) {
    const Answer answer = read(selection, connection_.atom("TARGETS"), time, deadline);
    if (answer.status != Status::delivered || answer.value.format != 32) {
        return std::nullopt;
    }
    std::vector<xcb_atom_t> targets(answer.value.bytes.size() / sizeof(xcb_atom_t));
    std::memcpy(targets.data(), answer.value.bytes.data(), targets.size() * sizeof(xcb_atom_t));
    return targets;
}

std::optional<std::string> SelectionReader::readText(xcb_atom_t selection, Deadline deadline) {
    if (selectionOwner(connection_, selection) == XCB_WINDOW_NONE) {
        return std::nullopt;
    }
    const auto time = connection_.serverTime(deadline);
    if (!time) {
        return std::nullopt;
    }
    for (const std::string_view name : textTargets) {
        const Answer answer = read(selection, connection_.atom(name), *time, deadline);
        if (answer.status == Status::timedOut) {
            return std::nullopt;
        }
        if (answer.status == Status::delivered && answer.value.format == 8) {
            return textOfTarget(name, answer.value.bytes);
        }
    }
    return std::nullopt;
}

}  // namespace quillmark
