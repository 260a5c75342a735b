#include "platform/DescriptorWatches.hpp"

#include <poll.h>

#include <algorithm>
#include <ctime>
#include <utility>
#include <vector>

namespace quillmark {

DescriptorWatches::~DescriptorWatches() {
    // Handles that outlive the watches must not reach back into them when they are cancelled.
    for (auto& [id, watch] : watches_) {
        watch.state->onCancel = nullptr;
    }
}

FdWatch DescriptorWatches::add(int fd, std::function<void()> onReadable) {
    const std::uint64_t id = nextId_++;
    auto state = std::make_shared<FdWatch::State>();
    state->onCancel = [this, id] { watches_.erase(id); };
    watches_.emplace(
        id, Watch{fd, state, std::make_shared<std::function<void()>>(std::move(onReadable))});
    return FdWatch(std::move(state));
}

void DescriptorWatches::poll(std::optional<std::chrono::nanoseconds> timeout,
                             const std::function<bool()>& proceed) {
    using std::chrono::nanoseconds;
    if (timeout) {
        timeout = std::max(*timeout, nanoseconds{0});
    }
    if (watches_.empty() && timeout == nanoseconds{0}) {
        return;
    }
    std::vector<std::uint64_t> ids;
    std::vector<pollfd> fds;
    for (const auto& [id, watch] : watches_) {
        ids.push_back(id);
        fds.push_back({watch.fd, POLLIN, 0});
    }
    timespec wait{};
    if (timeout) {
        const nanoseconds left = *timeout;
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
        wait.tv_sec = static_cast<time_t>(seconds.count());
        wait.tv_nsec = static_cast<long>((left - seconds).count());
    }
    if (::ppoll(fds.data(), fds.size(), timeout ? &wait : nullptr, nullptr) <= 0) {
        return;  // timed out, or interrupted by a signal
    }
    for (std::size_t i = 0; i < fds.size() && proceed(); ++i) {
        const auto it = watches_.find(ids[i]);
        if (fds[i].revents == 0 || it == watches_.end()) {
            continue;  // not readable, or cancelled by a callback before it
        }
        if ((fds[i].revents & POLLNVAL) != 0) {
            // Closed while watched: drop it rather than call it on every round.
            it->second.state->onCancel = nullptr;
            it->second.state->cancelled = true;
            watches_.erase(it);
            continue;
        }
        const auto onReadable = it->second.onReadable;
        (*onReadable)();
    }
}

}  // namespace quillmark
