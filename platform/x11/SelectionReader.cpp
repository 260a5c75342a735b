/*
 * Reads another client's selection by asking for a conversion into a private requestor window and
 * waiting for the answer under one deadline. A small value arrives whole through `take`; an INCR
 * announcement switches to a loop in which each removed property asks the owner for the next
 * chunk. Both paths share `requestor_`, which is replaced whenever a transfer is given up, so
 * leftovers of it cannot mix with a later read. Text reading builds on this: it fetches a server
 * time, lists the targets, then tries the text ones in order.
 */
#include "platform/x11/SelectionReader.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/SignalPipe.hpp"
#include "platform/x11/SelectionTargets.hpp"

namespace quillmark {

xcb_window_t selectionOwner(X11Connection& connection, xcb_atom_t selection) {
    const XcbReply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
        connection.get(), xcb_get_selection_owner(connection.get(), selection), nullptr));
    // A failed request gives the same result as a selection without an owner.
    return reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
}

SelectionReader::SelectionReader(X11Connection& connection)
    : connection_(connection), requestor_(connection.createWindow()) {}

SelectionReader::~SelectionReader() {
    xcb_destroy_window(connection_.get(), requestor_);
    // xcb only buffers requests, so without the flush the window could outlive the reader until
    // something else is sent on the connection.
    connection_.flush();
}

SelectionReader::Answer SelectionReader::read(xcb_atom_t selection, xcb_atom_t target,
                                              xcb_timestamp_t time, Deadline deadline,
                                              std::size_t maxBytes) {
    const xcb_window_t window = requestor_;
    const xcb_atom_t property = connection_.atom("_QUILLMARK_SELECTION");
    xcb_convert_selection(connection_.get(), window, selection, target, property, time);
    // An answer must match requestor, selection, target and time, because one for an earlier
    // request can still be on its way to the same window. `XCB_CURRENT_TIME` is accepted too, for
    // owners that do not echo the time they were given.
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
        return abandon(Status::timedOut);
    }
    // A refusal ends the exchange, with nothing left to be written, so the requestor window can be
    // kept.
    if (reinterpret_cast<const xcb_selection_notify_event_t*>(answer.get())->property ==
        XCB_ATOM_NONE) {
        return {Status::refused, {}};
    }
    WindowProperty value;
    const Status taken = take(property, maxBytes, value);
    if (taken != Status::delivered) {
        // Only a value that is too large needs a new window: part of it may still sit in the
        // property. A refusal here means there was no property to read.
        return taken == Status::tooLarge ? abandon(taken) : Answer{taken, {}};
    }
    if (value.type == connection_.atom("INCR")) {
        std::uint32_t announced = 0;
        // Fewer than four bytes leave the rest of `announced` zero, and more are ignored. The size
        // only serves for the early check and the reservation, so an announcement of 0 still
        // transfers normally.
        std::memcpy(&announced, value.bytes.data(), std::min(value.bytes.size(), sizeof announced));
        return readIncrementally(property, deadline, maxBytes, announced);
    }
    return {Status::delivered, std::move(value)};
}

SelectionReader::Answer SelectionReader::readIncrementally(xcb_atom_t property, Deadline deadline,
                                                           std::size_t maxBytes,
                                                           std::size_t announced) {
    // The announcement is a lower bound of the size: past the bound, nothing need be read.
    if (announced > maxBytes) {
        return abandon(Status::tooLarge);
    }
    const xcb_window_t window = requestor_;
    WindowProperty whole;
    whole.bytes.reserve(announced);
    // `take` has already removed the INCR property, which tells the owner to write the first
    // chunk. From then on each pass waits for a new value, appends it and removes it, and that
    // removal requests the next one. The deadline is not extended per chunk.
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
            return abandon(Status::timedOut);
        }
        const std::size_t before = whole.bytes.size();
        // `maxBytes` bounds the sum, since `take` counts what `whole` already holds. With a bound
        // of 100 and 80 bytes gathered, a chunk of 30 makes the transfer too large. A refused take
        // falls through to the next wait, so a notification whose property is already gone does
        // not end the transfer.
        const Status taken = take(property, maxBytes, whole);
        if (taken == Status::tooLarge) {
            return abandon(taken);
        }
        if (taken == Status::delivered && whole.bytes.size() == before) {
            return {Status::delivered, std::move(whole)};  // the empty chunk that ends it
        }
    }
}

