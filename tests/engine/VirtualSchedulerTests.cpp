#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/VirtualScheduler.hpp"

namespace quillmark {
namespace {

using std::chrono::milliseconds;

class VirtualSchedulerTest : public ::testing::Test {
  protected:
    /// Schedules a callback that records its name and the time it saw.
    Timer record(milliseconds delay, std::string name) {
        return scheduler_.after(
            delay, [this, name] { log_.push_back(name + "@" + std::to_string(nowMs())); });
    }
    long long nowMs() const {
        return std::chrono::duration_cast<milliseconds>(scheduler_.now()).count();
    }

    VirtualScheduler scheduler_;
    std::vector<std::string> log_;
};

TEST_F(VirtualSchedulerTest, RunsDueCallbacksInTimeOrderThenScheduleOrder) {
    const Timer late = record(milliseconds{30}, "late");
    const Timer first = record(milliseconds{10}, "first");
    const Timer tieA = record(milliseconds{20}, "tieA");
    const Timer tieB = record(milliseconds{20}, "tieB");
    const Timer beyond = record(milliseconds{31}, "beyond");

    EXPECT_TRUE(log_.empty()) << "after() never runs a callback inline";
    scheduler_.advanceBy(milliseconds{30});

    EXPECT_EQ(log_, (std::vector<std::string>{"first@10", "tieA@20", "tieB@20", "late@30"}));
    EXPECT_EQ(nowMs(), 30);
    EXPECT_FALSE(first.pending());
    EXPECT_TRUE(beyond.pending());
    EXPECT_EQ(scheduler_.pendingCount(), 1u);
    EXPECT_EQ(scheduler_.nextDue(), MonotonicTime{milliseconds{31}});
}

TEST_F(VirtualSchedulerTest, RunsCallbacksScheduledByCallbacksWhenTheyFallInTheWindow) {
    std::vector<Timer> chain;
    chain.push_back(scheduler_.after(milliseconds{10}, [this, &chain] {
        chain.push_back(record(milliseconds{0}, "zero"));
        chain.push_back(record(milliseconds{5}, "inside"));
        chain.push_back(record(milliseconds{50}, "outside"));
    }));

    scheduler_.runUntil(MonotonicTime{milliseconds{20}});
    EXPECT_EQ(log_, (std::vector<std::string>{"zero@10", "inside@15"}));
    EXPECT_EQ(nowMs(), 20);

    scheduler_.advanceBy(milliseconds{40});
    EXPECT_EQ(log_.back(), "outside@60");
    EXPECT_EQ(scheduler_.pendingCount(), 0u);
}

TEST_F(VirtualSchedulerTest, CancelledOrDroppedTimersNeverRun) {
    Timer cancelled = record(milliseconds{5}, "cancelled");
    Timer replaced = record(milliseconds{5}, "replaced");
    { const Timer dropped = record(milliseconds{5}, "dropped"); }
    cancelled.cancel();
    replaced = record(milliseconds{6}, "replacement");
    Timer cancelledByEarlier = record(milliseconds{8}, "cancelledByEarlier");
    const Timer canceller =
        scheduler_.after(milliseconds{7}, [&cancelledByEarlier] { cancelledByEarlier.cancel(); });

    EXPECT_FALSE(cancelled.pending());
    EXPECT_EQ(scheduler_.pendingCount(), 3u);
    scheduler_.advanceBy(milliseconds{100});
    EXPECT_EQ(log_, (std::vector<std::string>{"replacement@6"}));
}

TEST_F(VirtualSchedulerTest, NegativeDelayCountsAsZeroAndTimeNeverGoesBack) {
    scheduler_.advanceBy(milliseconds{100});
    const Timer negative = record(milliseconds{-50}, "negative");
    scheduler_.runUntil(MonotonicTime{milliseconds{40}});
    EXPECT_EQ(log_, (std::vector<std::string>{"negative@100"}));
    EXPECT_EQ(nowMs(), 100);
}

TEST(VirtualSchedulerLifetime, TimerOutlivingItsSchedulerCancelsSafely) {
    Timer survivor;
    {
        VirtualScheduler scheduler;
        survivor = scheduler.after(milliseconds{10}, [] {});
    }
    survivor.cancel();  // must not reach into the destroyed queue (AddressSanitizer checks)
    EXPECT_FALSE(survivor.pending());
}

}  // namespace
}  // namespace quillmark
