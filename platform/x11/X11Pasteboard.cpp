/*
 * Reads, writes and hands over the CLIPBOARD selection using two connections: one asks other
 * programs for their data and counts owner changes, the other owns the selection for what we
 * write. Reads first check who owns the selection and take our own contents from memory. A
 * snapshot also records the property type of each target it copies, which a later write looks up
 * by name to serve the same type again. At quit, the contents still owned go to the clipboard
 * manager or to the keeper program.
 */
#include "platform/x11/X11Pasteboard.hpp"

#include <xcb/xfixes.h>

#include <algorithm>
#include <set>

#include "platform/x11/SelectionTargets.hpp"

namespace quillmark {

std::unique_ptr<X11Pasteboard> X11Pasteboard::open(std::filesystem::path keeper) {
    auto connection = X11Connection::open();
    auto owner = ClipboardOwner::open();
    if (!connection || !owner) {
        return nullptr;
    }
    const std::optional<std::uint8_t> xfixesFirstEvent = connection->xfixesFirstEvent();
    if (!xfixesFirstEvent) {
        return nullptr;
    }
    return std::unique_ptr<X11Pasteboard>(new X11Pasteboard(std::move(connection), std::move(owner),
                                                            *xfixesFirstEvent, std::move(keeper)));
}

X11Pasteboard::X11Pasteboard(std::unique_ptr<X11Connection> connection,
                             std::unique_ptr<ClipboardOwner> owner, std::uint8_t xfixesFirstEvent,
                             std::filesystem::path keeper)
    : connection_(std::move(connection)),
      reader_(*connection_),
      owner_(std::move(owner)),
      keeper_(std::move(keeper)),
      clipboard_(connection_->atom("CLIPBOARD")),
      ownerChangeEvent_(xfixesFirstEvent + XCB_XFIXES_SELECTION_NOTIFY) {
    // The handler captures `this`, which stays valid because the object is only ever created
    // behind a unique_ptr and owns the connection. The event may be cast only after its type has
    // matched.
    connection_->setEventHandler([this](const xcb_generic_event_t& event) {
        if (eventType(event) == ownerChangeEvent_ &&
            reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(event).selection ==
                clipboard_) {
            ++changeCount_;
        }
    });
    // The last two masks report an owner that vanishes without a successor, when its window is
    // destroyed or its client disconnects, so those move the count as well.
    xcb_xfixes_select_selection_input(connection_->get(), connection_->window(), clipboard_,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    connection_->dispatchPending();
}

std::int64_t X11Pasteboard::changeCount() const {
    // Waiting events are handled first, since the count moves only inside the event handler.
    connection_->dispatchPending();
    return changeCount_;
}

bool X11Pasteboard::ownedByUs() {
    return selectionOwner(*connection_, clipboard_) == owner_->window();
}

std::optional<std::vector<PasteboardItem>> X11Pasteboard::snapshot() {
    if (ownedByUs()) {
        const auto contents = owner_->contents();
        if (!contents || contents->empty()) {
            return std::vector<PasteboardItem>{};
        }
        PasteboardItem item;
        for (const auto& owned : *contents) {
            item.data.emplace_back(owned.name, owned.bytes);
        }
        return std::vector<PasteboardItem>{std::move(item)};
    }
    // An empty list means an empty clipboard, while nullopt means that it could not be copied in
    // full; the two must stay distinct for callers.
    if (selectionOwner(*connection_, clipboard_) == XCB_WINDOW_NONE) {
        return std::vector<PasteboardItem>{};
    }
    // One deadline covers the timestamp, the target list and every read, so many slow targets
    // cannot add up to more than one bound.
    const Deadline deadline = deadlineIn(snapshotBound);
    const auto time = connection_->serverTime(deadline);
    if (!time) {
        return std::nullopt;
    }
    const SelectionReader::Targets targets = reader_.readTargets(clipboard_, *time, deadline);
    if (targets.status != SelectionReader::Status::delivered) {
        return std::nullopt;
    }
    PasteboardItem item;
    std::set<xcb_atom_t> seen;
    std::size_t budget = snapshotByteBound;
    for (const xcb_atom_t target : targets.atoms) {
        // An owner may list a target twice; only the first is read, which also keeps it from being
        // charged to the budget again.
        if (target == XCB_ATOM_NONE || !seen.insert(target).second) {
            continue;
        }
        std::string name = connection_->atomName(target);
        if (name.empty() || isMetaTarget(name)) {
            continue;
        }
        auto answer = reader_.read(clipboard_, target, *time, deadline, budget);
        // Running out of time or bytes gives up the whole snapshot, as a partial copy would lose
        // data when restored. With other failures only this target is left out.
        if (answer.status == SelectionReader::Status::timedOut ||
            answer.status == SelectionReader::Status::tooLarge) {
            return std::nullopt;
        }
        if (answer.status == SelectionReader::Status::delivered && answer.value.format == 8) {
            // What is left bounds the next read: after a target of 100 MiB, the remaining ones
            // share 156 MiB of the 256.
            budget -= answer.value.bytes.size();
            // Recorded before the next line moves `name` away.
            snapshotTypes_[name] = answer.value.type;
            item.data.emplace_back(std::move(name), std::move(answer.value.bytes));
        }
    }
    if (item.data.empty()) {
        return std::vector<PasteboardItem>{};
    }
    return std::vector<PasteboardItem>{std::move(item)};
}

FetchedText X11Pasteboard::string() {
    if (!ownedByUs()) {
        return reader_.readText(clipboard_, deadlineIn(textBound));
    }
    const auto contents = owner_->contents();
    if (!contents || contents->empty()) {
        return {};
    }
    // The order of `textTargets` decides which form is used when the contents hold several.
    for (const std::string_view name : textTargets) {
        const auto found = std::ranges::find(*contents, name, &OwnedTarget::name);
        if (found != contents->end()) {
            return found->bytes.size() > maxTextBytes
                       ? FetchedText::overBound()
                       : textOfData(found->type == XCB_ATOM_STRING, found->bytes);
        }
    }
    return FetchedText::missing(NoText::notText);
}

void X11Pasteboard::clearContents() {
    // No owner is the empty clipboard. The server's current time is as fresh as a timestamp
    // asked for first. The round trip makes sure the clear is done before anything that
    // follows on another connection, such as our own owner taking the selection.
    xcb_set_selection_owner(connection_->get(), XCB_WINDOW_NONE, clipboard_, XCB_CURRENT_TIME);
    connection_->dispatchPending();
}

void X11Pasteboard::writeItems(std::vector<PasteboardItem> items) {
    OwnedContents contents;
    // The selection holds a single item, so all items are flattened into one list of targets. The
    // first use of a name wins: if two items both carry UTF8_STRING, the second one's bytes are
    // dropped.
    for (auto& item : items) {
        for (auto& [name, bytes] : item.data) {
            const bool taken =
                std::ranges::find(contents, name, &OwnedTarget::name) != contents.end();
            if (taken || isMetaTarget(name)) {
                continue;
            }
            const xcb_atom_t target = connection_->atom(name);
            const auto type = snapshotTypes_.find(name);
            // A name that no snapshot has recorded is served with the target's own atom as its
            // type.
            contents.push_back(OwnedTarget{name, target,
                                           type != snapshotTypes_.end() ? type->second : target,
                                           std::move(bytes)});
        }
    }
    // With nothing to serve, the selection is left as it is rather than taken with no targets.
    if (!contents.empty()) {
        owner_->own(std::move(contents));
    }
}

X11Pasteboard::HandedOver X11Pasteboard::handOver(QuitCause cause) {
    if (!ownedByUs()) {
        return {};
    }
    // The test of the cause comes first, so any other way of quitting skips the manager and its
    // wait of up to 3000 ms.
    if (cause == QuitCause::menu && owner_->saveToClipboardManager(saveBound)) {
        return {Heir::clipboardManager, {}};
    }
    // Whoever took CLIPBOARD meanwhile (a manager that did not say so, a copy elsewhere) holds
    // the user's clipboard now.
    const std::optional<Ownership> ownership =
        ownedByUs() ? owner_->ownership() : std::optional<Ownership>();
    if (!ownership) {
        return {};
    }
    std::string problem = handToKeeper(*ownership);
    return problem.empty() ? HandedOver{Heir::keeper, {}} : HandedOver{Heir::none, problem};
}

std::string X11Pasteboard::handToKeeper(const Ownership& ownership) {
    // The clock starts before the type names are looked up, so that those lookups count against
    // the keeper's bound too.
    const Deadline deadline = deadlineIn(keeperBound);
    std::vector<std::string> types;
    types.reserve(ownership.contents->size());
    for (const OwnedTarget& owned : *ownership.contents) {
        std::string type = connection_->atomName(owned.type);
        if (type.empty()) {
            type = owned.name;  // should the server not name it: the data is served all the same
        }
        types.push_back(std::move(type));
    }
    HandOver handOver{ownership.since, {}};
    for (std::size_t i = 0; i < types.size(); ++i) {
        const OwnedTarget& owned = (*ownership.contents)[i];
        handOver.targets.push_back(HandedTarget{owned.name, types[i], owned.bytes});
    }
    return startKeeper(keeper_, handOver, deadline);
}

}  // namespace quillmark
