// quillmark-clipboard-keeper: serves, once Quillmark has quit, what Quillmark owned on the X11
// CLIPBOARD (the user's clipboard, put back after a copy), byte for byte, until another program
// takes the selection or the X server goes away. Quillmark starts it detached (ClipboardHandOver)
// and hands it the contents on descriptor 3, never through a file or the command line.
//
// A program of its own rather than a hidden option of `quillmark`: the desktop program's command
// line stays the user's (it takes no options and will take --help and --version), a keeper may
// live for hours and needs neither Qt nor the reader, so it links only xcb and starts at once,
// which a quit on a signal needs. It is installed in libexec, where no one runs it by hand.
// It writes nothing anywhere: no clipboard text reaches a log.

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/UniqueFd.hpp"
#include "platform/x11/ClipboardHandOver.hpp"
#include "platform/x11/ClipboardOwner.hpp"

namespace {

/// Everything the other end sends, up to its end of file.
std::string readAll(int fd) {
    std::string message;
    char buffer[64 * 1024];
    for (;;) {
        const auto count = ::read(fd, buffer, sizeof buffer);
        if (count > 0) {
            message.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0 || errno != EINTR) {
            return message;
        }
    }
}

}  // namespace

int main(int argc, char** /*argv*/) {
    using namespace quillmark;
    struct stat channel {};
    if (argc != 1 || ::fstat(keeperHandOverFd, &channel) != 0 || !S_ISSOCK(channel.st_mode)) {
        std::fputs(
            "quillmark-clipboard-keeper: Quillmark starts this program when it quits, to keep "
            "the clipboard; it is not run by hand\n",
            stderr);
        return 2;
    }
    // A server that goes away breaks the connection; it must not kill us mid-write.
    ::signal(SIGPIPE, SIG_IGN);
    UniqueFd handOverFd(keeperHandOverFd);
    std::unique_ptr<ClipboardOwner> owner;
    bool owning = false;
    {
        // The message goes once the owner holds its own copy of the contents.
        const std::string message = readAll(handOverFd.get());
        const std::optional<HandOver> handOver = decodeHandOver(message);
        owner = handOver ? ClipboardOwner::open() : nullptr;
        owning = owner && owner->takeOver(*handOver);
    }
    const char answer = owning ? keeperOwnsClipboard : '\0';
    ::send(handOverFd.get(), &answer, 1, MSG_NOSIGNAL);
    handOverFd.reset();
    if (!owning) {
        return 1;
    }
    owner->waitUntilReleased();
    return 0;
}
