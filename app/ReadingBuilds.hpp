#pragma once

// Readings built off the GUI thread, so that the reader panel shows at once whatever the size
// of the text: each build runs on a thread of its own and its reading comes back on the GUI
// thread's event loop, unless a newer build or a cancel has made it unwanted.

#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/Reading.hpp"

namespace quillmark {

/// The builds of one controller. Main thread only; needs a running Qt event loop.
class ReadingBuilds {
  public:
    ReadingBuilds() = default;
    ReadingBuilds(const ReadingBuilds&) = delete;
    ReadingBuilds& operator=(const ReadingBuilds&) = delete;
    /// Waits for the builds still running; their readings are dropped.
    ~ReadingBuilds();

    /// Runs `build` on a thread of its own and calls `done` with its reading from the event
    /// loop of this thread, unless `start` or `cancel` is called again first.
    void start(std::function<Reading()> build, std::function<void(Reading)> done);
    /// Drops the reading of the build under way.
    void cancel();

  private:
    struct Running {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    /// Joins the threads whose builds are over.
    void joinFinished();

    QObject receiver_;  ///< where the readings are posted; outlives every thread
    std::atomic<std::uint64_t> wanted_ = 0;  ///< read by the builds, to drop theirs early
    std::function<void(Reading)> done_;
    std::vector<Running> running_;
};

}  // namespace quillmark
