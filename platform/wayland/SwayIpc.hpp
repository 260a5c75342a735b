#pragma once

// sway's IPC: a message (magic "i3-ipc", payload length, type, payload) over the Unix socket
// that SWAYSOCK names, answered by one of the same form.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillmark {

/// The message types used here.
enum class SwayMessage : std::uint32_t { runCommand = 0, getConfig = 9 };

/// Sends one message and returns the reply's payload; nothing when sway does not answer.
using SwayRequest =
    std::function<std::optional<std::string>(SwayMessage type, std::string_view payload)>;

/// How long sway may take to answer one message.
inline constexpr std::chrono::milliseconds swayReplyBound{1000};

/// Requests on the socket at `socketPath`, each on a connection of its own, waiting
/// `swayReplyBound` at most for the reply.
SwayRequest swaySocketRequest(std::string socketPath);

}  // namespace quillmark
