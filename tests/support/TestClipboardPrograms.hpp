#pragma once

// Clipboard programs of the tests' own, each on its own connection and thread, written apart
// from the code under test: an owner of a selection that serves fixed targets (large ones in
// incremental chunks) or never answers, and a clipboard manager that saves the CLIPBOARD on
// request (SAVE_TARGETS, fetched with one MULTIPLE request) and then serves it.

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

class TestClipboardProgram {
  public:
    enum class Role {
        owner,        ///< owns the selection and serves `targets`
        silentOwner,  ///< owns the selection and never answers a request
        manager,      ///< owns CLIPBOARD_MANAGER and saves CLIPBOARD on SAVE_TARGETS
    };

    /// Starts the program; it holds its selection once `ready()` says so. `selection` is the
    /// one owned by the owners ("CLIPBOARD" or "PRIMARY").
    TestClipboardProgram(Role role, TargetData targets, std::string selection = "CLIPBOARD");
    TestClipboardProgram(const TestClipboardProgram&) = delete;
    TestClipboardProgram& operator=(const TestClipboardProgram&) = delete;
    ~TestClipboardProgram();

    /// True once the program owns its selection.
    bool ready() const { return ready_; }
    /// What the manager saved and serves (empty before a save).
    TargetData saved() const;

    /// Chunk size of the owner's incremental transfers: smaller than the code under test's.
    static constexpr std::size_t chunkSize = 100000;

  private:
    void run();
    void serve(const xcb_selection_request_event_t& request);
    bool convert(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property);
    void save(const xcb_selection_request_event_t& request);
    /// Waits for our answer to a conversion we asked for; false when it was refused.
    bool awaitNotify(xcb_atom_t selection, xcb_atom_t target);
    void continueTransfers(const xcb_property_notify_event_t& change);

    struct Transfer {
        xcb_window_t requestor;
        xcb_atom_t property;
        xcb_atom_t type;
        std::string bytes;
        std::size_t offset;
    };

    Role role_;
    std::string selectionName_;
    std::unique_ptr<X11Connection> connection_;
    std::atomic<bool> ready_ = false;
    std::atomic<bool> stopping_ = false;
    mutable std::mutex mutex_;
    TargetData targets_;  // guarded by mutex_
    std::vector<Transfer> transfers_;
    std::thread thread_;
};

}  // namespace quillmark
