#pragma once

// Signals delivered to the main loop through a pipe (the self-pipe trick): the handler only
// writes the signal's number, and the loop does the work when it reads it.

#include <csignal>
#include <vector>

#include "platform/UniqueFd.hpp"

namespace quillmark {

/// While it lives, each of its signals writes its number to a pipe instead of taking its usual
/// action, and the previous actions come back when it is destroyed. A signal ignored when it
/// starts (as nohup and shells without job control leave some) stays ignored. One may live at a
/// time: the handler finds the pipe through the one process-wide descriptor this file keeps.
class SignalPipe {
  public:
    explicit SignalPipe(const std::vector<int>& signalNumbers);
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;
    ~SignalPipe();

    /// The read end, readable when signals have arrived.
    int fd() const { return read_.get(); }

    /// The read end of the pipe that lives, or -1. A wait that blocks the loop's thread (on
    /// another program, say) watches it too and gives up when it turns readable, so that the
    /// loop acts on the signal at once.
    static int liveFd();

    /// The signals that arrived since the last call, in order of arrival.
    std::vector<int> take();

    /// Takes the default action of `signal` now, as if it had not been caught, then catches it
    /// again: SIGTSTP stops the process here until it is continued.
    void actOnDefault(int signal);

  private:
    struct Caught {
        int signal;
        struct sigaction previous;
    };

    UniqueFd read_;
    UniqueFd write_;
    std::vector<Caught> caught_;
};

}  // namespace quillmark
