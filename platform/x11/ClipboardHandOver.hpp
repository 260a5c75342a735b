#pragma once

// Handing what Quillmark owns on CLIPBOARD to the clipboard keeper (keeper/main.cpp), a small
// program of its own that serves it once Quillmark is gone: the message that carries the
// contents over a socket pair, and starting the keeper detached with it.

#include <xcb/xcb.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/x11/XcbPointers.hpp"

namespace quillmark {

/// One target handed over, by the names of its atoms, so that the message means the same on
/// any connection.
struct HandedTarget {
    std::string_view name;
    std::string_view type;  ///< the type of the property it is served in
    std::string_view bytes;

    bool operator==(const HandedTarget&) const = default;
};

/// What the keeper is to serve: the targets, and the server time their owner took CLIPBOARD
/// at. Taking the selection as of that time fails once anyone else has taken it since, so a
/// keeper never takes it from a newer owner.
struct HandOver {
    xcb_timestamp_t since = XCB_CURRENT_TIME;
    std::vector<HandedTarget> targets;
};

/// The message: a header line, then the time, the count of targets and each target's name,
/// type and bytes, every length before its field, in the machine's byte order (both ends run
/// on the same machine).
std::string encodeHandOver(const HandOver& handOver);

/// The hand-over in `message`, its views into `message`; nothing when it is not one whole
/// message with every name set.
std::optional<HandOver> decodeHandOver(std::string_view message);

/// The keeper's answer on the socket once it owns CLIPBOARD.
inline constexpr char keeperOwnsClipboard = 'k';

/// The descriptor of the keeper's end of the socket pair.
inline constexpr int keeperHandOverFd = 3;

/// Starts the keeper at `program` in a session of its own, with no controlling terminal, its
/// standard streams on /dev/null and no descriptor of ours but its end of the socket pair;
/// sends it `handOver` and waits by `deadline` for it to say it owns CLIPBOARD. Empty on
/// success, else what went wrong. A keeper that answers late is left running: it may still
/// take over, and it ends by itself when it cannot.
std::string startKeeper(const std::filesystem::path& program, const HandOver& handOver,
                        Deadline deadline);

}  // namespace quillmark
