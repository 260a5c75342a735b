/*
 * Hands each call to one RememberedReadings value, so what is remembered lasts only as long as the
 * store object.
 */
#pragma once

// The remembered readings in memory, for tests.

#include "platform/PositionStore.hpp"

namespace quillmark {

class MemoryPositionStore final : public PositionStore {
  public:
    std::optional<std::int64_t> position(const ReadingIdentity& identity) override {
        return readings_.position(identity);
    }
    std::error_code remember(const ReadingIdentity& identity, std::int64_t frameIndex) override {
        readings_.remember(identity, frameIndex);
        // The empty code means success, whatever was passed, so a caller's error branch never runs
        // with this store.
        return {};
    }
    std::vector<RememberedReading> recent() override { return readings_.entries(); }

  private:
    RememberedReadings readings_;
};

}  // namespace quillmark
