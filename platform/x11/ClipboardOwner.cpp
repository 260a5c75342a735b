/*
 * Owns CLIPBOARD on an X11 connection and serves its contents to other clients from a worker
 * thread. Public calls queue a task, wake the thread through an eventfd and wait a bounded time
 * for the result, while `run` alternates between X events, queued tasks and sleeping in poll. Text
 * up to one chunk is answered at once; larger text becomes a `Transfer` that moves on each time
 * the requestor deletes the property. `owning_`, `ownedSince_` and `transfers_` are used on the
 * worker without a lock, whereas `mutex_` guards the task queue, `stopping_` and the contents that
 * other threads may read.
 */
#include "platform/x11/ClipboardOwner.hpp"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/x11/SelectionReader.hpp"

namespace quillmark {
namespace {

/// The largest chunk of an incremental transfer: well inside the server's request limit.
std::size_t chunkSizeFor(xcb_connection_t* connection) {
    // The server states its limit in units of four bytes: 65535 units are 262140 bytes, which less
    // 1024 leaves 261116, so the preferred 65536 wins. A smaller limit would lower the chunk
    // instead.
    constexpr std::size_t preferred = std::size_t{64} * 1024;
    constexpr std::size_t requestHeader = 1024;
    const std::size_t maximum = std::size_t{xcb_get_maximum_request_length(connection)} * 4;
    return std::min(preferred, maximum - requestHeader);
}

// The cast checks nothing: the caller must have looked at `eventType` first.
template <class Event>
const Event& as(const xcb_generic_event_t& event) {
    return reinterpret_cast<const Event&>(event);
}

}  // namespace

std::unique_ptr<ClipboardOwner> ClipboardOwner::open() {
    auto connection = X11Connection::open();
    if (!connection) {
        return nullptr;
    }
    return std::unique_ptr<ClipboardOwner>(new ClipboardOwner(std::move(connection)));
}

ClipboardOwner::ClipboardOwner(std::unique_ptr<X11Connection> connection)
    : connection_(std::move(connection)),
      window_(connection_->window()),
      clipboard_(connection_->atom("CLIPBOARD")),
      chunkSize_(chunkSizeFor(connection_->get())),
      wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    // The handler is set before the thread starts, so the first event the thread dispatches
    // already finds it.
    connection_->setEventHandler([this](const xcb_generic_event_t& event) { handle(event); });
    thread_ = std::thread([this] { run(); });
}

// The flag is set under the lock and before the wake, so the thread sees it when poll returns.
// `run` empties the task queue before it looks at the flag, and the join waits for a task still
// running.
ClipboardOwner::~ClipboardOwner() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake();
    thread_.join();
}

// Takes the clipboard as of a time fetched from the server, since `serve` later compares requests
// with it. The contents are shared with the task, which may still run after this call has stopped
// waiting.
bool ClipboardOwner::own(OwnedContents contents) {
    auto shared = std::make_shared<const OwnedContents>(std::move(contents));
    return onThread(
        [this, shared] {
            const auto time = connection_->serverTime(deadlineIn(requestBound));
            return time && ownAt(*time, shared);
        },
        requestBound);
}

bool ClipboardOwner::takeOver(const HandOver& handOver) {
    // Copied here: the task may outlive a call that gave up on it. The atoms are the thread's.
    struct Pending {
        OwnedContents contents;
        std::vector<std::string> types;
    };
    auto pending = std::make_shared<Pending>();
    for (const HandedTarget& handed : handOver.targets) {
        pending->contents.push_back(OwnedTarget{std::string(handed.name), XCB_ATOM_NONE,
                                                XCB_ATOM_NONE, std::string(handed.bytes)});
        pending->types.emplace_back(handed.type);
    }
    return onThread(
        [this, pending, since = handOver.since] {
            // Atoms belong to a connection, so the names handed over are resolved here, on this
            // one; until then the targets hold XCB_ATOM_NONE. The contents can be moved out below
            // because the task runs once.
            for (std::size_t i = 0; i < pending->contents.size(); ++i) {
                OwnedTarget& target = pending->contents[i];
                target.target = connection_->atom(target.name);
                target.type = connection_->atom(pending->types[i]);
            }
            return ownAt(since,
                         std::make_shared<const OwnedContents>(std::move(pending->contents)));
        },
        requestBound);
}

