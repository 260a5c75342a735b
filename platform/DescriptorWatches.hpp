#pragma once

// The descriptor watches of a poll()-based loop, with the handles that cancel them.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/EventLoop.hpp"

namespace quillmark {

/// Watches on file descriptors for one loop. Handles that outlive it do nothing.
class DescriptorWatches {
  public:
    DescriptorWatches() = default;
    DescriptorWatches(const DescriptorWatches&) = delete;
    DescriptorWatches& operator=(const DescriptorWatches&) = delete;
    ~DescriptorWatches();

    /// Registers `onReadable` for each time `fd` is found readable, until cancelled.
    [[nodiscard]] FdWatch add(int fd, std::function<void()> onReadable);

    /// True with no watch left.
    bool empty() const { return watches_.empty(); }

    /// Waits up to `timeout` (forever without one) for a watched descriptor to turn readable,
    /// then calls the ready watches once each in the order they were made, while `proceed()`
    /// holds. A watch whose descriptor was closed is dropped instead of called. Returns at once
    /// with no watch and a zero timeout; a signal ends the wait early.
    void poll(std::optional<std::chrono::nanoseconds> timeout,
              const std::function<bool()>& proceed);

  private:
    struct Watch {
        int fd;
        std::shared_ptr<FdWatch::State> state;
        std::shared_ptr<std::function<void()>> onReadable;  ///< kept alive while it runs
    };

    std::uint64_t nextId_ = 0;
    std::map<std::uint64_t, Watch> watches_;  ///< by the order they were made
};

}  // namespace quillmark
