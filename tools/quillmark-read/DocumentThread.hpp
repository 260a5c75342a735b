#pragma once

// A document extracted and built on a thread of its own for the terminal reader, a long one's
// opening first, so that the reading starts while the rest is extracted. Its steps wait in a
// queue that the poll() loop learns of through an eventfd.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/UniqueFd.hpp"
#include "shell/DocumentBuild.hpp"

namespace quillmark {

class DocumentThread {
  public:
    /// Starts building the document in `bytes` (its format told from `fileName`), each reading
    /// named `identity` and built with `preferences`.
    DocumentThread(std::string bytes, std::string fileName, ReadingIdentity identity,
                   ReadingPreferences preferences);
    /// Stops the extraction at its next page or item and waits for the thread.
    ~DocumentThread();
    DocumentThread(const DocumentThread&) = delete;
    DocumentThread& operator=(const DocumentThread&) = delete;

    /// The next step, waiting for it; nothing once the last has been taken.
    std::optional<DocumentStep> wait();
    /// The next step if it is there already, without waiting.
    std::optional<DocumentStep> take();
    /// Readable while a step waits to be taken.
    int fd() const { return ready_.get(); }

  private:
    void deliver(DocumentStep step);
    std::optional<DocumentStep> popLocked();

    UniqueFd ready_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<DocumentStep> steps_;
    bool done_ = false;
    std::atomic<bool> stopped_{false};
    std::thread thread_;
};

}  // namespace quillmark
