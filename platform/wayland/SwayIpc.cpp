/*
 * Carries one request to sway and its reply over a Unix socket. Each call opens a connection,
 * sends header and payload, reads a header of fixed size and then as many bytes as that header
 * announces. The socket does not block; waitFor does the waiting, and one deadline covers
 * connecting, writing and reading together. A failure at any step gives nothing, and the socket is
 * closed on return by its owner.
 */
#include "platform/wayland/SwayIpc.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/UniqueFd.hpp"

namespace quillmark {
namespace {

constexpr std::string_view magic = "i3-ipc";
// 14 bytes: six of magic, without a terminating zero, and two 32-bit numbers.
constexpr std::size_t headerSize = magic.size() + 2 * sizeof(std::uint32_t);
/// Far more than any configuration or command reply; a longer one is no sway.
constexpr std::uint32_t maxReplyBytes = 16U << 20;

using Clock = std::chrono::steady_clock;

bool waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        // Worked out afresh on each pass, so a poll interrupted by a signal goes on with the time
        // left and not with the full wait.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd wait{fd, events, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
        if (ready > 0) {
            return true;
        }
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

bool writeAll(int fd, std::string_view bytes, Clock::time_point deadline) {
    while (!bytes.empty()) {
        if (!waitFor(fd, POLLOUT, deadline)) {
            return false;
        }
        // MSG_NOSIGNAL turns a connection closed by the other side into an error here; the SIGPIPE
        // it would raise otherwise ends the process by default.
        const ssize_t written = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (written < 0 && errno != EINTR && errno != EAGAIN) {
            return false;
        }
        // A short write leaves the rest for the next pass, and an interrupted one or a full buffer
        // removes nothing and waits again.
        bytes.remove_prefix(written > 0 ? static_cast<std::size_t>(written) : 0);
    }
    return true;
}

bool readExactly(int fd, std::string& bytes, std::size_t count, Clock::time_point deadline) {
    std::array<char, 65536> buffer{};
    while (bytes.size() < count) {
        if (!waitFor(fd, POLLIN, deadline)) {
            return false;
        }
        const ssize_t got =
            ::read(fd, buffer.data(), std::min(buffer.size(), count - bytes.size()));
        // Zero means that the other side closed the connection before count bytes had come.
        if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) {
            return false;
        }
        bytes.append(buffer.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    return true;
}

std::optional<std::string> exchange(const std::string& socketPath, SwayMessage type,
                                    std::string_view payload) {
    sockaddr_un address{};
    // The path must leave room for the terminating zero in sun_path, which the zeroed address
    // already supplies.
    if (socketPath.empty() || socketPath.size() >= sizeof(address.sun_path)) {
        return std::nullopt;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.data(), socketPath.size());
    const UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    const auto deadline = Clock::now() + swayReplyBound;
    if (!socket) {
        return std::nullopt;
    }
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
        (errno != EINPROGRESS || !waitFor(socket.get(), POLLOUT, deadline))) {
        return std::nullopt;
    }
    std::string message(magic);
    // Length and type travel in the machine's own byte order, as the protocol has it, so they are
    // copied without conversion.
    const std::array<std::uint32_t, 2> header{static_cast<std::uint32_t>(payload.size()),
                                              static_cast<std::uint32_t>(type)};
    message.append(reinterpret_cast<const char*>(header.data()), sizeof header);
    message.append(payload);
    if (!writeAll(socket.get(), message, deadline)) {
        return std::nullopt;
    }
    std::string reply;
    if (!readExactly(socket.get(), reply, headerSize, deadline) ||
        reply.compare(0, magic.size(), magic) != 0) {
        return std::nullopt;
    }
    std::array<std::uint32_t, 2> replyHeader{};
    // Copied out because the numbers start at offset six, which is not aligned for a 32-bit read.
    std::memcpy(replyHeader.data(), reply.data() + magic.size(), sizeof replyHeader);
    // The length is checked before any payload is read, so a wrong header cannot make the reply
    // grow without bound.
    if (replyHeader[0] > maxReplyBytes || replyHeader[1] != static_cast<std::uint32_t>(type)) {
        return std::nullopt;
    }
    // readExactly counts what the string already holds, so the header has to go first. An
    // announced length of zero then succeeds at once with an empty reply.
    reply.clear();
    if (!readExactly(socket.get(), reply, replyHeader[0], deadline)) {
        return std::nullopt;
    }
    return reply;
}

}  // namespace

SwayRequest swaySocketRequest(std::string socketPath) {
    // The function keeps its own copy of the path and no open socket, so an unusable path shows
    // only when a request is made.
    return [path = std::move(socketPath)](SwayMessage type, std::string_view payload) {
        return exchange(path, type, payload);
    };
}

}  // namespace quillmark
