#pragma once

// Where the user stopped in the readings they may come back to: each kept by the reading's
// identity (a hash of its text, and the file it came from), never by its text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace quillmark {

/// Who a reading is: the hex digest of its text, and the absolute path of its file ("" for a
/// selection or the clipboard).
struct ReadingIdentity {
    std::string textHash;
    std::string path;

    bool operator==(const ReadingIdentity&) const = default;
};

/// A reading remembered: who it is and the frame it stopped at.
struct RememberedReading {
    ReadingIdentity identity;
    std::int64_t frameIndex = 0;

    bool operator==(const RememberedReading&) const = default;
};

/// The remembered readings, the most recent first, at most `capacity` of them.
class RememberedReadings {
  public:
    static constexpr std::size_t capacity = 200;

    RememberedReadings() = default;
    /// From a stored list, most recent first; entries past the capacity and repeats of an
    /// identity already listed are dropped.
    explicit RememberedReadings(const std::vector<RememberedReading>& entries);

    std::optional<std::int64_t> position(const ReadingIdentity& identity) const;
    /// Puts the reading first with its frame, dropping the oldest past the capacity.
    void remember(const ReadingIdentity& identity, std::int64_t frameIndex);
    const std::vector<RememberedReading>& entries() const { return entries_; }

  private:
    std::vector<RememberedReading> entries_;
};

class PositionStore {
  public:
    virtual ~PositionStore() = default;

    /// The frame the reading stopped at when it was last remembered, if it was.
    virtual std::optional<std::int64_t> position(const ReadingIdentity& identity) = 0;
    /// Remembers where the reading stands now, as the most recent; the error when it could not
    /// be kept.
    virtual std::error_code remember(const ReadingIdentity& identity, std::int64_t frameIndex) = 0;
    /// Every remembered reading, the most recent first.
    virtual std::vector<RememberedReading> recent() = 0;
};

}  // namespace quillmark
