#include "platform/PollEventLoop.hpp"

#include <optional>

namespace quillmark {

MonotonicTime PollEventLoop::now() const {
    return std::chrono::duration_cast<MonotonicTime>(
        std::chrono::steady_clock::now().time_since_epoch());
}

Timer PollEventLoop::after(std::chrono::milliseconds delay, std::function<void()> callback) {
    return timers_.addTimer(now(), delay, std::move(callback));
}

Timer PollEventLoop::at(MonotonicTime time, std::function<void()> callback) {
    return timers_.addTimerAt(now(), time, std::move(callback));
}

FdWatch PollEventLoop::whenReadable(int fd, std::function<void()> onReadable) {
    return watches_.add(fd, std::move(onReadable));
}

void PollEventLoop::run() {
    quitting_ = false;
    const auto runnable = [this] { return !quitting_ && !(timers_.empty() && watches_.empty()); };
    while (runnable()) {
        runDueTimers();
        if (runnable()) {  // the timers just run may have been the last of everything
            waitAndServeWatches();
        }
    }
}

void PollEventLoop::runDueTimers() {
    // Only what is due at the start of the round, so that timers scheduled with no delay by
    // these callbacks cannot keep the watches waiting.
    timers_.runDueBy(now(), [this](MonotonicTime) { return !quitting_; });
}

void PollEventLoop::waitAndServeWatches() {
    // Without a timer, wait for a descriptor alone. A signal ends the wait early; its handler
    // has a pipe of its own.
    std::optional<std::chrono::nanoseconds> timeout;
    if (const auto due = timers_.nextDue()) {
        timeout = *due - now();
    }
    watches_.poll(timeout, [this] { return !quitting_; });
}

}  // namespace quillmark
