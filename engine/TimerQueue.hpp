#pragma once

// The bookkeeping every scheduler shares: one-shot timers queued by due time, with the handles
// that cancel them. The scheduler that owns a queue keeps the clock and decides when to run them.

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

/// The timers of one scheduler. Handles that outlive it do nothing.
class TimerQueue {
  public:
    TimerQueue() = default;
    /// Calls `onCancel` after a cancelled timer has left the queue, so that the owner can stop
    /// waiting for it.
    explicit TimerQueue(std::function<void()> onCancel) : onCancel_(std::move(onCancel)) {}
    TimerQueue(const TimerQueue&) = delete;
    TimerQueue& operator=(const TimerQueue&) = delete;
    ~TimerQueue();

    /// Queues `callback` to run `delay` after `now`; a negative delay counts as zero, and a due
    /// time past the end of the clock as its last moment.
    [[nodiscard]] Timer addTimer(MonotonicTime now, std::chrono::milliseconds delay,
                                 std::function<void()> callback);

    /// Queues `callback` to run once the clock reads `due`; a due time before `now` counts as
    /// `now`.
    [[nodiscard]] Timer addTimerAt(MonotonicTime now, MonotonicTime due,
                                   std::function<void()> callback);

    /// Timers still to run.
    std::size_t timerCount() const { return timers_.size(); }

    /// True with no timer left.
    bool empty() const { return timers_.empty(); }

    /// When the earliest timer falls due, if any.
    std::optional<MonotonicTime> nextDue() const;

    /// Runs, in due order (queueing order among equals), every timer due at or before `time`,
    /// including those queued by the callbacks themselves. `beforeEach` receives each timer's due
    /// time just before it runs, and ends the run by returning false.
    void runDueBy(MonotonicTime time, const std::function<bool(MonotonicTime due)>& beforeEach);

  private:
    using Key = std::pair<MonotonicTime, std::uint64_t>;  ///< due time, then queueing order
    struct Entry {
        std::shared_ptr<Timer::State> state;
        std::function<void()> callback;
    };

    std::function<void()> onCancel_;
    std::uint64_t nextSequence_ = 0;
    std::map<Key, Entry> timers_;
};

}  // namespace quillmark
