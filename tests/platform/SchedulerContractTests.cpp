// What every Scheduler does, checked on each implementation: the virtual-time scheduler, the
// virtual-time event loop, the poll() loop and Qt's event loop. On a real clock the tests check
// only what a slow or busy machine cannot change: the order callbacks run in, and which run.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/LoopDrivers.hpp"

namespace quillmark {
namespace {

using std::chrono::milliseconds;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

template <class Driver>
class SchedulerContract : public drivers::LoopTest<Driver> {};

using Schedulers =
    ::testing::Types<drivers::VirtualSchedulerDriver, drivers::VirtualEventLoopDriver,
                     drivers::PollEventLoopDriver, drivers::QtEventLoopDriver>;
TYPED_TEST_SUITE(SchedulerContract, Schedulers, drivers::DriverNames);

/// The step between the delays of timers scheduled out of due order. On a real clock their order
/// is only known if scheduling them all took less than that.
constexpr milliseconds gap{25};

TYPED_TEST(SchedulerContract, RunsCallbacksInDueOrderThenSchedulingOrder) {
    const MonotonicTime start = this->loop_.now();
    const Timer last = this->record(3 * gap, "3");
    const Timer first = this->record(gap, "1");
    const Timer tieA = this->record(2 * gap, "2a");
    const Timer tieB = this->record(2 * gap, "2b");
    const Timer zero = this->record(milliseconds{0}, "0");
    const Timer endOfTime = this->record(milliseconds::max(), "end of time");
    if (this->loop_.now() - start >= gap) {
        GTEST_SKIP() << "the machine stalled while scheduling: the due order is not known";
    }

    ASSERT_TRUE(this->runUntilLogged("3")) << ::testing::PrintToString(this->log_);
    EXPECT_THAT(this->log_, ElementsAre("0", "1", "2a", "2b", "3"));
    EXPECT_TRUE(endOfTime.pending()) << "a delay past the end of the clock waits for its end";
}

TYPED_TEST(SchedulerContract, RunsCallbacksScheduledByCallbacksWhenTheyFallDue) {
    const Timer second = this->record(2 * gap, "2");
    std::vector<Timer> chained;
    const Timer first = this->loop_.after(gap, [this, &chained] {
        this->log_.push_back("1");
        chained.push_back(this->record(milliseconds{0}, "1+0"));
        chained.push_back(this->record(gap, "1+1"));
    });

    ASSERT_TRUE(this->runUntilLogged("1+1")) << ::testing::PrintToString(this->log_);
    // Where "2" falls against "1+0" depends on how late "1" ran; the rest does not.
    EXPECT_THAT(this->log_, UnorderedElementsAre("1", "1+0", "2", "1+1"));
    EXPECT_LT(this->at("1"), this->at("1+0"));
    EXPECT_LT(this->at("1+0"), this->at("1+1"));
    EXPECT_LT(this->at("2"), this->at("1+1")) << "a delay counts from when it was scheduled";
}

TYPED_TEST(SchedulerContract, ATimerStopsPendingOnceItsCallbackRuns) {
    // The pattern of a callback that reschedules itself only when nothing else has already.
    Timer timer;
    int runs = 0;
    std::function<void()> tick = [&] {
        ++runs;
        if (runs < 3 && !timer.pending()) {
            timer = this->loop_.after(milliseconds{1}, tick);
        }
    };
    timer = this->loop_.after(milliseconds{0}, tick);
    EXPECT_TRUE(timer.pending());

    ASSERT_TRUE(this->runUntil([&] { return runs == 3; })) << "ran " << runs << " times";
    EXPECT_FALSE(timer.pending());
    this->runFor(gap);
    EXPECT_EQ(runs, 3) << "a timer runs once";
}

TYPED_TEST(SchedulerContract, ANegativeDelayCountsAsZero) {
    const Timer zero = this->record(milliseconds{0}, "0");
    const Timer negative = this->record(milliseconds{-50}, "-50");
    const Timer mostNegative = this->record(milliseconds::min(), "min");
    const Timer later = this->record(milliseconds{1}, "1");

    ASSERT_TRUE(this->runUntilLogged("1")) << ::testing::PrintToString(this->log_);
    EXPECT_THAT(this->log_, ElementsAre("0", "-50", "min", "1"));
}

TYPED_TEST(SchedulerContract, NeverRunsACancelledReassignedOrDroppedTimer) {
    Timer cancelled = this->record(milliseconds{0}, "cancelled");
    Timer reassigned = this->record(milliseconds{0}, "reassigned");
    { const Timer dropped = this->record(milliseconds{0}, "dropped"); }
    Timer moved;
    {
        Timer source = this->record(milliseconds{0}, "moved");
        moved = std::move(source);  // the handle moves; destroying the source cancels nothing
    }
    cancelled.cancel();
    reassigned = this->record(milliseconds{0}, "replacement");
    const Timer last = this->record(gap, "last");
    EXPECT_FALSE(cancelled.pending());
    EXPECT_TRUE(moved.pending());
    EXPECT_TRUE(reassigned.pending());

    ASSERT_TRUE(this->runUntilLogged("last")) << ::testing::PrintToString(this->log_);
    EXPECT_THAT(this->log_, ElementsAre("moved", "replacement", "last"));
}

TYPED_TEST(SchedulerContract, ACallbackCancelsOrDropsOtherTimers) {
    Timer dueWithIt;
    Timer dropped;
    Timer dueLater;
    const Timer canceller = this->loop_.after(gap, [&] {
        this->log_.push_back("canceller");
        dueWithIt.cancel();
        dropped = Timer{};
        dueLater.cancel();
    });
    dueWithIt = this->record(gap, "due with it");  // due with the canceller, scheduled after it
    dropped = this->record(gap, "dropped");
    dueLater = this->record(2 * gap, "due later");
    const Timer last = this->record(3 * gap, "last");

    ASSERT_TRUE(this->runUntilLogged("last")) << ::testing::PrintToString(this->log_);
    EXPECT_THAT(this->log_, ElementsAre("canceller", "last"));
}

TYPED_TEST(SchedulerContract, TheClockNeverGoesBackNorRunsACallbackEarly) {
    // A busy machine can only make a callback late, never early.
    std::vector<MonotonicTime> seen{this->loop_.now()};
    std::vector<Timer> timers;
    int ran = 0;
    std::function<void(milliseconds)> watchClock = [&](milliseconds delay) {
        const MonotonicTime due = this->loop_.now() + delay;
        timers.push_back(this->loop_.after(delay, [&, due] {
            seen.push_back(this->loop_.now());
            EXPECT_GE(this->loop_.now(), due) << "ran before its delay had passed";
            ++ran;
        }));
    };
    for (const int delay : {0, 1, 1, 5, 20}) {
        watchClock(milliseconds{delay});
    }
    timers.push_back(this->loop_.after(milliseconds{2}, [&] { watchClock(milliseconds{3}); }));

    ASSERT_TRUE(this->runUntil([&] { return ran == 6; })) << "ran " << ran;
    seen.push_back(this->loop_.now());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TYPED_TEST(SchedulerContract, NothingRunsInsideAfter) {
    Timer inner;
    const Timer outer = this->loop_.after(milliseconds{0}, [this, &inner] {
        this->log_.push_back("outer begins");
        inner = this->record(milliseconds{0}, "inner");
        this->log_.push_back("outer ends");
    });
    const Timer negative = this->record(milliseconds{-1}, "negative");
    EXPECT_TRUE(this->log_.empty());

    ASSERT_TRUE(this->runUntilLogged("inner")) << ::testing::PrintToString(this->log_);
    EXPECT_THAT(this->log_, ElementsAre("outer begins", "outer ends", "negative", "inner"));
}

TYPED_TEST(SchedulerContract, AtRunsAtItsTimeInDueOrderWithAfter) {
    // Timers due at a point of the clock and after a delay share one order: due time, then
    // scheduling order; a time already past counts as now.
    const MonotonicTime start = this->loop_.now();
    const auto record = [this](MonotonicTime time, std::string name) {
        return this->loop_.at(time, [this, name = std::move(name)] { this->log_.push_back(name); });
    };
    const Timer third = record(start + 3 * gap, "at 3");
    const Timer atTwo = record(start + 2 * gap, "at 2");
    const Timer afterTwo = this->record(2 * gap, "after 2");
    const Timer first = record(start + gap, "at 1");
    const Timer past = record(start - milliseconds{50}, "at past");
    const Timer origin = record(MonotonicTime::min(), "at min");
    Timer cancelled = record(start + gap, "cancelled");
    const Timer endOfTime = record(MonotonicTime::max(), "end of time");
    cancelled.cancel();
    if (this->loop_.now() - start >= gap) {
        GTEST_SKIP() << "the machine stalled while scheduling: the due order is not known";
    }

    ASSERT_TRUE(this->runUntilLogged("at 3")) << ::testing::PrintToString(this->log_);
    EXPECT_THAT(this->log_, ElementsAre("at past", "at min", "at 1", "at 2", "after 2", "at 3"));
    EXPECT_TRUE(endOfTime.pending());
}

TYPED_TEST(SchedulerContract, AtNeverRunsBeforeItsTimeAndChainsWithoutAddingUp) {
    // A chain of deadlines, each the last plus a step, as the playback loop keeps its frames:
    // every callback runs at or after its deadline, and the chain ends no earlier than its sum.
    constexpr int steps = 8;
    const milliseconds step{3};
    std::vector<MonotonicTime> late;
    Timer timer;
    std::function<void(MonotonicTime)> chain = [&](MonotonicTime due) {
        timer = this->loop_.at(due, [&, due] {
            late.push_back(this->loop_.now() - due);
            if (static_cast<int>(late.size()) < steps) {
                chain(due + step);
            }
        });
    };
    const MonotonicTime start = this->loop_.now();
    chain(start + step);

    ASSERT_TRUE(this->runUntil([&] { return late.size() == steps; })) << late.size();
    EXPECT_TRUE(
        std::ranges::all_of(late, [](MonotonicTime slip) { return slip >= MonotonicTime{0}; }));
    EXPECT_GE(this->loop_.now() - start, steps * step);
}

TYPED_TEST(SchedulerContract, ATimerOutlivingItsSchedulerCancelsSafely) {
    Timer survivor;
    bool ran = false;
    {
        typename TypeParam::Loop loop;
        survivor = loop.after(milliseconds{0}, [&ran] { ran = true; });
    }
    TypeParam::runLeftovers(milliseconds{20});
    survivor.cancel();  // must not reach into the destroyed loop (AddressSanitizer checks)
    EXPECT_FALSE(survivor.pending());
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace quillmark
