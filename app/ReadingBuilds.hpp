#pragma once

// Readings built off the GUI thread, so that the reader panel shows at once whatever the size
// of the text or the document: each build runs on a thread of its own and hands its results
// back through the GUI thread's event loop, for as long as its `Build` wants them, and what it
// owes (a log line) even once dropped.

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/Reading.hpp"

namespace quillmark {

namespace detail {
/// What a build's thread and the GUI thread share of it.
struct BuildState {
    std::atomic<bool> wanted = true;
    std::atomic<int> outstanding = 1;  ///< the work while it runs, and its undelivered steps
    std::atomic<bool> finished = false;
};
}  // namespace detail

/// What a build's work is handed on its thread: whether it is still wanted, and the way back.
class BuildLink {
  public:
    /// Whether the build is still wanted; once it is not, its steps are dropped.
    bool wanted() const { return state_->wanted.load(); }
    /// Runs `step` from the GUI thread's event loop, after the steps delivered before it, if
    /// the build is still wanted then.
    void deliver(std::function<void()> step) const;
    /// Runs `step` from the GUI thread's event loop, after the steps delivered before it, whether
    /// or not the build is still wanted: what the build owes even once dropped.
    void deliverAlways(std::function<void()> step) const;

  private:
    friend class ReadingBuilds;
    void post(std::function<void()> step, bool always) const;
    BuildLink(QObject& receiver, std::shared_ptr<detail::BuildState> state)
        : receiver_(&receiver), state_(std::move(state)) {}

    QObject* receiver_;
    std::shared_ptr<detail::BuildState> state_;
};

/// The GUI thread's claim on one build's results: they are delivered while it is held and not
/// cancelled. Main thread only.
class Build {
  public:
    Build() = default;
    Build(const Build&) = delete;
    Build& operator=(const Build&) = delete;
    Build(Build&& other) noexcept = default;
    /// Drops the results of the build held before.
    Build& operator=(Build&& other) noexcept;
    ~Build() { cancel(); }

    /// Drops the results still to come.
    void cancel();
    /// Whether the build is wanted and still running or has steps still to deliver.
    bool busy() const { return state_ && state_->outstanding.load() > 0; }

  private:
    friend class ReadingBuilds;
    explicit Build(std::shared_ptr<detail::BuildState> state) : state_(std::move(state)) {}

    std::shared_ptr<detail::BuildState> state_;
};

/// The build threads of one controller. Main thread only; needs a running Qt event loop.
class ReadingBuilds {
  public:
    ReadingBuilds() = default;
    ReadingBuilds(const ReadingBuilds&) = delete;
    ReadingBuilds& operator=(const ReadingBuilds&) = delete;
    /// Waits for the builds still running; their results are dropped.
    ~ReadingBuilds();

    /// Runs `work` on a thread of its own, which hands its results back through its link.
    [[nodiscard]] Build run(std::function<void(const BuildLink&)> work);
    /// Whether a build, wanted or dropped, is still running or has steps still to deliver.
    bool busy() const;
    /// Drops every build, waits for them to end and runs the steps they deliver always.
    void finish();

  private:
    struct Running {
        std::thread thread;
        std::shared_ptr<detail::BuildState> state;
    };
    /// Joins the threads whose builds are over.
    void joinFinished();
    void dropAndJoin();

    QObject receiver_;  ///< where the steps are posted; outlives every thread
    std::vector<Running> running_;
};

}  // namespace quillmark
