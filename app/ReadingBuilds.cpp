/*
 * Runs each build on its own thread and brings its steps back to the GUI thread as queued events.
 * The shared state links the two sides: cancelling clears its wanted flag, which is read both when
 * a step is delivered and again when its event runs.
 */
#include "app/ReadingBuilds.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>

#include <algorithm>
#include <utility>

namespace quillmark {

void BuildLink::deliver(std::function<void()> step) const {
    if (!wanted()) {
        return;  // what the step holds is freed here rather than on the GUI thread
    }
    post(std::move(step), false);
}

void BuildLink::deliverAlways(std::function<void()> step) const {
    post(std::move(step), true);
}

void BuildLink::post(std::function<void()> step, bool always) const {
    // Counted before posting, so the count cannot touch zero in between. Work that posts two steps
    // goes from 1 to 3, to 2 when it ends, and to 0 once both events have run.
    ++state_->outstanding;
    // Posting is safe from any thread, and the receiver outlives the thread; what the step
    // holds is used on the GUI thread alone, once the event runs there.
    QMetaObject::invokeMethod(
        receiver_,
        [state = state_, step = std::move(step), always] {
            --state->outstanding;
            if (always || state->wanted.load()) {
                step();
            }
        },
        Qt::QueuedConnection);
}

Build& Build::operator=(Build&& other) noexcept {
    if (this != &other) {
        // Without this the replaced build would stay wanted and go on delivering.
        cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

void Build::cancel() {
    if (state_) {
        state_->wanted.store(false);
        state_.reset();
    }
}

ReadingBuilds::~ReadingBuilds() {
    dropAndJoin();
}

void ReadingBuilds::finish() {
    dropAndJoin();
    // The threads have ended, so every step is queued by now; those from deliver are skipped, as
    // wanted is false.
    QCoreApplication::sendPostedEvents(&receiver_, QEvent::MetaCall);
}

void ReadingBuilds::dropAndJoin() {
    // All flags are cleared before the first join, so the builds can wind down side by side.
    for (Running& build : running_) {
        build.state->wanted.store(false);
    }
    for (Running& build : running_) {
        build.thread.join();
    }
    running_.clear();
}

Build ReadingBuilds::run(std::function<void(const BuildLink&)> work) {
    joinFinished();
    auto state = std::make_shared<detail::BuildState>();
    std::thread thread([link = BuildLink(receiver_, state), work = std::move(work)] {
        work(link);
        --link.state_->outstanding;
        // Set last, so that joinFinished hardly has to wait in join.
        link.state_->finished.store(true);
    });
    running_.push_back({std::move(thread), state});
    return Build(std::move(state));
}

bool ReadingBuilds::busy() const {
    return std::ranges::any_of(running_,
                               [](const Running& build) { return build.state->outstanding > 0; });
}

void ReadingBuilds::joinFinished() {
    std::erase_if(running_, [](Running& build) {
        if (!build.state->finished.load()) {
            return false;
        }
        // Destroying a std::thread that is still joinable ends the program, so the join comes
        // before the erase.
        build.thread.join();
        return true;
    });
}

}  // namespace quillmark
