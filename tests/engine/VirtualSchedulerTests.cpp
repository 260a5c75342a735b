#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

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

/// A pipe whose read end the tests watch; both ends close with it.
class Pipe {
public:
    Pipe() { EXPECT_EQ(::pipe2(fds_, O_CLOEXEC | O_NONBLOCK), 0); }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe() {
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    int readEnd() const { return fds_[0]; }
    void put(char c) { EXPECT_EQ(::write(fds_[1], &c, 1), 1); }
    std::string drain() {
        std::string out;
        char c = 0;
        while (::read(fds_[0], &c, 1) == 1) {
            out += c;
        }
        return out;
    }

private:
    int fds_[2] = {-1, -1};
};

TEST_F(VirtualSchedulerTest, ServesReadableDescriptorsEachTimeTheClockMoves) {
    Pipe first, second;
    FdWatch secondWatch;
    const FdWatch firstWatch = scheduler_.whenReadable(first.readEnd(), [&] {
        log_.push_back("first:" + first.drain() + "@" + std::to_string(nowMs()));
        secondWatch.cancel();  // a watch cancelled by an earlier one in the same round
    });
    secondWatch = scheduler_.whenReadable(second.readEnd(), [&] { log_.push_back("second"); });
    const Timer timer = record(milliseconds{10}, "timer");

    scheduler_.advanceBy(milliseconds{0});
    EXPECT_TRUE(log_.empty()) << "nothing to read yet";

    first.put('a');
    second.put('b');
    scheduler_.advanceBy(milliseconds{10});
    EXPECT_EQ(log_, (std::vector<std::string>{"first:a@0", "timer@10"}));
    EXPECT_FALSE(secondWatch.pending());
    EXPECT_TRUE(firstWatch.pending()) << "a watch keeps running after its callback";
    EXPECT_EQ(scheduler_.pendingCount(), 0u) << "a watch holds no timer";

    first.put('c');
    first.put('d');
    scheduler_.advanceBy(milliseconds{0});
    EXPECT_EQ(log_.back(), "first:cd@10");
}

TEST_F(VirtualSchedulerTest, AWatchCancelledOrDroppedIsNeverCalledAgain) {
    Pipe pipe;
    pipe.put('x');  // left unread: a live watch would be called on every move of the clock
    int calls = 0;
    FdWatch selfCancelling;
    selfCancelling = scheduler_.whenReadable(pipe.readEnd(), [&] {
        ++calls;
        selfCancelling.cancel();  // from inside its own callback
    });
    {
        const FdWatch dropped = scheduler_.whenReadable(pipe.readEnd(), [&] { calls += 100; });
    }
    scheduler_.advanceBy(milliseconds{1});
    scheduler_.advanceBy(milliseconds{1});
    EXPECT_EQ(calls, 1);
}

TEST(VirtualSchedulerLifetime, WatchOutlivingItsSchedulerCancelsSafely) {
    FdWatch survivor;
    {
        VirtualScheduler scheduler;
        survivor = scheduler.whenReadable(STDIN_FILENO, [] {});
    }
    survivor.cancel();
    EXPECT_FALSE(survivor.pending());
}

}  // namespace
}  // namespace quillmark
