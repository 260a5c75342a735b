#pragma once

// An event loop on virtual time, for tests of the services that watch descriptors: the clock is
// a VirtualScheduler's, and watched descriptors are looked at, without waiting, each time the
// clock is moved.

#include <chrono>
#include <cstddef>
#include <functional>
#include <utility>

#include "engine/VirtualScheduler.hpp"
#include "platform/DescriptorWatches.hpp"
#include "platform/EventLoop.hpp"

namespace quillmark {

/// Virtual time that starts at zero and moves only through `advanceBy` and `runUntil`. Handles
/// that outlive it do nothing.
class VirtualEventLoop final : public EventLoop {
  public:
    MonotonicTime now() const override { return clock_.now(); }
    [[nodiscard]] Timer after(std::chrono::milliseconds delay,
                              std::function<void()> callback) override {
        return clock_.after(delay, std::move(callback));
    }
    [[nodiscard]] Timer at(MonotonicTime time, std::function<void()> callback) override {
        return clock_.at(time, std::move(callback));
    }
    /// The watch is served by `runUntil`, which polls the descriptor without waiting.
    [[nodiscard]] FdWatch whenReadable(int fd, std::function<void()> onReadable) override {
        return watches_.add(fd, std::move(onReadable));
    }

    /// Moves the clock forward by `duration`, serving the watches first.
    void advanceBy(std::chrono::nanoseconds duration) {
        serveWatches();
        clock_.advanceBy(duration);
    }

    /// First calls, once each and in the order they were made, the watches whose descriptors
    /// are readable at that moment (so `advanceBy(0ns)` serves them alone); then runs the
    /// timers up to `time` as VirtualScheduler::runUntil does.
    void runUntil(MonotonicTime time) {
        serveWatches();
        clock_.runUntil(time);
    }

    std::size_t pendingCount() const { return clock_.pendingCount(); }

  private:
    void serveWatches() {
        watches_.poll(std::chrono::nanoseconds{0}, [] { return true; });
    }

    VirtualScheduler clock_;
    DescriptorWatches watches_;
};

}  // namespace quillmark
