// What only the virtual-time scheduler does: its clock reads each callback's due time while it
// runs, `runUntil` runs a window of virtual time, and it tells what is still queued. What every
// scheduler does is in tests/platform/SchedulerContractTests.cpp.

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
    Timer record(milliseconds delay, const std::string& name) {
        // The returned Timer keeps the callback queued, and letting it go takes the callback off
        // the queue. Tests therefore hold each one in a variable, even where they don't use it
        // again.
        return scheduler_.after(
            delay, [this, name] { log_.push_back(name + "@" + std::to_string(nowMs())); });
    }
    long long nowMs() const {
        return std::chrono::duration_cast<milliseconds>(scheduler_.now()).count();
    }

    VirtualScheduler scheduler_;
    std::vector<std::string> log_;
};

TEST_F(VirtualSchedulerTest, TheClockReadsEachCallbacksDueTimeAndStopsAtTheEndOfTheMove) {
    // The latest of the first four is scheduled first, so the log can only come out right if
    // callbacks run by due time. The two at 20 ms run in the order they were scheduled.
    const Timer late = record(milliseconds{30}, "late");
    const Timer first = record(milliseconds{10}, "first");
    const Timer tieA = record(milliseconds{20}, "tieA");
    const Timer tieB = record(milliseconds{20}, "tieB");
    // Due 1 ms after the end of the move, it stays queued, while "late", due exactly at the end,
    // still runs.
    const Timer beyond = record(milliseconds{31}, "beyond");

    scheduler_.advanceBy(milliseconds{30});

    EXPECT_EQ(log_, (std::vector<std::string>{"first@10", "tieA@20", "tieB@20", "late@30"}));
    EXPECT_EQ(nowMs(), 30);
    EXPECT_TRUE(beyond.pending());
    EXPECT_EQ(scheduler_.pendingCount(), 1u);
    EXPECT_EQ(scheduler_.nextDue(), MonotonicTime{milliseconds{31}});
}

TEST_F(VirtualSchedulerTest, RunsCallbacksScheduledByCallbacksWhenTheyFallInTheWindow) {
    std::vector<Timer> chain;
    // The new timers go into chain, which outlives the callback. As locals of the callback they
    // would be cancelled on its return.
    chain.push_back(scheduler_.after(milliseconds{10}, [this, &chain] {
        chain.push_back(record(milliseconds{0}, "zero"));
        chain.push_back(record(milliseconds{5}, "inside"));
        chain.push_back(record(milliseconds{50}, "outside"));
    }));

    scheduler_.runUntil(MonotonicTime{milliseconds{20}});
    // Delays count from the callback's own due time of 10 ms: 0 gives 10, 5 gives 15, and 50 gives
    // 60, beyond this window.
    EXPECT_EQ(log_, (std::vector<std::string>{"zero@10", "inside@15"}));
    EXPECT_EQ(nowMs(), 20);

    // The clock goes from 20 to 60 ms, exactly the due time of "outside".
    scheduler_.advanceBy(milliseconds{40});
    EXPECT_EQ(log_.back(), "outside@60");
    EXPECT_EQ(scheduler_.pendingCount(), 0u);
}

TEST_F(VirtualSchedulerTest, CancelledReassignedOrDroppedTimersLeaveTheQueue) {
    Timer cancelled = record(milliseconds{5}, "cancelled");
    Timer replaced = record(milliseconds{6}, "replaced");
    { const Timer dropped = record(milliseconds{4}, "dropped"); }
    // The dropped timer left the queue at its closing brace, although it was the one due first.
    EXPECT_EQ(scheduler_.pendingCount(), 2u);
    EXPECT_EQ(scheduler_.nextDue(), MonotonicTime{milliseconds{5}});

    cancelled.cancel();
    EXPECT_EQ(scheduler_.nextDue(), MonotonicTime{milliseconds{6}});
    // Assigning over a pending Timer cancels what it held, so the callback due at 6 ms is gone and
    // only the one at 8 is left.
    replaced = record(milliseconds{8}, "replacement");
    EXPECT_EQ(scheduler_.pendingCount(), 1u);
    EXPECT_EQ(scheduler_.nextDue(), MonotonicTime{milliseconds{8}});

    // Declared before the canceller, whose callback refers to it. It is due at 9 ms and is
    // cancelled at 7, within the same move of the clock, so the queue must notice a change made
    // while it runs.
    Timer cancelledByEarlier = record(milliseconds{9}, "cancelledByEarlier");
    const Timer canceller =
        scheduler_.after(milliseconds{7}, [&cancelledByEarlier] { cancelledByEarlier.cancel(); });
    EXPECT_EQ(scheduler_.pendingCount(), 3u);
    scheduler_.advanceBy(milliseconds{100});
    EXPECT_EQ(log_, (std::vector<std::string>{"replacement@8"}));
    EXPECT_EQ(scheduler_.pendingCount(), 0u);
    EXPECT_EQ(scheduler_.nextDue(), std::nullopt);
}

TEST_F(VirtualSchedulerTest, ARunUntilThePastReadsAsNow) {
    scheduler_.advanceBy(milliseconds{100});
    // A negative delay is due now, at 100 ms, not at 50. Likewise, running until 40 doesn't turn
    // the clock back, but still runs what is due.
    const Timer negative = record(milliseconds{-50}, "negative");
    scheduler_.runUntil(MonotonicTime{milliseconds{40}});
    EXPECT_EQ(log_, (std::vector<std::string>{"negative@100"}));
    EXPECT_EQ(nowMs(), 100);
}

}  // namespace
}  // namespace quillmark
