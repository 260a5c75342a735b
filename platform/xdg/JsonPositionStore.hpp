#pragma once

// The remembered readings in a JSON file ($XDG_STATE_HOME/quillmark/positions.json), read afresh
// before every change so that the desktop program and the terminal reader can share it, and
// replaced whole and atomically, so that a crash mid-write leaves the old file or the new one.

#include <filesystem>

#include "platform/PositionStore.hpp"

namespace quillmark {

/// `$XDG_STATE_HOME/quillmark/positions.json`, `~/.local/state/…` when the variable is not set.
std::filesystem::path positionsFilePath();

class JsonPositionStore final : public PositionStore {
  public:
    explicit JsonPositionStore(std::filesystem::path path);

    std::optional<std::int64_t> position(const ReadingIdentity& identity) override;
    std::error_code remember(const ReadingIdentity& identity, std::int64_t frameIndex) override;
    std::vector<RememberedReading> recent() override;

  private:
    /// What the file holds now; nothing remembered when it is missing or not readable as a
    /// list of positions (it is then replaced at the next change).
    RememberedReadings load() const;

    std::filesystem::path path_;
};

}  // namespace quillmark
