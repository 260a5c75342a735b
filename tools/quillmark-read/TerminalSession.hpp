#pragma once

// The terminal while the reader owns it: raw input, the alternate screen and a hidden cursor,
// restored on every way out.

#include <termios.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/UniqueFd.hpp"

namespace quillmark {

/// Columns and rows of a terminal.
struct TerminalSize {
    int columns = 80;
    int rows = 24;
};

/// Owns the terminal for the reader. Keys are read without echo or line editing, one byte as it
/// comes; Ctrl+C, Ctrl+Z and Ctrl+\ still raise their signals. The reader draws on the
/// alternate screen, so the shell's screen comes back untouched.
class TerminalSession {
  public:
    /// Takes over `tty`, which must be a terminal (nothing when it is not, with errno set).
    static std::unique_ptr<TerminalSession> start(UniqueFd tty);

    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;
    /// Gives the terminal back as it was.
    ~TerminalSession() { leave(); }

    /// The terminal's descriptor, for reading keys and waiting on them.
    int fd() const { return tty_.get(); }

    /// The size now; 80 by 24 when the terminal does not say.
    TerminalSize size() const;

    /// Writes all of `bytes`; a terminal that has gone away is ignored.
    void write(std::string_view bytes) const;

    /// Restores the modes, the screen and the cursor as they were, for a stop or the end.
    void leave();
    /// Takes the terminal over (again): after `leave()`, or after a stop that others may have
    /// changed the modes during. The screen is blank afterwards.
    void enter();

  private:
    TerminalSession(UniqueFd tty, const termios& saved) : tty_(std::move(tty)), saved_(saved) {}

    UniqueFd tty_;
    termios saved_;
    bool entered_ = false;
};

}  // namespace quillmark
