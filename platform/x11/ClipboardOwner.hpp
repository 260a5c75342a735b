#pragma once

// Our own owner of the CLIPBOARD selection: serves the contents it was given byte for byte,
// large ones incrementally (INCR), from a thread of its own so that other programs are answered
// whatever the main thread is doing, and hands them to the clipboard manager before exit. The
// clipboard keeper serves what Quillmark handed it with one too.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/UniqueFd.hpp"
#include "platform/x11/ClipboardHandOver.hpp"
#include "platform/x11/X11Connection.hpp"

namespace quillmark {

/// One target served: its name, its atom, the type its property carries, and its bytes.
struct OwnedTarget {
    std::string name;
    xcb_atom_t target = XCB_ATOM_NONE;
    xcb_atom_t type = XCB_ATOM_NONE;
    std::string bytes;
};

using OwnedContents = std::vector<OwnedTarget>;

/// What we serve while we own CLIPBOARD, and the server time we took it at.
struct Ownership {
    std::shared_ptr<const OwnedContents> contents;
    xcb_timestamp_t since = XCB_CURRENT_TIME;
};

/// Owns CLIPBOARD on a connection and a thread of its own. Besides the data targets it answers
/// TARGETS, TIMESTAMP and MULTIPLE. Losing the selection to another client, or the connection
/// to the server, drops the contents.
class ClipboardOwner {
  public:
    /// How long a request for the thread may take before the caller gives up on it.
    static constexpr std::chrono::milliseconds requestBound{1000};
    /// An incremental transfer whose requestor stops reading is dropped after this long.
    static constexpr std::chrono::seconds transferTimeout{5};

    /// Connects to $DISPLAY; nothing when no X server answers.
    static std::unique_ptr<ClipboardOwner> open();

    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;
    /// Stops serving; the selection dies with the connection.
    ~ClipboardOwner();

    /// The window that owns the selection while we do.
    xcb_window_t window() const { return window_; }

    /// Takes CLIPBOARD, with a fresh server time, to serve `contents`; false when the server
    /// did not give it to us.
    bool own(OwnedContents contents);

    /// Takes CLIPBOARD as of `handOver.since`, the time its previous owner took it, to serve
    /// the targets handed over; the server refuses when another client has taken it since.
    /// False when we do not own it afterwards.
    bool takeOver(const HandOver& handOver);

    /// What is served now; null while we do not own CLIPBOARD.
    std::shared_ptr<const OwnedContents> contents() const;
    /// What is served now with the time we took CLIPBOARD at; nothing while we do not own it.
    std::optional<Ownership> ownership() const;

    /// Blocks while we own CLIPBOARD: until another client takes it or the server goes away.
    void waitUntilReleased() const;

    /// Asks the clipboard manager (the owner of CLIPBOARD_MANAGER) to save every target we
    /// serve (SAVE_TARGETS), serving its requests meanwhile. True once it says it has saved
    /// them; false when we own nothing, there is no manager, or it has not answered in `bound`.
    bool saveToClipboardManager(std::chrono::milliseconds bound);

  private:
    /// An incremental transfer under way: the next chunk goes when the requestor deletes the
    /// property.
    struct Transfer {
        xcb_window_t requestor = XCB_WINDOW_NONE;
        xcb_atom_t property = XCB_ATOM_NONE;
        std::shared_ptr<const OwnedContents> contents;  ///< keeps the data while it is sent
        std::size_t index = 0;                          ///< of the target in `contents`
        std::size_t offset = 0;
        std::chrono::steady_clock::time_point lastActivity;
    };

    explicit ClipboardOwner(std::unique_ptr<X11Connection> connection);

    /// Takes CLIPBOARD at `time` to serve `contents`, on the serving thread.
    bool ownAt(xcb_timestamp_t time, std::shared_ptr<const OwnedContents> contents);
    /// Drops the contents once the selection is gone from us.
    void release();
    /// Runs `task` on the serving thread; false when it fails or takes over `bound`.
    bool onThread(std::function<bool()> task, std::chrono::milliseconds bound);
    void wake();
    void run();
    void runTasks();
    void handle(const xcb_generic_event_t& event);
    void serve(const xcb_selection_request_event_t& request);
    /// Writes `target` to the requestor's property; false when we do not serve it.
    bool convert(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property);
    bool convertMultiple(xcb_window_t requestor, xcb_atom_t property);
    void continueTransfer(const xcb_property_notify_event_t& change);
    void endTransfer(std::size_t index);
    void dropStaleTransfers();
    void setContents(std::shared_ptr<const OwnedContents> contents, xcb_timestamp_t since);

    // Used only on the serving thread once it runs.
    std::unique_ptr<X11Connection> connection_;
    xcb_window_t window_;
    xcb_atom_t clipboard_;
    std::size_t chunkSize_;
    bool owning_ = false;
    xcb_timestamp_t ownedSince_ = XCB_CURRENT_TIME;
    std::vector<Transfer> transfers_;

    UniqueFd wakeFd_;
    mutable std::mutex mutex_;  // guards the members below
    std::deque<std::packaged_task<bool()>> tasks_;
    std::shared_ptr<const OwnedContents> contents_;
    xcb_timestamp_t contentsSince_ = XCB_CURRENT_TIME;
    mutable std::condition_variable released_;  // notified when the contents are dropped
    bool stopping_ = false;

    std::thread thread_;
};

}  // namespace quillmark
