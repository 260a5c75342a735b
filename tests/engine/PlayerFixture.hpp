#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/Player.hpp"
#include "engine/VirtualScheduler.hpp"

namespace quillmark {

/// A player on virtual time, with ten points per character for the context line (62 fit).
class PlayerFixture : public ::testing::Test {
  protected:
    struct Options {
        std::int64_t wpm = 300;
        std::int64_t chunkSize = 1;
        SmartPauseMode mode = SmartPauseMode::off;
        bool speedRamp = false;
        double rhythmScale = 1.0;
    };

    /// A player of its own, beside the one under test.
    std::unique_ptr<Player> make(std::string_view text, Options options) {
        return std::make_unique<Player>(text, options.wpm, options.chunkSize, options.mode,
                                        options.speedRamp, options.rhythmScale, scheduler_,
                                        measurer_);
    }
    /// Replaces the player under test.
    Player& read(std::string_view text, Options options) {
        player_ = make(text, options);
        return *player_;
    }
    Player& read(std::string_view text) { return read(text, Options{}); }

    void advanceMs(long long ms) { scheduler_.advanceBy(std::chrono::milliseconds{ms}); }

    /// What is left of the loop's pending wait, or nothing when no loop is waiting.
    std::optional<long long> waitLeftMs() const {
        EXPECT_LE(scheduler_.pendingCount(), 1u) << "more than one loop alive";
        const auto due = scheduler_.nextDue();
        if (!due) {
            return std::nullopt;
        }
        return std::chrono::duration_cast<std::chrono::milliseconds>(*due - scheduler_.now())
            .count();
    }

    std::int64_t frameIndex() const { return player_->frame() ? player_->frame()->index : -1; }

    VirtualScheduler scheduler_;
    FixedWidthTextMeasurer measurer_{10.0};
    std::unique_ptr<Player> player_;  // declared last: destroyed before the scheduler
};

}  // namespace quillmark
