#pragma once

// The signals that end a desktop program (SIGTERM at logout, SIGINT, SIGHUP), turned into a
// normal quit so that the clipboard is handed over and everything is released.

#include <functional>

#include "platform/EventLoop.hpp"
#include "platform/SignalPipe.hpp"

namespace quillmark {

/// While it lives, the signals only write to a pipe that the event loop watches, so that nothing
/// runs inside the signal handler and no signal stays blocked for the programs that Quillmark's
/// libraries start. One at a time (there is one signal pipe).
class TerminationSignals {
  public:
    /// Calls `onSignal` on the loop's thread after each signal; `loop` must outlive this object.
    TerminationSignals(EventLoop& loop, std::function<void()> onSignal);

  private:
    SignalPipe pipe_;
    std::function<void()> onSignal_;
    FdWatch watch_;
};

}  // namespace quillmark