bool ClipboardOwner::ownAt(xcb_timestamp_t time, std::shared_ptr<const OwnedContents> contents) {
    // This request has no reply, and the server ignores it when `time` is earlier than the last
    // change of owner. Asking who owns the selection is what tells whether it worked; on a refusal
    // the fields below stay as they were.
    xcb_set_selection_owner(connection_->get(), window_, clipboard_, time);
    if (selectionOwner(*connection_, clipboard_) != window_) {
        return false;
    }
    owning_ = true;
    ownedSince_ = time;
    setContents(std::move(contents), time);
    return true;
}

// Forgets the contents on our side without telling the server. It suits the moments when the
// selection is already lost, and it lets `waitUntilReleased` return.
void ClipboardOwner::release() {
    owning_ = false;
    setContents(nullptr, XCB_CURRENT_TIME);
}

// Hands out a share of the contents, so a caller can keep reading them after they have been
// replaced.
std::shared_ptr<const OwnedContents> ClipboardOwner::contents() const {
    const std::lock_guard lock(mutex_);
    return contents_;
}

// Contents and time are read under one lock, so they belong to the same ownership.
std::optional<Ownership> ClipboardOwner::ownership() const {
    const std::lock_guard lock(mutex_);
    if (!contents_) {
        return std::nullopt;
    }
    return Ownership{contents_, contentsSince_};
}

// Returns at once when nothing is owned. New contents replacing old ones also notify, but the
// predicate then sends the caller back to sleep.
void ClipboardOwner::waitUntilReleased() const {
    std::unique_lock lock(mutex_);
    released_.wait(lock, [this] { return contents_ == nullptr; });
}

bool ClipboardOwner::saveToClipboardManager(std::chrono::milliseconds bound) {
    return onThread(
        [this, bound] {
            const Deadline deadline = deadlineIn(bound);
            const xcb_atom_t manager = connection_->atom("CLIPBOARD_MANAGER");
            const xcb_atom_t saveTargets = connection_->atom("SAVE_TARGETS");
            // Without ownership there is nothing to save, and without a manager nobody would
            // answer, so neither case spends the bound on waiting.
            if (!owning_ || selectionOwner(*connection_, manager) == XCB_WINDOW_NONE) {
                return false;
            }
            const auto time = connection_->serverTime(deadline);
            if (!time) {
                return false;
            }
            // Without a list of targets in the property, the manager saves every target.
            const xcb_atom_t property = connection_->atom("_QUILLMARK_SAVE_TARGETS");
            xcb_delete_property(connection_->get(), window_, property);
            xcb_convert_selection(connection_->get(), window_, manager, saveTargets, property,
                                  *time);
            // The three comparisons tie the answer to this very request, as other conversions may
            // notify the same window. A manager that refuses sets the property to XCB_ATOM_NONE,
            // which counts as failure like the timeout does.
            const XcbEvent answer = connection_->waitForEvent(
                [&](const xcb_generic_event_t& event) {
                    if (eventType(event) != XCB_SELECTION_NOTIFY) {
                        return false;
                    }
                    const auto& notify = as<xcb_selection_notify_event_t>(event);
                    return notify.requestor == window_ && notify.selection == manager &&
                           notify.target == saveTargets;
                },
                deadline);
            return answer && as<xcb_selection_notify_event_t>(*answer).property != XCB_ATOM_NONE;
        },
        bound + requestBound);
}

// False also covers a task that did not finish in time, and such a task is not cancelled: it may
// run later, so it must own whatever it captures. Calling this from the worker itself would wait
// for a task that cannot start.
bool ClipboardOwner::onThread(std::function<bool()> task, std::chrono::milliseconds bound) {
    std::packaged_task<bool()> packaged(std::move(task));
    auto result = packaged.get_future();
    {
        const std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(packaged));
    }
    wake();
    return result.wait_for(bound) == std::future_status::ready && result.get();
}

void ClipboardOwner::wake() {
    // An eventfd takes 8-byte numbers and adds them up, so several wakes before the thread looks
    // are cleared by one read.
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wakeFd_.get(), &one, sizeof one);
}

void ClipboardOwner::run() {
    for (;;) {
        // Events that xcb has already taken off the socket no longer make it readable, so each
        // round handles the queue without waiting for poll.
        connection_->dispatchQueued();
        runTasks();
        {
            const std::lock_guard lock(mutex_);
            if (stopping_) {
                return;
            }
        }
        dropStaleTransfers();
        // Once the connection is broken, only the eventfd is polled: a dead socket would report
        // itself ready again and again and keep the loop spinning. The thread stays for tasks and
        // for the destructor.
        const bool serving = !connection_->broken();
        if (!serving && owning_) {
            release();  // the server is gone, and the selection with it
        }
        pollfd ready[] = {{wakeFd_.get(), POLLIN, 0}, {connection_->fileDescriptor(), POLLIN, 0}};
        // Wake only to give up on a large transfer whose reader went quiet; an idle owner
        // sleeps until the server or the main thread has something for it.
        const int timeoutMs = transfers_.empty() ? -1 : 1000;
        ::poll(ready, serving ? 2 : 1, timeoutMs);
        if ((ready[0].revents & POLLIN) != 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] const auto read = ::read(wakeFd_.get(), &count, sizeof count);
        }
    }
}

