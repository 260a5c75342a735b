/*
 * Runs the document build on a worker thread and passes its steps through a queue guarded by one
 * mutex. The worker fills the queue in deliver; wait blocks on the condition variable while take
 * returns at once, and both pop through popLocked. The eventfd follows the queue, written for each
 * step and drained when the last one leaves.
 */
#include "tools/quillmark-read/DocumentThread.hpp"

#include <sys/eventfd.h>

#include <cstdint>
#include <system_error>
#include <utility>

namespace quillmark {

DocumentThread::DocumentThread(std::string bytes, std::string fileName, ReadingIdentity identity,
                               ReadingPreferences preferences)
    : ready_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (!ready_) {
        throw std::system_error(errno, std::generic_category(), "eventfd");
    }
    thread_ = std::thread([this, bytes = std::move(bytes), fileName = std::move(fileName),
                           identity = std::move(identity), preferences]() mutable {
        buildDocumentOf(
            std::move(bytes), fileName, identity, preferences,
            [this](DocumentStep step) { deliver(std::move(step)); },
            [this] { return stopped_.load(); });
        // Set under the mutex, so that a wait() between testing its condition and falling asleep
        // cannot miss the notification.
        const std::lock_guard lock(mutex_);
        done_ = true;
        changed_.notify_all();
    });
}

DocumentThread::~DocumentThread() {
    // Must come before the join, which would otherwise last until the whole document is built.
    stopped_ = true;
    thread_.join();
}

void DocumentThread::deliver(DocumentStep step) {
    const std::lock_guard lock(mutex_);
    steps_.push_back(std::move(step));
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(ready_.get(), &one, sizeof one);
    changed_.notify_all();
}

std::optional<DocumentStep> DocumentThread::popLocked() {
    if (steps_.empty()) {
        return std::nullopt;
    }
    DocumentStep step = std::move(steps_.front());
    steps_.pop_front();
    // One read resets the counter whatever its value: three steps delivered before any is taken
    // make it 3, and the third pop clears it.
    if (steps_.empty()) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t read = ::read(ready_.get(), &count, sizeof count);
    }
    return step;
}

std::optional<DocumentStep> DocumentThread::wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !steps_.empty() || done_; });
    return popLocked();
}

std::optional<DocumentStep> DocumentThread::take() {
    const std::lock_guard lock(mutex_);
    return popLocked();
}

}  // namespace quillmark
