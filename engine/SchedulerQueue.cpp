/*
 * Keeps timers in a map ordered by due time and then queueing number, and descriptor watches in a
 * map ordered by the same counter. Adding either one returns a handle that shares a state object
 * with the stored entry, and cancelling the handle erases the entry through that state's
 * `onCancel`. `runDueBy` takes timers off the front of the map, while `pollWatches` blocks in
 * `ppoll` and then calls the ready watches. Both allow callbacks to add or cancel entries while
 * they run.
 */
#include "engine/SchedulerQueue.hpp"

#include <poll.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace quillmark {

SchedulerQueue::~SchedulerQueue() {
    // Handles that outlive the queue must not reach back into it when they are cancelled.
    for (auto& [key, entry] : timers_) {
        entry.state->onCancel = nullptr;
    }
    for (auto& [id, watch] : watches_) {
        watch.state->onCancel = nullptr;
    }
}

Timer SchedulerQueue::addTimer(MonotonicTime now, std::chrono::milliseconds delay,
                               std::function<void()> callback) {
    using std::chrono::milliseconds;
    // Whole milliseconds left before the clock's maximum, rounded down, so that the sum below
    // cannot overflow: with 1.5 ms left, a delay of 10 ms becomes 1 ms.
    const auto room = std::chrono::duration_cast<milliseconds>(MonotonicTime::max() - now);
    const Key key{now + std::clamp(delay, milliseconds{0}, room), nextSequence_++};
    auto state = std::make_shared<Timer::State>();
    state->onCancel = [this, key] { timers_.erase(key); };
    timers_.emplace(key, Entry{state, std::move(callback)});
    return Timer(std::move(state));
}

FdWatch SchedulerQueue::addWatch(int fd, std::function<void()> onReadable) {
    const std::uint64_t id = nextSequence_++;
    auto state = std::make_shared<FdWatch::State>();
    state->onCancel = [this, id] { watches_.erase(id); };
    watches_.emplace(
        id, Watch{fd, state, std::make_shared<std::function<void()>>(std::move(onReadable))});
    return FdWatch(std::move(state));
}

std::optional<MonotonicTime> SchedulerQueue::nextDue() const {
    if (timers_.empty()) {
        return std::nullopt;
    }
    return timers_.begin()->first.first;
}

void SchedulerQueue::runDueBy(MonotonicTime time,
                              const std::function<bool(MonotonicTime due)>& beforeEach) {
    while (!timers_.empty() && timers_.begin()->first.first <= time &&
           beforeEach(timers_.begin()->first.first)) {
        // Taken out of the map first, so the callback may queue or cancel timers while its own
        // entry lives on in `node` until it returns.
        auto node = timers_.extract(timers_.begin());
        Entry& entry = node.mapped();
        entry.state->fired = true;
        entry.state->onCancel = nullptr;
        entry.callback();
    }
}

void SchedulerQueue::pollWatches(std::optional<std::chrono::nanoseconds> timeout,
                                 const std::function<bool()>& proceed) {
    using std::chrono::nanoseconds;
    if (timeout) {
        timeout = std::max(*timeout, nanoseconds{0});
    }
    if (watches_.empty() && timeout == nanoseconds{0}) {
        return;
    }
    // Ids rather than iterators, since a callback may erase watches; `ids[i]` belongs to `fds[i]`.
    std::vector<std::uint64_t> ids;
    std::vector<pollfd> fds;
    for (const auto& [id, watch] : watches_) {
        ids.push_back(id);
        fds.push_back({watch.fd, POLLIN, 0});
    }
    timespec wait{};
    if (timeout) {
        const nanoseconds left = *timeout;
        // A timeout of 2.5 s splits into 2 s and 500,000,000 ns, as `timespec` needs nanoseconds
        // below one second.
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
        wait.tv_sec = static_cast<time_t>(seconds.count());
        wait.tv_nsec = static_cast<long>((left - seconds).count());
    }
    if (::ppoll(fds.data(), fds.size(), timeout ? &wait : nullptr, nullptr) <= 0) {
        return;  // timed out, or interrupted by a signal
    }
    for (std::size_t i = 0; i < fds.size() && proceed(); ++i) {
        const auto it = watches_.find(ids[i]);
        if (fds[i].revents == 0 || it == watches_.end()) {
            continue;  // not readable, or cancelled by a callback before it
        }
        if ((fds[i].revents & POLLNVAL) != 0) {
            // Closed while watched: drop it rather than call it on every round.
            it->second.state->onCancel = nullptr;
            it->second.state->cancelled = true;
            watches_.erase(it);
            continue;
        }
        // A copy of the shared pointer, because the callback may cancel its own watch and so erase
        // the entry.
        const auto onReadable = it->second.onReadable;
        (*onReadable)();
    }
}

}  // namespace quillmark
