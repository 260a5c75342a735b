/*
 * Switches a terminal to raw keys on the alternate screen and back. start() saves the current
 * modes before enter() changes them, and leave() puts those same modes back. entered_ makes a
 * second leave() do nothing, so the destructor may follow an explicit call.
 */
#include "tools/quillmark-read/TerminalSession.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace quillmark {
namespace {

// Alternate screen, cursor hidden, no wrap at the right margin, screen cleared.
constexpr std::string_view enterSequence = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[0m\x1b[2J";
// Styles reset, wrap, cursor shown, main screen back.
constexpr std::string_view leaveSequence = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

termios rawModes(termios modes) {
    // Without ICRNL, Return arrives as byte 13 rather than 10; without IXON, Ctrl+S and Ctrl+Q
    // arrive as bytes.
    modes.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    modes.c_lflag |= ISIG;
    modes.c_cflag = (modes.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

}  // namespace

std::unique_ptr<TerminalSession> TerminalSession::start(UniqueFd tty) {
    termios saved{};
    if (!tty || ::tcgetattr(tty.get(), &saved) != 0) {
        return nullptr;
    }
    std::unique_ptr<TerminalSession> session(new TerminalSession(std::move(tty), saved));
    session->enter();
    return session;
}

TerminalSize TerminalSession::size() const {
    winsize size{};
    if (::ioctl(tty_.get(), TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
        return {};
    }
    return {size.ws_col, size.ws_row};
}

void TerminalSession::write(std::string_view bytes) const {
    // A write may take only part of the bytes, so the rest is sent in further rounds.
    while (!bytes.empty()) {
        const ssize_t n = ::write(tty_.get(), bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void TerminalSession::enter() {
    const termios raw = rawModes(saved_);
    ::tcsetattr(tty_.get(), TCSANOW, &raw);
    write(enterSequence);
    entered_ = true;
}

void TerminalSession::leave() {
    if (!entered_) {
        return;
    }
    // The sequence goes out before the modes change, and TCSADRAIN waits until it has been sent.
    write(leaveSequence);
    ::tcsetattr(tty_.get(), TCSADRAIN, &saved_);
    entered_ = false;
}

}  // namespace quillmark
