#pragma once

// A scheduler on virtual time, for tests and for tools that run without an event loop: the clock
// stands still until the owner moves it, and moving it runs the callbacks that fall due.

#include <cstddef>
#include <optional>

#include "engine/Scheduler.hpp"
#include "engine/TimerQueue.hpp"

namespace quillmark {

/// Virtual time that starts at zero and moves only through `advanceBy` and `runUntil`. Timers
/// that outlive it do nothing.
class VirtualScheduler final : public Scheduler {
  public:
    VirtualScheduler() = default;
    VirtualScheduler(const VirtualScheduler&) = delete;
    VirtualScheduler& operator=(const VirtualScheduler&) = delete;

    MonotonicTime now() const override { return now_; }
    [[nodiscard]] Timer after(std::chrono::milliseconds delay,
                              std::function<void()> callback) override;
    [[nodiscard]] Timer at(MonotonicTime time, std::function<void()> callback) override;

    /// Moves the clock forward by `duration`, running what falls due on the way.
    void advanceBy(std::chrono::nanoseconds duration);

    /// Runs, in time order (scheduling order among equals), every callback due at or before
    /// `time`, including those scheduled by the callbacks themselves; the clock reads each
    /// callback's due time while it runs and `time` afterwards. A `time` in the past reads as
    /// now: the clock never goes backwards.
    void runUntil(MonotonicTime time);

    /// Timer callbacks still to run.
    std::size_t pendingCount() const { return queue_.timerCount(); }

    /// When the next callback falls due, if any.
    std::optional<MonotonicTime> nextDue() const { return queue_.nextDue(); }

  private:
    MonotonicTime now_{0};
    TimerQueue queue_;
};

}  // namespace quillmark
