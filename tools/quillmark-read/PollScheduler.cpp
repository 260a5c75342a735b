#include "tools/quillmark-read/PollScheduler.hpp"

#include <optional>

namespace quillmark {

MonotonicTime PollScheduler::now() const {
    return std::chrono::duration_cast<MonotonicTime>(
        std::chrono::steady_clock::now().time_since_epoch());
}

Timer PollScheduler::after(std::chrono::milliseconds delay, std::function<void()> callback) {
    return queue_.addTimer(now(), delay, std::move(callback));
}

FdWatch PollScheduler::whenReadable(int fd, std::function<void()> onReadable) {
    return queue_.addWatch(fd, std::move(onReadable));
}

void PollScheduler::run() {
    quitting_ = false;
    const auto runnable = [this] { return !quitting_ && !queue_.empty(); };
    while (runnable()) {
        runDueTimers();
        if (runnable()) {  // the timers just run may have been the last of everything
            waitAndServeWatches();
        }
    }
}

void PollScheduler::runDueTimers() {
    // Only what is due at the start of the round, so that timers scheduled with no delay by
    // these callbacks cannot keep the watches waiting.
    queue_.runDueBy(now(), [this](MonotonicTime) { return !quitting_; });
}

void PollScheduler::waitAndServeWatches() {
    // Without a timer, wait for a descriptor alone. A signal ends the wait early; its handler
    // has a pipe of its own.
    std::optional<std::chrono::nanoseconds> timeout;
    if (const auto due = queue_.nextDue()) {
        timeout = *due - now();
    }
    queue_.pollWatches(timeout, [this] { return !quitting_; });
}

}  // namespace quillmark
