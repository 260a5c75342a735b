/*
 * Plays an X11 program that owns a selection, or a clipboard manager that takes the clipboard
 * over. Each object opens its own connection and, if that succeeds, starts a thread that claims
 * the selection and serves events until the destructor stops it. A request goes through serve to
 * convert, which writes the whole value into the requestor's property or starts an incremental
 * transfer that later property deletions carry on. In save the manager becomes a requestor itself
 * and then the clipboard's owner. targets_ is read from other threads through saved, so mutex_
 * guards it.
 */
#include "tests/support/TestClipboardPrograms.hpp"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string_view>

#include "platform/x11/SelectionReader.hpp"

namespace quillmark {
namespace {

using namespace std::chrono_literals;

// Nothing is checked here: the caller must have matched eventType to Event first.
template <class Event>
const Event& as(const xcb_generic_event_t& event) {
    return reinterpret_cast<const Event&>(event);
}

/// The pieces a whole property is written in: well under any server's largest request.
constexpr std::size_t wholePiece = std::size_t{1} << 20;

}  // namespace

// The text repeats every 60 bytes and depends on the offset alone, so pieces cut anywhere join up
// without a seam. For offset 130 and length 100, the first round starts at 130 % 60 = 10 and takes
// 50 bytes, the second starts at 180 % 60 = 0 and takes the other 50.
std::string GeneratedTarget::bytes(std::size_t offset, std::size_t length) {
    static constexpr std::string_view words =
        "Words made up for a selection of any size, again and again. ";
    std::string piece;
    piece.reserve(length);
    while (piece.size() < length) {
        const std::size_t from = (offset + piece.size()) % words.size();
        piece.append(words.substr(from, std::min(words.size() - from, length - piece.size())));
    }
    return piece;
}

// A generated size of 0 falls through to bytes, which is then empty too. The offset must not pass
// the end of the data, or substr throws; the callers stop at data.size().
std::string TestClipboardProgram::Data::piece(std::size_t offset, std::size_t length) const {
    return generated > 0 ? GeneratedTarget::bytes(offset, length) : bytes.substr(offset, length);
}

// A manager claims CLIPBOARD_MANAGER whatever selection it is given. The window is made before the
// thread starts, so that run finds topLevel_ already set. Without a connection there is neither
// window nor thread.
TestClipboardProgram::TestClipboardProgram(Role role, TargetData targets, std::string selection,
                                           Window window)
    : role_(role),
      selectionName_(role == Role::manager ? "CLIPBOARD_MANAGER" : std::move(selection)),
      connection_(X11Connection::open()),
      targets_(std::move(targets)) {
    if (connection_) {
        if (window == Window::inFront) {
            showInFront();
        }
        thread_ = std::thread([this] { run(); });
    }
}

// The role is fixed to owner here, and a target found in both lists is served from targets, which
// convert tries first.
TestClipboardProgram::TestClipboardProgram(TargetData targets,
                                           std::vector<GeneratedTarget> generated,
                                           std::string selection, Window window)
    : role_(Role::owner),
      selectionName_(std::move(selection)),
      connection_(X11Connection::open()),
      targets_(std::move(targets)),
      generated_(std::move(generated)) {
    if (connection_) {
        if (window == Window::inFront) {
            showInFront();
        }
        thread_ = std::thread([this] { run(); });
    }
}

// The thread is joined before the window goes, since it uses the same connection and compares
// topLevel_ with the active window. It looks at stopping_ between waits, so joining may take as
// long as the wait or the save under way.
TestClipboardProgram::~TestClipboardProgram() {
    stopping_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    if (topLevel_ != XCB_WINDOW_NONE) {
        xcb_destroy_window(connection_->get(), topLevel_);
        connection_->flush();
    }
}

void TestClipboardProgram::showInFront() {
    xcb_connection_t* const c = connection_->get();
    topLevel_ = xcb_generate_id(c);
    // Key presses are selected so that run can count those that reach this window.
    const std::uint32_t eventMask = XCB_EVENT_MASK_KEY_PRESS;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, topLevel_, connection_->root(), 100, 100, 320, 200,
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &eventMask);
    // WM_CLASS holds two strings, instance and class, each ended by a null. sizeof takes in both
    // nulls: 20 + 1 + 18 + 1 = 40 bytes.
    static constexpr char classNames[] = "quillmark-test-owner\0QuillmarkTestOwner";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, topLevel_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        sizeof classNames, classNames);
    const auto pid = static_cast<std::uint32_t>(::getpid());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, topLevel_, connection_->atom("_NET_WM_PID"),
                        XCB_ATOM_CARDINAL, 32, 1, &pid);
    xcb_map_window(c, topLevel_);
    connection_->flush();
}

