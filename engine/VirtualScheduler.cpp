#include "engine/VirtualScheduler.hpp"

#include <algorithm>

namespace quillmark {

VirtualScheduler::~VirtualScheduler() {
    // Timers that outlive the queue must not reach back into it when they are cancelled.
    for (auto& [key, entry] : queue_) {
        entry.state->onCancel = nullptr;
    }
}

Timer VirtualScheduler::after(std::chrono::milliseconds delay, std::function<void()> callback) {
    using std::chrono::milliseconds;
    const auto room = std::chrono::duration_cast<milliseconds>(MonotonicTime::max() - now_);
    const Key key{now_ + std::clamp(delay, milliseconds{0}, room), nextSequence_++};
    auto state = std::make_shared<Timer::State>();
    state->onCancel = [this, key] { queue_.erase(key); };
    queue_.emplace(key, Entry{state, std::move(callback)});
    return Timer(std::move(state));
}

void VirtualScheduler::advanceBy(std::chrono::nanoseconds duration) {
    runUntil(now_ + std::clamp(duration, std::chrono::nanoseconds{0}, MonotonicTime::max() - now_));
}

void VirtualScheduler::runUntil(MonotonicTime time) {
    time = std::max(time, now_);
    while (!queue_.empty() && queue_.begin()->first.first <= time) {
        auto node = queue_.extract(queue_.begin());
        now_ = std::max(now_, node.key().first);
        Entry& entry = node.mapped();
        entry.state->fired = true;
        entry.state->onCancel = nullptr;
        entry.callback();
    }
    now_ = std::max(now_, time);
}

std::optional<MonotonicTime> VirtualScheduler::nextDue() const {
    if (queue_.empty()) {
        return std::nullopt;
    }
    return queue_.begin()->first.first;
}

}  // namespace quillmark
