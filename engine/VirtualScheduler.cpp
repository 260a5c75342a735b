/*
 * Runs timers without waiting, by setting the clock to each due time just before its callback and
 * to the target time at the end.
 */
#include "engine/VirtualScheduler.hpp"

#include <algorithm>

namespace quillmark {

Timer VirtualScheduler::after(std::chrono::milliseconds delay, std::function<void()> callback) {
    return queue_.addTimer(now_, delay, std::move(callback));
}

Timer VirtualScheduler::at(MonotonicTime time, std::function<void()> callback) {
    return queue_.addTimerAt(now_, time, std::move(callback));
}

void VirtualScheduler::advanceBy(std::chrono::nanoseconds duration) {
    runUntil(now_ + std::clamp(duration, std::chrono::nanoseconds{0}, MonotonicTime::max() - now_));
}

void VirtualScheduler::runUntil(MonotonicTime time) {
    time = std::max(time, now_);
    queue_.runDueBy(time, [this](MonotonicTime due) {
        now_ = std::max(now_, due);
        return true;
    });
    // A callback may itself have moved the clock past `time`; the later reading is kept.
    now_ = std::max(now_, time);
}

}  // namespace quillmark
