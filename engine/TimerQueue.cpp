/*
 * Holds timers in a map sorted by due time and then queueing number, so the next one to run is at
 * the front. Both ways of adding go through `addTimerAt`, and `runDueBy` removes each timer before
 * calling it.
 */
#include "engine/TimerQueue.hpp"

#include <algorithm>

namespace quillmark {

TimerQueue::~TimerQueue() {
    // Handles that outlive the queue must not reach back into it when they are cancelled.
    for (auto& [key, entry] : timers_) {
        entry.state->onCancel = nullptr;
    }
}

Timer TimerQueue::addTimer(MonotonicTime now, std::chrono::milliseconds delay,
                           std::function<void()> callback) {
    using std::chrono::milliseconds;
    const auto room = std::chrono::duration_cast<milliseconds>(MonotonicTime::max() - now);
    return addTimerAt(now, now + std::clamp(delay, milliseconds{0}, room), std::move(callback));
}

Timer TimerQueue::addTimerAt(MonotonicTime now, MonotonicTime due, std::function<void()> callback) {
    // A past due time becomes `now`: due at 20 ms when the clock reads 50 ms, it is keyed at 50
    // ms, behind timers already queued for that moment.
    const Key key{std::max(due, now), nextSequence_++};
    auto state = std::make_shared<Timer::State>();
    state->onCancel = [this, key] {
        // Erased before the owner is told, so that `nextDue` no longer counts this timer when
        // `onCancel_` runs.
        timers_.erase(key);
        if (onCancel_) {
            onCancel_();
        }
    };
    timers_.emplace(key, Entry{state, std::move(callback)});
    return Timer(std::move(state));
}

std::optional<MonotonicTime> TimerQueue::nextDue() const {
    if (timers_.empty()) {
        return std::nullopt;
    }
    return timers_.begin()->first.first;
}

void TimerQueue::runDueBy(MonotonicTime time,
                          const std::function<bool(MonotonicTime due)>& beforeEach) {
    while (!timers_.empty() && timers_.begin()->first.first <= time &&
           beforeEach(timers_.begin()->first.first)) {
        auto node = timers_.extract(timers_.begin());
        Entry& entry = node.mapped();
        entry.state->fired = true;
        entry.state->onCancel = nullptr;
        entry.callback();
    }
}

}  // namespace quillmark
