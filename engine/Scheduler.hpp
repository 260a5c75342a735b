#pragma once

// Main-thread scheduling for every asynchronous task (the playback loop, the capture's polling,
// a notice's dismissal, the first-run tour): a monotonic clock and cancellable one-shot timers.
// Callbacks always run later on the scheduler's thread, never inside `after`.

#include <chrono>
#include <functional>
#include <memory>

namespace quillmark {

/// Monotonic time since an arbitrary origin; never jumps with the wall clock.
using MonotonicTime = std::chrono::nanoseconds;

/// A pending one-shot callback. Move-only; cancels the callback when destroyed or reassigned,
/// so a timer held by an object can never call into it after it is gone.
class Timer {
public:
    /// The shared state between a timer and its scheduler.
    struct State {
        bool cancelled = false;
        bool fired = false;
        std::function<void()> onCancel;  ///< lets a scheduler release its resources early
    };

    Timer() = default;
    explicit Timer(std::shared_ptr<State> state) : state_(std::move(state)) {}
    Timer(Timer&& other) noexcept = default;
    Timer& operator=(Timer&& other) noexcept {
        if (this != &other) {
            cancel();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer() { cancel(); }

    /// Stops the callback from running; no effect once it has run.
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

    /// True while the callback is still to run.
    bool pending() const { return state_ && !state_->cancelled && !state_->fired; }

private:
    std::shared_ptr<State> state_;
};

/// The scheduling interface. Implementations: a virtual-time scheduler for tests and tools
/// that run without an event loop, and a Qt one on the GUI thread.
class Scheduler {
public:
    virtual ~Scheduler() = default;

    /// The current monotonic time.
    virtual MonotonicTime now() const = 0;

    /// Runs `callback` once, `delay` from now (a negative delay counts as zero).
    [[nodiscard]] virtual Timer after(std::chrono::milliseconds delay,
                                      std::function<void()> callback) = 0;
};

}  // namespace quillmark
