#pragma once

// A scheduler on virtual time, for tests and for tools that run without an event loop: the clock
// stands still until the owner moves it, and moving it runs the callbacks that fall due. Watched
// descriptors are looked at, without waiting, each time the clock is moved.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "engine/Scheduler.hpp"

namespace quillmark {

/// Virtual time that starts at zero and moves only through `advanceBy` and `runUntil`. Must
/// outlive every timer it hands out.
class VirtualScheduler final : public Scheduler {
public:
    VirtualScheduler() = default;
    VirtualScheduler(const VirtualScheduler&) = delete;
    VirtualScheduler& operator=(const VirtualScheduler&) = delete;
    ~VirtualScheduler() override;

    MonotonicTime now() const override { return now_; }
    [[nodiscard]] Timer after(std::chrono::milliseconds delay,
                              std::function<void()> callback) override;
    /// The watch is served by `runUntil`, which polls the descriptor without waiting.
    [[nodiscard]] FdWatch whenReadable(int fd, std::function<void()> onReadable) override;

    /// Moves the clock forward by `duration`, running what falls due on the way.
    void advanceBy(std::chrono::nanoseconds duration);

    /// First calls, once each and in the order they were made, the watches whose descriptors
    /// poll() finds readable at that moment (so `advanceBy(0ns)` serves them alone); then runs,
    /// in time order (scheduling order among equals), every callback due at or before
    /// `time`, including those scheduled by the callbacks themselves; the clock reads each
    /// callback's due time while it runs and `time` afterwards. A `time` in the past reads as
    /// now: the clock never goes backwards.
    void runUntil(MonotonicTime time);

    /// Timer callbacks still to run (watches are not counted).
    std::size_t pendingCount() const { return queue_.size(); }

    /// When the next callback falls due, if any.
    std::optional<MonotonicTime> nextDue() const;

private:
    using Key = std::pair<MonotonicTime, std::uint64_t>;  ///< due time, then scheduling order
    struct Entry {
        std::shared_ptr<Timer::State> state;
        std::function<void()> callback;
    };

    struct Watch {
        int fd;
        std::shared_ptr<ScheduledHandle::State> state;
        std::shared_ptr<std::function<void()>> onReadable;  ///< kept alive while it runs
    };

    void runReadableWatches();

    MonotonicTime now_{0};
    std::uint64_t nextSequence_ = 0;
    std::map<Key, Entry> queue_;
    std::map<std::uint64_t, Watch> watches_;  ///< by the order they were made
};

}  // namespace quillmark
