// The playback loop keeps its frames on a schedule: each frame's onset is the previous planned
// onset plus the previous frame's duration, so a late wake-up shortens only the late frame, and a
// wake-up later than a whole frame starts the schedule again from then. The clock is virtual;
// lateness is put in by a scheduler that delivers chosen wake-ups late, as a busy machine does.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "engine/Player.hpp"
#include "engine/TextMeasurer.hpp"
#include "engine/VirtualScheduler.hpp"

namespace quillmark {
namespace {

using std::chrono::milliseconds;

/// Virtual time whose timers come late by what the test asks of each, counted in the order
/// they were scheduled (0, the lead-in, first).
class LateScheduler final : public Scheduler {
  public:
    MonotonicTime now() const override { return clock.now(); }
    Timer after(milliseconds delay, std::function<void()> callback) override {
        return clock.after(delay + latenessOfNext(), std::move(callback));
    }
    Timer at(MonotonicTime time, std::function<void()> callback) override {
        return clock.at(time + latenessOfNext(), std::move(callback));
    }

    /// Makes timer k of those scheduled from now on late by `lateness[k]`.
    void delay(std::map<int, milliseconds> lateness) {
        lateness_ = std::move(lateness);
        scheduled_ = 0;
    }

    VirtualScheduler clock;

  private:
    milliseconds latenessOfNext() {
        const auto found = lateness_.find(scheduled_++);
        return found != lateness_.end() ? found->second : milliseconds{0};
    }
    std::map<int, milliseconds> lateness_;
    int scheduled_ = 0;
};

/// Twelve frames of one word at 300 wpm: 200 ms each, 400 ms at the sentence ends (frames 2, 6
/// and 11), 300 ms at the comma (frame 4).
constexpr std::string_view text =
    "One two three. Four five, six seven. Eight nine ten eleven twelve.";

class PlaybackScheduleTest : public ::testing::Test {
  protected:
    PlaybackScheduleTest() {
        // Told before each change, while the clock reads the onset of the frame coming.
        player_.addObserver([this](const PlayerChange& change) {
            // A frame comes while playing, and frame 0 when the lead-in ends.
            const bool frameComes = change.field == PlayerField::frame && !player_.isCountingDown();
            const bool leadInEnds =
                change.field == PlayerField::isCountingDown && !std::get<bool>(change.value);
            if ((frameComes || leadInEnds) && player_.isPlaying()) {
                onsets_.push_back(nowMs());
            } else if (change.field == PlayerField::finished && std::get<bool>(change.value)) {
                finishedAt_ = nowMs();
            }
        });
    }

    long long nowMs() const {
        return std::chrono::duration_cast<milliseconds>(scheduler_.now()).count();
    }
    long long durationMs(std::int64_t index) const { return player_.frameDurationMs(index, false); }

    /// Onsets by the schedule that starts with frame `first` at `origin`.
    std::vector<long long> schedule(std::int64_t first, long long origin) const {
        std::vector<long long> onsets;
        for (auto index = first; index < static_cast<std::int64_t>(player_.frames().size());
             ++index) {
            onsets.push_back(origin);
            origin += durationMs(index);
        }
        onsets.push_back(origin);  // the end of the last frame
        return onsets;
    }

    void playToTheEnd() {
        player_.play();
        scheduler_.clock.advanceBy(std::chrono::minutes{1});
        ASSERT_TRUE(player_.finished());
    }

