#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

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

TEST(PollEventLoop, RunsTimersInDueOrderAndWatchesAsTheirDescriptorsTurnReadable) {
    PollEventLoop scheduler;
    const Timer stop = watchdog(scheduler);
    Pipe pipe;
    std::vector<std::string> log;
    FdWatch watch;
    watch = scheduler.whenReadable(pipe.readEnd(), [&] {
        log.push_back("read " + pipe.drain());
        if (log.back() == "read c") {
            watch.cancel();  // from inside its own callback
            scheduler.quit();
        }
    });
    Timer cancelled = scheduler.after(milliseconds{5}, [&] { log.push_back("cancelled"); });
    Timer chained;
    const Timer late = scheduler.after(milliseconds{30}, [&] {
        log.push_back("30");
        pipe.put("b");
        chained = scheduler.after(milliseconds{0}, [&] {
            log.push_back("chained");
            pipe.put("c");
        });
    });
    const Timer early = scheduler.after(milliseconds{10}, [&] {
        log.push_back("10");
        pipe.put("a");
    });
    cancelled.cancel();

    scheduler.run();

    // On a real clock only these orders are certain: timers by due time, each read after the
    // write it reads.
    const auto at = [&log](const std::string& entry) {
        return std::find(log.begin(), log.end(), entry) - log.begin();
    };
    ASSERT_EQ(log.size(), 6u) << ::testing::PrintToString(log);
    EXPECT_LT(at("10"), at("read a"));
    EXPECT_LT(at("read a"), at("30"));
    EXPECT_LT(at("30"), at("read b"));
    EXPECT_LT(at("30"), at("chained"));
    EXPECT_LT(at("chained"), at("read c"));
    EXPECT_FALSE(watch.pending());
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

TEST(PollEventLoop, HandlesOutlivingTheSchedulerAreInert) {
    Timer timer;
    FdWatch watch;
    {
        PollEventLoop scheduler;
        timer = scheduler.after(milliseconds{0}, [] {});
        watch = scheduler.whenReadable(STDIN_FILENO, [] {});
    }
    timer.cancel();
    watch.cancel();
    EXPECT_FALSE(timer.pending());
}

}  // namespace
}  // namespace quillmark
