// What only the poll() loop does: how a run ends, what it does with a descriptor closed while
// watched, and how a round shares its time between timers and watches. What every event loop does
// is in tests/platform/EventLoopContractTests.cpp.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>

#include "platform/PollEventLoop.hpp"
#include "tests/support/Pipe.hpp"

namespace quillmark {
namespace {

using std::chrono::milliseconds;

/// Ends a run that went wrong, so that a failing test fails instead of hanging.
Timer watchdog(PollEventLoop& scheduler) {
    return scheduler.after(milliseconds{10000}, [&scheduler] {
        ADD_FAILURE() << "the run did not end";
        scheduler.quit();
    });
}

TEST(PollEventLoop, QuitEndsTheRunWithWorkStillPending) {
    PollEventLoop scheduler;
    const Timer stop = watchdog(scheduler);
    Pipe pipe;
    int reads = 0;
    const FdWatch watch = scheduler.whenReadable(pipe.readEnd(), [&] {
        ++reads;
        pipe.drain();
        scheduler.quit();
    });
    bool ranAfterQuit = false;
    const Timer later = scheduler.after(milliseconds{60000}, [&] { ranAfterQuit = true; });
    const Timer writer = scheduler.after(milliseconds{1}, [&] { pipe.put("x"); });
    scheduler.run();
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(ranAfterQuit);
    EXPECT_TRUE(later.pending());

    // A second run goes on where the first stopped.
    const Timer again = scheduler.after(milliseconds{0}, [&] { scheduler.quit(); });
    scheduler.run();
    EXPECT_FALSE(again.pending());
}

TEST(PollEventLoop, ADescriptorClosedWhileWatchedIsDropped) {
    PollEventLoop scheduler;
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    ::close(fds[1]);
    ::close(fds[0]);  // watched after it is closed: poll() reports it invalid
    const FdWatch watch = scheduler.whenReadable(fds[0], [] { ADD_FAILURE() << "never readable"; });
    const Timer check = scheduler.after(milliseconds{20}, [&] {
        EXPECT_FALSE(watch.pending()) << "kept polling the closed descriptor";
        scheduler.quit();
    });
    scheduler.run();
}

TEST(PollEventLoop, ARunWithNothingLeftToWaitForReturns) {
    PollEventLoop scheduler;
    int ran = 0;
    // Due before the run starts, or soon after: either way the run ends after it.
    const Timer due = scheduler.after(milliseconds{0}, [&] { ++ran; });
    const Timer soon = scheduler.after(milliseconds{1}, [&] { ++ran; });
    scheduler.run();
    EXPECT_EQ(ran, 2);
    const Timer overdue = scheduler.after(milliseconds{0}, [&] { ++ran; });
    scheduler.run();  // runs it in its first round, and must not then wait on nothing
    EXPECT_EQ(ran, 3);
    scheduler.run();  // nothing at all: returns at once
}

TEST(PollEventLoop, TimersRescheduledWithNoDelayDoNotKeepWatchesWaiting) {
    // A round runs only the timers due when it began, then looks at the descriptors.
    PollEventLoop scheduler;
    const Timer stop = watchdog(scheduler);
    Pipe pipe;
    pipe.put("x");
    int ticks = 0;
    Timer tick;
    std::function<void()> again = [&] {
        ++ticks;
        tick = scheduler.after(milliseconds{0}, again);
    };
    tick = scheduler.after(milliseconds{0}, again);
    const FdWatch watch = scheduler.whenReadable(pipe.readEnd(), [&] {
        pipe.drain();
        scheduler.quit();
    });
    scheduler.run();
    EXPECT_GE(ticks, 1);
    EXPECT_TRUE(tick.pending());
}

}  // namespace
}  // namespace quillmark
