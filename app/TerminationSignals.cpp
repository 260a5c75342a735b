#include "app/TerminationSignals.hpp"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <utility>

namespace quillmark {
namespace {

sigset_t terminationSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

}  // namespace

void TerminationSignals::block() {
    const sigset_t set = terminationSet();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TerminationSignals::TerminationSignals(Scheduler& scheduler, std::function<void()> onSignal)
    : onSignal_(std::move(onSignal)) {
    const sigset_t set = terminationSet();
    fd_ = UniqueFd(::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC));
    if (fd_) {
        watch_ = scheduler.whenReadable(fd_.get(), [this] { read(); });
    }
}

void TerminationSignals::read() {
    signalfd_siginfo info{};
    bool received = false;
    while (::read(fd_.get(), &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        received = true;
    }
    if (received) {
        onSignal_();
    }
}

}  // namespace quillmark
