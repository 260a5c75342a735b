#pragma once

// Reading another client's selection: one target at a time, large transfers (INCR) included,
// every wait bounded and every transfer bounded in size.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/FetchedText.hpp"
#include "platform/x11/X11Connection.hpp"

namespace quillmark {

/// Reads selections into a requestor window of its own on the connection, which must outlive
/// it. A transfer given up (too large, or past its deadline) takes that window with it, and
/// with it whatever the owner still writes there, so that its owner's transfer ends at once
/// and no late data of it can reach a later read. A termination signal (the live SignalPipe)
/// ends any wait at once, as a deadline would.
class SelectionReader {
  public:
    enum class Status { delivered, refused, timedOut, tooLarge };

    struct Answer {
        Status status = Status::refused;
        WindowProperty value;  ///< the data, when delivered
    };

    /// The longest list of targets read: a few hundred bytes from any owner we know.
    static constexpr std::size_t maxTargetsBytes = std::size_t{64} * 1024;

    explicit SelectionReader(X11Connection& connection);
    SelectionReader(const SelectionReader&) = delete;
    SelectionReader& operator=(const SelectionReader&) = delete;
    ~SelectionReader();

    /// The data of `selection` converted to `target`, asked with the server time `time`
    /// (stale answers to earlier requests carry another time and are ignored). Times out when
    /// the owner has not answered, or not finished an incremental transfer, by `deadline`: one
    /// deadline for the whole transfer. Too large as soon as the data passes `maxBytes`, which
    /// is read no further.
    Answer read(xcb_atom_t selection, xcb_atom_t target, xcb_timestamp_t time, Deadline deadline,
                std::size_t maxBytes);

    struct Targets {
        Status status = Status::refused;
        std::vector<xcb_atom_t> atoms;  ///< when delivered
    };

    /// The targets the owner lists; refused when it answers with something else than a list
    /// of atoms, too large when it lists more than `maxTargetsBytes`.
    Targets readTargets(xcb_atom_t selection, xcb_timestamp_t time, Deadline deadline);

    /// The selection as UTF-8 text, read only when its owner lists a text target (the first
    /// of `textTargets` it lists, the next when it refuses one) and its data is text
    /// (`textOfData`). No text when it has no owner, offers no text, or does not answer by
    /// `deadline`; too large when its data is more than `maxTextBytes`.
    FetchedText readText(xcb_atom_t selection, Deadline deadline);

  private:
    /// The chunks of an incremental transfer, after its INCR property (which announced at
    /// least `announced` bytes) was read and removed.
    Answer readIncrementally(xcb_atom_t property, Deadline deadline, std::size_t maxBytes,
                             std::size_t announced);
    /// Appends the value of `property` of the requestor to `into` and removes the property;
    /// too large when `into` would hold more than `maxBytes` (an INCR announcement never
    /// does), refused when there is no such property.
    Status take(xcb_atom_t property, std::size_t maxBytes, WindowProperty& into);
    /// Gives up the transfer under way: a new requestor window replaces the old one.
    Answer abandon(Status status);

    X11Connection& connection_;
    xcb_window_t requestor_;
};

/// The owner of `selection`, or none.
xcb_window_t selectionOwner(X11Connection& connection, xcb_atom_t selection);

}  // namespace quillmark