void TestClipboardProgram::askToBeActive() {
    // As a pager asks (source 2), which no window manager turns down for lack of user input.
    xcb_connection_t* const c = connection_->get();
    xcb_client_message_event_t activate{};
    activate.response_type = XCB_CLIENT_MESSAGE;
    activate.format = 32;
    activate.window = topLevel_;
    activate.type = connection_->atom("_NET_ACTIVE_WINDOW");
    activate.data.data32[0] = 2;
    activate.data.data32[1] = XCB_CURRENT_TIME;
    // The message is about topLevel_ but goes to the root window with these two masks, which is
    // how it reaches the window manager.
    xcb_send_event(c, 0, connection_->root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&activate));
    connection_->flush();
}

// Empty for roles other than the manager, and for a manager that has not completed a save. It
// returns a copy made under the lock, as the thread may replace targets_ meanwhile.
TargetData TestClipboardProgram::saved() const {
    const std::lock_guard lock(mutex_);
    return role_ == Role::manager ? targets_ : TargetData{};
}

void TestClipboardProgram::run() {
    xcb_connection_t* const c = connection_->get();
    // A manager drops the targets it was constructed with, so that what saved returns can come
    // only from a save.
    if (role_ == Role::manager) {
        const std::lock_guard lock(mutex_);
        targets_.clear();
    }
    xcb_set_selection_owner(c, connection_->window(), connection_->atom(selectionName_),
                            XCB_CURRENT_TIME);
    // Claiming a selection brings no reply, so the server is asked who owns it now; ready_ is true
    // only if that is this connection's window.
    ready_ =
        selectionOwner(*connection_, connection_->atom(selectionName_)) == connection_->window();
    connection_->setEventHandler([this](const xcb_generic_event_t& event) {
        switch (eventType(event)) {
            case XCB_SELECTION_REQUEST:
                serve(as<xcb_selection_request_event_t>(event));
                break;
            case XCB_PROPERTY_NOTIFY:
                continueTransfers(as<xcb_property_notify_event_t>(event));
                break;
            case XCB_DESTROY_NOTIFY:
                endTransfersTo(as<xcb_destroy_notify_event_t>(event).window);
                break;
            case XCB_KEY_PRESS:
                ++keysPressed_;
                break;
            default:
                break;
        }
    });
    // A window manager ignores the request until it manages the window: it is asked again
    // until the window is the active one, and never after, whichever window comes later.
    bool active = topLevel_ == XCB_WINDOW_NONE;
    while (!stopping_) {
        if (!active) {
            active = connection_->cardinal(connection_->root(),
                                           connection_->atom("_NET_ACTIVE_WINDOW")) == topLevel_;
            if (!active) {
                askToBeActive();
            }
        }
        // The predicate accepts no event, so the wait lasts until its deadline while the handler
        // deals with what arrives. The 50 ms also set how often stopping_ and the active window
        // are looked at.
        connection_->waitForEvent([](const xcb_generic_event_t&) { return false; },
                                  deadlineIn(50ms));
    }
}

// Tells the requestor how its request ended: the property named in it when the value, or the start
// of a transfer, is there, and none for a refusal. It must follow the writing of the property,
// which the requestor reads on this notice.
void TestClipboardProgram::answer(const xcb_selection_request_event_t& request, bool served) {
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = served ? request.property : xcb_atom_t{XCB_ATOM_NONE};
    xcb_send_event(connection_->get(), 0, request.requestor, 0,
                   reinterpret_cast<const char*>(&notify));
    connection_->flush();
}

void TestClipboardProgram::serve(const xcb_selection_request_event_t& request) {
    // No answer at all, not even a refusal, leaves the requestor waiting until its own timeout.
    if (role_ == Role::silentOwner) {
        return;
    }
    if (role_ == Role::manager && request.selection == connection_->atom("CLIPBOARD_MANAGER") &&
        request.target == connection_->atom("SAVE_TARGETS")) {
        // save sends the answer itself, once the handover has succeeded or failed.
        save(request);
        return;
    }
    answer(request, convert(request.requestor, request.target, request.property));
}