void ClipboardOwner::runTasks() {
    for (;;) {
        std::packaged_task<bool()> task;
        {
            const std::lock_guard lock(mutex_);
            if (tasks_.empty()) {
                return;
            }
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // Runs outside the lock, because a task that takes ownership ends in `setContents`, which
        // locks the same mutex.
        task();
    }
}

void ClipboardOwner::handle(const xcb_generic_event_t& event) {
    switch (eventType(event)) {
        case XCB_SELECTION_REQUEST:
            serve(as<xcb_selection_request_event_t>(event));
            break;
        case XCB_SELECTION_CLEAR:
            // A clear may belong to an ownership we have since taken back: ask the server.
            if (as<xcb_selection_clear_event_t>(event).selection == clipboard_ &&
                selectionOwner(*connection_, clipboard_) != window_) {
                release();
            }
            break;
        case XCB_PROPERTY_NOTIFY:
            continueTransfer(as<xcb_property_notify_event_t>(event));
            break;
        default:
            break;
    }
}

void ClipboardOwner::serve(const xcb_selection_request_event_t& request) {
    // Clients older than the conventions name no property: the target is the property then.
    const xcb_atom_t property =
        request.property == XCB_ATOM_NONE ? request.target : request.property;
    // A request stamped before the ownership began was meant for an earlier owner: with
    // `ownedSince_` at 5000, one from 4000 is refused. XCB_CURRENT_TIME carries no moment to
    // compare and is let through.
    const bool current = request.time == XCB_CURRENT_TIME || request.time >= ownedSince_;
    bool served = false;
    if (request.selection == clipboard_ && owning_ && current) {
        // MULTIPLE reads its list of conversions from the property, so the fallback to the
        // target's atom cannot stand in for a missing one.
        served =
            request.target == connection_->atom("MULTIPLE")
                ? request.property != XCB_ATOM_NONE && convertMultiple(request.requestor, property)
                : convert(request.requestor, request.target, property);
    }
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    // XCB_ATOM_NONE tells the requestor that it was refused, so a request is answered even when
    // nothing could be served.
    notify.property = served ? property : xcb_atom_t{XCB_ATOM_NONE};
    xcb_send_event(connection_->get(), 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
    connection_->flush();
}

bool ClipboardOwner::convert(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property) {
    xcb_connection_t* const c = connection_->get();
    const auto contents = this->contents();
    if (!contents) {
        return false;
    }
    // The list names the three targets answered by this class itself, then those of the contents,
    // so a requestor can ask for any of them next.
    if (target == connection_->atom("TARGETS")) {
        std::vector<xcb_atom_t> targets = {target, connection_->atom("TIMESTAMP"),
                                           connection_->atom("MULTIPLE")};
        for (const auto& owned : *contents) {
            targets.push_back(owned.target);
        }
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM, 32,
                            static_cast<std::uint32_t>(targets.size()), targets.data());
        return true;
    }
    if (target == connection_->atom("TIMESTAMP")) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_INTEGER, 32, 1,
                            &ownedSince_);
        return true;
    }
    const auto found = std::ranges::find(*contents, target, &OwnedTarget::target);
    if (found == contents->end()) {
        return false;
    }
    const std::string& bytes = found->bytes;
    if (bytes.size() <= chunkSize_) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, found->type, 8,
                            static_cast<std::uint32_t>(bytes.size()), bytes.data());
        return true;
    }
    // Property events are selected on the requestor's window before INCR is written. The other way
    // round, a quick requestor could delete the property unseen, and the transfer would never
    // start.
    const std::uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, requestor, XCB_CW_EVENT_MASK, &eventMask);
    // The INCR property announces the size in 32 bits, so a larger one is clamped; the transfer
    // itself ends by its empty chunk and does not rely on this number.
    const auto size = static_cast<std::uint32_t>(std::min<std::size_t>(bytes.size(), UINT32_MAX));
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, connection_->atom("INCR"),
                        32, 1, &size);
    // The transfer holds its own share of the contents, so text copied meanwhile does not change
    // the bytes halfway.
    transfers_.push_back(Transfer{requestor, property, contents,
                                  static_cast<std::size_t>(found - contents->begin()), 0,
                                  std::chrono::steady_clock::now()});
    return true;
}