SelectionReader::Status SelectionReader::take(xcb_atom_t property, std::size_t maxBytes,
                                              WindowProperty& into) {
    // One 32-bit unit more than the room left: whatever comes past it makes the value too
    // large, but an INCR announcement (one unit) is always read whole. The server removes the
    // property only when it hands over all of it.
    const std::size_t room = maxBytes - into.bytes.size();
    // The length is asked in 32-bit units: a room of 65536 bytes asks for 16385 units, or 65540
    // bytes. A value of 65537 bytes then shows by its length, and one of 70000 by `bytes_after`.
    // Type and format are overwritten at each call, so after an incremental transfer they are
    // those of the last chunk.
    const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_.get(),
        xcb_get_property(connection_.get(), 1, requestor_, property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                         static_cast<std::uint32_t>(room / 4 + 1)),
        nullptr));
    if (!reply || reply->type == XCB_ATOM_NONE) {
        return Status::refused;
    }
    const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
    if ((length > room || reply->bytes_after > 0) && reply->type != connection_.atom("INCR")) {
        return Status::tooLarge;
    }
    into.type = reply->type;
    into.format = reply->format;
    into.bytes.append(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
    return Status::delivered;
}

// Every path that leaves an owner possibly still writing ends here. `requestor_` changes, so a
// window id copied before the call is no longer valid afterwards.
SelectionReader::Answer SelectionReader::abandon(Status status) {
    xcb_destroy_window(connection_.get(), requestor_);
    requestor_ = connection_.createWindow();
    connection_.flush();
    return {status, {}};
}

SelectionReader::Targets SelectionReader::readTargets(xcb_atom_t selection, xcb_timestamp_t time,
                                                      Deadline deadline) {
    const Answer answer =
        read(selection, connection_.atom("TARGETS"), time, deadline, maxTargetsBytes);
    if (answer.status != Status::delivered) {
        return {answer.status, {}};
    }
    if (answer.value.format != 32) {
        return {Status::refused, {}};
    }
    // Dividing rounds down, so trailing bytes that do not fill an atom are dropped: 12 bytes give
    // 3 atoms, and so do 14. The copy avoids reading atoms through a char buffer.
    std::vector<xcb_atom_t> atoms(answer.value.bytes.size() / sizeof(xcb_atom_t));
    std::memcpy(atoms.data(), answer.value.bytes.data(), atoms.size() * sizeof(xcb_atom_t));
    return {Status::delivered, std::move(atoms)};
}

FetchedText SelectionReader::readText(xcb_atom_t selection, Deadline deadline) {
    if (selectionOwner(connection_, selection) == XCB_WINDOW_NONE) {
        return {};
    }
    // This one time goes with the target list and every conversion below, and all of them share
    // the one deadline.
    const auto time = connection_.serverTime(deadline);
    if (!time) {
        return FetchedText::missing(NoText::noAnswer);
    }
    const Targets offered = readTargets(selection, *time, deadline);
    // Only a timeout stops here. A refused or oversized list leaves `atoms` empty, so the loop
    // skips every target and the result is `notText`.
    if (offered.status == Status::timedOut) {
        return FetchedText::missing(NoText::noAnswer);
    }
    for (const std::string_view name : textTargets) {
        const xcb_atom_t target = connection_.atom(name);
        if (std::ranges::find(offered.atoms, target) == offered.atoms.end()) {
            continue;
        }
        Answer answer = read(selection, target, *time, deadline, maxTextBytes);
        if (answer.status == Status::timedOut) {
            return FetchedText::missing(NoText::noAnswer);
        }
        if (answer.status == Status::tooLarge) {
            return FetchedText::overBound();
        }
        // The encoding follows the type the owner answered with, not the target asked for: a
        // request for TEXT may come back as STRING, which is Latin-1. A refusal, or data that is
        // not in 8-bit units, moves on to the next listed target.
        if (answer.status == Status::delivered && answer.value.format == 8) {
            return textOfData(answer.value.type == XCB_ATOM_STRING, std::move(answer.value.bytes));
        }
    }
    return FetchedText::missing(NoText::notText);
}

}  // namespace quillmark
