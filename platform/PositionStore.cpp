/*
 * Keeps a bounded list of reading positions, newest first, with one entry for each identity.
 */
#include "platform/PositionStore.hpp"

#include <algorithm>

namespace quillmark {

RememberedReadings::RememberedReadings(const std::vector<RememberedReading>& entries) {
    for (const RememberedReading& entry : entries) {
        // Of entries with equal identities the first wins, and those past the capacity are
        // dropped.
        if (entries_.size() < capacity && !position(entry.identity)) {
            entries_.push_back(entry);
        }
    }
}

std::optional<std::int64_t> RememberedReadings::position(const ReadingIdentity& identity) const {
    const auto found = std::ranges::find(entries_, identity, &RememberedReading::identity);
    if (found == entries_.end()) {
        return std::nullopt;
    }
    return found->frameIndex;
}

void RememberedReadings::remember(const ReadingIdentity& identity, std::int64_t frameIndex) {
    // Removing the old entry first moves a known reading to the front without duplicating it.
    std::erase_if(entries_, [&](const RememberedReading& e) { return e.identity == identity; });
    entries_.insert(entries_.begin(), {identity, frameIndex});
    if (entries_.size() > capacity) {
        // Cuts from the back, where the oldest entry is.
        entries_.resize(capacity);
    }
}

}  // namespace quillmark
