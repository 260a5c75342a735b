#pragma once

// The signals that end a desktop program (SIGTERM at logout, SIGINT, SIGHUP), turned into a
// normal quit so that the clipboard is handed over and everything is released.

#include <functional>

#include "engine/Scheduler.hpp"
#include "platform/xdg/UniqueFd.hpp"

namespace quillmark {

/// Receives the signals on a signalfd that the scheduler watches.
class TerminationSignals {
  public:
    /// Blocks the signals in the calling thread, and so in every thread it starts later: call
    /// first thing in main, before any library starts a thread.
    static void block();

    /// Calls `onSignal` on the scheduler's thread for each signal that arrives; `scheduler`
    /// must outlive this object.
    TerminationSignals(Scheduler& scheduler, std::function<void()> onSignal);

  private:
    void read();

    UniqueFd fd_;
    std::function<void()> onSignal_;
    FdWatch watch_;
};

}  // namespace quillmark