// Returns true when something was written into the property, false when the target is not offered.
// The lock is held throughout, as the lookups and the data come from targets_.
bool TestClipboardProgram::convert(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property) {
    xcb_connection_t* const c = connection_->get();
    const std::lock_guard lock(mutex_);
    if (target == connection_->atom("TARGETS")) {
        std::vector<xcb_atom_t> atoms{target};
        for (const auto& [name, bytes] : targets_) {
            atoms.push_back(connection_->atom(name));
        }
        for (const GeneratedTarget& generated : generated_) {
            atoms.push_back(connection_->atom(generated.name));
        }
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM, 32,
                            static_cast<std::uint32_t>(atoms.size()), atoms.data());
        return true;
    }
    Data data;
    bool incremental = false;
    bool announced = true;
    // With anyTarget the first fixed entry answers whatever is asked, even a target it was not
    // listed under; TARGETS was already dealt with above.
    const auto fixed = role_ == Role::anyTarget
                           ? targets_.begin()
                           : std::ranges::find_if(targets_, [&](const auto& entry) {
                                 return connection_->atom(entry.first) == target;
                             });
    const auto generated = std::ranges::find_if(
        generated_, [&](const auto& entry) { return connection_->atom(entry.name) == target; });
    if (fixed != targets_.end()) {
        data.bytes = fixed->second;
        // Fixed data goes in one property up to and including chunkSize bytes, and incrementally
        // beyond that; generated data follows its delivery instead, whatever its size.
        incremental = data.bytes.size() > chunkSize;
    } else if (generated != generated_.end()) {
        data.generated = generated->size;
        incremental = generated->delivery != GeneratedTarget::Delivery::whole;
        announced = generated->delivery != GeneratedTarget::Delivery::incrementalUnsized;
    } else {
        return false;
    }
    if (!incremental) {
        writeWhole(requestor, property, target, data);
        return true;
    }
    // The requestor's window may go before the transfer ends: its DestroyNotify ends it.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // Selected before the INCR property is written, so that the requestor's deletion of it, the
    // signal for the first chunk, cannot be missed.
    xcb_change_window_attributes(c, requestor, XCB_CW_EVENT_MASK, &mask);
    // INCR carries a lower bound for the size, so 0 is a valid announcement when the size is to
    // stay unknown.
    const auto size = static_cast<std::uint32_t>(announced ? data.size() : 0);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, connection_->atom("INCR"),
                        32, 1, &size);
    transfers_.push_back(Transfer{requestor, property, target, std::move(data), 0});
    // Kept equal to the number of entries in transfers_: every place that adds or erases one
    // adjusts it as well.
    ++transfersUnderWay_;
    return true;
}

// The first piece replaces what the property held and the others append to it: 2.5 MiB goes as 1
// MiB, 1 MiB and 0.5 MiB. The loop body runs once even for empty data, so the property exists with
// length 0.
void TestClipboardProgram::writeWhole(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type,
                                      const Data& data) {
    std::uint8_t mode = XCB_PROP_MODE_REPLACE;
    std::size_t offset = 0;
    do {
        const std::size_t length = std::min(wholePiece, data.size() - offset);
        const std::string piece = data.piece(offset, length);
        xcb_change_property(connection_->get(), mode, requestor, property, type, 8,
                            static_cast<std::uint32_t>(length), piece.data());
        mode = XCB_PROP_MODE_APPEND;
        offset += length;
        bytesServed_ += length;
    } while (offset < data.size());
}

void TestClipboardProgram::endTransfersTo(xcb_window_t requestor) {
    const auto ended = std::erase_if(
        transfers_, [&](const Transfer& transfer) { return transfer.requestor == requestor; });
    transfersUnderWay_ -= ended;
}

// The requestor deletes the property after reading it, and each deletion brings the next chunk.
// Data of two and a half chunks takes four deletions: the first, of INCR itself, brings a full
// chunk, then come a full one, a half one and an empty one. Notices of new values, such as those
// this program's own writes cause, are passed over.
void TestClipboardProgram::continueTransfers(const xcb_property_notify_event_t& change) {
    if (change.state != XCB_PROPERTY_DELETE) {
        return;
    }
    for (auto transfer = transfers_.begin(); transfer != transfers_.end(); ++transfer) {
        if (transfer->requestor != change.window || transfer->property != change.atom) {
            continue;
        }
        const std::size_t length = std::min(chunkSize, transfer->data.size() - transfer->offset);
        const std::string chunk = transfer->data.piece(transfer->offset, length);
        xcb_change_property(connection_->get(), XCB_PROP_MODE_REPLACE, transfer->requestor,
                            transfer->property, transfer->type, 8,
                            static_cast<std::uint32_t>(length), chunk.data());
        connection_->flush();
        transfer->offset += length;
        bytesServed_ += length;
        // The empty chunk is the end mark, so the transfer is dropped only after it has been
        // written. Returning right away matters, as erase invalidates the loop's iterator.
        if (length == 0) {
            transfers_.erase(transfer);
            --transfersUnderWay_;
        }
        return;
    }
}

