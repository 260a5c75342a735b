#include "app/TerminationSignals.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <utility>

namespace quillmark {
namespace {

constexpr int terminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

/// The pipe's write end for the handler, which can reach nothing else; -1 while no
/// TerminationSignals lives.
volatile sig_atomic_t wakeFd = -1;

void wake(int) {
    const char byte = 0;
    [[maybe_unused]] const auto written = ::write(wakeFd, &byte, 1);
}

void setHandler(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : terminationSignals) {
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace

TerminationSignals::TerminationSignals(Scheduler& scheduler, std::function<void()> onSignal)
    : onSignal_(std::move(onSignal)) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    readEnd_ = UniqueFd(fds[0]);
    writeEnd_ = UniqueFd(fds[1]);
    wakeFd = writeEnd_.get();
    watch_ = scheduler.whenReadable(readEnd_.get(), [this] { drain(); });
    setHandler(wake);
}

TerminationSignals::~TerminationSignals() {
    if (writeEnd_) {
        setHandler(SIG_DFL);
        wakeFd = -1;
    }
}

void TerminationSignals::drain() {
    char bytes[64];
    bool received = false;
    while (::read(readEnd_.get(), bytes, sizeof bytes) > 0) {
        received = true;
    }
    if (received) {
        onSignal_();
    }
}

}  // namespace quillmark
