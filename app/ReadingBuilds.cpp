#include "app/ReadingBuilds.hpp"

#include <QMetaObject>

#include <utility>

namespace quillmark {

ReadingBuilds::~ReadingBuilds() {
    for (Running& build : running_) {
        build.thread.join();
    }
}

void ReadingBuilds::start(std::function<Reading()> build, std::function<void(Reading)> done) {
    joinFinished();
    const std::uint64_t wanted = ++wanted_;
    done_ = std::move(done);
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([this, wanted, finished, build = std::move(build)] {
        auto reading = std::make_shared<Reading>(build());
        if (wanted != wanted_.load()) {
            reading.reset();  // freed here rather than on the GUI thread
            finished->store(true);
            return;
        }
        // Posting is safe from any thread, and the receiver outlives the thread; the reading
        // is used on the GUI thread alone, once the event runs there.
        QMetaObject::invokeMethod(
            &receiver_,
            [this, wanted, reading] {
                if (wanted == wanted_ && done_) {
                    std::exchange(done_, nullptr)(std::move(*reading));
                }
            },
            Qt::QueuedConnection);
        finished->store(true);
    });
    running_.push_back({std::move(thread), std::move(finished)});
}

void ReadingBuilds::cancel() {
    ++wanted_;
    done_ = nullptr;
    joinFinished();
}

void ReadingBuilds::joinFinished() {
    std::erase_if(running_, [](Running& build) {
        if (!build.finished->load()) {
            return false;
        }
        build.thread.join();
        return true;
    });
}

}  // namespace quillmark