// False after two seconds without a matching notice, and also when the owner refused, which it
// shows by a property of none.
bool TestClipboardProgram::awaitNotify(xcb_atom_t selection, xcb_atom_t target) {
    const XcbEvent answer = connection_->waitForEvent(
        [&](const xcb_generic_event_t& event) {
            return eventType(event) == XCB_SELECTION_NOTIFY &&
                   as<xcb_selection_notify_event_t>(event).selection == selection &&
                   as<xcb_selection_notify_event_t>(event).target == target;
        },
        deadlineIn(2s));
    return answer && as<xcb_selection_notify_event_t>(*answer).property != XCB_ATOM_NONE;
}

// Takes over the clipboard in steps: ask its owner for TARGETS, ask for those targets at once
// through MULTIPLE, read the values, then claim CLIPBOARD. If either request fails, the values
// saved earlier stay and the clipboard is not claimed, and the answer is a refusal.
void TestClipboardProgram::save(const xcb_selection_request_event_t& request) {
    xcb_connection_t* const c = connection_->get();
    const xcb_window_t window = connection_->window();
    const xcb_atom_t clipboard = connection_->atom("CLIPBOARD");
    const xcb_atom_t targetsAtom = connection_->atom("TARGETS");
    const xcb_atom_t multiple = connection_->atom("MULTIPLE");
    const xcb_atom_t list = connection_->atom("TEST_MANAGER_LIST");

    TargetData saved;
    xcb_convert_selection(c, window, clipboard, targetsAtom, list, request.time);
    bool ok = awaitNotify(clipboard, targetsAtom);
    std::vector<xcb_atom_t> pairs;
    if (ok) {
        const auto targets = connection_->property(window, list, true);
        // Atoms are 4 bytes each; the division drops an incomplete one at the end, and a missing
        // property gives an empty list.
        std::vector<xcb_atom_t> atoms(targets ? targets->bytes.size() / 4 : 0);
        if (targets) {
            std::memcpy(atoms.data(), targets->bytes.data(), atoms.size() * 4);
        }
        for (const xcb_atom_t target : atoms) {
            const std::string name = connection_->atomName(target);
            // These three are answers about the selection itself rather than contents to keep.
            if (name != "TARGETS" && name != "TIMESTAMP" && name != "MULTIPLE") {
                pairs.push_back(target);
                // The size is taken after the target went in, so it is odd and different for each
                // pair: TEST_MANAGER_1, TEST_MANAGER_3 and so on. Each value thus lands in a
                // property of its own.
                pairs.push_back(connection_->atom("TEST_MANAGER_" + std::to_string(pairs.size())));
            }
        }
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, list, connection_->atom("ATOM_PAIR"),
                            32, static_cast<std::uint32_t>(pairs.size()), pairs.data());
        xcb_convert_selection(c, window, clipboard, multiple, list, request.time);
        ok = awaitNotify(clipboard, multiple);
    }
    if (ok) {
        const auto answered = connection_->property(window, list, true);
        if (answered) {
            // The owner sets the property of a pair it could not convert to none, so its version
            // of the list replaces the one asked for. The smaller size bounds the copy, whatever
            // length came back.
            std::memcpy(pairs.data(), answered->bytes.data(),
                        std::min(answered->bytes.size(), pairs.size() * 4));
        }
        for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
            if (pairs[i + 1] == XCB_ATOM_NONE) {
                continue;
            }
            if (const auto value = connection_->property(window, pairs[i + 1], true)) {
                saved.emplace_back(connection_->atomName(pairs[i]), value->bytes);
            }
        }
        {
            // Locked just for the replacement, not during the waits above, so that saved is not
            // held up by a slow owner.
            const std::lock_guard lock(mutex_);
            targets_ = saved;
        }
        // Claimed after targets_ is filled, as requests for CLIPBOARD are answered from it by
        // convert from now on.
        xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
    }
    answer(request, ok);
}

}  // namespace quillmark
