#include "platform/SignalPipe.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace quillmark {
namespace {

/// The write end of the live pipe, for the handler: a signal handler cannot be given state.
volatile std::sig_atomic_t signalWriteFd = -1;

/// The read end of the live pipe, for the waits that watch it.
std::atomic<int> signalReadFd = -1;

extern "C" void writeSignalNumber(int signal) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signal);
    // Non-blocking: with the pipe full the loop has plenty to read already.
    [[maybe_unused]] const ssize_t written = ::write(signalWriteFd, &byte, 1);
    errno = savedErrno;
}

struct sigaction handlerAction() {
    struct sigaction action {};
    action.sa_handler = writeSignalNumber;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return action;
}

}  // namespace

SignalPipe::SignalPipe(const std::vector<int>& signalNumbers) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        read_ = UniqueFd(fds[0]);
        write_ = UniqueFd(fds[1]);
    }
    signalWriteFd = write_.get();
    signalReadFd = read_.get();
    const struct sigaction action = handlerAction();
    for (const int signal : signalNumbers) {
        Caught caught{signal, {}};
        if (::sigaction(signal, nullptr, &caught.previous) != 0 ||
            caught.previous.sa_handler == SIG_IGN) {
            continue;  // ignored by whoever started us (nohup, a shell without job control)
        }
        if (::sigaction(signal, &action, nullptr) == 0) {
            caught_.push_back(caught);
        }
    }
}

SignalPipe::~SignalPipe() {
    for (auto it = caught_.rbegin(); it != caught_.rend(); ++it) {
        ::sigaction(it->signal, &it->previous, nullptr);
    }
    signalWriteFd = -1;
    signalReadFd = -1;
}

int SignalPipe::liveFd() {
    return signalReadFd;
}

std::vector<int> SignalPipe::take() {
    std::vector<int> signals;
    unsigned char buffer[64];
    for (;;) {
        const ssize_t n = ::read(read_.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        signals.insert(signals.end(), buffer, buffer + n);
    }
    return signals;
}

void SignalPipe::actOnDefault(int signal) {
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    struct sigaction ours {};
    ::sigaction(signal, &defaultAction, &ours);
    ::raise(signal);
    ::sigaction(signal, &ours, nullptr);
}

}  // namespace quillmark