    LateScheduler scheduler_;
    FixedWidthTextMeasurer measurer_{10.0};
    Player player_{text, 300, 1, SmartPauseMode::off, false, 1.0, scheduler_, measurer_};
    std::vector<long long> onsets_;  ///< when each frame showed, in ms
    long long finishedAt_ = -1;
};

TEST_F(PlaybackScheduleTest, LateWakeUpsShortenOnlyTheLateFrame) {
    ASSERT_EQ(player_.frames().size(), 12u);
    ASSERT_EQ(durationMs(2), 400);
    ASSERT_EQ(durationMs(4), 300);
    // Timer k + 1 shows frame k + 1 (timer 0 ends the lead-in and shows frame 0); each comes
    // late by up to just under the duration of the frame it shows.
    const std::map<int, milliseconds> lateness{{0, milliseconds{3}},   {1, milliseconds{1}},
                                               {2, milliseconds{399}}, {5, milliseconds{150}},
                                               {6, milliseconds{17}},  {12, milliseconds{8}}};
    scheduler_.delay(lateness);

    playToTheEnd();

    const std::vector<long long> planned = schedule(0, 700);
    ASSERT_EQ(onsets_.size(), 12u);
    for (std::size_t k = 0; k < onsets_.size(); ++k) {
        const auto late = lateness.contains(static_cast<int>(k)) ? lateness.at(static_cast<int>(k))
                                                                 : milliseconds{0};
        EXPECT_EQ(onsets_[k], planned[k] + late.count()) << "frame " << k;
    }
    EXPECT_EQ(finishedAt_, planned.back() + 8) << "the lateness never adds up";
}

TEST_F(PlaybackScheduleTest, AWakeUpLaterThanAWholeFrameStartsTheScheduleAgain) {
    // Frame 3 (200 ms) is shown by timer 3, and frame 2 (400 ms) by timer 2.
    struct Case {
        int timer;
        long long lateMs;
        bool restarts;
    };
    const Case cases[] = {
        {3, 199, false}, {3, 200, false}, {3, 201, true}, {3, 10000, true},
        {2, 399, false}, {2, 401, true},  {0, 201, true},  // the lead-in, late beyond frame 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "timer " << c.timer << " late by " << c.lateMs);
        onsets_.clear();
        player_.pause();
        scheduler_.delay({{c.timer, milliseconds{c.lateMs}}});
        player_.restart();
        const long long start = nowMs();
        scheduler_.clock.advanceBy(std::chrono::minutes{1});
        ASSERT_TRUE(player_.finished());

        std::vector<long long> expected = schedule(0, start + 700);
        const auto late = static_cast<std::size_t>(c.timer);
        expected[late] += c.lateMs;
        if (c.restarts) {
            // The late frame keeps its whole duration, and the frames after it follow on.
            const std::vector<long long> after = schedule(c.timer, expected[late]);
            std::copy(after.begin(), after.end(), expected.begin() + c.timer);
        }
        expected.pop_back();
        EXPECT_EQ(onsets_, expected);
    }
}

TEST_F(PlaybackScheduleTest, PauseJumpAndSpeedChangeStartFromThenWithExactDurations) {
    player_.play();
    const auto run = [this](long long ms) { scheduler_.clock.advanceBy(milliseconds{ms}); };
    run(700 + 200 + 50);  // 50 ms into frame 1
    player_.pause();
    run(1234);
    player_.play();  // frame 1 is timed afresh from here
    const long long resumedAt = nowMs();
    run(200 + 400 + 120);  // frames 1 and 2, then 120 ms into frame 3
    player_.jump(6);
    const long long jumpedAt = nowMs();
    run(400 + 90);             // frame 6, then 90 ms into frame 7
    player_.changeSpeed(300);  // 600 wpm: frame 7 keeps its 200 ms, frame 8 on take 100
    const long long changedAt = nowMs();
    run(60000);
    ASSERT_TRUE(player_.finished());

    const std::vector<long long> expected = {
        700,
        900,
        resumedAt + 200,
        resumedAt + 200 + 400,
        jumpedAt,
        jumpedAt + 400,
        changedAt - 90 + 200,  // frame 8
        changedAt - 90 + 300,
        changedAt - 90 + 400,
        changedAt - 90 + 500,
    };
    EXPECT_EQ(onsets_, expected);
    EXPECT_EQ(finishedAt_, changedAt - 90 + 500 + 300) << "frame 11, 100 + 200 ms at 600 wpm";
}

}  // namespace
}  // namespace quillmark
