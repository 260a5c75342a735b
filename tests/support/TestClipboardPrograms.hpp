#pragma once

// Clipboard programs of the tests' own, each on its own connection and thread, written apart
// from the code under test: an owner of a selection that serves fixed targets (large ones in
// incremental chunks) or targets of any size made up as they are sent, or answers every target
// with the data of its first, or never answers, and a clipboard manager that saves the
// CLIPBOARD on request (SAVE_TARGETS, fetched with one MULTIPLE request) and then serves it.
// An owner may show a window of its own and ask for it to be the active one, so that it is the
// application in front (counting the keys typed into it); it owns its selection with an
// unmapped helper window, as toolkits do.

#include <xcb/xcb.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/x11/X11Connection.hpp"

namespace quillmark {

/// (target, bytes), in the order TARGETS lists them.
using TargetData = std::vector<std::pair<std::string, std::string>>;

/// A target of `size` bytes of text that its owner makes up as it sends them, so that a huge
/// one costs the test no memory: words, repeated.
struct GeneratedTarget {
    enum class Delivery {
        incremental,         ///< in chunks (INCR) whatever the size, announced
        incrementalUnsized,  ///< the same, announced as 0 bytes, as a lower bound may be
        whole,               ///< in one property, however large (written in pieces)
    };

    std::string name;
    std::size_t size;
    Delivery delivery;

    /// Bytes [offset, offset + length) of every generated target.
    static std::string bytes(std::size_t offset, std::size_t length);
};

class TestClipboardProgram {
  public:
    enum class Role {
        owner,        ///< owns the selection and serves `targets`
        anyTarget,    ///< owns the selection, lists `targets` and answers every request with
                      ///< the data of the first, as xclip does
        silentOwner,  ///< owns the selection and never answers a request
        manager,      ///< owns CLIPBOARD_MANAGER and saves CLIPBOARD on SAVE_TARGETS
    };

    enum class Window {
        none,     ///< no window on screen
        inFront,  ///< a top-level window of its own, which it asks to be the active one
    };

    /// Starts the program; it holds its selection once `ready()` says so. `selection` is the
    /// one owned by the owners ("CLIPBOARD" or "PRIMARY").
    TestClipboardProgram(Role role, TargetData targets, std::string selection = "CLIPBOARD",
                         Window window = Window::none);
    /// An owner of `selection` that serves `generated` after `targets`.
    TestClipboardProgram(TargetData targets, std::vector<GeneratedTarget> generated,
                         std::string selection, Window window = Window::none);
    TestClipboardProgram(const TestClipboardProgram&) = delete;
    TestClipboardProgram& operator=(const TestClipboardProgram&) = delete;
    ~TestClipboardProgram();

    /// True once the program owns its selection.
    bool ready() const { return ready_; }
    /// Its top-level window (`Window::inFront`), or none.
    xcb_window_t topLevel() const { return topLevel_; }
    /// The keys pressed in its top-level window so far.
    std::size_t keysPressed() const { return keysPressed_; }
    /// What the manager saved and serves (empty before a save).
    TargetData saved() const;
    /// The bytes of data it has written for requestors so far.
    std::size_t bytesServed() const { return bytesServed_; }
    /// Its incremental transfers under way: each ends when the requestor has taken the last
    /// chunk, or when the requestor's window goes.
    std::size_t transfersUnderWay() const { return transfersUnderWay_; }

    /// Chunk size of the owner's incremental transfers: smaller than the code under test's.
    static constexpr std::size_t chunkSize = 100000;

  private:
    /// Maps a top-level window, which `run` asks the window manager to activate.
    void showInFront();
    void askToBeActive();
    void run();
    /// Tells the requestor that `request` was served into its property, or refused.
    void answer(const xcb_selection_request_event_t& request, bool served);
    void serve(const xcb_selection_request_event_t& request);
    bool convert(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property);
    void save(const xcb_selection_request_event_t& request);
    /// Waits for our answer to a conversion we asked for; false when it was refused.
    bool awaitNotify(xcb_atom_t selection, xcb_atom_t target);
    void continueTransfers(const xcb_property_notify_event_t& change);

    /// One target's data, of a fixed target (`bytes`) or a generated one (`generated`).
    struct Data {
        std::string bytes;
        std::size_t generated = 0;

        std::size_t size() const { return generated > 0 ? generated : bytes.size(); }
        std::string piece(std::size_t offset, std::size_t length) const;
    };

    struct Transfer {
        xcb_window_t requestor;
        xcb_atom_t property;
        xcb_atom_t type;
        Data data;
        std::size_t offset;
    };

    /// Writes `data` whole to the requestor's property, in pieces the server takes.
    void writeWhole(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type, const Data& data);
    void endTransfersTo(xcb_window_t requestor);

    Role role_;
    std::string selectionName_;
    std::unique_ptr<X11Connection> connection_;
    xcb_window_t topLevel_ = XCB_WINDOW_NONE;
    std::atomic<bool> ready_ = false;
    std::atomic<bool> stopping_ = false;
    mutable std::mutex mutex_;
    TargetData targets_;  // guarded by mutex_
    const std::vector<GeneratedTarget> generated_;
    std::vector<Transfer> transfers_;
    std::atomic<std::size_t> bytesServed_ = 0;
    std::atomic<std::size_t> transfersUnderWay_ = 0;
    std::atomic<std::size_t> keysPressed_ = 0;
    std::thread thread_;
};

}  // namespace quillmark
