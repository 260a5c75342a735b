/*
 * Packs the clipboard's contents into one self-delimiting message and gives it to a freshly
 * spawned keeper process over a socket pair. `startKeeper` drives it: it spawns the program with
 * one end of the pair, sends what `encodeHandOver` built, closes its writing side and waits for a
 * single byte in answer, all against one shared deadline. `decodeHandOver` is the inverse of the
 * encoder and walks the message with `Reader`, so the two must keep the same order of fields.
 * Failures travel as text, and an empty string means success.
 */
#include "platform/x11/ClipboardHandOver.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/UniqueFd.hpp"

extern char** environ;

namespace quillmark {
namespace {

constexpr std::string_view header = "quillmark clipboard hand-over 1\n";

// Appends the number's raw bytes, so its type fixes the width on the wire: `Reader::number` must
// be called with the same type.
template <class Number>
void put(std::string& message, Number number) {
    message.append(reinterpret_cast<const char*>(&number), sizeof number);
}

void putField(std::string& message, std::string_view field) {
    put(message, std::uint64_t{field.size()});
    message.append(field);
}

/// Reads the message from its front, field by field; fails for good at the first field that
/// is not all there.
class Reader {
  public:
    // Keeps only a view: the message must outlive the reader and each field taken from it.
    explicit Reader(std::string_view message) : rest_(message) {}

    bool failed() const { return failed_; }
    bool atEnd() const { return rest_.empty(); }

    template <class Number>
    Number number() {
        // A failed read yields zero, so callers may read several numbers and check `failed` once.
        // The bytes are copied because a number after a field of odd length need not be aligned.
        Number value{};
        if (take(sizeof value).size() == sizeof value) {
            std::memcpy(&value, taken_.data(), sizeof value);
        }
        return value;
    }

    std::string_view field() {
        const auto length = number<std::uint64_t>();
        return failed_ ? std::string_view() : take(length);
    }

    // The length is compared as 64 bits before it is narrowed, so a huge one fails here and never
    // wraps. With 5 bytes left, a length of 6 sets `failed_`, and from then on even a length of 0
    // gets nothing.
    std::string_view take(std::uint64_t length) {
        if (failed_ || length > rest_.size()) {
            failed_ = true;
            return taken_ = {};
        }
        taken_ = rest_.substr(0, static_cast<std::size_t>(length));
        rest_.remove_prefix(static_cast<std::size_t>(length));
        return taken_;
    }

  private:
    std::string_view rest_;
    std::string_view taken_;
    bool failed_ = false;
};

std::string errorText(const char* what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

/// Sends all of `message` by `deadline`; without SIGPIPE should the keeper have died.
std::string sendAll(int fd, std::string_view message, Deadline deadline) {
    // The socket is written without blocking, so one send may take only part of the message; the
    // view shrinks by that part and the loop sleeps in poll only when the socket's buffer is full.
    while (!message.empty()) {
        const auto sent = ::send(fd, message.data(), message.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            message.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno != EAGAIN && errno != EINTR) {
            return errorText("the hand-over to the clipboard keeper broke off", errno);
        }
        // Rounding up matters: 0.4 ms left would truncate to 0 and count as timed out, while here
        // it becomes a wait of 1 ms.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd writable{fd, POLLOUT, 0};
        if (left.count() <= 0 || ::poll(&writable, 1, static_cast<int>(left.count())) == 0) {
            return "the clipboard keeper did not take the hand-over in time";
        }
    }
    return {};
}

/// The keeper's one-byte answer by `deadline`; 0 when it closed the socket without one.
std::optional<char> awaitAnswer(int fd, Deadline deadline) {
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) == 0) {
            return std::nullopt;
        }
        // A poll that ended with an error also gets here; the non-blocking recv then reports
        // EAGAIN at worst, and the loop waits again for what is left of the deadline.
        char answer = 0;
        const auto count = ::recv(fd, &answer, 1, MSG_DONTWAIT);
        if (count >= 0 || (errno != EAGAIN && errno != EINTR)) {
            return count == 1 ? answer : '\0';
        }
    }
}

