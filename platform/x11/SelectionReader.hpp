#pragma once

// Reading another client's selection: one target at a time, large transfers (INCR) included,
// every wait bounded.

#include <optional>
#include <string>
#include <vector>

#include "platform/x11/X11Connection.hpp"

namespace quillmark {

/// Reads selections with the connection's window as the requestor. The connection must
/// outlive it. A termination signal (the live SignalPipe) ends any wait for an owner at once,
/// as a deadline would.
class SelectionReader {
  public:
    enum class Status { delivered, refused, timedOut };

    struct Answer {
        Status status = Status::refused;
        WindowProperty value;  ///< the data, when delivered
    };

    explicit SelectionReader(X11Connection& connection);

    /// The data of `selection` converted to `target`, asked with the server time `time`
    /// (stale answers to earlier requests carry another time and are ignored). Times out when
    /// the owner has not answered, or not finished an incremental transfer, by `deadline`: one
    /// deadline for the whole transfer.
    Answer read(xcb_atom_t selection, xcb_atom_t target, xcb_timestamp_t time, Deadline deadline);

    /// The targets the owner lists; nothing when it refuses or does not answer.
    std::optional<std::vector<xcb_atom_t>> readTargets(xcb_atom_t selection, xcb_timestamp_t time,
                                                       Deadline deadline);

    /// The selection as UTF-8 text; nothing when it has no owner, holds no text, or does not
    /// answer by `deadline`.
    std::optional<std::string> readText(xcb_atom_t selection, Deadline deadline);

  private:
    /// The chunks of an incremental transfer, after its INCR property was read and removed.
    Answer readIncrementally(xcb_atom_t property, Deadline deadline);

    X11Connection& connection_;
};

/// The owner of `selection`, or none.
xcb_window_t selectionOwner(X11Connection& connection, xcb_atom_t selection);

}  // namespace quillmark
