#include "engine/VirtualScheduler.hpp"

#include <poll.h>

#include <algorithm>
#include <vector>

namespace quillmark {

VirtualScheduler::~VirtualScheduler() {
    // Handles that outlive the scheduler must not reach back into it when they are cancelled.
    for (auto& [key, entry] : queue_) {
        entry.state->onCancel = nullptr;
    }
    for (auto& [id, watch] : watches_) {
        watch.state->onCancel = nullptr;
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

FdWatch VirtualScheduler::whenReadable(int fd, std::function<void()> onReadable) {
    const std::uint64_t id = nextSequence_++;
    auto state = std::make_shared<FdWatch::State>();
    state->onCancel = [this, id] { watches_.erase(id); };
    watches_.emplace(
        id, Watch{fd, state, std::make_shared<std::function<void()>>(std::move(onReadable))});
    return FdWatch(std::move(state));
}

void VirtualScheduler::advanceBy(std::chrono::nanoseconds duration) {
    runUntil(now_ + std::clamp(duration, std::chrono::nanoseconds{0}, MonotonicTime::max() - now_));
}

void VirtualScheduler::runReadableWatches() {
    std::vector<std::uint64_t> ids;
    std::vector<pollfd> fds;
    for (const auto& [id, watch] : watches_) {
        ids.push_back(id);
        fds.push_back({watch.fd, POLLIN, 0});
    }
    if (fds.empty() || ::poll(fds.data(), fds.size(), 0) <= 0) {
        return;
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
        const auto it = watches_.find(ids[i]);
        // A callback before this one may have cancelled it.
        if (fds[i].revents != 0 && it != watches_.end()) {
            const auto onReadable = it->second.onReadable;
            (*onReadable)();
        }
    }
}

void VirtualScheduler::runUntil(MonotonicTime time) {
    runReadableWatches();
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
