#pragma once

// The signals that end a desktop program (SIGTERM at logout, SIGINT, SIGHUP), turned into a
// normal quit so that the clipboard is handed over and everything is released.

#include <functional>

#include "engine/Scheduler.hpp"
#include "platform/xdg/UniqueFd.hpp"

namespace quillmark {

/// While it lives, the signals only write a byte to a pipe that the scheduler watches, so that
/// nothing runs inside the signal handler and no signal stays blocked for the programs that
/// Quillmark's libraries start. One at a time.
class TerminationSignals {
  public:
    /// Calls `onSignal` on the scheduler's thread after each signal; `scheduler` must outlive
    /// this object.
    TerminationSignals(Scheduler& scheduler, std::function<void()> onSignal);
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;
    /// Gives the signals their default actions back.
    ~TerminationSignals();

  private:
    void drain();

    UniqueFd readEnd_;
    UniqueFd writeEnd_;
    std::function<void()> onSignal_;
    FdWatch watch_;
};

}  // namespace quillmark
