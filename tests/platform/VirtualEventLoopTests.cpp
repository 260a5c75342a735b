// What only the virtual-time event loop does: each move of the clock first serves, once each and
// in the order they were made, the watches readable at that moment, then runs the timers. What
// every event loop does is in tests/platform/EventLoopContractTests.cpp.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory/VirtualEventLoop.hpp"
#include "tests/support/Pipe.hpp"

namespace quillmark {
namespace {

using std::chrono::milliseconds;

TEST(VirtualEventLoop, ServesReadableWatchesInTheOrderMadeBeforeEachMoveOfTheClock) {
    VirtualEventLoop scheduler;
    std::vector<std::string> log;
    const auto nowMs = [&scheduler] {
        return std::to_string(std::chrono::duration_cast<milliseconds>(scheduler.now()).count());
    };
    Pipe first, second;
    const FdWatch firstWatch = scheduler.whenReadable(
        first.readEnd(), [&] { log.push_back("first:" + first.drain() + "@" + nowMs()); });
    const FdWatch secondWatch = scheduler.whenReadable(
        second.readEnd(), [&] { log.push_back("second:" + second.drain() + "@" + nowMs()); });
    const Timer timer =
        scheduler.after(milliseconds{10}, [&] { log.push_back("timer@" + nowMs()); });
    EXPECT_EQ(scheduler.pendingCount(), 1u) << "a watch holds no timer";

    second.put("b");
    first.put("a");
    scheduler.advanceBy(milliseconds{10});
    EXPECT_EQ(log, (std::vector<std::string>{"first:a@0", "second:b@0", "timer@10"}));

    first.put("c");
    first.put("d");
    scheduler.advanceBy(milliseconds{0});  // serves the watches alone
    EXPECT_EQ(log.back(), "first:cd@10");
    EXPECT_EQ(log.size(), 4u);
}

}  // namespace
}  // namespace quillmark