/// Spawns `program` detached with `channel` as its descriptor 3; its pid, or the error.
pid_t spawnDetached(const std::filesystem::path& program, int channel, int& error) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, channel, keeperHandOverFd);
    // Descriptors that Qt or a library left without close-on-exec stay with us.
    posix_spawn_file_actions_addclosefrom_np(&actions, keeperHandOverFd + 1);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own session: no controlling terminal, and out of our process group, which a session
    // or a test may end as a whole.
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // Blocked and ignored signals would survive the exec, so the child starts with an empty mask
    // and with the default action for every signal.
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&attributes, &signals);

    const std::string path = program.string();
    char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = -1;
    // posix_spawn returns its error number and does not report through errno, which is why it is
    // passed out separately for `errorText`.
    error = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

}  // namespace

std::string encodeHandOver(const HandOver& handOver) {
    // Counts the exact size to avoid regrowing the string: 32 bytes of header and two 4-byte
    // numbers make 40. A target "UTF8_STRING" of type "UTF8_STRING" with 2 bytes of text adds 24
    // for its lengths and 24 of content, 88 in all.
    std::size_t size = header.size() + sizeof(std::uint32_t) * 2;
    for (const HandedTarget& target : handOver.targets) {
        size += 3 * sizeof(std::uint64_t) + target.name.size() + target.type.size() +
                target.bytes.size();
    }
    std::string message;
    message.reserve(size);
    message.append(header);
    put(message, std::uint32_t{handOver.since});
    put(message, static_cast<std::uint32_t>(handOver.targets.size()));
    for (const HandedTarget& target : handOver.targets) {
        putField(message, target.name);
        putField(message, target.type);
        putField(message, target.bytes);
    }
    return message;
}

std::optional<HandOver> decodeHandOver(std::string_view message) {
    Reader reader(message);
    // A message shorter than the header makes `take` return an empty view, which differs from the
    // header too, so both cases end here.
    if (reader.take(header.size()) != header) {
        return std::nullopt;
    }
    HandOver handOver;
    handOver.since = reader.number<std::uint32_t>();
    const auto count = reader.number<std::uint32_t>();
    // The count comes from the message, so nothing is reserved for it: a count larger than the
    // data stops at the first field that is missing.
    for (std::uint32_t i = 0; i < count && !reader.failed(); ++i) {
        HandedTarget target;
        target.name = reader.field();
        target.type = reader.field();
        target.bytes = reader.field();
        // Atoms need names, but empty `bytes` are accepted: a target may be served with no
        // content.
        if (target.name.empty() || target.type.empty()) {
            return std::nullopt;
        }
        handOver.targets.push_back(target);
    }
    // Left-over bytes are refused as well, since they mean that the count and the fields do not
    // agree.
    if (reader.failed() || !reader.atEnd()) {
        return std::nullopt;
    }
    return handOver;
}

std::string startKeeper(const std::filesystem::path& program, const HandOver& handOver,
                        Deadline deadline) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        return errorText("no socket for the clipboard keeper", errno);
    }
    const UniqueFd ours(ends[0]);
    // Above the keeper's descriptor, so that moving it there is a real copy.
    UniqueFd theirs(::fcntl(ends[1], F_DUPFD_CLOEXEC, keeperHandOverFd + 1));
    ::close(ends[1]);
    if (!theirs) {
        return errorText("no socket for the clipboard keeper", errno);
    }
    int error = 0;
    const pid_t pid = spawnDetached(program, theirs.get(), error);
    // The child has its own copy by now. Were ours kept open, a keeper that died would not close
    // the socket, and the wait for its answer would run to the deadline.
    theirs.reset();
    if (pid < 0) {
        return errorText(("the clipboard keeper " + program.string() + " did not start").c_str(),
                         error);
    }
    std::string problem = sendAll(ours.get(), encodeHandOver(handOver), deadline);
    // The half-close marks the end of the message for whoever reads it, while the other direction
    // stays open for the answer. A socket closed without an answer reads as 0 and so counts as a
    // refusal, apart from the timeout.
    if (problem.empty()) {
        ::shutdown(ours.get(), SHUT_WR);
        const std::optional<char> answer = awaitAnswer(ours.get(), deadline);
        if (!answer) {
            problem = "the clipboard keeper did not answer in time";
        } else if (*answer != keeperOwnsClipboard) {
            problem = "the clipboard keeper could not take CLIPBOARD";
        }
    }
    // One that has given up is reaped now; a running one outlives us.
    int status = 0;
    ::waitpid(pid, &status, WNOHANG);
    return problem;
}

}  // namespace quillmark