// The property lists pairs of target and property, and each pair is converted on its own. With
// STRING, P1, FOO, P2 and no FOO among the contents, the list is written back as STRING, P1, FOO,
// None. The result is true even then, as the list itself tells which pairs failed.
bool ClipboardOwner::convertMultiple(xcb_window_t requestor, xcb_atom_t property) {
    auto pairs = connection_->property(requestor, property);
    if (!pairs || pairs->format != 32) {
        return false;
    }
    std::vector<xcb_atom_t> atoms(pairs->bytes.size() / sizeof(xcb_atom_t));
    std::memcpy(atoms.data(), pairs->bytes.data(), atoms.size() * sizeof(xcb_atom_t));
    // Testing `i + 1` leaves a last atom without a partner untouched.
    for (std::size_t i = 0; i + 1 < atoms.size(); i += 2) {
        const bool nested = atoms[i] == connection_->atom("MULTIPLE");
        if (nested || atoms[i + 1] == XCB_ATOM_NONE ||
            !convert(requestor, atoms[i], atoms[i + 1])) {
            atoms[i + 1] = XCB_ATOM_NONE;
        }
    }
    xcb_change_property(connection_->get(), XCB_PROP_MODE_REPLACE, requestor, property, pairs->type,
                        32, static_cast<std::uint32_t>(atoms.size()), atoms.data());
    return true;
}

void ClipboardOwner::continueTransfer(const xcb_property_notify_event_t& change) {
    // Our own writes to the property raise events too, as new values; only a deletion says that
    // the requestor has read the last piece.
    if (change.state != XCB_PROPERTY_DELETE) {
        return;
    }
    const auto found = std::ranges::find_if(transfers_, [&](const Transfer& transfer) {
        return transfer.requestor == change.window && transfer.property == change.atom;
    });
    if (found == transfers_.end()) {
        return;
    }
    Transfer& transfer = *found;
    const OwnedTarget& owned = (*transfer.contents)[transfer.index];
    // For 150000 bytes in chunks of 65536, successive deletions yield 65536, 65536, 18928 and then
    // 0 bytes, the first of them after the INCR announcement is deleted.
    const std::size_t length = std::min(chunkSize_, owned.bytes.size() - transfer.offset);
    // The zero-length chunk after the last one ends the transfer.
    xcb_change_property(connection_->get(), XCB_PROP_MODE_REPLACE, transfer.requestor,
                        transfer.property, owned.type, 8, static_cast<std::uint32_t>(length),
                        owned.bytes.data() + transfer.offset);
    connection_->flush();
    // `transfer` and `found` refer into the vector that `endTransfer` erases from, so nothing may
    // use them afterwards.
    if (length == 0) {
        endTransfer(static_cast<std::size_t>(found - transfers_.begin()));
        return;
    }
    transfer.offset += length;
    transfer.lastActivity = std::chrono::steady_clock::now();
}

void ClipboardOwner::endTransfer(std::size_t index) {
    // Copied before the erase, which shifts or destroys the entry. One window may have several
    // transfers running, for instance through MULTIPLE, so its events are deselected only when its
    // last one ends.
    const xcb_window_t requestor = transfers_[index].requestor;
    transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(index));
    if (std::ranges::find(transfers_, requestor, &Transfer::requestor) == transfers_.end()) {
        const std::uint32_t noEvents = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(connection_->get(), requestor, XCB_CW_EVENT_MASK, &noEvents);
        connection_->flush();
    }
}

void ClipboardOwner::dropStaleTransfers() {
    const auto now = std::chrono::steady_clock::now();
    // Going backwards keeps the indexes still to be visited valid when `endTransfer` erases an
    // entry.
    for (std::size_t i = transfers_.size(); i-- > 0;) {
        if (now - transfers_[i].lastActivity > transferTimeout) {
            endTransfer(i);
        }
    }
}

void ClipboardOwner::setContents(std::shared_ptr<const OwnedContents> contents,
                                 xcb_timestamp_t since) {
    {
        // The pair changes under one lock, as `ownership` reads it, and the notification follows
        // outside it, so a woken waiter does not run straight into a held mutex.
        const std::lock_guard lock(mutex_);
        contents_ = std::move(contents);
        contentsSince_ = since;
    }
    released_.notify_all();
}

}  // namespace quillmark
