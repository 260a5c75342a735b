#pragma once

// A map from token boundary index to milliseconds, kept as one sorted array: the pause plan
// builds one on every speed change and frame timing looks it up for every frame, so it avoids a
// node per entry.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

namespace quillmark {

class BoundaryMap {
  public:
    using Entry = std::pair<std::int64_t, std::int64_t>;
    using const_iterator = std::vector<Entry>::const_iterator;

    BoundaryMap() = default;
    /// From entries in any order; a later entry for the same index replaces an earlier one.
    explicit BoundaryMap(std::vector<Entry> entries) : entries_(std::move(entries)) {
        std::stable_sort(entries_.begin(), entries_.end(),
                         [](const Entry& a, const Entry& b) { return a.first < b.first; });
        // Keep the last of each run of equal indices.
        std::vector<Entry> unique;
        unique.reserve(entries_.size());
        for (const Entry& e : entries_) {
            if (!unique.empty() && unique.back().first == e.first) {
                unique.back() = e;
            } else {
                unique.push_back(e);
            }
        }
        entries_ = std::move(unique);
    }
    BoundaryMap(std::initializer_list<Entry> entries) : BoundaryMap(std::vector<Entry>(entries)) {}

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    /// The first entry whose index is at least `index`.
    const_iterator lowerBound(std::int64_t index) const {
        return std::lower_bound(entries_.begin(), entries_.end(), index,
                                [](const Entry& e, std::int64_t i) { return e.first < i; });
    }

    /// The value at `index`; throws std::out_of_range when there is none.
    std::int64_t at(std::int64_t index) const {
        const auto it = lowerBound(index);
        if (it == end() || it->first != index) {
            throw std::out_of_range("no entry at this boundary index");
        }
        return it->second;
    }

    bool operator==(const BoundaryMap&) const = default;

  private:
    std::vector<Entry> entries_;
};

}  // namespace quillmark
