#pragma once

// The bookkeeping every scheduler shares: one-shot timers queued by due time and watches on file
// descriptors, with the handles that cancel them. The scheduler that owns a queue keeps the clock
// and decides when to run timers and how long to wait on the descriptors.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "engine/Scheduler.hpp"

namespace quillmark {

/// Timers and descriptor watches for one scheduler. Handles that outlive it do nothing.
class SchedulerQueue {
public:
    SchedulerQueue() = default;
    SchedulerQueue(const SchedulerQueue&) = delete;
    SchedulerQueue& operator=(const SchedulerQueue&) = delete;
    ~SchedulerQueue();

    /// Queues `callback` to run `delay` after `now`; a negative delay counts as zero, and a due
    /// time past the end of the clock as its last moment.
    [[nodiscard]] Timer addTimer(MonotonicTime now, std::chrono::milliseconds delay,
                                 std::function<void()> callback);

    /// Registers `onReadable` for each time `fd` is found readable, until cancelled.
    [[nodiscard]] FdWatch addWatch(int fd, std::function<void()> onReadable);

    /// Timers still to run.
    std::size_t timerCount() const { return timers_.size(); }

    /// True with no timer and no watch left.
    bool empty() const { return timers_.empty() && watches_.empty(); }

    /// When the earliest timer falls due, if any.
    std::optional<MonotonicTime> nextDue() const;

    /// Runs, in due order (queueing order among equals), every timer due at or before `time`,
    /// including those queued by the callbacks themselves. `beforeEach` receives each timer's due
    /// time just before it runs, and ends the run by returning false.
    void runDueBy(MonotonicTime time, const std::function<bool(MonotonicTime due)>& beforeEach);

    /// Waits up to `timeout` (forever without one) for a watched descriptor to turn readable,
    /// then calls the ready watches once each in the order they were made, while `proceed()`
    /// holds. A watch whose descriptor was closed is dropped instead of called. Returns at once
    /// with no watch and a zero timeout.
    void pollWatches(std::optional<std::chrono::nanoseconds> timeout,
                     const std::function<bool()>& proceed);

private:
    using Key = std::pair<MonotonicTime, std::uint64_t>;  ///< due time, then queueing order
    struct Entry {
        std::shared_ptr<Timer::State> state;
        std::function<void()> callback;
    };
    struct Watch {
        int fd;
        std::shared_ptr<FdWatch::State> state;
        std::shared_ptr<std::function<void()>> onReadable;  ///< kept alive while it runs
    };

    std::uint64_t nextSequence_ = 0;
    std::map<Key, Entry> timers_;
    std::map<std::uint64_t, Watch> watches_;  ///< by the order they were made
};

}  // namespace quillmark
