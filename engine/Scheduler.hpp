#pragma once

// Main-thread scheduling for every asynchronous task (the playback loop, the capture's polling,
// a notice's dismissal, the first-run tour): a monotonic clock and cancellable one-shot timers,
// due after a delay or at a point of the clock (the playback loop's frame onsets, so that waits
// never add up). Callbacks always run later on the scheduler's thread, never inside `after` or
// `at`. Watches on file
// descriptors belong to the platform's event loop (platform/EventLoop.hpp).

#include <chrono>
#include <functional>
#include <memory>

namespace quillmark {

/// Monotonic time since an arbitrary origin; never jumps with the wall clock.
using MonotonicTime = std::chrono::nanoseconds;

/// A callback registered with a scheduler. Move-only; cancels the registration when destroyed
/// or reassigned, so a callback held by an object can never call into it after it is gone.
class ScheduledHandle {
  public:
    /// The shared state between a handle and its scheduler.
    struct State {
        bool cancelled = false;
        bool fired = false;              ///< a one-shot callback has run
        std::function<void()> onCancel;  ///< lets a scheduler release its resources early
    };

    ScheduledHandle() = default;
    explicit ScheduledHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}
    ScheduledHandle(ScheduledHandle&& other) noexcept = default;
    ScheduledHandle& operator=(ScheduledHandle&& other) noexcept {
        if (this != &other) {
            cancel();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    ScheduledHandle(const ScheduledHandle&) = delete;
    ScheduledHandle& operator=(const ScheduledHandle&) = delete;
    ~ScheduledHandle() { cancel(); }

    /// Stops the callback from running again; no effect once a one-shot callback has run.
    void cancel() {
        if (state_ && !state_->cancelled && !state_->fired) {
            state_->cancelled = true;
            if (state_->onCancel) {
                auto onCancel = std::move(state_->onCancel);
                onCancel();
            }
        }
        state_.reset();
    }

    /// True while the callback may still run.
    bool pending() const { return state_ && !state_->cancelled && !state_->fired; }

  private:
    std::shared_ptr<State> state_;
};

/// A pending one-shot callback.
class Timer : public ScheduledHandle {
  public:
    using ScheduledHandle::ScheduledHandle;
};

/// The scheduling interface. Implementations: a virtual-time scheduler for tests and tools
/// that run without an event loop, and the platform's event loops (Qt's on the GUI thread,
/// poll() for terminals).
class Scheduler {
  public:
    virtual ~Scheduler() = default;

    /// The current monotonic time.
    virtual MonotonicTime now() const = 0;

    /// Runs `callback` once, `delay` from now (a negative delay counts as zero).
    [[nodiscard]] virtual Timer after(std::chrono::milliseconds delay,
                                      std::function<void()> callback) = 0;

    /// Runs `callback` once, as soon as the clock reads `time` or later (a time already past
    /// counts as now). Timers due at the same time run in the order they were scheduled, whether
    /// by `after` or `at`.
    [[nodiscard]] virtual Timer at(MonotonicTime time, std::function<void()> callback) = 0;
};

}  // namespace quillmark
