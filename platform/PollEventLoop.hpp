#pragma once

// The event loop of terminal programs: a main loop on poll() that sleeps until the next timer
// falls due or a watched descriptor becomes readable, and never wakes otherwise.

#include "engine/TimerQueue.hpp"
#include "platform/DescriptorWatches.hpp"
#include "platform/EventLoop.hpp"

namespace quillmark {

/// Runs timers and descriptor watches on the thread that calls `run()`, on the steady clock.
/// Handles that outlive it do nothing.
class PollEventLoop final : public EventLoop {
  public:
    PollEventLoop() = default;
    PollEventLoop(const PollEventLoop&) = delete;
    PollEventLoop& operator=(const PollEventLoop&) = delete;

    MonotonicTime now() const override;
    [[nodiscard]] Timer after(std::chrono::milliseconds delay,
                              std::function<void()> callback) override;
    [[nodiscard]] Timer at(MonotonicTime time, std::function<void()> callback) override;
    [[nodiscard]] FdWatch whenReadable(int fd, std::function<void()> onReadable) override;

    /// Runs callbacks until `quit()` is called, or until nothing is left that could run (no
    /// timer and no watch). Timers run in due order (scheduling order among equals); each round
    /// runs the timers due, then waits in poll() for the next due time or a readable watch.
    void run();

    /// Makes `run()` return once the callback under way has returned.
    void quit() { quitting_ = true; }

  private:
    void runDueTimers();
    void waitAndServeWatches();

    TimerQueue timers_;
    DescriptorWatches watches_;
    bool quitting_ = false;
};

}  // namespace quillmark
