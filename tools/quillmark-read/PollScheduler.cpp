#include "tools/quillmark-read/PollScheduler.hpp"

#include <poll.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace quillmark {

PollScheduler::~PollScheduler() {
    for (auto& [key, entry] : timers_) {
        entry.state->onCancel = nullptr;
    }
    for (auto& [id, watch] : watches_) {
        watch.state->onCancel = nullptr;
    }
}

MonotonicTime PollScheduler::now() const {
    return std::chrono::duration_cast<MonotonicTime>(
        std::chrono::steady_clock::now().time_since_epoch());
}

Timer PollScheduler::after(std::chrono::milliseconds delay, std::function<void()> callback) {
    using std::chrono::milliseconds;
    const MonotonicTime start = now();
    const auto room = std::chrono::duration_cast<milliseconds>(MonotonicTime::max() - start);
    const Key key{start + std::clamp(delay, milliseconds{0}, room), nextSequence_++};
    auto state = std::make_shared<Timer::State>();
    state->onCancel = [this, key] { timers_.erase(key); };
    timers_.emplace(key, Entry{state, std::move(callback)});
    return Timer(std::move(state));
}

FdWatch PollScheduler::whenReadable(int fd, std::function<void()> onReadable) {
    const std::uint64_t id = nextSequence_++;
    auto state = std::make_shared<FdWatch::State>();
    state->onCancel = [this, id] { watches_.erase(id); };
    watches_.emplace(
        id, Watch{fd, state, std::make_shared<std::function<void()>>(std::move(onReadable))});
    return FdWatch(std::move(state));
}

void PollScheduler::run() {
    quitting_ = false;
    const auto runnable = [this] { return !quitting_ && (!timers_.empty() || !watches_.empty()); };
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
    const MonotonicTime due = now();
    while (!quitting_ && !timers_.empty() && timers_.begin()->first.first <= due) {
        auto node = timers_.extract(timers_.begin());
        Entry& entry = node.mapped();
        entry.state->fired = true;
        entry.state->onCancel = nullptr;
        entry.callback();
    }
}

void PollScheduler::waitAndServeWatches() {
    std::vector<std::uint64_t> ids;
    std::vector<pollfd> fds;
    for (const auto& [id, watch] : watches_) {
        ids.push_back(id);
        fds.push_back({watch.fd, POLLIN, 0});
    }
    timespec timeout{};
    const timespec* wait = nullptr;  // no timer: wait for a descriptor alone
    if (!timers_.empty()) {
        const auto left = std::max(timers_.begin()->first.first - now(), MonotonicTime{0});
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
        timeout.tv_sec = static_cast<time_t>(seconds.count());
        timeout.tv_nsec = static_cast<long>((left - seconds).count());
        wait = &timeout;
    }
    if (::ppoll(fds.data(), fds.size(), wait, nullptr) <= 0) {
        return;  // timed out, or interrupted by a signal (whose handler has a pipe of its own)
    }
    for (std::size_t i = 0; i < fds.size() && !quitting_; ++i) {
        const auto it = watches_.find(ids[i]);
        if (fds[i].revents == 0 || it == watches_.end()) {
            continue;  // not readable, or cancelled by a callback before it
        }
        if ((fds[i].revents & POLLNVAL) != 0) {
            // Closed while watched: drop it rather than wake on it forever.
            it->second.state->onCancel = nullptr;
            it->second.state->cancelled = true;
            watches_.erase(it);
            continue;
        }
        const auto onReadable = it->second.onReadable;
        (*onReadable)();
    }
}

}  // namespace quillmark
